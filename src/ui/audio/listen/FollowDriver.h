#pragma once
// Keeps the verse being heard in sight while a recording plays: FollowMotion is a critically damped,
// forward-only motion of one scroll offset towards a target, stepped once per frame; FollowDriver
// ties one to a 16 ms ticker and a list's ScrollPosition, decides when to aim further down, animates
// back to the lit box on request, and turns following off when the user scrolls by hand.

#include <functional>
#include <optional>

#include <QElapsedTimer>
#include <QObject>
#include <QRectF>
#include <QTimer>

#include "ui/audio/listen/ScrollPosition.h"

namespace qf {

class FollowMotion
{
public:
    // Sets the target when idle (even behind the offset); later only raises it.
    void aim(double x);
    // The offset to move to in this frame, from `pixels`, `dt` seconds after the last one; never
    // below `pixels`, never past min(target, maxExtent). Goes idle when it lands.
    double step(double pixels, double dt, double maxExtent);
    void halt();

    std::optional<double> target() const { return m_target; }
    double velocity() const { return m_velocity; }
    bool idle() const { return !m_target; }

private:
    std::optional<double> m_target;
    double m_velocity = 0;
};

// The lit box measured against the list's box.
struct FollowMeasure
{
    double height = 0; // raised to the minimum height asked for
    ScrollPosition* position = nullptr;
    double top = 0;      // the box's top below the list box's top
    double viewport = 0; // the list box's height
};

class FollowDriver : public QObject
{
    Q_OBJECT

public:
    explicit FollowDriver(QObject* parent = nullptr);

    // Nothing while the box is not laid out (`litBox` none or empty), or while the position has no
    // offset yet. `litBox` is in the list box's coordinates.
    static std::optional<FollowMeasure> measure(ScrollPosition* position, const std::optional<QRectF>& litBox,
                                                double viewportHeight, double minHeight);

    // While following: aims further so that the box stays in sight, and starts the ticker.
    void keep(const FollowMeasure& m);
    // Turns following on and animates the list back to the box (its top at 0.4 of the view).
    void back(const FollowMeasure& m);
    // While following is off: whether it may come back by itself (the list rests with the box in
    // view). Does not change `following`.
    bool comeBack(const std::optional<FollowMeasure>& m) const;
    // True once, when a scroll by hand while playing turns following off; every hand scroll halts.
    bool onScroll(const ScrollNote& note, bool playing);
    // Halts the motion and stops the ticker.
    void halt();
    static bool handScroll(const ScrollPosition* position);

    // One frame, `elapsedUs` microseconds after the ticker started (the ticker calls it).
    void tick(qint64 elapsedUs);

    FollowMotion& motion() { return m_motion; }
    bool tickerRunning() const { return m_ticker.isActive(); }
    ScrollPosition* position() const { return m_position; }

    // Called right before every scroll the driver makes itself.
    std::function<void()> beforeScroll;
    bool following = true;

private:
    void startTicker();
    void stopTicker();

    FollowMotion m_motion;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    ScrollPosition* m_position = nullptr;
    qint64 m_lastTickUs = 0;
};

} // namespace qf
