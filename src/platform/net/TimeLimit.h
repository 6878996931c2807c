#pragma once
// A time limit that never ends early. A default QTimer is coarse and may fire up to 5 % before its
// interval, which cuts off answers that arrive just inside a limit; this one uses a precise timer
// and, when it fires, checks the time that has really passed and waits out any rest.

#include <functional>

#include <QObject>
#include <QTimer>

namespace qf {

class TimeLimit : public QObject
{
    Q_OBJECT

public:
    // Milliseconds on a monotonic clock; tests may give their own.
    using Clock = std::function<qint64()>;

    explicit TimeLimit(QObject* parent = nullptr, Clock clock = {});

    // Starts (or restarts) the limit: `expired` runs once `ms` have passed, unless stopped first.
    void start(int ms, std::function<void()> expired);
    // Keeps the callback and starts the same limit again from now.
    void restart(int ms);
    void stop();
    bool running() const { return m_timer.isActive(); }

private:
    void shot();

    Clock m_clock;
    QTimer m_timer;
    qint64 m_deadline = 0;
    std::function<void()> m_expired;
};

} // namespace qf
