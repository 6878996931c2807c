/*
 * Plays an entry's dictionary form from a shard that is fetched on the tap. A press either stops
 * the running word or starts a load, whose callback parses the shard, picks the form and hands it
 * to the shared VerseAudio. The icon is derived in follow() from the player's state and the two
 * flags, so follow() has to run after each change of a flag; the player's own changes reach it by
 * signal.
 */
#include "ui/original/forms/HeReaderLemmaButton.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/audio/words/HeReader.h"
#include "data/audio/words/HeShards.h"
#include "data/records/Folding.h"
#include "state/StateServices.h"
#include "ui/original/forms/FormButtonLook.h"
#include "ui/original/wordstudy/ClipPlay.h"
#include "ui/original/wordstudy/WordStudyIcons.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

// Both sides go through heKey, so spellings with the same key match. The early return for an empty
// key keeps it from matching a pick whose form also has an empty key.
int lemmaPickIndex(const QList<HeReaderPick>& picks, const QString& lemma)
{
    const QString key = heKey(lemma);
    if (key.isEmpty())
        return -1;
    for (qsizetype i = 0; i < picks.size(); ++i) {
        if (heKey(picks[i].form) == key)
            return int(i);
    }
    return -1;
}

HeReaderLemmaButton::HeReaderLemmaButton(const WordAudioSources& audio, const QString& strongs, const QString& lemma,
                                         bool here, QWidget* parent)
    : QWidget(parent), m_audio(audio), m_strongs(strongs), m_lemma(lemma)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(this);
    m_button->setObjectName(u"he-reader-lemma-first-"_s + strongs);
    applyHereStyle(m_button, here, 10);
    QString label = audio.texts.t(u"app.audio_reader_he"_s);
    if (here)
        label += u"  ·  "_s + audio.texts.t(u"app.ws_this_verse_mark"_s);
    m_button->setText(label);
    m_button->setToolTip(lemma);
    line->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &HeReaderLemmaButton::press);
    connect(&VerseAudio::instance(), &VerseAudio::stateChanged, this, &HeReaderLemmaButton::follow);
    follow();
}

// The slash after the number keeps H12 from matching a key of H123, and the ending tells this
// button's word from the entry's other forms. The index between them is not compared, since it is
// known only once the shard is parsed.
bool HeReaderLemmaButton::active() const
{
    const auto state = VerseAudio::instance().state();
    return state->active() && state->key.startsWith(u"he-reader/"_s + m_strongs + u'/') &&
           state->key.endsWith(u"/lemma"_s);
}

// Playing wins over an earlier failure, so the stop icon shows even while m_failed is set.
void HeReaderLemmaButton::follow()
{
    const QColor colour = colorsOf(this).primary;
    WordStudyIcon icon = WordStudyIcon::Speaker;
    if (active())
        icon = WordStudyIcon::Stop;
    else if (m_failed)
        icon = WordStudyIcon::SpeakerOff;
    // While the shard loads the button is disabled and its icon dims; the label says what waits.
    m_button->setIcon(wordStudyIcon(icon, colour, 18));
    m_button->setEnabled(!m_loading);
}

void HeReaderLemmaButton::press()
{
    VerseAudio& audio = VerseAudio::instance();
    if (active()) {
        audio.stop();
        return;
    }
    // This has to happen within the click, because the sound itself starts from the load's
    // callback, when the gesture is over.
    audio.unlockInGesture();
    // The failure text and the messenger are fetched before the load; the messenger is held weakly
    // because it may be gone when the answer comes.
    const QString failure = offlineClipText(m_audio.texts, HeShards::instance().hasSite());
    QPointer<Messenger> messenger = clipMessenger(this);
    m_loading = true;
    m_failed = false;
    follow();
    QPointer<HeReaderLemmaButton> self(this);
    HeShards::instance().load(m_strongs, this, [self, failure, messenger](const std::optional<QString>& text) {
        if (!self)
            return;
        self->m_loading = false;
        if (!text) {
            self->m_failed = true;
            self->follow();
            if (messenger)
                messenger->say(failure);
            return;
        }
        self->follow();
        const QList<HeReaderPick> picks = parseHeShard(*text, self->m_strongs);
        const int i = lemmaPickIndex(picks, self->m_lemma);
        if (i < 0)
            return;
        // The key carries the pick's index, as in "he-reader/H12/2/lemma", and must keep the
        // prefix and ending that active() looks for.
        VerseAudio::instance().playHeReaderWord(u"he-reader/%1/%2/lemma"_s.arg(self->m_strongs).arg(i), picks[i],
                                                &self->m_audio.readings);
    });
}

} // namespace qf
