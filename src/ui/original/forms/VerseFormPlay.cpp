/*
 * Offers a listen button for the form a word has in the studied verse, by one of two routes.
 * Hebrew entries are left wholly to a HeVerseFormButton. For the others rebuild() searches the
 * reader index and shows a button only on a match, and followKey() matches its icon to the
 * controller's playing key.
 */
#include "ui/original/forms/VerseFormPlay.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "data/audio/words/LemmaAudioController.h"
#include "data/audio/words/ReaderIndex.h"
#include "data/original/VerseForms.h"
#include "state/StateServices.h"
#include "ui/original/forms/HeVerseFormButton.h"
#include "ui/original/wordstudy/ClipPlay.h"
#include "ui/original/wordstudy/WordStudyIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

VerseFormPlay::VerseFormPlay(const WordAudioSources& audio, const QString& strongs, const QString& formKey,
                             LemmaAudioController* controller, QWidget* parent)
    : QWidget(parent), m_audio(audio), m_strongs(strongs), m_formKey(formKey), m_controller(controller)
{
    m_line = new QHBoxLayout(this);
    m_line->setContentsMargins(0, 0, 0, 0);
    // On this route m_button stays null and nothing is connected, so rebuild() and followKey()
    // never run.
    if (strongs.startsWith(u'H')) {
        m_line->addWidget(new HeVerseFormButton(audio, strongs, formKey, false, this));
        return;
    }
    // The index may arrive after this widget is made, so the search is repeated when it lands.
    connect(&ReaderIndex::instance(), &ReaderIndex::landedChanged, this, &VerseFormPlay::rebuild);
    if (m_controller)
        connect(m_controller, &LemmaAudioController::playingKeyChanged, this, &VerseFormPlay::followKey);
    rebuild();
}

void VerseFormPlay::rebuild()
{
    // The pointer is cleared at once because the search below may find nothing, and followKey()
    // takes null to mean no button.
    if (m_button) {
        m_button->hide();
        m_button->deleteLater();
        m_button = nullptr;
    }
    const ReaderIndex& index = ReaderIndex::instance();
    if (!index.forms()) {
        hide();
        return;
    }
    for (const ReaderForm& form : index.forms()->value(m_strongs)) {
        // The recorded form is turned into a key before comparing, as m_formKey already is one.
        // The first match wins, since the block ends in a return.
        if (greekFormKey(form.form) != m_formKey)
            continue;
        m_key = LemmaAudioController::keyOfForm(m_strongs, form);
        m_button = new QPushButton(m_audio.texts.t(u"app.ws_listen"_s), this);
        m_button->setObjectName(u"ws-here-play-"_s + m_strongs);
        m_button->setCursor(Qt::PointingHandCursor);
        // The form is copied into the handler, because the loop's reference does not outlive this
        // call.
        connect(m_button, &QPushButton::clicked, this, [this, form] {
            if (m_controller)
                playReaderForm(this, m_audio, *m_controller, m_strongs, form);
        });
        m_line->addWidget(m_button);
        show();
        followKey();
        return;
    }
    hide();
}

void VerseFormPlay::followKey()
{
    if (!m_button)
        return;
    // Without a controller nothing counts as playing, so the speaker icon stays.
    const bool playing = m_controller && m_controller->playingKey() == m_key;
    m_button->setIcon(wordStudyIcon(playing ? WordStudyIcon::Stop : WordStudyIcon::Speaker, colorsOf(this).primary));
}

} // namespace qf
