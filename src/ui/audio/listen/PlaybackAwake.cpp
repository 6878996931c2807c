/*
 * Passes one item's playback on to the shared screen switch, remembering its last request so that
 * only changes are sent.
 */
#include "ui/audio/listen/PlaybackAwake.h"

#include "data/audio/playback/VerseAudioState.h"
#include "platform/host/ScreenAwake.h"

namespace qf {

PlaybackAwake::~PlaybackAwake()
{
    release();
}

void PlaybackAwake::follow(const VerseAudioState& published, const QString& item)
{
    const bool awake = published.activeFor(item);
    if (awake == m_awake)
        return;
    m_awake = awake;
    ScreenAwake::instance().set(awake);
}

void PlaybackAwake::release()
{
    // A holder that never asked must not switch off another's request.
    if (!m_awake)
        return;
    m_awake = false;
    ScreenAwake::instance().set(false);
}

} // namespace qf
