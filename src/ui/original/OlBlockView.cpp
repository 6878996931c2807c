/*
 * Arranges ready-sized widgets in wrapping lines, from the left or the right, and can paint a
 * rounded background behind them all. One routine, lay, both measures for heightForWidth and
 * places on a resize, so the two agree.
 */
#include "ui/original/OlBlockView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "ui/shell/Theme.h"

namespace qf {

namespace {

constexpr int kPad = 6;

} // namespace

OlBlockView::OlBlockView(Look look, QList<QWidget*> items, QWidget* parent)
    : QWidget(parent), m_look(look), m_items(std::move(items))
{
    // The view becomes the Qt parent of the items and deletes them with itself.
    for (QWidget* item : std::as_const(m_items))
        item->setParent(this);
}

int OlBlockView::heightForWidth(int width) const
{
    return lay(width, false);
}

// Uses each item's current size, not its hint, so items must be sized beforehand. With no items
// the height is just the two pads, 12.
int OlBlockView::lay(int width, bool place) const
{
    const int across = int(std::lround(m_look.across));
    const int down = int(std::lround(m_look.down));
    const int inner = std::max(1, width - 2 * kPad);
    int x = 0;
    int y = kPad;
    int lineHeight = 0;
    auto put = [&](QWidget* item) {
        const QSize size = item->size();
        // The test on x keeps an item wider than the line from leaving an empty line before it. At
        // width 112 the inner width is 100: with a gap of 8, a second item of 60 starts at 68,
        // would end at 128, and so wraps.
        if (x > 0 && x + size.width() > inner) {
            y += lineHeight + down;
            x = 0;
            lineHeight = 0;
        }
        if (place) {
            // Right to left mirrors the position: at width 112 the first item, 60 wide, goes to
            // 112 - 6 - 0 - 60 = 46.
            const int left = m_look.rtl ? width - kPad - x - size.width() : kPad + x;
            item->move(left, y);
        }
        x += size.width() + across;
        lineHeight = std::max(lineHeight, size.height());
    };
    for (QWidget* item : m_items)
        put(item);
    return y + lineHeight + kPad;
}

void OlBlockView::resizeEvent(QResizeEvent* event)
{
    lay(width(), true);
    QWidget::resizeEvent(event);
}

void OlBlockView::paintEvent(QPaintEvent*)
{
    if (!m_look.wholeLit && !m_look.wholeInStretch)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colours = colorsOf(this);
    // The lit state wins when both are set, and only the stretch colour is made translucent.
    QColor fill = m_look.wholeLit ? colours.readAloud : colours.secondaryContainer;
    if (!m_look.wholeLit)
        fill.setAlphaF(0.3f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius::box, radius::box);
}

} // namespace qf
