#pragma once
// The one-shot timer of the quiet-moment work, behind a small interface so that tests can fire it
// by hand instead of waiting.

#include <functional>
#include <memory>

class QObject;

namespace qf {

class QuietTimer
{
public:
    virtual ~QuietTimer() = default;
    // (Re)starts the timer; `fire` runs once after `ms` unless stop() comes first.
    virtual void start(int ms, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

// A QTimer on the interface thread, owned by the returned object.
std::unique_ptr<QuietTimer> makeQuietTimer();

} // namespace qf
