/*
 * Checks the lookups made from a word's number: whether it has a reader, the flag and count kept
 * for it, and the shard its forms are read from. The first two come from separate functions, so a
 * sweep over the numbers holds them to each other.
 */
#include "data/audio/words/HeReader.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(HeReaderTables, AnswerFromRangesAndCounts)
{
    EXPECT_EQ(heReaderFormsOf(u"H1"_s), (HeReaderForms{true, 94}));
    EXPECT_EQ(heReaderFormsOf(u"H2"_s), (HeReaderForms{false, 5}));
    EXPECT_EQ(heReaderFormsOf(u"H3"_s), (HeReaderForms{false, 1}));
    EXPECT_EQ(heReaderFormsOf(u"H8"_s), (HeReaderForms{true, 0}));
    EXPECT_TRUE(heHasReader(u"H1"_s));
    EXPECT_TRUE(heHasReader(u"H8"_s));
    // A count of 0 is still an answer, as H8 shows; these numbers give none at all. The last has
    // more digits than a 32-bit integer can hold.
    for (const QString& none : {u"H5"_s, u"H8a"_s, u"G1"_s, u"H"_s, u"h1"_s, u"H99999999999"_s}) {
        SCOPED_TRACE(none.toStdString());
        EXPECT_FALSE(heHasReader(none));
        EXPECT_FALSE(heReaderFormsOf(none));
    }
}

TEST(HeReaderTables, EveryNumberARangeCoversHasExactlyOneCount)
{
    for (int n = 0; n <= 8674; ++n) {
        const QString number = u"H"_s + QString::number(n);
        EXPECT_EQ(heHasReader(number), heReaderFormsOf(number).has_value()) << n;
    }
}

TEST(HeReaderTables, TheNameOfGodIsNeverRecorded)
{
    for (const QString& name : {u"H3068"_s, u"H3069"_s}) {
        EXPECT_FALSE(heHasReader(name));
        EXPECT_FALSE(heReaderFormsOf(name));
    }
}

TEST(HeShardName, UsesTheDigitsDividedByAHundred)
{
    EXPECT_EQ(heShardName(u"H430"_s), 4);
    EXPECT_EQ(heShardName(u"H8674"_s), 86);
    EXPECT_EQ(heShardName(u"H1234a"_s), 12);
    EXPECT_EQ(heShardName(u"H99"_s), 0);
    EXPECT_EQ(heShardUrl(u"https://audio.test"_s, u"H430"_s),
              u"https://audio.test/assets/audio/lemma/reader_he/forms/4.json"_s);
}
