/*
 * Checks the arithmetic behind the fitting widgets with plain numbers and no widget on screen. Row
 * sharing, capped rows, segment room, bar heights and summary lines are each called once per case
 * and compared with worked results. The fit steps are different: measureFit() proposes a step and
 * applyFitStep() writes it into a FitState, so those tests carry one state through several calls
 * in order.
 */
#include "ui/widgets/fit/FitMath.h"

#include <gtest/gtest.h>

#include "ui/widgets/controls/FormsLine.h"

namespace qf::fit {
namespace {

// The size check comes first because it leaves the helper before the loop can index past the end
// of a shorter list. It ends only the helper, not the calling test.
void expectWidths(const SharePlan& plan, const QList<double>& expected)
{
    ASSERT_EQ(plan.widths.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(plan.widths[i], expected[i], 1e-9) << "child " << i;
}

TEST(ShareRow, SpareWidthIsSharedEqually)
{
    // The natural row is 100 + 60 + 48 + 2 * 4 = 216, which leaves 84 spare, or 28 for each child.
    const SharePlan plan = shareRow({100, 60, 48}, 4, 300);
    EXPECT_FALSE(plan.wrapped);
    EXPECT_EQ(plan.gap, 4);
    expectWidths(plan, {128, 88, 76});
    EXPECT_EQ(rowNatural({100, 60, 48}, 4), 216);
}

TEST(ShareRow, NarrowRoomInterpolatesTowardsTheMinimum)
{
    // Without gaps the room is 172, which is 28 above three minimums of 48. The children want 52,
    // 12 and 0 above the minimum, 64 in all, so each gets 28/64 of its wish: 70.75, 53.25 and 48.
    const SharePlan plan = shareRow({100, 60, 48}, 4, 180);
    EXPECT_FALSE(plan.wrapped);
    expectWidths(plan, {48 + 52.0 * 28 / 64, 48 + 12.0 * 28 / 64, 48});
}

TEST(ShareRow, WrapsOnlyWhenEvenTheMinimumDoesNotFit)
{
    // Four minimums need 210 with gaps of 6 and still 198 with gaps of 2, so the row wraps. Three
    // fit on the first line and share its spare 34; the fourth has the second line to itself.
    const SharePlan plan = shareRow({48, 48, 48, 48}, 6, 190);
    EXPECT_TRUE(plan.wrapped);
    EXPECT_EQ(plan.gap, 6);
    EXPECT_EQ(plan.lineOf, (QList<int>{0, 0, 0, 1}));
    const double widened = 48 + (190 - 12 - 144) / 3.0;
    expectWidths(plan, {widened, widened, widened, 190});
}

TEST(ShareRow, NarrowGapWhenMinimumsCrowd)
{
    // 48 * 3 + 2 * 6 = 156 > 150, so the gap drops to 2; the room 146 still holds 144.
    const SharePlan plan = shareRow({48, 48, 48}, 6, 150);
    EXPECT_FALSE(plan.wrapped);
    EXPECT_EQ(plan.gap, 2);
    // The 2 pixels left over are shared too, which gives 48.67 each.
    expectWidths(plan, {146.0 / 3, 146.0 / 3, 146.0 / 3});
}

TEST(ShareRow, SingleWideChildTakesTheWholeRoom)
{
    const SharePlan plan = shareRow({500}, 4, 200);
    EXPECT_FALSE(plan.wrapped);
    expectWidths(plan, {200});
    // An empty row has no gaps either, so its natural width is 0 and not a negative gap.
    EXPECT_EQ(rowNatural({}, 4), 0);
    EXPECT_TRUE(shareRow({}, 4, 100).widths.isEmpty());
}

TEST(FitStepTest, ShrinksByTheRatioDownToTheFloor)
{
    struct Case
    {
        const char* name;
        double available;
        double natural;
        FitStep::Kind kind;
        double scale;
    };
    // 300 / 360 * 0.995 is about 0.829, just under the exact ratio. 300 / 500 would give 0.6, so
    // the floor of 0.8 takes over. An overflow of exactly 0.5 still counts as fitting.
    const Case cases[] = {
        {"300 of 360", 300, 360, FitStep::Kind::Shrink, 300.0 / 360 * 0.995},
        {"floor", 300, 500, FitStep::Kind::Shrink, 0.8},
        {"half a pixel over fits", 300, 300.5, FitStep::Kind::None, 1},
        {"more than half a pixel does not", 300, 300.51, FitStep::Kind::Shrink, 300 / 300.51 * 0.995},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitState state;
        const FitStep step = measureFit(state, c.available, c.natural, false, 0.8);
        EXPECT_EQ(step.kind, c.kind);
        if (step.kind == FitStep::Kind::Shrink) {
            EXPECT_NEAR(step.scale, c.scale, 1e-12);
        }
        // measureFit() records the width itself, before any step is applied.
        EXPECT_EQ(state.lastWidth, c.available);
    }
    FitState state;
    EXPECT_NEAR(measureFit(state, 300, 360, false, 0.8).scale, 0.829, 0.0005);
}

TEST(FitStepTest, CompactFirstThenShrinkThenGiveUpThenResetOnNewWidth)
{
    FitState state;
    // The fourth argument says that compact children exist, so the swap to them comes before any
    // scaling.
    FitStep step = measureFit(state, 300, 400, true, 0.8);
    EXPECT_EQ(step.kind, FitStep::Kind::UseCompact);
    applyFitStep(state, step);
    EXPECT_TRUE(state.useCompact);
    EXPECT_EQ(state.scale, 1);

    // 300 / 390 is about 0.77, so the scale stops at the floor of 0.8.
    step = measureFit(state, 300, 390, true, 0.8);
    EXPECT_EQ(step.kind, FitStep::Kind::Shrink);
    applyFitStep(state, step);
    EXPECT_EQ(state.scale, 0.8);

    // Already at the floor and still too wide: the only step left is to give up. Measuring the
    // same numbers again then gives None, so the steps come to an end.
    step = measureFit(state, 300, 350, true, 0.8);
    EXPECT_EQ(step.kind, FitStep::Kind::GiveUp);
    applyFitStep(state, step);
    EXPECT_TRUE(state.gaveUp);
    EXPECT_EQ(measureFit(state, 300, 350, true, 0.8).kind, FitStep::Kind::None);

    step = measureFit(state, 300, 280, true, 0.8);
    EXPECT_EQ(step.kind, FitStep::Kind::Resume);
    applyFitStep(state, step);
    EXPECT_FALSE(state.gaveUp);

    // The width changed from 300 while the state was still compact and scaled, so everything goes
    // back to the start and only the new width is kept.
    step = measureFit(state, 500, 280, true, 0.8);
    EXPECT_EQ(step.kind, FitStep::Kind::Reset);
    applyFitStep(state, step);
    EXPECT_EQ(state, (FitState{1, false, false, 500.0}));
}

TEST(FitStepTest, NewWidthAtRestMeasuresAtOnce)
{
    FitState state;
    EXPECT_EQ(measureFit(state, 400, 300, false, 0.8).kind, FitStep::Kind::None);
    // Nothing has been scaled or swapped yet, so a new width needs no Reset first and shrinks in
    // the same call.
    EXPECT_EQ(measureFit(state, 250, 300, false, 0.8).kind, FitStep::Kind::Shrink);
}

TEST(CappedPlan, TenChipsInThreeThirtyShowFiveAndTheMoreChip)
{
    // The last width belongs to the more chip, here index 10. With gaps of 4, three chips take 308
    // of 330. A third chip in the second row would push the more chip to 372, so it gives way.
    QList<double> widths(10, 100);
    widths.append(60);
    const QList<QList<int>> rows = cappedPlan(widths, 330);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QList<int>{0, 1, 2}));
    EXPECT_EQ(rows[1], (QList<int>{3, 4, 10}));
    // The more chip stands in the second row but is not one of the ten, hence the minus 1.
    const qsizetype shown = rows[0].size() + rows[1].size() - 1;
    EXPECT_EQ(10 - shown, 5);
}

TEST(CappedPlan, CasesAtTheEdges)
{
    struct Case
    {
        const char* name;
        QList<double> widths;
        double maxWidth;
        QList<QList<int>> rows;
    };
    // Two chips of 100 and a gap of 4 make 204, and a hundredth over that is tolerated. When a
    // third row would be needed, the more chip gets its place even if it is wider than the row.
    const Case cases[] = {
        {"two rows need no more chip", {100, 100, 100, 60}, 210, {{0, 1}, {2}}},
        {"0.01 over still fits", {100, 100.01, 60}, 204, {{0, 1}}},
        {"0.02 over starts a row", {100, 100.02, 60}, 204, {{0}, {1}}},
        {"more chip wider than the row", {100, 100, 100, 400}, 100, {{0}, {3}}},
        {"no chips", {60}, 300, {}},
        {"nothing at all", {}, 300, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cappedPlan(c.widths, c.maxWidth), c.rows);
    }
}

TEST(Segments, ChromeAndRoomFollowTheTextScale)
{
    // Falls in a straight line from 54 at scale 1 to 30 at scale 2, and stays level outside that
    // range.
    EXPECT_EQ(segmentChrome(1), 54);
    EXPECT_EQ(segmentChrome(0.5), 54);
    EXPECT_EQ(segmentChrome(1.5), 42);
    EXPECT_EQ(segmentChrome(2), 30);
    EXPECT_EQ(segmentChrome(3), 30);
    // 600 / 3 = 200 per segment, less 54 and 2, leaves 144; at scale 1.5 it is 200 - 42 - 2 = 156.
    EXPECT_EQ(segmentRoom(3, 600, 1), 144);
    EXPECT_EQ(segmentRoom(3, 600, 1.5), 156);
}

TEST(Segments, UnbreakablePiecesSplitWideCharactersApart)
{
    struct Case
    {
        const char* name;
        QString text;
        QStringList pieces;
    };
    // Whitespace separates pieces and is dropped. The supplementary ideograph takes two UTF-16
    // units, which must stay together as one piece.
    const Case cases[] = {
        {"latin words",
         QStringLiteral("  Light  and\tdark "),
         {QStringLiteral("Light"), QStringLiteral("and"), QStringLiteral("dark")}},
        {"latin then chinese",
         QStringLiteral("abc简体"),
         {QStringLiteral("abc"), QStringLiteral("简"), QStringLiteral("体")}},
        {"chinese around latin",
         QStringLiteral("简x2体 ok"),
         {QStringLiteral("简"), QStringLiteral("x2"), QStringLiteral("体"), QStringLiteral("ok")}},
        {"hangul and full width", QStringLiteral("한Ａ"), {QStringLiteral("한"), QStringLiteral("Ａ")}},
        {"supplementary ideograph",
         QString::fromUcs4(U"a\U00020000b"),
         {QStringLiteral("a"), QString::fromUcs4(U"\U00020000"), QStringLiteral("b")}},
        {"empty", QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unbreakablePieces(c.text), c.pieces);
    }
}

TEST(ReadingWidthMath, HoldsContentTo760)
{
    EXPECT_EQ(readingWidthFor(1200), 760);
    EXPECT_EQ(readingWidthFor(500), 500);
}

TEST(BookBars, HeightFollowsTheCount)
{
    // The height is 4 plus 30 times count / largest, so 5 of 10 gives 19. A largest count of 0
    // gives height 0 instead of a division by zero.
    EXPECT_EQ(bookBarHeight(10, 10), 34);
    EXPECT_EQ(bookBarHeight(5, 10), 19);
    EXPECT_EQ(bookBarHeight(0, 10), 4);
    EXPECT_NEAR(bookBarHeight(1, 1000), 4.03, 1e-12);
    EXPECT_EQ(bookBarHeight(3, 0), 0);
}

TEST(FormsLineTest, ListsUpToTheCapAndCountsTheRest)
{
    // Both callbacks take the index of the entry, so f3 is followed by 3 + 10 = 13.
    const auto form = [](int i) { return QStringLiteral("f%1").arg(i); };
    const auto count = [](int i) { return QString::number(i + 10); };
    const FormsSummary capped = formsLine(12, form, count, 8);
    EXPECT_EQ(capped.leftOut, 4);
    EXPECT_EQ(capped.line, QStringLiteral("f0 10, f1 11, f2 12, f3 13, f4 14, f5 15, f6 16, f7 17"));
    EXPECT_EQ(formsLine(5, form, count, 8), (FormsSummary{0, QStringLiteral("f0 10, f1 11, f2 12, f3 13, f4 14")}));
    EXPECT_EQ(formsLine(2, form, count), (FormsSummary{0, QStringLiteral("f0 10, f1 11")}));
    EXPECT_EQ(formsLine(0, form, count, 8), (FormsSummary{0, QString()}));
}

} // namespace
} // namespace qf::fit
