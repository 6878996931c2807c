/*
 * Keeps every play in order and treats the last as the current one. `ended` guards the callbacks,
 * so a slice reports no position after its end and ends once.
 */
#include "support/audio/FakeSlicePlayer.h"

namespace qf::test {

void FakeSlicePlayer::play(const QByteArray& bytes, std::function<void(bool)> onEnd,
                           std::function<void(double)> onPosition, double skip, double span,
                           std::function<void()> started)
{
    // A newer play replaces the slice: the old one's end never runs.
    if (!plays.isEmpty())
        plays.last().ended = true;
    plays.append(Play{bytes, skip, span, std::move(onEnd), std::move(onPosition), false});
    if (started)
        started();
}

void FakeSlicePlayer::stop(std::function<void()> done)
{
    ++stops;
    // The slice's onEnd runs before `done`.
    if (!plays.isEmpty() && !plays.last().ended)
        end(false);
    if (done)
        done();
}

void FakeSlicePlayer::position(double heard)
{
    if (!plays.isEmpty() && !plays.last().ended && plays.last().onPosition)
        plays.last().onPosition(heard);
}

void FakeSlicePlayer::end(bool noSound)
{
    if (plays.isEmpty() || plays.last().ended)
        return;
    // Set first, so that a stop() from the callback does not end the slice again.
    plays.last().ended = true;
    // Copied, because the callback may call play(), which can move the list's elements.
    if (auto onEnd = plays.last().onEnd)
        onEnd(noSound);
}

} // namespace qf::test
