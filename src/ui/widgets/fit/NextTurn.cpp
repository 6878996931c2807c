/*
 * Folds repeated requests into one zero-delay timer shot; the flag clears before the step runs, so
 * the step may ask again.
 */
#include "ui/widgets/fit/NextTurn.h"

#include <QTimer>

namespace qf {

NextTurn::NextTurn(QObject* owner, std::function<void()> step) : m_owner(owner), m_step(std::move(step)) {}

void NextTurn::ask()
{
    if (m_waiting)
        return;
    m_waiting = true;
    QTimer::singleShot(0, m_owner, [this] {
        m_waiting = false;
        m_step();
    });
}

} // namespace qf
