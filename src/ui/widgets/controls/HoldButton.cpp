/*
 * A single-shot timer started by the left press decides between a click and a hold. If it fires
 * before the release, held() goes out at once and m_heldNow makes the release end without a click.
 * The context-menu event and the Menu key emit held() directly, without the timer.
 */
#include "ui/widgets/controls/HoldButton.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace qf {

namespace {

constexpr int kHoldMs = 500;

} // namespace

HoldButton::HoldButton(QWidget* parent) : QToolButton(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(kHoldMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_heldNow = true;
        Q_EMIT held();
    });
}

void HoldButton::mousePressEvent(QMouseEvent* event)
{
    // A flag left over from an earlier hold must not swallow this press's click.
    m_heldNow = false;
    if (event->button() == Qt::LeftButton)
        m_timer->start();
    QToolButton::mousePressEvent(event);
}

void HoldButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release within 500 ms cancels the hold and goes on to the base class as a click.
    m_timer->stop();
    if (m_heldNow && event->button() == Qt::LeftButton) {
        // The hold was the answer: release without a click.
        setDown(false);
        m_heldNow = false;
        event->accept();
        return;
    }
    QToolButton::mouseReleaseEvent(event);
}

void HoldButton::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    Q_EMIT held();
}

void HoldButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Menu) {
        event->accept();
        Q_EMIT held();
        return;
    }
    QToolButton::keyPressEvent(event);
}

} // namespace qf
