#pragma once
// The arithmetic of the fitted layouts (fitted row, capped chip rows, segmented choices, reading
// width, book strip), as pure functions over plain numbers so it can be checked without widgets.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace qf::fit {

// Widths every child of a fitted row is held to at least.
inline constexpr double kMinChildWidth = 48;

// How a fitted row shares its width: one width per child, and the line each child stands on
// (all 0 unless the row wraps).
struct SharePlan
{
    QList<double> widths;
    QList<int> lineOf;
    // Gap between neighbours as used: the given gap, or at most 2 when even the minimum widths
    // are too wide, or the full gap again when wrapped.
    double gap = 0;
    bool wrapped = false;
    int lines() const { return lineOf.isEmpty() ? 0 : lineOf.last() + 1; }
    bool operator==(const SharePlan&) const = default;
};

// Natural width of a row: each child's larger of 48 and its maximum width, plus the gaps; 0 for none.
double rowNatural(const QList<double>& maxWidths, double gap);

// Shares `available` among children whose maximum intrinsic widths are `maxWidths`: widened by an
// equal share when there is room, interpolated towards 48 each when there is not, wrapped onto
// several lines only when even 48 each does not fit (a single child is never wrapped).
SharePlan shareRow(const QList<double>& maxWidths, double gap, double available);

// State of a fitted row between frames.
struct FitState
{
    double scale = 1;
    bool useCompact = false;
    bool gaveUp = false;
    std::optional<double> lastWidth;
    bool operator==(const FitState&) const = default;
};

// One change of a fitted row, chosen during layout and carried out after it.
struct FitStep
{
    enum class Kind
    {
        None,
        Reset,      // back to scale 1 and the normal children
        UseCompact, // swap in the compact children
        Shrink,     // scale becomes `scale`
        GiveUp,     // at the floor and still too wide
        Resume      // fits again after giving up
    };
    Kind kind = Kind::None;
    double scale = 1;
    bool operator==(const FitStep&) const = default;
};

// Chooses the step for a measurement of `available` against `natural`. Writes only
// state.lastWidth; the rest changes when the step is applied.
FitStep measureFit(FitState& state, double available, double natural, bool hasCompact, double minScale);

// Carries a step out on the state.
void applyFitStep(FitState& state, const FitStep& step);

// Chips planned into at most two rows. `widths` are the chips' widths followed by the more chip's;
// the result lists child indices per row, and holds the more chip's index (the last) in the second
// row only when chips were left out.
QList<QList<int>> cappedPlan(const QList<double>& widths, double maxWidth);

// Chip spacing and row spacing of the capped rows.
inline constexpr double kChipSpacing = 4;
inline constexpr double kChipRunSpacing = 2;

// Horizontal room a segment needs besides its label at a text scale (held to 1..2): 54 down to 30.
double segmentChrome(double textScale);

// Room for each of `count` labels side by side in `maxWidth` (may be 0 or less: nothing fits).
double segmentRoom(int count, double maxWidth, double textScale);

// Pieces a line break may not cut: words split at white space, and in words with wide (CJK,
// Hangul, full-width) characters each wide character alone and each run between them.
QStringList unbreakablePieces(const QString& text);

// True for the code points that count as wide characters for line breaking.
bool isWideCodePoint(char32_t c);

// Widest a reading page's content may be.
inline constexpr double kReadingWidth = 760;

// Width of the content in `available`: at most 760.
double readingWidthFor(double available);

// Height of a book's bar in the strip: count * 30 / max + 4 (4 to 34); 0 when max is 0.
double bookBarHeight(int count, int max);

// Height of a strip slot.
inline constexpr double kBookSlotHeight = 34;

} // namespace qf::fit
