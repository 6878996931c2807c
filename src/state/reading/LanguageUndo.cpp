/*
 * Holds one expiring offer: the former language, a count of open sheets, and a deadline that is
 * set only while the countdown runs. The timer just wakes poll(), which compares the clock with
 * the deadline, so the injected clock decides when the offer ends.
 */
#include "state/reading/LanguageUndo.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace qf {

LanguageUndo::LanguageUndo(Clock clock, QObject* parent, int windowMs)
    : QObject(parent), m_clock(std::move(clock)), m_windowMs(windowMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (poll() || !m_deadline)
            return;
        // Woken early (a coarse timer, or a clock of its own): wait for the rest.
        m_timer.start(int(std::clamp<qint64>(*m_deadline - now(), 1, m_windowMs)));
    });
}

void LanguageUndo::offer(const QString& former)
{
    stop();
    m_former = former;
    if (m_sheets == 0)
        start();
}

void LanguageUndo::dismiss()
{
    stop();
    m_former.reset();
}

void LanguageUndo::sheetOpened()
{
    ++m_sheets;
    stop();
}

void LanguageUndo::sheetClosed()
{
    if (m_sheets > 0)
        --m_sheets;
    if (m_sheets == 0 && m_former) {
        stop();
        start();
    }
}

bool LanguageUndo::poll()
{
    if (!m_former || !m_deadline || now() < *m_deadline)
        return false;
    // The offer is cleared before the signal goes out, so a slot that asks pending() finds nothing
    // and a nested poll() returns false instead of emitting twice.
    dismiss();
    Q_EMIT expired();
    return true;
}

void LanguageUndo::start()
{
    m_deadline = now() + m_windowMs;
    m_timer.start(m_windowMs);
}

void LanguageUndo::stop()
{
    m_timer.stop();
    m_deadline.reset();
}

qint64 LanguageUndo::now() const
{
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace qf
