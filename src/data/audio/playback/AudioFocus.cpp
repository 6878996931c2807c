/*
 * Keeps one current owner of the sound together with the function that stops it, and hands both
 * over when another component claims it.
 */
#include "data/audio/playback/AudioFocus.h"

namespace qf {

AudioFocus& AudioFocus::instance()
{
    static AudioFocus focus;
    return focus;
}

void AudioFocus::claim(const void* owner, StopOwner stopOwner, std::function<void()> done)
{
    const void* previous = m_owner;
    StopOwner previousStop = std::move(m_stop);
    m_owner = owner;
    m_stop = std::move(stopOwner);
    // An owner that claims again just replaces its stop function; its own sound is not stopped.
    if (previous && previous != owner && previousStop) {
        previousStop([done = std::move(done)] {
            if (done)
                done();
        });
        return;
    }
    if (done)
        done();
}

void AudioFocus::release(const void* owner)
{
    if (owner != m_owner)
        return;
    m_owner = nullptr;
    m_stop = {};
}

void AudioFocus::resetForTests()
{
    m_owner = nullptr;
    m_stop = {};
}

} // namespace qf
