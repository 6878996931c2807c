/*
 * Joins the pieces into one string with italic ranges over it, and wraps and paints that string
 * itself. Measuring and painting both go through layOut(), so the height given to the parent
 * layout matches what is drawn. The last height is remembered with its width and must be dropped
 * whenever the font, direction or link look changes.
 */
#include "ui/info/WhyText.h"

#include <cmath>

#include <QEvent>
#include <QPainter>
#include <QTextOption>

#include "ui/info/WhyEssay.h"

namespace qf {

WhyText::WhyText(const QList<WhyPiece>& pieces, const QFont& font, double lineHeight, QWidget* parent)
    : QWidget(parent), m_lineHeight(lineHeight)
{
    setFont(font);
    for (const WhyPiece& piece : pieces) {
        if (piece.italic) {
            QTextLayout::FormatRange range;
            // The range starts at the length reached before this piece is added, so the text must
            // be appended after it.
            range.start = int(m_text.size());
            range.length = int(piece.text.size());
            range.format.setFontItalic(true);
            m_formats.append(range);
        }
        m_text += piece.text;
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(m_text);
}

QList<QPair<int, int>> WhyText::italicRanges() const
{
    QList<QPair<int, int>> ranges;
    for (const QTextLayout::FormatRange& range : m_formats)
        ranges.append({range.start, range.length});
    return ranges;
}

void WhyText::setLinkLook(const QColor& color)
{
    m_link = true;
    m_linkColor = color;
    // The link look changes the wrapping, so the remembered height no longer holds; -1 marks it as
    // stale.
    m_heightWidth = -1;
    updateGeometry();
    update();
}

double WhyText::layOut(QTextLayout& layout, double width) const
{
    QFont shown = font();
    if (m_link)
        shown.setUnderline(true);
    layout.setFont(shown);
    layout.setText(m_text);
    layout.setFormats(m_formats);
    QTextOption option(Qt::AlignLeading);
    option.setWrapMode(m_link ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    const QFontMetricsF metrics(shown);
    const double step = metrics.height() * m_lineHeight;
    // Half of the extra room goes above the line and half below. With a font height of 20 and a
    // factor of 1.45, each step is 29 and the text sits 4.5 down.
    const double lead = (step - metrics.height()) / 2;
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y + lead));
        y += step;
    }
    layout.endLayout();
    return y;
}

int WhyText::heightForWidth(int width) const
{
    if (width != m_heightWidth) {
        QTextLayout layout;
        m_height = int(std::ceil(layOut(layout, width)));
        m_heightWidth = width;
    }
    return m_height;
}

QSize WhyText::sizeHint() const
{
    // The preferred width is that of the first 80 characters, but at least 200 pixels.
    const int width = std::max(200, QFontMetrics(font()).horizontalAdvance(m_text.left(80)));
    return {width, heightForWidth(width)};
}

QSize WhyText::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    return {60, int(std::ceil(metrics.height() * m_lineHeight))};
}

void WhyText::paintEvent(QPaintEvent*)
{
    QTextLayout layout;
    layOut(layout, width());
    QPainter painter(this);
    painter.setPen(m_link ? m_linkColor : palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(0, 0));
}

void WhyText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        m_heightWidth = -1;
        updateGeometry();
    }
}

} // namespace qf
