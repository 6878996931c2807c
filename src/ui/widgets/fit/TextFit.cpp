/*
 * Measures text with Qt's own line layout, so that the fit test counts lines as Qt breaks them.
 * segmentsFitBeside() asks segmentRoom() for the width of one segment, then tests each label with
 * piecesFit() and wrappedLines(), both on a font from scaledFont(). elidedLines() stands apart and
 * cuts text to a number of lines.
 */
#include "ui/widgets/fit/TextFit.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include "ui/widgets/fit/FitMath.h"

namespace qf::fit {

QFont scaledFont(const QFont& font, double textScale)
{
    if (textScale == 1)
        return font;
    QFont f = font;
    // A font set in pixels reports no positive point size, so its pixel size is scaled instead: 13
    // at 1.3 is 16.9 and rounds to 17, never below 1.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * textScale);
    else
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * textScale))));
    return f;
}

bool piecesFit(const QString& text, const QFont& font, double textScale, Qt::LayoutDirection direction, double maxWidth)
{
    const QFont f = scaledFont(font, textScale);
    for (const QString& piece : unbreakablePieces(text)) {
        QTextLayout layout(piece, f);
        QTextOption option;
        option.setTextDirection(direction);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // No width is set on the line; ending the layout lays it out in full, so the natural width
        // is read afterwards.
        layout.endLayout();
        if (line.isValid() && line.naturalTextWidth() > maxWidth)
            return false;
    }
    return true;
}

int wrappedLines(const QString& text, const QFont& font, double textScale, Qt::LayoutDirection direction,
                 double maxWidth)
{
    QTextLayout layout(text, scaledFont(font, textScale));
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(maxWidth);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

bool segmentsFitBeside(const QStringList& labels, const QFont& font, double textScale, Qt::LayoutDirection direction,
                       double maxWidth)
{
    if (labels.isEmpty() || std::isinf(maxWidth) || std::isnan(maxWidth))
        return true;
    const double room = segmentRoom(static_cast<int>(labels.size()), maxWidth, textScale);
    if (room <= 0)
        return false;
    for (const QString& label : labels) {
        // Word wrap lets an overlong word stick out without adding a line, so the line count alone
        // would miss it.
        if (!piecesFit(label, font, textScale, direction, room))
            return false;
        if (wrappedLines(label, font, textScale, direction, room) > 2)
            return false;
    }
    return true;
}

QStringList elidedLines(const QString& text, const QFont& font, double width, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid() && maxLines > 0; line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        // The last allowed line takes all the remaining text and elides it to the width. With
        // maxLines 2, the first line is added below and the second pass ends here.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).trimmed();
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace qf::fit
