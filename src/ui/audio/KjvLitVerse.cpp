/*
 * Recomputes one verse's light from the player's state at each change and passes it to the verse
 * widget, which is also this object's parent and so outlives it.
 */
#include "ui/audio/KjvLitVerse.h"

#include "data/audio/playback/VerseAudio.h"
#include "ui/audio/KjvListening.h"
#include "ui/verse/LoneVerse.h"

namespace qf {

KjvLitVerse::KjvLitVerse(VerseAudio& audio, std::optional<VersePlan> plan, Unit unit, LoneVerse* verse)
    : QObject(verse), m_audio(audio), m_plan(std::move(plan)), m_unit(std::move(unit)), m_verse(verse)
{
    if (!m_plan || m_plan->missing)
        return;
    connect(&m_audio, &VerseAudio::stateChanged, this, &KjvLitVerse::follow);
    // The signal tells of later changes only; this call lights a verse that is already playing.
    follow();
}

void KjvLitVerse::follow()
{
    m_verse->setLight(kjvVerseLight(m_plan, *m_audio.state(), m_unit));
}

} // namespace qf
