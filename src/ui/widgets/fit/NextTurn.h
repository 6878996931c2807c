#pragma once
// A step queued for the next event-loop turn, once however often it is asked for before then: the
// fitted widgets choose changes during a layout pass and make them only after it. The step runs in
// the owner's thread and never after the owner is gone.

#include <functional>

class QObject;

namespace qf {

class NextTurn
{
public:
    NextTurn(QObject* owner, std::function<void()> step);

    // Queues the step unless it already waits; it stops waiting just before it runs.
    void ask();
    bool waiting() const { return m_waiting; }

private:
    QObject* m_owner;
    std::function<void()> m_step;
    bool m_waiting = false;
};

} // namespace qf
