/*
 * Moves a list in small steps so that a lit box stays readable. keep() works out how much further
 * the list must go, hands that target to the motion and starts the ticker; each tick() then asks
 * the motion for the next offset and jumps there, until the motion lands and the ticker stops.
 * back() instead uses the position's own animation, after halting the motion so that the two don't
 * compete. A scroll by hand halts the motion, and while `following` is off keep() does nothing.
 */
#include "ui/audio/listen/FollowDriver.h"

#include <algorithm>
#include <cmath>

namespace qf {

namespace {

// The spring's angular frequency, per second.
constexpr double kOmega = 10;
// Close enough to land, in pixels and pixels per second.
constexpr double kLandDistance = 0.5;
constexpr double kLandSpeed = 20;
// A stalled frame moves as if 0.1 s had passed, never more.
constexpr double kMaxDt = 0.1;
// Where the lit box's top is brought to, as a share of the view, and the bottom margin kept.
constexpr double kAimShare = 0.4;
// A box is moved only once its top passes this share, and then goes up to kAimShare, so the list
// rests between moves. In a view of 1000 px a top at 540 stays, while one at 560 is brought to
// 400.
constexpr double kLateShare = 0.55;
constexpr double kBottomMargin = 8;
constexpr int kBackMs = 500;
constexpr int kFrameMs = 16;

} // namespace

// Raising a pending target keeps the velocity, so the list speeds up smoothly instead of starting
// again from rest.
void FollowMotion::aim(double x)
{
    if (!m_target) {
        m_target = x;
        m_velocity = 0;
    } else if (x > *m_target) {
        m_target = x;
    }
}

double FollowMotion::step(double pixels, double dt, double maxExtent)
{
    if (!m_target)
        return pixels;
    // The target may lie past the end of the list, so it is cut to what can be reached now. If
    // that is not ahead of the offset, the motion ends without moving back.
    const double t = std::min(*m_target, maxExtent);
    if (t <= pixels) {
        halt();
        return pixels;
    }
    // A critically damped spring solved exactly over the frame.
    const double x0 = pixels - t;
    // Example: from 0 towards 100, at rest, with dt 0.1: x0 is -100, c is -1000 and e about 0.368,
    // which gives a velocity of about 368 and a next offset of about 26.4.
    const double c = m_velocity + kOmega * x0;
    const double e = std::exp(-kOmega * dt);
    m_velocity = (m_velocity - c * kOmega * dt) * e;
    double next = t + (x0 + c * dt) * e;
    next = std::max(next, pixels);
    // Both distance and speed must be small to land: 0.3 px away at 50 px per second still goes
    // on. Landing returns the target itself, so no fraction is left over.
    if (std::abs(t - next) >= kLandDistance || std::abs(m_velocity) >= kLandSpeed)
        return next;
    halt();
    return t;
}

void FollowMotion::halt()
{
    m_target.reset();
    m_velocity = 0;
}

FollowDriver::FollowDriver(QObject* parent) : QObject(parent)
{
    m_ticker.setInterval(kFrameMs);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, [this] { tick(m_clock.nsecsElapsed() / 1000); });
}

std::optional<FollowMeasure> FollowDriver::measure(ScrollPosition* position, const std::optional<QRectF>& litBox,
                                                   double viewportHeight, double minHeight)
{
    if (!litBox || litBox->isEmpty() || !position || !position->hasPixels() || viewportHeight <= 0)
        return std::nullopt;
    return FollowMeasure{std::max(litBox->height(), minHeight), position, litBox->top(), viewportHeight};
}

void FollowDriver::keep(const FollowMeasure& m)
{
    const double h = m.viewport;
    if (!following || h <= 0 || !m.position)
        return;
    const double p = m.position->pixels();
    // A pending aim counts as already reached; otherwise each call during a motion would add the
    // same distance again. With the offset at 100, an aim of 260 and a top of 300, the box is
    // judged at 140.
    const double aimNow = m_motion.target().value_or(p);
    // Where the box will stand once the pending aim is reached.
    const double top = m.top - (aimNow - p);
    const double bottom = top + m.height;
    if (!(top > kLateShare * h || (bottom > h - kBottomMargin && top > 0)))
        return;
    double d = top - kAimShare * h;
    // A box too tall for the usual aim is raised until its bottom clears the margin, but its top
    // never leaves the view. With h 1000, a top of 400 and a height of 700 give d = 108; a height
    // of 1200 gives d = 400, the top at the view's edge.
    if (bottom - d > h - kBottomMargin)
        d = std::min(top, bottom - (h - kBottomMargin));
    if (d <= 0)
        return;
    const double target = std::min(aimNow + d, m.position->maxScrollExtent());
    // Also ends the matter at the end of the list, where the cut target no longer grows.
    if (target <= aimNow + 0.5)
        return;
    m_position = m.position;
    m_motion.aim(target);
    // Starting a running ticker again would reset its clock in the middle of a motion.
    if (!m_ticker.isActive())
        startTicker();
}

void FollowDriver::back(const FollowMeasure& m)
{
    following = true;
    halt();
    if (!m.position)
        return;
    const double p = m.position->pixels();
    // Example: offset 2000, box top 900 and view 1000 give 2500, then held within the list's
    // extents.
    const double dest =
        std::clamp(p + m.top - kAimShare * m.viewport, m.position->minScrollExtent(), m.position->maxScrollExtent());
    if (std::abs(dest - p) <= 1)
        return;
    if (beforeScroll)
        beforeScroll();
    m.position->animateToPixels(dest, kBackMs);
}

bool FollowDriver::comeBack(const std::optional<FollowMeasure>& m) const
{
    if (following || !m)
        return false;
    // The box counts as in view when it reaches at least 8 px past the top or bottom edge of the
    // view; a list still moving is left alone.
    if (m->top + m->height < kBottomMargin || m->top > m->viewport - kBottomMargin || handScroll(m->position))
        return false;
    return m->position && !m->position->isScrolling();
}

bool FollowDriver::onScroll(const ScrollNote& note, bool playing)
{
    // The list's own jumps and animations also send notes, so only those marked as the user's
    // count.
    const bool byHand = (note.kind == ScrollNote::Kind::User && note.userMoving) ||
                        (note.kind == ScrollNote::Kind::Start && note.byDrag);
    if (!byHand)
        return false;
    halt();
    if (playing && following) {
        following = false;
        return true;
    }
    return false;
}

void FollowDriver::halt()
{
    m_motion.halt();
    stopTicker();
}

bool FollowDriver::handScroll(const ScrollPosition* position)
{
    return position && position->userScrolling();
}

void FollowDriver::tick(qint64 elapsedUs)
{
    // Whatever may have changed since the last frame ends the motion here, before the offset is
    // read. The position is a bare pointer, so the list must outlive a running motion.
    if (!m_position || !m_position->hasPixels() || !following || m_motion.idle() || handScroll(m_position)) {
        halt();
        return;
    }
    const double dt = std::clamp(double(elapsedUs - m_lastTickUs) / 1000000.0, 0.0, kMaxDt);
    m_lastTickUs = elapsedUs;
    const double pixels = m_position->pixels();
    const double next = m_motion.step(pixels, dt, m_position->maxScrollExtent());
    if (next > pixels) {
        if (beforeScroll)
            beforeScroll();
        m_position->jumpToPixels(next);
    }
    // step() goes idle by itself on landing, so the ticker is stopped in that same frame.
    if (m_motion.idle())
        stopTicker();
}

void FollowDriver::startTicker()
{
    // Clock and last tick start from zero together, since tick() takes the difference of the two.
    m_lastTickUs = 0;
    m_clock.start();
    m_ticker.start();
}

void FollowDriver::stopTicker()
{
    m_ticker.stop();
}

} // namespace qf
