#pragma once
// A player of one byte slice of an MP3: sounds it from `skip` seconds in for `span` seconds,
// reports the seconds heard and its end.

#include <functional>

#include <QByteArray>

namespace qf {

class SlicePlayer
{
public:
    virtual ~SlicePlayer() = default;

    // `started` runs once the slice sounds (or was ended while starting). `onEnd` runs once per
    // play, with true when the slice never sounded, unless another play replaces the slice first.
    // `onPosition` gets the seconds heard since the skip point, never negative.
    virtual void play(const QByteArray& bytes, std::function<void(bool noSound)> onEnd,
                      std::function<void(double heard)> onPosition, double skip, double span,
                      std::function<void()> started) = 0;
    // Ends the playing slice (its onEnd runs with false); `done` once the audio has stopped.
    virtual void stop(std::function<void()> done) = 0;
};

} // namespace qf
