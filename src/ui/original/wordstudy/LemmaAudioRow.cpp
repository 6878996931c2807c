/*
 * Builds the clip buttons of a dictionary entry and keeps their icons in step with the audio
 * controller. rebuild() replaces the whole content widget, picks the Hebrew or the Greek set of
 * buttons and notes the play key of its voice and form buttons in m_keys. followKey() then
 * compares these keys with the one playing and sets a stop or a speaker icon. A Greek row also
 * listens to the shared ReaderIndex and is rebuilt when that reports a change, so the button that
 * asks for the index can give way to real clip buttons.
 */
#include "ui/original/wordstudy/LemmaAudioRow.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "data/audio/words/HeReader.h"
#include "data/audio/words/IoAudioStore.h"
#include "data/audio/words/LemmaAudioController.h"
#include "data/audio/words/LemmaClip.h"
#include "data/audio/words/ReaderIndex.h"
#include "data/original/VerseForms.h"
#include "state/StateServices.h"
#include "ui/original/forms/FormButtonLook.h"
#include "ui/original/forms/HeReaderLemmaButton.h"
#include "ui/original/forms/HeReaderRow.h"
#include "ui/original/forms/ReaderMoreForms.h"
#include "ui/original/wordstudy/ClipPlay.h"
#include "ui/original/wordstudy/WordStudyIcons.h"
#include "ui/pickers/ChipWrap.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

LemmaAudioRow::LemmaAudioRow(const WordAudioSources& audio, const QString& strongs, bool hebrew,
                             LemmaAudioController* controller, const QString& lemma, const QStringList& verseForms,
                             QWidget* parent)
    : QWidget(parent), m_audio(audio), m_strongs(strongs), m_hebrew(hebrew), m_controller(controller), m_lemma(lemma),
      m_verseForms(verseForms)
{
    setObjectName(u"ws-audio-"_s + strongs);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    ReaderIndex& index = ReaderIndex::instance();
    // Hebrew rows find their recordings through heReaderFormsOf() and do not read this index.
    if (!hebrew) {
        // An installed reader pack answers at once and never goes to the network.
        if (!index.ids())
            index.loadLocal(audio.clips());
        connect(&index, &ReaderIndex::landedChanged, this, &LemmaAudioRow::rebuild);
    }
    // The controller may be null, now or later through the QPointer; the buttons are then still
    // made, but their taps do nothing.
    if (m_controller)
        connect(m_controller, &LemmaAudioController::playingKeyChanged, this, &LemmaAudioRow::followKey);
    rebuild();
}

QPushButton* LemmaAudioRow::voiceButton(LemmaClip voice, const QString& label, QWidget* parent)
{
    auto* button = new QPushButton(label, parent);
    button->setObjectName(u"audio-"_s + clipVoiceName(voice) + u'-' + m_strongs);
    button->setCursor(Qt::PointingHandCursor);
    const QString key = LemmaAudioController::keyOf(m_strongs, voice);
    // followKey() finds the button by this entry; a button left out of m_keys keeps whatever icon
    // it has.
    m_keys.insert(button, key);
    // Whether the clip plays is asked at the tap, since the answer changes after the button is
    // made.
    connect(button, &QPushButton::clicked, this, [this, voice, key] {
        if (m_controller)
            tapVoiceClip(this, m_audio, *m_controller, m_strongs, voice, m_controller->playingKey() == key);
    });
    return button;
}

// An empty `firstLabel` means a button among the further forms, which shows the form itself. With
// a label it is the leading button, and the form moves to the tooltip.
QPushButton* LemmaAudioRow::formButton(const ReaderForm& form, const QString& firstLabel, QWidget* parent)
{
    // m_verseForms holds comparison keys, so the written form has to go through greekFormKey()
    // before the lookup.
    const bool here = m_verseForms.contains(greekFormKey(form.form));
    QString label = firstLabel.isEmpty() ? form.form : firstLabel;
    if (here)
        label += u"  ·  "_s + m_audio.texts.t(u"app.ws_this_verse_mark"_s);
    auto* button = new QPushButton(label, parent);
    button->setObjectName(u"audio-reader-%1-%2"_s.arg(m_strongs).arg(form.n) + (here ? u"-here"_s : QString()));
    if (here || !firstLabel.isEmpty() || form.cit) {
        applyHereStyle(button, here, firstLabel.isEmpty() ? 8 : 10);
        // A leading button whose form is not in the studied verse went through applyHereStyle()
        // too; emptying the style sheet leaves it only what that call set by other means.
        if (!here && !firstLabel.isEmpty())
            button->setStyleSheet({});
    }
    QFont font = button->font();
    // Bold marks a form of the studied verse. A citation form is bold as well, but not as the
    // leading button, where the label already sets it apart.
    font.setBold(firstLabel.isEmpty() ? (form.cit || here) : here);
    button->setFont(font);
    if (!firstLabel.isEmpty())
        button->setToolTip(form.form);
    button->setCursor(Qt::PointingHandCursor);
    // Read back by followKey(), which takes 20 for buttons without this property.
    button->setProperty("clipIconSize", firstLabel.isEmpty() ? 16 : 20);
    m_keys.insert(button, LemmaAudioController::keyOfForm(m_strongs, form));
    // The form is captured by value, because the list it comes from is a local of rebuild() and
    // gone by the time of a tap.
    connect(button, &QPushButton::clicked, this, [this, form] {
        if (m_controller)
            playReaderForm(this, m_audio, *m_controller, m_strongs, form);
    });
    return button;
}

// This button has no clip of its own and is not in m_keys, so its icon is set here and followKey()
// leaves it alone.
QPushButton* LemmaAudioRow::askButton(QWidget* parent)
{
    auto* button = new QPushButton(m_audio.texts.t(u"app.audio_reader"_s), parent);
    button->setObjectName(u"audio-reader-ask-"_s + m_strongs);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(wordStudyIcon(WordStudyIcon::Speaker, colorsOf(this).primary));
    connect(button, &QPushButton::clicked, this, &LemmaAudioRow::ask);
    return button;
}

// Loads the reader index and then plays the best recording it names: the citation form first, else
// the reader's clip of the number. If neither is there, a message tells why.
void LemmaAudioRow::ask()
{
    // Looked up before the load and held weakly, as both the row and the messenger may be gone
    // when the answer comes.
    QPointer<Messenger> messenger = clipMessenger(this);
    QPointer<LemmaAudioRow> self(this);
    ReaderIndex::instance().load(m_audio.clips(), this, [self, messenger](const QSet<QString>& ids) {
        if (!self || !self->m_controller)
            return;
        ReaderIndex& index = ReaderIndex::instance();
        if (index.forms()) {
            for (const ReaderForm& form : index.forms()->value(self->m_strongs)) {
                if (form.cit) {
                    playReaderForm(self, self->m_audio, *self->m_controller, self->m_strongs, form);
                    return;
                }
            }
        }
        if (ids.contains(self->m_strongs)) {
            // Passing false for `playing` makes this a plain start, not a toggle.
            tapVoiceClip(self, self->m_audio, *self->m_controller, self->m_strongs, LemmaClip::Reader, false);
            return;
        }
        if (!messenger)
            return;
        // With neither ids nor a last status the index could not be had, so the message is about
        // the site or the connection. Otherwise the clip counts as missing.
        if (!index.ids() && !index.lastStatus())
            messenger->say(offlineClipText(self->m_audio.texts, index.hasSite()));
        else
            messenger->say(self->m_audio.texts.t(u"app.audio_missing"_s));
    });
}

void LemmaAudioRow::rebuild()
{
    // Deleted later rather than now, because a rebuild may be set off from a click inside the old
    // content; hiding it takes it off the screen at once.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    // Emptied together with the content, since its raw button pointers would otherwise dangle in
    // followKey().
    m_keys.clear();
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing::small);
    const StateServices& texts = m_audio.texts;
    auto* run = new QWidget(m_content);
    auto* wrap = new ChipWrap(spacing::small, run);
    QWidget* more = nullptr;

    if (m_hebrew) {
        const std::optional<HeReaderForms> recorded = heReaderFormsOf(m_strongs);
        // The leading button appears only when the lemma itself was recorded. It is not entered in
        // m_keys, so followKey() does not touch its icon.
        if (recorded && recorded->lemma) {
            auto* lemma = new HeReaderLemmaButton(m_audio, m_strongs, m_lemma,
                                                  m_verseForms.contains(formKey(m_lemma, true)), run);
            lemma->setObjectName(u"he-reader-first-"_s + m_strongs);
            wrap->addWidget(lemma);
        }
    } else {
        const ReaderIndex& index = ReaderIndex::instance();
        const QList<ReaderForm> forms = index.forms() ? index.forms()->value(m_strongs) : QList<ReaderForm>();
        // Known forms decide first, and only a citation form among them gets the leading button.
        // Without forms, an id in the index gives the plain reader clip. While no ids are loaded,
        // greekHasReader() decides whether to offer the button that asks for them.
        if (!forms.isEmpty()) {
            for (const ReaderForm& form : forms) {
                if (form.cit) {
                    wrap->addWidget(formButton(form, texts.t(u"app.audio_reader"_s), run));
                    break;
                }
            }
        } else if (index.ids() && index.ids()->contains(m_strongs)) {
            wrap->addWidget(voiceButton(LemmaClip::Reader, texts.t(u"app.audio_reader"_s), run));
        } else if (!index.ids() && greekHasReader(m_strongs)) {
            wrap->addWidget(askButton(run));
        }
        QList<QWidget*> pinned;
        QList<QWidget*> rest;
        int others = 0;
        for (const ReaderForm& form : forms) {
            if (form.cit)
                continue;
            // Counts pinned and other forms together. With five forms, one of them the citation
            // form and one in the studied verse, `others` is 4, one button is pinned and three go
            // to `rest`.
            ++others;
            QPushButton* button = formButton(form, {}, m_content);
            (m_verseForms.contains(greekFormKey(form.form)) ? pinned : rest).append(button);
        }
        if (others > 0) {
            more = new ReaderMoreForms(m_audio.texts, m_strongs, others, pinned, rest, {}, m_content);
            more->setObjectName(u"audio-reader-forms-"_s + m_strongs);
        }
    }
    // These two voices are offered in both languages, whatever the reader has recorded.
    wrap->addWidget(voiceButton(LemmaClip::Strongs, texts.t(u"app.audio_phonetic"_s), run));
    wrap->addWidget(
        voiceButton(LemmaClip::Modern, texts.t(m_hebrew ? u"app.audio_modern_he"_s : u"app.audio_modern_gr"_s), run));
    column->addWidget(run);
    if (m_hebrew) {
        column->addWidget(new HeReaderRow(m_audio, m_strongs, m_lemma, m_verseForms, m_content));
    } else if (more) {
        column->addWidget(more);
    }
    m_column->addWidget(m_content);
    // The new voice and form buttons have no icon yet. This gives them one, and a clip that plays
    // on through the rebuild gets its stop sign back.
    followKey();
}

void LemmaAudioRow::followKey()
{
    const QString playing = m_controller ? m_controller->playingKey() : QString();
    const QColor colour = colorsOf(this).primary;
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        const int size = it.key()->property("clipIconSize").isValid() ? it.key()->property("clipIconSize").toInt() : 20;
        it.key()->setIcon(
            wordStudyIcon(it.value() == playing ? WordStudyIcon::Stop : WordStudyIcon::Speaker, colour, size));
    }
}

} // namespace qf
