/*
 * Paints the grip and turns a drag with the left button into vertical steps for the callback.
 */
#include "ui/shell/sheets/SheetHandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/shell/Theme.h"

namespace qf {

SheetHandle::SheetHandle(const QString& key, QWidget* parent) : QWidget(parent)
{
    setObjectName(key);
    setFixedHeight(kHeight);
    setCursor(Qt::SizeVerCursor);
}

void SheetHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath grip;
    grip.addRoundedRect(QRectF(width() / 2.0 - 16, 10, 32, 4), 2, 2);
    painter.fillPath(grip, colorsOf(this).onSurfaceVariant);
}

void SheetHandle::mousePressEvent(QMouseEvent* event)
{
    m_from = event->globalPosition().y();
}

void SheetHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_from || !(event->buttons() & Qt::LeftButton))
        return;
    // Screen coordinates stay valid while the handle itself moves with its sheet. A press at 500
    // followed by moves to 490 and 485 reports -10, then -5.
    const double y = event->globalPosition().y();
    if (dragged)
        dragged(y - *m_from);
    m_from = y;
}

void SheetHandle::mouseReleaseEvent(QMouseEvent*)
{
    // Without a start point, later moves report nothing until the next press.
    m_from.reset();
}

} // namespace qf
