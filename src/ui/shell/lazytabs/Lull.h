#pragma once
// The quiet signal: runs work once the user has left the pointer alone for a whole period, so that
// start-up chores (opening the other languages) do not compete with the user's input.

#include <functional>
#include <memory>

#include "ui/shell/lazytabs/QuietTimer.h"

class QObject;

namespace qf {

class Lull
{
public:
    // Calls `then` once a whole period (ms) has passed with no pointer pressed and no drag, press
    // or wheel turn; each busy period adds another. Nothing runs when `context` goes first.
    static void quiet(QObject* context, std::function<void()> then, int ms = 1000,
                      std::unique_ptr<QuietTimer> timer = {});
};

} // namespace qf
