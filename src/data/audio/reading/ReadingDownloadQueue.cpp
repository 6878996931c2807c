/*
 * Serialises tasks with a busy flag and a waiting list; a turn number ties each release callback
 * to the task it was handed to.
 */
#include "data/audio/reading/ReadingDownloadQueue.h"

namespace qf {

ReadingDownloadQueue& ReadingDownloadQueue::instance()
{
    static ReadingDownloadQueue queue;
    return queue;
}

void ReadingDownloadQueue::run(Task task)
{
    if (m_busy) {
        m_waiting.append(std::move(task));
        return;
    }
    m_busy = true;
    start(std::move(task));
}

void ReadingDownloadQueue::start(Task task)
{
    const int turn = ++m_turn;
    task([this, turn] {
        if (turn == m_turn)
            released();
    });
}

void ReadingDownloadQueue::released()
{
    // Retires the callback of the task that just ended, even when no waiter follows to raise the
    // turn in start.
    ++m_turn;
    if (m_waiting.isEmpty()) {
        m_busy = false;
        return;
    }
    // The gate stays shut and passes to the first waiter.
    start(m_waiting.takeFirst());
}

void ReadingDownloadQueue::resetForTests()
{
    m_busy = false;
    m_waiting.clear();
    ++m_turn;
}

} // namespace qf
