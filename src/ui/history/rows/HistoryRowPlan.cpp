/*
 * Turns a row's content, fonts and width into the rectangles and cut lines that painting and hit
 * areas use. Fixed measures and the date column are taken off the width first, the rest is shared
 * by the title and the right-hand column, and the wrapped title then decides the height.
 * Everything is centred vertically only once that height is known, so the order of the steps in
 * planHistoryRow matters. Plain rows take a shorter path of their own, without a date or
 * right-hand column.
 */
#include "ui/history/rows/HistoryRowPlan.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QTextLayout>

#include "ui/history/rows/HistoryRow.h"

namespace qf {

namespace {

// The full form's fixed measures, from the start edge: padding, icon, gap, ..., gap, end column,
// padding.
constexpr qreal kStart = 12;
constexpr qreal kIcon = 24;
constexpr qreal kIconGap = 14;
constexpr qreal kEndGap = 6;
constexpr qreal kEndPad = 4;
// Taken out of the shared room, not added to it.
constexpr qreal kRightGap = 10;
constexpr qreal kButton = 48;
constexpr qreal kMinDate = 48;
constexpr qreal kPlainPad = 8;

qreal lineHeight(const QFont& font)
{
    return QFontMetricsF(font).lineSpacing();
}

// Works on point sizes, so the base font has to be one sized in points.
QFont sized(QFont font, qreal factor)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

} // namespace

HistoryRowFonts HistoryRowFonts::from(const QFont& base, double scale)
{
    // The list's font is the body size (14); large body is 16, small body 12, small label 11.
    const double applied = scale > 0 ? scale : 1.0;
    HistoryRowFonts fonts;
    fonts.titleBase = sized(base, 16.0 / 14.0);
    fonts.title = sized(fonts.titleBase, applied);
    fonts.lang = sized(base, 12.0 / 14.0 * applied);
    fonts.date = sized(base, 11.0 / 14.0 * applied);
    fonts.date.setWeight(QFont::Medium);
    fonts.scale = applied;
    return fonts;
}

WrappedText wrapText(const QString& text, const QFont& font, qreal width, int maxLines)
{
    WrappedText wrapped;
    if (text.isEmpty() || maxLines < 1)
        return wrapped;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<std::pair<int, int>> spans;
    // Lays out one line more than allowed, only to learn whether the text runs on. With maxLines
    // 2, a text of five lines stops at three and `needed` is 3.
    while (spans.size() <= maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A width of zero or less would leave no room for a character, so each line gets at least
        // 1.
        line.setLineWidth(std::max<qreal>(1, width));
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    wrapped.needed = int(spans.size());
    const QFontMetricsF metrics(font);
    for (int i = 0; i < std::min<int>(maxLines, int(spans.size())); ++i) {
        const bool last = i == maxLines - 1 && spans.size() > maxLines;
        // The last allowed line takes all the remaining text, not just its own span, so that
        // eliding has something to cut and shows the ellipsis.
        const QString line = last ? text.mid(spans[i].first) : text.mid(spans[i].first, spans[i].second);
        wrapped.lines.append(last ? metrics.elidedText(line.simplified(), Qt::ElideRight, width) : line.trimmed());
    }
    return wrapped;
}

qreal historyDateColumn(const QFont& dateFont, const HistoryDateSamples& samples, const QString& date,
                        const QString& clock)
{
    const QFontMetricsF metrics(dateFont);
    qreal widest = kMinDate;
    // An advance of 50.3 becomes 51 + 2 = 53; one of 45.2 becomes 48, which is just the minimum.
    // Empty texts change nothing.
    auto take = [&](const QString& text) { widest = std::max(widest, std::ceil(metrics.horizontalAdvance(text)) + 2); };
    take(clock);
    take(date);
    for (const QString& text : samples.texts)
        take(text);
    return widest;
}

HistoryRowPlan planHistoryRow(const HistoryRowContent& row, const HistoryRowFonts& fonts, int width, qreal dateColumn,
                              const std::function<qreal(qreal room)>& titleColumn)
{
    HistoryRowPlan plan;
    plan.width = width;
    plan.dateColumn = dateColumn;

    if (row.plain) {
        const qreal textX = kStart + kIcon + kIconGap;
        // At width 360 the text starts at 50 and gets 360 - 50 - 48 - 4 = 258. The date column
        // plays no part here.
        const qreal text = std::max<qreal>(0, width - textX - kButton - kEndPad);
        plan.room = text;
        plan.titleColumn = text;
        plan.titleLines = 2;
        plan.title = wrapText(row.title, fonts.title, text, 2).lines;
        plan.note = wrapText(row.note, fonts.lang, text, 2).lines;
        const qreal titleH = plan.title.size() * lineHeight(fonts.title);
        const qreal noteH = plan.note.size() * lineHeight(fonts.lang);
        // One short line still leaves the row as high as its button.
        plan.height = int(std::ceil(std::max<qreal>(kButton, kPlainPad + titleH + noteH + kPlainPad)));
        const qreal top = (plan.height - titleH - noteH) / 2;
        plan.icon = QRectF(kStart, (plan.height - kIcon) / 2, kIcon, kIcon);
        plan.titleRect = QRectF(textX, top, text, titleH);
        plan.noteRect = QRectF(textX, top + titleH, text, noteH);
        plan.end = QRectF(width - kEndPad - kButton, (plan.height - kButton) / 2, kButton, kButton);
        plan.link = plan.end;
        return plan;
    }

    // At width 360 with a date column of 60 the room is 240. Narrow widths give 0, never a
    // negative room.
    const qreal room = std::max<qreal>(0, width - kStart - kIcon - kIconGap - dateColumn - kEndGap - kEndPad);
    plan.room = room;
    const bool right = row.hasRightColumn();
    plan.titleColumn = right && titleColumn ? titleColumn(room) : room;

    if (right) {
        // Asking for 3 lines lets `needed` reach 4, so a title beside a right-hand column may take
        // 2, 3 or at most 4 lines. Without that column the title has the whole room and stops at
        // 3.
        const int needed = wrapText(row.title, fonts.title, plan.titleColumn, 3).needed;
        plan.titleLines = needed <= 2 ? 2 : needed <= 3 ? 3 : 4;
    } else {
        plan.titleLines = wrapText(row.title, fonts.title, room, 2).needed <= 2 ? 2 : 3;
    }
    plan.title = wrapText(row.title, fonts.title, plan.titleColumn, plan.titleLines).lines;
    if (!row.langLine.isEmpty())
        plan.langLine = QFontMetricsF(fonts.lang).elidedText(row.langLine, Qt::ElideRight, plan.titleColumn);

    const qreal titleH = plan.title.size() * lineHeight(fonts.title);
    const qreal langH = plan.langLine.isEmpty() ? 0 : lineHeight(fonts.lang);
    const qreal dateH = lineHeight(fonts.date);
    const qreal endH = 2 * dateH + kButton;
    // The end column often decides: with date lines of 14 it takes 2 * 14 + 48 = 76, more than a
    // title of 24 with a language line of 18.
    plan.height = int(std::ceil(std::max({titleH + langH, endH, kButton})));

    plan.rightLines = 2;
    const qreal agHeight = QFontMetricsF(fonts.lang).height();
    if (right && agHeight > 0)
        plan.rightLines = std::clamp(int(std::floor(plan.height / agHeight)), 2, 3);

    const qreal textX = kStart + kIcon + kIconGap;
    const qreal top = (plan.height - titleH - langH) / 2;
    plan.icon = QRectF(kStart, (plan.height - kIcon) / 2, kIcon, kIcon);
    plan.titleRect = QRectF(textX, top, plan.titleColumn, titleH);
    plan.langRect = QRectF(textX, top + titleH, plan.titleColumn, langH);
    if (right) {
        // With a room of 240 and a title column of 150 this starts at 50 + 150 + 10 = 210 and is
        // 290 - 210 = 80 wide.
        const qreal rightX = textX + plan.titleColumn + kRightGap;
        const qreal rightH = plan.rightLines * lineHeight(fonts.lang);
        plan.right = QRectF(rightX, std::max<qreal>(0, (plan.height - rightH) / 2),
                            std::max<qreal>(0, textX + room - rightX), rightH);
    }
    const qreal endX = width - kEndPad - dateColumn;
    const qreal endTop = (plan.height - endH) / 2;
    plan.end = QRectF(endX, endTop, dateColumn, endH);
    // Kept to the end edge when the date column is wider than the button: a column of 60 starting
    // at 296 puts the button at 308. The date and the clock follow below it.
    plan.link = QRectF(endX + dateColumn - kButton, endTop, kButton, kButton);
    plan.date = QRectF(endX, endTop + kButton, dateColumn, dateH);
    plan.clock = QRectF(endX, endTop + kButton + dateH, dateColumn, dateH);
    return plan;
}

} // namespace qf
