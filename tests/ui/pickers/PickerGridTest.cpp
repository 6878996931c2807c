// The picker grid's maths: columns, cell sizes, book slots, the tile font and the heat tint.

#include "ui/pickers/PickerGrid.h"

#include <cmath>

#include <gtest/gtest.h>

namespace qf {
namespace {

// The answer is the smallest column count whose total rows, with each group rounded up by itself,
// match the rows at maxColumns. 27 books take 5 rows in 6 columns but 6 rows in 5, so 6 stays.
TEST(PickerGrid, FewestColumnsNeedNoMoreRowsThanTheWidestGrid)
{
    const struct
    {
        const char* name;
        // A zero or negative count takes no row: {0, 4, -2} needs one row at 6 columns, and 4
        // columns are the fewest that keep it at one.
        QList<int> counts;
        int maxColumns;
        int expected;
    } cases[] = {
        {"tall Bible keeps 6 (7 + 5 rows; 5 would need 8 + 6)", {39, 27}, 6, 6},
        {"wide Bible steps to 10 (4 + 3 rows; 9 would need 5 + 3)", {39, 27}, 11, 10},
        {"one column stays", {39, 27}, 1, 1},
        {"no columns give one", {39, 27}, 0, 1},
        {"no tiles keep the most", {0, 0}, 6, 6},
        {"a group of 3 needs only 3", {3}, 6, 3},
        {"empty groups add nothing", {0, 4, -2}, 6, 4},
        {"New Testament alone, tall", {0, 27}, 6, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fewestColumns(c.counts, c.maxColumns), c.expected);
    }
}

// Each dimension loses 16, and 4 more for each gap between cells. Six columns have 5 gaps, so 480
// − 16 − 20 leaves 444, or 74 a cell.
TEST(PickerGrid, CellsShareTheWidthAndTheTallestHeight)
{
    // Tall: 6 columns, 12 rows; (480 − 16 − 20) / 6 and (800 − 16 − 44) / 12.
    const PickerGrid tall = PickerGrid::of(27, 39, 480, 800);
    EXPECT_EQ(tall.columnCount, 6);
    EXPECT_DOUBLE_EQ(tall.cellWidth, 74);
    EXPECT_DOUBLE_EQ(tall.cellHeight, 740.0 / 12);
    // Wide: 10 columns, 7 rows.
    const PickerGrid wide = PickerGrid::of(27, 39, 1280, 752);
    EXPECT_EQ(wide.columnCount, 10);
    EXPECT_DOUBLE_EQ(wide.cellWidth, (1280 - 16 - 36) / 10.0);
    EXPECT_DOUBLE_EQ(wide.cellHeight, (752 - 16 - 24) / 7.0);
    // A square counts as tall; a tiny area still gives cells of 1.
    EXPECT_EQ(PickerGrid::of(27, 39, 500, 500).columnCount, 6);
    // Here 10 − 16 is below zero before any gap is taken off, so without the lower bound the cells
    // would get a negative size.
    const PickerGrid tiny = PickerGrid::of(27, 39, 10, 10);
    EXPECT_DOUBLE_EQ(tiny.cellWidth, 1);
    EXPECT_DOUBLE_EQ(tiny.cellHeight, 1);
}

// Books up to 39 form the first part and those from 40 the second; a part that has books is padded
// with empty slots to whole rows. {9, 46} in 4 columns thus gives two rows of one book and three
// empty slots.
TEST(PickerGrid, NewTestamentStartsAFreshRowAlsoWhenFiltered)
{
    using Slots = QList<std::optional<int>>;
    const auto none = std::nullopt;
    const struct
    {
        const char* name;
        QList<int> books;
        int columns;
        Slots expected;
    } cases[] = {
        {"both parts padded", {1, 2, 3, 40, 41}, 2, Slots{1, 2, 3, none, 40, 41}},
        {"filtered to one of each", {9, 46}, 4, Slots{9, none, none, none, 46, none, none, none}},
        {"only the New Testament adds no empty row", {40, 41, 42}, 2, Slots{40, 41, 42, none}},
        {"only the Old Testament", {1, 2}, 2, Slots{1, 2}},
        {"nothing", {}, 6, Slots{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PickerGrid::bookSlots(c.books, c.columns), c.expected);
    }
    // 39 + 27 books in 6 columns: 39 padded to 42, the New Testament from slot 42.
    QList<int> bible;
    for (int b = 1; b <= 66; ++b)
        bible.append(b);
    const Slots slots = PickerGrid::bookSlots(bible, 6);
    // The 27 later books take 5 rows of 6, so the last 3 of their 30 slots are empty.
    EXPECT_EQ(slots.size(), 42 + 30);
    EXPECT_EQ(slots[38], 39);
    EXPECT_EQ(slots[39], std::nullopt);
    EXPECT_EQ(slots[42], 40);
}

TEST(PickerGrid, TileFontTakesTheSmallerOfHeightAndWidestLabel)
{
    const struct
    {
        const char* name;
        PickerGrid grid;
        // The label's width at a font size of 100: 300 becomes 60 at size 20, just the room that
        // 68 − 8 leaves. 0 means unknown and cannot serve as a divisor.
        double widest;
        double expected;
    } cases[] = {
        {"height decides", {6, 200, 60}, 150, 27},           // 60 × 0.45 < 192 × 100 / 150
        {"widest label decides", {6, 68, 100}, 300, 20},     // (68 − 8) × 100 / 300 = 20 < 45
        {"unknown width: height alone", {6, 10, 40}, 0, 18}, // 40 × 0.45
        {"never below 1", {6, 9, 1}, 500, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(tileFontSize(c.grid, c.widest), c.expected);
    }
}

TEST(PickerGrid, HeatTintsOnlyAboveTheLeastOfTheLevel)
{
    const QMap<int, int> counts{{1, 0}, {2, 1}, {3, 9}};
    const VisitRange range = visitRange(counts, {1, 2, 3});
    EXPECT_EQ(range, (VisitRange{0, 9}));
    // A tile never visited counts as 0, so the least is 0.
    EXPECT_EQ(visitRange({{2, 4}, {3, 6}}, {2, 3, 4}), (VisitRange{0, 6}));
    EXPECT_EQ(visitRange(counts, {}), (VisitRange{0, 0}));

    const struct
    {
        const char* name;
        bool heatMap;
        int times;
        // When both ends are equal there is no span to divide by, so {5, 5} has to give 0.
        VisitRange range;
        double expected;
    } cases[] = {
        {"a third of the way gives about 0.23", true, 1, {0, 9}, 0.1 + 0.4 * std::sqrt(1.0 / 9)},
        {"the most gives the full 0.5", true, 9, {0, 9}, 0.5},
        {"the least stays", true, 0, {0, 9}, 0},
        {"all tiles alike stay", true, 5, {5, 5}, 0},
        {"heat map off", false, 9, {0, 9}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(heatOpacity(c.heatMap, c.times, c.range), c.expected, 1e-12);
    }
    const QColor white(255, 255, 255);
    EXPECT_EQ(heated(white, 0), white);
    const QColor half = heated(white, 0.5);
    EXPECT_EQ(half.red(), 255);
    // Channels are whole numbers while the exact halves are 203.5 and 127.5, hence the tolerance
    // of 1.
    EXPECT_NEAR(half.green(), (0x98 + 255) / 2.0, 1);
    EXPECT_NEAR(half.blue(), 255 / 2.0, 1);
}

} // namespace
} // namespace qf
