/*
 * Keeps owned items in order and remembers one measured height. addItem() and takeAt() go through
 * invalidate(), which drops that height so that the next heightForWidth() measures again;
 * setGeometry() hands the rectangle to place().
 */
#include "ui/widgets/fit/ItemListLayout.h"

#include <QWidget>

namespace qf {

ItemListLayout::ItemListLayout(QWidget* parent, SizeConstraint constraint) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(constraint);
}

ItemListLayout::~ItemListLayout()
{
    while (!m_items.isEmpty())
        delete m_items.takeLast();
}

void ItemListLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* ItemListLayout::itemAt(int index) const
{
    // value() gives null outside the list, which ends Qt's walk over the items.
    return m_items.value(index);
}

QLayoutItem* ItemListLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // Ownership passes to the caller; the destructor deletes what is still listed.
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int ItemListLayout::count() const
{
    return static_cast<int>(m_items.size());
}

int ItemListLayout::heightForWidth(int width) const
{
    if (m_cachedHeight.first == width)
        return m_cachedHeight.second;
    const int height = measureHeight(width);
    m_cachedHeight = {width, height};
    return height;
}

void ItemListLayout::invalidate()
{
    // -1 marks the height as not measured.
    m_cachedHeight = {-1, 0};
    QLayout::invalidate();
}

void ItemListLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect);
}

bool ItemListLayout::rightToLeft() const
{
    return parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
}

} // namespace qf
