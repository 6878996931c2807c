/*
 * Computes widths, line plans and state steps for the fitted layouts from plain numbers.
 * shareRow() keeps a row on one line if it can and falls back to wrapRow(). rowNatural() gives the
 * width that measureFit() compares with the space there is; the step it returns takes effect only
 * through applyFitStep(), so a caller alternates the two until the step is None. The chip,
 * segment, text and bar functions work independently of that cycle.
 */
#include "ui/widgets/fit/FitMath.h"

#include <algorithm>
#include <utility>

#include <QRegularExpression>

namespace qf::fit {

namespace {

QList<double> clampedMax(const QList<double>& maxWidths)
{
    QList<double> out;
    out.reserve(maxWidths.size());
    for (double w : maxWidths)
        out.append(std::max(kMinChildWidth, w));
    return out;
}

double sumOf(const QList<double>& values)
{
    double s = 0;
    for (double v : values)
        s += v;
    return s;
}

// Fills lines greedily, then widens each line's children by an equal part of what is left. Three
// children of 100 with gap 4 in 210 give two on the first line (204 used, 3 more each, so 103) and
// the third alone at 210.
SharePlan wrapRow(const QList<double>& maxes, double gap, double available)
{
    SharePlan plan;
    plan.gap = gap;
    plan.wrapped = true;
    const qsizetype n = maxes.size();
    QList<double> widths(n);
    for (qsizetype i = 0; i < n; ++i)
        widths[i] = std::min(maxes[i], available);

    plan.lineOf.resize(n);
    int line = 0;
    double lineWidth = 0;
    bool lineEmpty = true;
    for (qsizetype i = 0; i < n; ++i) {
        // The first child of a line is always accepted, so no line stays empty.
        if (!lineEmpty && lineWidth + gap + widths[i] > available) {
            ++line;
            lineEmpty = true;
            lineWidth = 0;
        }
        lineWidth += (lineEmpty ? 0 : gap) + widths[i];
        lineEmpty = false;
        plan.lineOf[i] = line;
    }

    plan.widths = widths;
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        double used = 0;
        while (end < n && plan.lineOf[end] == plan.lineOf[start])
            used += widths[end++];
        const auto count = static_cast<double>(end - start);
        const double spare = std::max(0.0, available - gap * (count - 1) - used);
        for (qsizetype i = start; i < end; ++i)
            plan.widths[i] = std::clamp(widths[i] + spare / count, 0.0, std::max(0.0, available));
        start = end;
    }
    return plan;
}

} // namespace

double rowNatural(const QList<double>& maxWidths, double gap)
{
    if (maxWidths.isEmpty())
        return 0;
    return sumOf(clampedMax(maxWidths)) + gap * static_cast<double>(maxWidths.size() - 1);
}

SharePlan shareRow(const QList<double>& maxWidths, double gap, double available)
{
    const QList<double> maxes = clampedMax(maxWidths);
    const qsizetype n = maxes.size();
    const double gaps = static_cast<double>(std::max<qsizetype>(0, n - 1));
    const double maxSum = sumOf(maxes);
    const double minSum = kMinChildWidth * static_cast<double>(n);

    // The gap gives way before the row wraps. Five children with gap 4 in 250 need at least 240 +
    // 16 = 256; with gap 2 the room is 242, and one line still holds them.
    double workGap = gap;
    if (minSum + gap * gaps > available)
        workGap = std::min(gap, 2.0);
    const double room = std::max(0.0, available - workGap * gaps);

    // The 0.01 absorbs rounding. Wrapping goes back to the full gap, since the lines have space
    // for it.
    if (minSum > room + 0.01 && n > 1)
        return wrapRow(maxes, gap, available);

    SharePlan plan;
    plan.gap = workGap;
    plan.lineOf = QList<int>(n, 0);
    plan.widths.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        double w;
        // With maxima 60 and 100 and gap 4, an available 204 leaves room 200, so each gains 20: 80
        // and 120. An available 124 leaves room 120, and each keeps (120 - 96) / (160 - 96) =
        // 0.375 of its excess over 48: 52.5 and 67.5. The last branch covers children all at 48
        // with less room than that, such as a single one, and scales them down.
        if (maxSum <= room)
            w = maxes[i] + (room - maxSum) / static_cast<double>(std::max<qsizetype>(1, n));
        else if (maxSum > minSum)
            w = kMinChildWidth + (maxes[i] - kMinChildWidth) * (room - minSum) / (maxSum - minSum);
        else
            w = maxSum > 0 ? maxes[i] * room / maxSum : 0;
        plan.widths.append(std::clamp(w, 0.0, std::max(0.0, available)));
    }
    return plan;
}

// The order of the checks is the order of preference: reset on a new width, then compact children,
// then smaller text, then giving up.
FitStep measureFit(FitState& state, double available, double natural, bool hasCompact, double minScale)
{
    // The first width is only recorded. A later change resets a shrunk or compact row so that it
    // is fitted afresh from full size; a row at rest goes on to the checks below.
    if (state.lastWidth != available) {
        const bool first = !state.lastWidth.has_value();
        state.lastWidth = available;
        if (!first && !(state.scale == 1 && !state.useCompact))
            return {FitStep::Kind::Reset, 1};
    }
    if (natural > available + 0.5) {
        if (!state.useCompact && hasCompact)
            return {FitStep::Kind::UseCompact, state.scale};
        // At scale 1 with 270 available for 300, the new scale is 0.9 * 0.995 = 0.8955; the factor
        // leaves a little slack for text that does not scale evenly. The 0.001 keeps a row at the
        // floor from shrinking again.
        if (state.scale > minScale + 0.001)
            return {FitStep::Kind::Shrink, std::max(minScale, state.scale * available / natural * 0.995)};
        // Returning no step once the row has given up ends the cycle; otherwise each pass would
        // queue another one.
        if (state.gaveUp)
            return {};
        return {FitStep::Kind::GiveUp, state.scale};
    }
    if (state.gaveUp)
        return {FitStep::Kind::Resume, state.scale};
    return {};
}

void applyFitStep(FitState& state, const FitStep& step)
{
    switch (step.kind) {
    case FitStep::Kind::None:
        break;
    // lastWidth is kept, so the next measurement at the same width does not ask for a reset again.
    case FitStep::Kind::Reset:
        state.scale = 1;
        state.useCompact = false;
        state.gaveUp = false;
        break;
    case FitStep::Kind::UseCompact:
        state.useCompact = true;
        break;
    case FitStep::Kind::Shrink:
        state.scale = step.scale;
        break;
    case FitStep::Kind::GiveUp:
        state.gaveUp = true;
        break;
    case FitStep::Kind::Resume:
        state.gaveUp = false;
        break;
    }
}

QList<QList<int>> cappedPlan(const QList<double>& widths, double maxWidth)
{
    QList<QList<int>> rows;
    if (widths.isEmpty())
        return rows;
    const auto n = static_cast<int>(widths.size() - 1);
    const double limit = maxWidth + 0.01;

    // First plans the chips without the more chip, since it takes no space if they all fit in two
    // rows.
    double w = 0;
    for (int i = 0; i < n; ++i) {
        if (rows.isEmpty() || w + kChipSpacing + widths[i] > limit) {
            rows.append(QList<int>{i});
            w = widths[i];
        } else {
            rows.last().append(i);
            w += kChipSpacing + widths[i];
        }
    }
    if (rows.size() <= 2)
        return rows;

    // Refills the second row, keeping space for the more chip after each chip. Five chips of 50
    // and a more chip of 30 in 110 first need three rows; the second then holds chip 2 (50 + 4 +
    // 30 = 84) but not chip 3 (138), giving {0, 1} and {2, 5}. If no chip fits beside it, the more
    // chip stands there alone.
    const double moreWidth = widths[n];
    QList<int> second;
    double end = 0;
    for (int i = rows.first().last() + 1; i < n; ++i) {
        const double chipEnd = end + (second.isEmpty() ? 0 : kChipSpacing) + widths[i];
        if (chipEnd + kChipSpacing + moreWidth > limit)
            break;
        second.append(i);
        end = chipEnd;
    }
    second.append(n);
    return {rows.first(), second};
}

double segmentChrome(double textScale)
{
    const double f = std::clamp(textScale, 1.0, 2.0);
    const double b = f - 1;
    // At scale 1 this is 12 + 16 + 18 + 8 = 54, at scale 2 it is 4 + 4 + 18 + 4 = 30.
    return (12 - 8 * b) + (16 - 12 * b) + 18 + (8 - 4 * b);
}

double segmentRoom(int count, double maxWidth, double textScale)
{
    if (count <= 0)
        return maxWidth;
    // Three segments in 300 at scale 1 leave 100 - 54 - 2 = 44 for each label.
    return maxWidth / count - segmentChrome(textScale) - 2;
}

bool isWideCodePoint(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

QStringList unbreakablePieces(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList pieces;
    const QStringList words = text.split(space, Qt::SkipEmptyParts);
    for (const QString& word : words) {
        QString run;
        qsizetype i = 0;
        while (i < word.size()) {
            char32_t c = word.at(i).unicode();
            qsizetype len = 1;
            // A surrogate pair is read as one code point, so a wide character beyond 16 bits is
            // recognised and never cut in half.
            if (word.at(i).isHighSurrogate() && i + 1 < word.size() && word.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(word.at(i), word.at(i + 1));
                len = 2;
            }
            if (isWideCodePoint(c)) {
                // The run collected so far goes out first, which keeps the pieces in text order;
                // exchange also empties it for the next run.
                if (!run.isEmpty())
                    pieces.append(std::exchange(run, QString()));
                pieces.append(word.mid(i, len));
            } else {
                run += word.mid(i, len);
            }
            i += len;
        }
        if (!run.isEmpty())
            pieces.append(run);
    }
    return pieces;
}

double readingWidthFor(double available)
{
    return std::clamp(available, 0.0, kReadingWidth);
}

double bookBarHeight(int count, int max)
{
    if (max <= 0)
        return 0;
    // The count becomes a double before the division, so fractions survive: 5 of 10 gives 15 + 4 =
    // 19.
    return static_cast<double>(count) * 30 / max + 4;
}

} // namespace qf::fit
