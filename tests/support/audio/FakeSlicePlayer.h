#pragma once
// A slice player for tests: keeps each play's bytes, skip, span and callbacks so the test can report
// positions and end the slice; stop ends the playing slice as the real one does.

#include <functional>
#include <optional>

#include <QList>

#include "data/audio/playback/SlicePlayer.h"

namespace qf::test {

class FakeSlicePlayer : public SlicePlayer
{
public:
    struct Play
    {
        QByteArray bytes;
        double skip = 0;
        double span = 0;
        std::function<void(bool)> onEnd;
        std::function<void(double)> onPosition;
        bool ended = false;
    };

    void play(const QByteArray& bytes, std::function<void(bool noSound)> onEnd,
              std::function<void(double heard)> onPosition, double skip, double span,
              std::function<void()> started) override;
    void stop(std::function<void()> done) override;

    // The newest play; reports go to it. Ending runs its onEnd once.
    void position(double heard);
    void end(bool noSound = false);

    QList<Play> plays;
    int stops = 0;
};

} // namespace qf::test
