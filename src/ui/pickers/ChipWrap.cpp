/*
 * Flows items into rows for chips of differing widths. One loop in arrange() both measures for
 * heightForWidth() and places for setGeometry(), so the height promised for a width is the height
 * used.
 */
#include "ui/pickers/ChipWrap.h"

#include <QWidget>

namespace qf {

ChipWrap::ChipWrap(int gap, QWidget* parent) : QLayout(parent), m_gap(gap)
{
    setContentsMargins(0, 0, 0, 0);
}

ChipWrap::~ChipWrap()
{
    // The layout owns its items; takeAt() gives null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ChipWrap::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* ChipWrap::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int ChipWrap::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize ChipWrap::sizeHint() const
{
    return minimumSize();
}

QSize ChipWrap::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

void ChipWrap::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ChipWrap::arrange(const QRect& rect, bool apply) const
{
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        const QSize size = item->sizeHint().boundedTo(QSize(rect.width(), QWIDGETSIZE_MAX));
        // The first item of a row stays put, so a full-width one leaves no empty row above it. At
        // width 100 and gap 8, three items 40 wide sit at x 0 and 48, then, as 96 + 40 exceeds
        // 100, at 0 on the next row.
        if (x > 0 && x + size.width() > rect.width()) {
            x = 0;
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (apply) {
            // QRect::right() is x + width - 1, hence the + 1.
            const int left = rtl ? rect.right() + 1 - x - size.width() : rect.x() + x;
            item->setGeometry(QRect(QPoint(left, rect.y() + y), size));
        }
        x += size.width() + m_gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return m_items.isEmpty() ? 0 : y + rowHeight;
}

} // namespace qf
