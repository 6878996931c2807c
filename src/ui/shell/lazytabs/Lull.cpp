/*
 * Puts work off until a whole timer period has passed without pointer activity. Each call makes a
 * waiting object, a child of the context, that owns its timer and pointer watch and deletes itself
 * after the work.
 */
#include "ui/shell/lazytabs/Lull.h"

#include <QObject>

#include "ui/shell/lazytabs/PointerWatch.h"
#include "ui/shell/lazytabs/QuietTimer.h"

namespace qf {

namespace {

// One waiting call; it ends itself once it has run its work.
class LullWait : public QObject
{
public:
    LullWait(QObject* context, std::function<void()> then, int ms, std::unique_ptr<QuietTimer> timer)
        : QObject(context), m_then(std::move(then)), m_ms(ms), m_timer(std::move(timer))
    {
        arm();
    }

private:
    void arm()
    {
        m_timer->start(m_ms, [this] { fired(); });
    }

    void fired()
    {
        // A click 400 ms into a 1000 ms period makes this check fail, so the work runs at 2000 ms
        // at the earliest.
        if (!m_watch.quiet()) {
            m_watch.clearBusy();
            arm();
            return;
        }
        // Held in a local, the work outlives this object if running it destroys the context.
        auto then = std::move(m_then);
        deleteLater();
        if (then)
            then();
    }

    std::function<void()> m_then;
    int m_ms;
    std::unique_ptr<QuietTimer> m_timer;
    PointerWatch m_watch;
};

} // namespace

void Lull::quiet(QObject* context, std::function<void()> then, int ms, std::unique_ptr<QuietTimer> timer)
{
    if (!context)
        return;
    new LullWait(context, std::move(then), ms, timer ? std::move(timer) : makeQuietTimer());
}

} // namespace qf
