#pragma once
// Watches every pointer event of the application before any widget handles it, for the work that
// waits for quiet moments (LazyTabs, Lull). Presses, releases, drags and wheel turns count as the
// user being busy; hovering and trackpad scrolling do not.

#include <functional>

#include <QObject>

class QEvent;

namespace qf {

enum class PointerKind
{
    None,   // not a pointer event, or one that does not count (hover, trackpad pan and zoom)
    Down,   // a button or finger went down
    Up,     // a button or finger was lifted or the touch was cancelled
    Active, // a drag with a button held, or a mouse wheel turn
};

// How the quiet-moment rules count an event.
PointerKind pointerKindOf(const QEvent* event);

// Counts the pointer activity that the quiet-moment rules look at, while it lives.
class PointerWatch : public QObject
{
    Q_OBJECT

public:
    explicit PointerWatch(QObject* parent = nullptr);
    ~PointerWatch() override;

    // Pointers now pressed; never below 0.
    int downCount() const { return m_down; }
    // Some pointer activity since the last clearBusy().
    bool busy() const { return m_busy; }
    void clearBusy() { m_busy = false; }
    // Whether the user may be left alone now: no pointer down and nothing since clearBusy().
    bool quiet() const { return m_down == 0 && !m_busy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_down = 0;
    bool m_busy = false;
};

} // namespace qf
