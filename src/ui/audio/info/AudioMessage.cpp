/*
 * Shows the player's published message only in the line of the control that owns it, and tells
 * whether a chapter has any source to play from.
 */
#include "ui/audio/info/AudioMessage.h"

#include <QLabel>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/ReadingAudioStore.h"
#include "state/StateServices.h"
#include "state/texts/OfflineTexts.h"

using namespace Qt::StringLiterals;

namespace qf {

QString audioMessage(const StateServices& state, const QString& key)
{
    return key.startsWith(u"app.offline_"_s) ? offlineText(state, key) : state.t(key);
}

void showAudioMessage(QLabel* line, const StateServices& state, const VerseAudioState& published, const QString& owner)
{
    // Both tests are needed, since the owner can match while there is no message to show.
    const bool message = published.messageOwner == owner && !published.messageKey.isEmpty();
    line->setText(message ? audioMessage(state, published.messageKey) : QString());
    line->setVisible(message);
}

bool unreachable(const VerseAudio& audio, const ReadingAudioStore& store, const QString& set, const QString& bookCode,
                 int chapter)
{
    // A stored timing text is taken as the sign that the chapter is on the device. The store is
    // asked only when no site is set.
    return audio.site().isEmpty() && !store.timingText(set, bookCode, chapter);
}

} // namespace qf
