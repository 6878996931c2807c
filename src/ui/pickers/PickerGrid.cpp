/*
 * Works out the tile grid and the heat tint as plain arithmetic, with no widget involved.
 * PickerGrid::of picks the column count through fewestColumns and divides the area into cells, and
 * bookSlots pads the books to whole rows for a column count; tileFontSize takes the finished grid.
 * For the tint, the result of visitRange goes into heatOpacity, and that opacity into heated.
 */
#include "ui/pickers/PickerGrid.h"

#include <algorithm>
#include <cmath>

#include "ui/shell/Theme.h"

namespace qf {

namespace {

constexpr double kMargin = 16; // 8 on both sides
constexpr double kGap = 4;
constexpr int kLastOldTestament = 39;
const QColor kHeat = QColor::fromRgba(fixedColor::heat);

int rowsAt(const QList<int>& counts, int columns)
{
    int rows = 0;
    for (const int count : counts)
        if (count >= 1)
            rows += (count + columns - 1) / columns;
    return rows;
}

void padTo(QList<std::optional<int>>& slots, int columns)
{
    while (slots.size() % columns != 0)
        slots.append(std::nullopt);
}

} // namespace

int fewestColumns(const QList<int>& counts, int maxColumns)
{
    if (maxColumns <= 1)
        return std::max(maxColumns, 1);
    const int most = rowsAt(counts, maxColumns);
    if (most == 0)
        return maxColumns;
    // For 39 and 27 tiles and at most 11 columns, 11 and 10 columns both need 4 + 3 = 7 rows but 9
    // need 5 + 3 = 8, so the loop stops at 10.
    int n = maxColumns;
    while (n > 1 && rowsAt(counts, n - 1) == most)
        --n;
    return n;
}

PickerGrid PickerGrid::of(int ntCount, int otCount, double width, double height)
{
    const bool wide = width > height;
    const int maxColumns = wide ? 11 : 6;
    const int rows = wide ? 7 : 12;
    PickerGrid grid;
    grid.columnCount = fewestColumns({otCount, ntCount}, maxColumns);
    grid.cellWidth = std::max(1.0, (width - kMargin - (grid.columnCount - 1) * kGap) / grid.columnCount);
    grid.cellHeight = std::max(1.0, (height - kMargin - (rows - 1) * kGap) / rows);
    return grid;
}

QList<std::optional<int>> PickerGrid::bookSlots(const QList<int>& books, int columns)
{
    // A count of 0 would make the remainder in padTo divide by zero.
    columns = std::max(columns, 1);
    QList<std::optional<int>> slots;
    for (const int book : books)
        if (book <= kLastOldTestament)
            slots.append(book);
    padTo(slots, columns);
    for (const int book : books)
        if (book > kLastOldTestament)
            slots.append(book);
    padTo(slots, columns);
    return slots;
}

double tileFontSize(const PickerGrid& grid, double widest)
{
    // A cell 50 high allows 22.5; if it is 38 wide and the widest label measures 200, the width
    // allows only 30 * 100 / 200 = 15.
    double size = grid.cellHeight * 0.45;
    if (widest > 0)
        size = std::min(size, (grid.cellWidth - 8) * 100 / widest);
    return std::max(size, 1.0);
}

VisitRange visitRange(const QMap<int, int>& counts, const QList<int>& numbers)
{
    if (numbers.isEmpty())
        return {};
    // Starting from the first number's count, not from 0, lets least rise above 0 when the whole
    // level was visited.
    VisitRange range{counts.value(numbers.first()), counts.value(numbers.first())};
    for (const int n : numbers) {
        const int times = counts.value(n);
        range.least = std::min(range.least, times);
        range.most = std::max(range.most, times);
    }
    return range;
}

double heatOpacity(bool heatMap, int times, const VisitRange& range)
{
    if (!heatMap || range.most <= range.least || times <= range.least)
        return 0;
    // The root lifts low counts: with a range of 0 to 16, 4 visits give 0.5 and so an opacity of
    // 0.3, while 16 visits give 0.5.
    const double t = std::clamp(std::sqrt(double(times - range.least) / (range.most - range.least)), 0.0, 1.0);
    return 0.1 + 0.4 * t;
}

QColor heated(const QColor& base, double opacity)
{
    if (opacity <= 0)
        return base;
    const auto mix = [opacity](double over, double under) { return over * opacity + under * (1 - opacity); };
    return QColor::fromRgbF(float(mix(kHeat.redF(), base.redF())), float(mix(kHeat.greenF(), base.greenF())),
                            float(mix(kHeat.blueF(), base.blueF())), base.alphaF());
}

} // namespace qf
