#include "ui/shell/lazytabs/PointerWatch.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

namespace qf {

PointerKind pointerKindOf(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return PointerKind::Down;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletRelease:
        return PointerKind::Up;
    case QEvent::MouseMove:
    case QEvent::TabletMove:
        return static_cast<const QSinglePointEvent*>(event)->buttons() != Qt::NoButton ? PointerKind::Active
                                                                                       : PointerKind::None;
    case QEvent::TouchUpdate:
        return PointerKind::Active;
    case QEvent::Wheel:
        // A trackpad scrolls in phases; a mouse wheel has none.
        return static_cast<const QWheelEvent*>(event)->phase() == Qt::NoScrollPhase ? PointerKind::Active
                                                                                    : PointerKind::None;
    default:
        return PointerKind::None;
    }
}

PointerWatch::PointerWatch(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

PointerWatch::~PointerWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool PointerWatch::eventFilter(QObject* watched, QEvent* event)
{
    // Each event from the window system reaches its window once, then is passed on to widgets
    // (and up their parent chain): counting only the window's copy counts every event once.
    if (watched->isWindowType()) {
        switch (pointerKindOf(event)) {
        case PointerKind::Down:
            ++m_down;
            m_busy = true;
            break;
        case PointerKind::Up:
            if (m_down > 0)
                --m_down;
            m_busy = true;
            break;
        case PointerKind::Active:
            m_busy = true;
            break;
        case PointerKind::None:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qf
