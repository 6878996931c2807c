/*
 * Each timer tick moves the angle and asks for a repaint, and showing or hiding the widget starts
 * or stops those ticks.
 */
#include "ui/notes/BusyCircle.h"

#include <QPainter>
#include <QPen>
#include <QTimer>

#include "ui/shell/Theme.h"

namespace qf {

BusyCircle::BusyCircle(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setFixedSize(20, 20);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void BusyCircle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colorsOf(this).primary, 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the minus makes it
    // turn clockwise; 270 degrees leaves a quarter open.
    p.drawArc(QRectF(2, 2, 16, 16), -m_angle * 16, 270 * 16);
}

void BusyCircle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void BusyCircle::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

} // namespace qf
