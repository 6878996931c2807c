/*
 * A frame that runs its callback when the left button is released inside it; dragging off the row
 * before letting go cancels the tap.
 */
#include "ui/widgets/controls/TapRow.h"

#include <QMouseEvent>

namespace qf {

TapRow::TapRow(std::function<void()> onTap, QWidget* parent) : QFrame(parent), m_onTap(std::move(onTap))
{
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void TapRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
}

} // namespace qf
