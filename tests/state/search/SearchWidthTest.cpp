/*
 * Checks how language codes become labels that stay distinct from one another, and how a width is
 * read from its name.
 */
#include "state/search/SearchWidth.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(SearchWidth, ChipLabelsGrowUntilTheyDiffer)
{
    const QMap<QString, QString> two = bibleChipLabels({u"en"_s, u"es"_s});
    EXPECT_EQ(two.value(u"en"_s), u"EN"_s);
    EXPECT_EQ(two.value(u"es"_s), u"ES"_s);
    // ZH alone would name both codes, so zh_tw takes a third letter with its underscore skipped,
    // while zh stays at two.
    const QMap<QString, QString> chinese = bibleChipLabels({u"zh"_s, u"zh_tw"_s});
    EXPECT_EQ(chinese.value(u"zh"_s), u"ZH"_s);
    EXPECT_EQ(chinese.value(u"zh_tw"_s), u"ZHT"_s);
    EXPECT_EQ(bibleChipLabels({u"-"_s}).value(u"-"_s), u"-"_s);
    EXPECT_EQ(widthFromName(u"chapter"_s), std::optional<Width>(Width::Chapter));
    EXPECT_EQ(widthFromName(u"everything"_s), std::nullopt);
}
