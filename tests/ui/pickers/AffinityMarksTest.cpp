// The marks of picker tiles: their colours, the counting per tile and what is drawn.

#include "ui/pickers/AffinityMarks.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

const QColor kAmber = QColor::fromRgba(0xFFF9A825);
const QColor kBlueGrey = QColor::fromRgba(0xFF78909C);

TEST(AffinityMarks, StarIsAmberOthersKeepTheirColourNotesLast)
{
    UserTag star;
    star.id = 1;
    star.color = 0xFF000000;
    star.builtin = true;
    UserTag hope;
    hope.id = 7;
    hope.color = 0x80102030;
    const QList<UserTag> tags{star, hope};
    const AffinityColors colors = affinityColors(tags);
    ASSERT_EQ(colors.size(), 3);
    EXPECT_EQ(colors[0], (std::pair<qint64, QColor>{1, kAmber}));
    EXPECT_EQ(colors[1].first, 7);
    EXPECT_EQ(colors[1].second, QColor(0x10, 0x20, 0x30, 0x80));
    EXPECT_EQ(colors[2], (std::pair<qint64, QColor>{0, kBlueGrey}));
}

TEST(AffinityMarks, RollUpCountsPerChapterOrPerVerseThroughTheEditionsPlaces)
{
    // The edition's chapter 4 holds King James 3:36 and 4:1; 5:1 is missing from it.
    const QHash<Ref, Ref> places{{{43, 3, 16}, {43, 3, 16}}, {{43, 3, 36}, {43, 4, 1}}, {{43, 4, 1}, {43, 4, 2}}};
    const auto toPlace = [&places](const Ref& kjv) -> std::optional<Ref> {
        const auto found = places.constFind(kjv);
        return found == places.constEnd() ? std::nullopt : std::optional<Ref>(*found);
    };
    const QList<VerseMark> pairs{
        {{43, 3, 16}, 1}, {{43, 3, 16}, 0}, {{43, 3, 36}, 1}, {{43, 4, 1}, 1}, {{43, 5, 1}, 1}};
    const QMap<int, TileMarks> chapters = rollUp(pairs, toPlace, std::nullopt);
    EXPECT_EQ(chapters, (QMap<int, TileMarks>{{3, {{1, 1}, {0, 1}}}, {4, {{1, 2}}}}));
    const QMap<int, TileMarks> verses = rollUp(pairs, toPlace, 4);
    EXPECT_EQ(verses, (QMap<int, TileMarks>{{1, {{1, 1}}}, {2, {{1, 1}}}}));
    EXPECT_TRUE(rollUp(pairs, toPlace, 9).isEmpty());
}

TEST(AffinityMarks, DrawsTheFirstThreeInColourOrderThenMore)
{
    const AffinityColors colors{{1, kAmber}, {5, Qt::red}, {6, Qt::green}, {8, Qt::blue}, {0, kBlueGrey}};
    // Four tags: three counts and "+"; an id outside the colours is not drawn.
    AffinityMarks four({{8, 1}, {6, 2}, {5, 3}, {1, 4}, {99, 1}}, colors, false);
    EXPECT_EQ(four.shownIds(), (QList<qint64>{1, 5, 6}));
    EXPECT_TRUE(four.more());
    EXPECT_NE(four.findChild<QWidget*>(u"affinity-count-1"_s), nullptr);
    EXPECT_NE(four.findChild<QWidget*>(u"affinity-more"_s), nullptr);
    EXPECT_EQ(four.findChild<QWidget*>(u"affinity-count-8"_s), nullptr);
    // Star and a note on a verse: two dots, amber then blue-grey.
    AffinityMarks verse({{0, 1}, {1, 1}}, colors, true);
    EXPECT_EQ(verse.shownIds(), (QList<qint64>{1, 0}));
    EXPECT_FALSE(verse.more());
    EXPECT_NE(verse.findChild<QWidget*>(u"affinity-dot-1"_s), nullptr);
    EXPECT_NE(verse.findChild<QWidget*>(u"affinity-dot-0"_s), nullptr);
    // Zero counts draw nothing at all.
    AffinityMarks empty({{1, 0}}, colors, false);
    EXPECT_TRUE(empty.shownIds().isEmpty());
    EXPECT_EQ(empty.size(), QSize(0, 0));
}

} // namespace
} // namespace qf
