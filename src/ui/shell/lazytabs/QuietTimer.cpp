/*
 * Implements the quiet timer with a single-shot QTimer and one stored callback, which start()
 * replaces and stop() drops.
 */
#include "ui/shell/lazytabs/QuietTimer.h"

#include <QTimer>

namespace qf {

namespace {

class QtQuietTimer : public QuietTimer
{
public:
    QtQuietTimer()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            // The callback is taken out before it runs, so it can call start() again without
            // overwriting the function being executed.
            if (auto fire = std::exchange(m_fire, {}))
                fire();
        });
    }

    void start(int ms, std::function<void()> fire) override
    {
        m_fire = std::move(fire);
        m_timer.start(ms);
    }

    void stop() override
    {
        m_timer.stop();
        m_fire = {};
    }

    bool running() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

} // namespace

std::unique_ptr<QuietTimer> makeQuietTimer()
{
    return std::make_unique<QtQuietTimer>();
}

} // namespace qf
