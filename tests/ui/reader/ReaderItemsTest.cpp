// The reading list's model without pixels: items and paragraphs of loaded chapters, aiming, the
// verses at the top and foot of a shown item, the resting item, the jump guard and swipes.

#include "ui/reader/ReaderItems.h"

#include <gtest/gtest.h>

#include "ui/reader/ReaderScreen.h"
#include "ui/shell/FocusJump.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The running number rises with book, chapter and verse: John 3:16 gives 43 * 100000 + 3 * 1000 +
// 16 = 4303016.
Unit unitAt(int book, int chapter, int verse)
{
    Unit unit;
    unit.ref = Ref{book, chapter, verse};
    unit.seq = book * 100000 + chapter * 1000 + verse;
    unit.text = u"Verse %1"_s.arg(verse);
    unit.kjv = {unit.ref};
    return unit;
}

// Rows are filled from verse 1 upwards, so row 0 holds verse 1, and a count of zero gives a
// chapter without rows. The rows carry no parallels.
ChapterPtr chapterOf(int book, int chapter, int verses, QMap<int, QList<ParaMark>> paras = {})
{
    auto loaded = std::make_shared<LoadedChapter>();
    loaded->book = book;
    loaded->chapter = chapter;
    for (int v = 1; v <= verses; ++v)
        loaded->rows.append(AlignedRow{unitAt(book, chapter, v), {}, {}});
    loaded->paras = std::move(paras);
    return loaded;
}

// Reduces the items to one number each, 0 for a heading and the row count for the rest, so a whole
// layout can be compared as a short list.
QList<int> verseRuns(const std::vector<ReaderItem>& items)
{
    QList<int> sizes;
    for (const ReaderItem& item : items)
        sizes.append(item.heading() ? 0 : int(item.rows.size()));
    return sizes;
}

TEST(ReaderItems, VerseLayoutHasAHeadingThenOneItemPerRow)
{
    // Two verses and then three: the second chapter's heading comes after the last verse of the
    // first, as item 3.
    const std::vector<ReaderItem> items = makeItems({chapterOf(43, 2, 2), chapterOf(43, 3, 3)}, false);
    EXPECT_EQ(verseRuns(items), (QList<int>{0, 1, 1, 0, 1, 1, 1}));
    // An empty chapter gives its heading alone.
    EXPECT_EQ(verseRuns(makeItems({chapterOf(43, 5, 0)}, false)), (QList<int>{0}));
}

TEST(ReaderItems, ProseCutsParagraphsAtStartingMarks)
{
    const QMap<int, QList<ParaMark>> paras = {
        {1, {{-1, u"para"_s, {}}}},                // the first row never cuts
        {3, {{-1, u"section"_s, u"Nicodemus"_s}}}, // a section starts one
        {5, {{2, u"para"_s, {}}}},                 // inside the verse: no cut
        {6, {{-1, u"poetry"_s, {}}}},              // poetry starts a line, not a paragraph
        {7, {{-1, u"title"_s, {}}}},
    };
    // The marks at verses 3 and 7 cut the eight verses into 1-2, 3-6 and 7-8, which gives runs of
    // 2, 4 and 2 after the heading.
    const std::vector<ReaderItem> items = makeItems({chapterOf(19, 23, 8, paras)}, true);
    EXPECT_EQ(verseRuns(items), (QList<int>{0, 2, 4, 2}));
}

TEST(ReaderItems, AimingFindsTheVerseElseTheHeading)
{
    const ChapterPtr john2 = chapterOf(43, 2, 3);
    const ChapterPtr john3 = chapterOf(43, 3, 4);
    // John 2 takes items 0 to 3, so John 3 has its heading at 4 and its second verse at 6. Without
    // a verse, or with one the chapter does not hold, the aim falls back to 4.
    const std::vector<ReaderItem> items = makeItems({john2, john3}, false);
    EXPECT_EQ(aimIndex(items, john3, Ref{43, 3, 2}), 6);
    EXPECT_EQ(aimIndex(items, john3, std::nullopt), 4);
    EXPECT_EQ(aimIndex(items, john3, Ref{43, 3, 40}), 4);
    EXPECT_EQ(aimIndex(items, john3, Ref{43, 2, 2}), 4); // a verse of another chapter
    // Without marks the whole chapter is one paragraph, so verse 3 is found in item 1, right after
    // the heading.
    const std::vector<ReaderItem> prose = makeItems({john3}, true);
    EXPECT_EQ(aimIndex(prose, john3, Ref{43, 3, 3}), 1);
}

TEST(ReaderItems, OtherChapterIsTheMostCarriedFirstOnTies)
{
    QList<AlignedRow> rows;
    const auto row = [](QList<Unit> es) {
        AlignedRow aligned{unitAt(43, 3, 1), {}, {}};
        aligned.parallels.insert(u"es"_s, es);
        aligned.parallels.insert(u"de"_s, {});
        return aligned;
    };
    // Two of the three Spanish verses lie in chapter 4, so that chapter wins. German has only
    // empty lists and gets no entry at all.
    rows << row({unitAt(43, 3, 36)}) << row({unitAt(43, 4, 1)}) << row({unitAt(43, 4, 2)});
    EXPECT_EQ(otherChaptersOf(rows, {u"es"_s, u"de"_s}), (QMap<QString, int>{{u"es"_s, 4}}));
    QList<AlignedRow> tied;
    // One verse each: the tie goes to chapter 4 because its row comes first.
    tied << row({unitAt(43, 4, 1)}) << row({unitAt(43, 3, 36)});
    EXPECT_EQ(otherChaptersOf(tied, {u"es"_s}).value(u"es"_s), 4);
}

TEST(ReaderItems, TopAndFootVersesFollowTheShownShare)
{
    const ChapterPtr chapter = chapterOf(43, 3, 8);
    const ReaderItem paragraph{chapter, {0, 1, 2, 3, 4, 5, 6, 7}};
    const ReaderItem single{chapter, {4}};
    const ReaderItem heading{chapter, {}};
    // Positions are shares of the view's height, 0 at its top and 1 at its foot, and the verses
    // are taken in proportion. In "both", the paragraph is 2 views tall with 0.25 above the top:
    // an eighth is past, so verse 2 is on top. The foot lies at 1.25 / 2 = 0.625 of it, which is
    // the fifth of eight verses. A heading stands for verse 1 of its chapter.
    const struct
    {
        const char* name;
        const ReaderItem& item;
        ItemPosition at;
        int top;
        int foot;
    } cases[] = {
        {"wholly shown", paragraph, {1, 0.1, 0.9}, 1, 8},   {"half scrolled past", paragraph, {1, -0.5, 0.5}, 5, 8},
        {"reaching below", paragraph, {1, 0.2, 1.8}, 1, 4}, {"both", paragraph, {1, -0.25, 1.75}, 2, 5},
        {"one row", single, {1, -0.9, 0.05}, 5, 5},         {"heading", heading, {0, -0.5, 0.01}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(topVerse(c.item, c.at)->ref.verse, c.top);
        EXPECT_EQ(footVerse(c.item, c.at)->ref.verse, c.foot);
    }
    // A heading with no verses under it has no verse to name.
    EXPECT_FALSE(topVerse(ReaderItem{chapterOf(43, 9, 0), {}}, {0, 0, 0.1}));
}

TEST(ReaderItems, ItemsBarelyInsideTheViewAreNeitherRestedOnNorRead)
{
    // Twelve pixels in a view 800 high. Items 3 and 6 show only ten pixels each and so fall under
    // the margin.
    const double margin = 12.0 / 800;
    const std::vector<ItemPosition> shown = {
        {3, -0.2, 10.0 / 800}, {4, 10.0 / 800, 0.6}, {5, 0.6, 1 - 10.0 / 800}, {6, 1 - 10.0 / 800, 1.1}};
    EXPECT_EQ(restingItem(shown, margin)->index, 4);
    // When nothing passes the margin, the sliver that is shown is still taken as the resting item;
    // only an empty list gives none.
    EXPECT_EQ(restingItem({{3, -0.2, 0.001}}, margin)->index, 3);
    EXPECT_FALSE(restingItem({}, margin));
    // Item 5 is well in view but left out, because the 5 passed here ends the range of indexes
    // that count as read.
    const std::vector<ItemPosition> read = inViewItems(shown, 5, margin);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front().index, 4);
}

TEST(ReaderItems, TheJumpGuardNamesWhyAJumpMissed)
{
    // Item 7 is the target and 9 the last index. A small offset, such as 0.01, still counts as on
    // target. A low landing is no miss when the end of the list is in view, as the list can scroll
    // no further. The edge is where the item's top was aimed, so -0.31 against -0.3 is a hit.
    const struct
    {
        const char* name;
        std::vector<ItemPosition> shown;
        double edge;
        std::optional<QString> reason;
    } cases[] = {
        {"nothing laid out", {}, 0, std::nullopt},
        {"on target", {{7, 0.01, 0.2}, {8, 0.2, 1.1}}, 0, std::nullopt},
        {"off screen", {{2, 0, 0.5}, {3, 0.5, 1.2}}, 0, u"off screen"_s},
        {"above", {{7, -0.05, 0.3}}, 0, u"above"_s},
        {"low", {{6, 0, 0.34}, {7, 0.34, 0.9}}, 0, u"low"_s},
        {"end of the list in view", {{7, 0.6, 0.9}, {9, 0.9, 1.02}}, 0, std::nullopt},
        {"aimed partly past", {{7, -0.31, 0.3}}, -0.3, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(focusJumpReason(7, 9, c.shown, c.edge), c.reason);
    }
}

TEST(ReaderItems, SwipesStepChaptersFromFiveHundredPixelsASecond)
{
    // A leftward swipe has a negative velocity and steps forward; right to left turns the sign
    // round. The limit itself counts: 500 steps, 499 does not.
    const struct
    {
        double velocity;
        bool rtl;
        int step;
    } cases[] = {{-499, false, 0}, {-500, false, 1}, {500, false, -1}, {-800, true, -1}, {900, true, 1}, {0, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.velocity);
        EXPECT_EQ(ReaderScreen::swipeStep(c.velocity, c.rtl), c.step);
    }
}

} // namespace
} // namespace qf
