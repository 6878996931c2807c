#pragma once
// The sizes of the place picker's tile grid and the decisions behind each tile that need no
// pixels: how many columns, which slots the books take (the New Testament on a fresh row), the
// tile font size, the range of visit counts of a level and the heat tint they give.

#include <optional>

#include <QColor>
#include <QList>
#include <QMap>

namespace qf {

struct PickerGrid
{
    int columnCount = 1;
    double cellWidth = 1;
    double cellHeight = 1;

    // The grid for a width and the tallest height the area has had: up to 11 columns with 7 rows
    // that must fit when wider than high, else up to 6 columns with 12 rows.
    static PickerGrid of(int ntCount, int otCount, double width, double height);
    // The Old Testament books of `books` in order, padded with empty slots (none) to a multiple of
    // `columns`, then the New Testament books padded likewise; an empty part adds no slots.
    static QList<std::optional<int>> bookSlots(const QList<int>& books, int columns);

    friend bool operator==(const PickerGrid&, const PickerGrid&) = default;
};

// The fewest columns, at most `maxColumns`, that need no more rows than `maxColumns` columns do
// for these groups of tiles (each group starting a fresh row).
int fewestColumns(const QList<int>& counts, int maxColumns);

// The font size of a level's tiles: 0.45 of the cell height, but no wider than the cell less 8
// for the widest label (`widest` is that label's width at size 100; 0 or less: unknown); at least 1.
double tileFontSize(const PickerGrid& grid, double widest);

// The smallest and greatest visit count over a level's numbers, a missing count taken as 0.
struct VisitRange
{
    int least = 0;
    int most = 0;

    friend bool operator==(const VisitRange&, const VisitRange&) = default;
};
VisitRange visitRange(const QMap<int, int>& counts, const QList<int>& numbers);

// The opacity of the heat orange over a tile (0 when it stays untinted): none while the heat map is
// off, or the level or the tile has no visits above its least.
double heatOpacity(bool heatMap, int times, const VisitRange& range);
// The base colour with the heat orange laid over it at that opacity.
QColor heated(const QColor& base, double opacity);

} // namespace qf
