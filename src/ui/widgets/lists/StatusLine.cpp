/*
 * Draws a label's text by hand on at most two elided lines. Measuring and painting request the
 * same cut, so the height reported for a width fits the lines drawn at it.
 */
#include "ui/widgets/lists/StatusLine.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "ui/widgets/fit/TextFit.h"

namespace qf {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int StatusLine::heightForWidth(int width) const
{
    // Empty text still counts as one line, so the bar keeps its height.
    const auto lines = static_cast<double>(std::max<qsizetype>(1, fit::elidedLines(text(), font(), width, 2).size()));
    return static_cast<int>(std::ceil(lines * QFontMetricsF(font()).lineSpacing()));
}

QSize StatusLine::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).height()};
}

void StatusLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QStringList lines = fit::elidedLines(text(), font(), width(), 2);
    const QFontMetricsF fm(font());
    // drawText expects a baseline, hence the ascent. With height 40, two lines of 16 and ascent
    // 12, the first baseline is 4 + 12 = 16.
    double y = (height() - static_cast<double>(lines.size()) * fm.lineSpacing()) / 2 + fm.ascent();
    for (const QString& line : lines) {
        const double x = layoutDirection() == Qt::RightToLeft ? width() - fm.horizontalAdvance(line) : 0;
        painter.drawText(QPointF(x, y), line);
        y += fm.lineSpacing();
    }
}

} // namespace qf
