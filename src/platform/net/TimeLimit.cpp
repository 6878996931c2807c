/*
 * Runs a callback once a span has passed on the given clock, even if the timer fires early.
 * start() keeps the callback, restart() sets deadline and timer together, and shot() compares the
 * deadline with the clock.
 */
#include "platform/net/TimeLimit.h"

#include <QElapsedTimer>

namespace qf {

namespace {

qint64 monotonicMs()
{
    static const QElapsedTimer since = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return since.elapsed();
}

} // namespace

TimeLimit::TimeLimit(QObject* parent, Clock clock)
    : QObject(parent), m_clock(clock ? std::move(clock) : Clock(monotonicMs))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TimeLimit::shot);
}

void TimeLimit::start(int ms, std::function<void()> expired)
{
    m_expired = std::move(expired);
    restart(ms);
}

void TimeLimit::restart(int ms)
{
    m_deadline = m_clock() + ms;
    m_timer.start(ms);
}

void TimeLimit::stop()
{
    m_timer.stop();
}

void TimeLimit::shot()
{
    // With a limit of 1000 ms and a shot after 998, rest is 2, so the timer runs another 2 ms.
    const qint64 rest = m_deadline - m_clock();
    if (rest > 0) {
        m_timer.start(int(rest));
        return;
    }
    // The callback may stop, restart or destroy this limit: call a copy.
    if (const std::function<void()> expired = m_expired)
        expired();
}

} // namespace qf
