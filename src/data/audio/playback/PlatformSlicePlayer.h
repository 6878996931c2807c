#pragma once
// The slice player over the platform audio player: the bytes become the source, playback is sought
// to the skip point and ends at the span's end, at the source's end, 2 s after the span's length if
// reports stop, or, when it never sounded within 2.5 s, with the no-sound flag. The first of these
// wins; the others do nothing. The audio player is made at the first play and reused.

#include <functional>
#include <memory>

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include "data/audio/playback/AudioBackend.h"
#include "data/audio/playback/SlicePlayer.h"

namespace qf {

struct SliceWaits
{
    int soundCheckMs = 2500; // a slice still silent then never sounded
    int endSlackMs = 2000;   // past the span's length, when reports stopped
};

class PlatformSlicePlayer : public QObject, public SlicePlayer
{
    Q_OBJECT

public:
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;

    explicit PlatformSlicePlayer(BackendFactory makeBackend, SliceWaits waits = {}, QObject* parent = nullptr);
    ~PlatformSlicePlayer() override;

    void play(const QByteArray& bytes, std::function<void(bool noSound)> onEnd,
              std::function<void(double heard)> onPosition, double skip, double span,
              std::function<void()> started) override;
    void stop(std::function<void()> done) override;

    // The audio player, once made; nothing before the first play.
    AudioBackend* backend() const { return m_backend.get(); }

private:
    struct Run;
    void cancel();
    void end(std::shared_ptr<Run> run, bool noSound);

    BackendFactory m_makeBackend;
    SliceWaits m_waits;
    std::unique_ptr<AudioBackend> m_backend;
    QMetaObject::Connection m_positionWatch;
    QMetaObject::Connection m_completionWatch;
    QTimer m_endTimer;
    QTimer m_soundTimer;
    std::shared_ptr<Run> m_current;
};

} // namespace qf
