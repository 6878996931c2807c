/*
 * Places a fixed list of slot widgets in rows and lets the arrow keys carry the focus from tile to
 * tile. Construction takes the slots as children and watches the keys of those that are
 * PickerCells; another widget is a placeholder that keeps its index but gets an empty rectangle.
 * setGrid has to follow, since the positions, the size and the key steps are all worked out from
 * the stored grid.
 */
#include "ui/pickers/PickerTiles.h"

#include <cmath>

#include <QKeyEvent>

#include "ui/pickers/PickerCell.h"

namespace qf {

namespace {

constexpr double kGap = 4;

} // namespace

PickerTiles::PickerTiles(QList<QWidget*> slots, QWidget* parent) : QWidget(parent), m_slots(std::move(slots))
{
    setObjectName(QStringLiteral("picker-grid"));
    for (QWidget* slot : m_slots) {
        slot->setParent(this);
        if (qobject_cast<PickerCell*>(slot))
            slot->installEventFilter(this);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PickerTiles::setGrid(const PickerGrid& grid, const QFont& labelFont)
{
    m_grid = grid;
    for (QWidget* slot : m_slots)
        if (auto* cell = qobject_cast<PickerCell*>(slot))
            cell->setLabelFont(labelFont);
    place();
}

int PickerTiles::contentWidth() const
{
    const int columns = std::max(1, m_grid.columnCount);
    return int(std::lround(columns * m_grid.cellWidth + (columns - 1) * kGap));
}

QSize PickerTiles::sizeHint() const
{
    const int columns = std::max(1, m_grid.columnCount);
    // Rounds up, so 7 slots in 3 columns give (7 + 2) / 3 = 3 rows.
    const auto rows = (m_slots.size() + columns - 1) / columns;
    const double height = rows > 0 ? rows * m_grid.cellHeight + double(rows - 1) * kGap : 0;
    return {contentWidth(), int(std::lround(height))};
}

void PickerTiles::place()
{
    const int columns = std::max(1, m_grid.columnCount);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int width = contentWidth();
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        QWidget* slot = m_slots[i];
        if (!qobject_cast<PickerCell*>(slot)) {
            slot->setGeometry(0, 0, 0, 0);
            continue;
        }
        const auto column = i % columns;
        const auto row = i / columns;
        const double x = double(column) * (m_grid.cellWidth + kGap);
        const double y = double(row) * (m_grid.cellHeight + kGap);
        // Both edges are rounded rather than the width, so errors do not add up along a row: with
        // cells 50.4 wide, column 0 spans 0 to 50 and column 1 spans 54 to 105.
        const int left = int(std::round(x));
        const int right = int(std::round(x + m_grid.cellWidth));
        const int top = int(std::round(y));
        const int bottom = int(std::round(y + m_grid.cellHeight));
        const QRect cell(rtl ? width - right : left, top, right - left, bottom - top);
        slot->setGeometry(cell);
    }
    setFixedSize(sizeHint());
}

// A step of 1 or -1 crosses row ends, so going back from the first tile of a row reaches the row
// above. The step must not be 0.
int PickerTiles::tileFrom(qsizetype index, int step) const
{
    for (qsizetype i = index + step; i >= 0 && i < m_slots.size(); i += step)
        if (qobject_cast<PickerCell*>(m_slots[i]))
            return int(i);
    return -1;
}

bool PickerTiles::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const qsizetype index = m_slots.indexOf(static_cast<QWidget*>(watched));
    const int columns = std::max(1, m_grid.columnCount);
    // In a right-to-left layout the slots run from the right, so the Right key goes to a lower
    // index.
    const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Left:
        step = -forward;
        break;
    case Qt::Key_Right:
        step = forward;
        break;
    case Qt::Key_Up:
        step = -columns;
        break;
    case Qt::Key_Down:
        step = columns;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // Up and down keep the column; over an empty slot they go on to the next tile in that direction.
    const int target = tileFrom(index, step);
    if (target >= 0)
        m_slots[target]->setFocus(Qt::OtherFocusReason);
    // The arrow is consumed even when no tile lies that way, so it does not reach the cell or its
    // parents.
    return true;
}

} // namespace qf
