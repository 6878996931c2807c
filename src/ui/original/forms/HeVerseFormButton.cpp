/*
 * Plays one verse form from the picks carried with the program, so no load is needed. The
 * constructor looks the form up once; when it is missing the widget hides and makes neither a
 * button nor connections, which is why follow() and press() can use m_button and m_pick unchecked
 * for that case. The player's signal drives the icon.
 */
#include "ui/original/forms/HeVerseFormButton.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/audio/words/HeReader.h"
#include "data/audio/words/HeShippedPicks.h"
#include "data/original/VerseForms.h"
#include "state/StateServices.h"
#include "ui/original/forms/FormButtonLook.h"
#include "ui/original/wordstudy/WordStudyIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

HeVerseFormButton::HeVerseFormButton(const WordAudioSources& audio, const QString& number, const QString& form,
                                     bool compact, QWidget* parent)
    : QWidget(parent), m_audio(audio), m_number(number), m_form(form), m_compact(compact)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    if (heHasReader(number)) {
        const QList<HeReaderPick> picks = HeShippedPicks::instance().of(number);
        // The loop ends at the first pick whose key equals the form: with matches at 1 and 3,
        // m_pick becomes 1.
        for (qsizetype i = 0; i < picks.size() && m_pick < 0; ++i) {
            if (formKey(picks[i].form, true) == form)
                m_pick = int(i);
        }
    }
    if (m_pick < 0) {
        hide();
        return;
    }
    m_button = new QPushButton(this);
    m_button->setObjectName(compact ? u"he-reader-"_s + number + u"-verse-here"_s : u"ws-here-play-"_s + number);
    // The compact look doubles as the "here" mark, with 8 pixels at the sides instead of 10.
    applyHereStyle(m_button, compact, compact ? 8 : 10);
    m_button->setText(compact ? hereLabel(audio.texts, form) : audio.texts.t(u"app.ws_listen"_s));
    line->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &HeVerseFormButton::press);
    connect(&VerseAudio::instance(), &VerseAudio::stateChanged, this, &HeVerseFormButton::follow);
    follow();
}

// Built from the form rather than an index, so it differs from the keys of HeReaderRow's own
// buttons while sharing their entry prefix.
QString HeVerseFormButton::playKey() const
{
    return u"he-reader/"_s + m_number + u"/verse/"_s + m_form;
}

void HeVerseFormButton::follow()
{
    const auto state = VerseAudio::instance().state();
    const bool active = state->activeFor(playKey());
    m_button->setIcon(wordStudyIcon(active ? WordStudyIcon::Stop : WordStudyIcon::Speaker, colorsOf(this).primary, 18));
}

void HeVerseFormButton::press()
{
    VerseAudio& audio = VerseAudio::instance();
    const auto state = audio.state();
    if (state->activeFor(playKey())) {
        audio.stop();
        return;
    }
    const QList<HeReaderPick> picks = HeShippedPicks::instance().of(m_number);
    // The picks are fetched anew on each press, so the stored index is checked against the present
    // list.
    if (m_pick >= picks.size())
        return;
    audio.unlockInGesture();
    audio.playHeReaderWord(playKey(), picks[m_pick], &m_audio.readings);
}

} // namespace qf
