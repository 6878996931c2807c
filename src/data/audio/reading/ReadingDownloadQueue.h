#pragma once
// The one-at-a-time gate of recorded-book downloads. Process-wide: ReadingDownloadQueue::instance(),
// on the interface thread. Waiting tasks run in arrival order.

#include <functional>

#include <QList>

namespace qf {

class ReadingDownloadQueue
{
public:
    // A task runs once the gate is free and calls `release` exactly once when it has ended.
    using Task = std::function<void(std::function<void()> release)>;

    static ReadingDownloadQueue& instance();

    // Runs the task now when the gate is free (inside this call), else when the tasks before it
    // have released it.
    void run(Task task);
    bool busy() const { return m_busy; }

    // Tests only: a free gate, no waiters.
    void resetForTests();

private:
    ReadingDownloadQueue() = default;
    void start(Task task);
    void released();

    bool m_busy = false;
    QList<Task> m_waiting;
    int m_turn = 0; // a release from an earlier turn (or a second one) is ignored
};

} // namespace qf
