/*
 * Ties a play button and its press to one verse of a shared player. The player holds one published
 * state, so each function compares or passes the verse's key to avoid acting on another verse.
 */
#include "ui/audio/VersePlanPlay.h"

#include <QPushButton>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "state/StateServices.h"
#include "ui/audio/AudioIcons.h"
#include "ui/audio/info/AudioMessage.h"
#include "ui/audio/listen/ListenWord.h"

using namespace Qt::StringLiterals;

namespace qf {

QString showPlayButton(QPushButton* play, const StateServices& texts, const VerseAudioState& published,
                       const QString& key, const QColor& ink)
{
    const bool mine = published.key == key;
    const bool active = mine && published.active();
    // Loading wins over Stop, so a verse that is both loading and active shows the ring with the
    // Stop label.
    play->setIcon(audioIcon(mine && published.loading ? AudioIcon::Ring
                            : active                  ? AudioIcon::Stop
                                                      : AudioIcon::Play,
                            ink));
    const QString word = active ? texts.t(u"js.audio_stop"_s) : listenWord(texts);
    play->setText(word);
    play->setAccessibleName(word);
    play->setToolTip(texts.t(active ? u"js.audio_stop"_s : u"js.audio_play_verse"_s));
    return word;
}

void pressPlay(ReadingAudioStore& store, VerseAudio& audio, const VersePlan& plan)
{
    const auto published = audio.state();
    const bool active = published->activeFor(plan.key());
    // Reachability matters only for starting. A press on an active verse goes straight to
    // playVerse(), so it can be stopped even if the site setting has been emptied meanwhile.
    if (!active && unreachable(audio, store, plan.set, plan.bookCode, plan.chapter)) {
        audio.showNoSite(plan.key());
        return;
    }
    audio.playVerse(plan, &store);
}

void leaveVerse(VerseAudio& audio, const QString& key)
{
    // Another verse may have taken over the player, and its sound must go on. The message is
    // cleared either way, since it has an owner of its own apart from the playing key.
    if (audio.state()->key == key)
        audio.stop();
    audio.clearMessage(key);
}

} // namespace qf
