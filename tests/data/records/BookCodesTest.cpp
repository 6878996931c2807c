/*
 * Checks the mapping between book numbers 1 to 66 and three-letter audio codes in both directions;
 * numbers just outside the range and an unknown code give nullopt.
 */
#include "data/records/BookCodes.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(BookCodes, CodesOfBooksOneToSixtySix)
{
    EXPECT_EQ(verseAudioBookCode(0), std::nullopt);
    EXPECT_EQ(verseAudioBookCode(67), std::nullopt);
    EXPECT_EQ(verseAudioBookCode(1), u"gen"_s);
    EXPECT_EQ(verseAudioBookCode(19), u"psa"_s);
    EXPECT_EQ(verseAudioBookCode(40), u"mat"_s);
    EXPECT_EQ(verseAudioBookCode(66), u"rev"_s);
    EXPECT_EQ(bookOfAudioCode(u"ezk"_s), 26);
    EXPECT_EQ(bookOfAudioCode(u"xyz"_s), std::nullopt);
}
