#pragma once
// Keeps the screen awake while one listener's own playback loads or plays: the reader's and the
// original-language page's listening each hold one, and a listener that goes lets the screen sleep.

#include <QString>

namespace qf {

struct VerseAudioState;

class PlaybackAwake
{
public:
    PlaybackAwake() = default;
    ~PlaybackAwake();
    PlaybackAwake(const PlaybackAwake&) = delete;
    PlaybackAwake& operator=(const PlaybackAwake&) = delete;

    // Awake while the published state is `item`'s and loading or playing.
    void follow(const VerseAudioState& published, const QString& item);
    // Lets the screen sleep if this kept it awake.
    void release();

private:
    bool m_awake = false;
};

} // namespace qf
