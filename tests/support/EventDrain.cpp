#include "support/EventDrain.h"

#include <QCoreApplication>
#include <QEvent>

namespace qf::test {

void drainEvents()
{
    // A handful of rounds covers the chains of queued calls the components use (a reply that
    // posts a done that posts a cleanup); none of them queues work without end.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace qf::test
