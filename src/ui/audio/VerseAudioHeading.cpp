/*
 * Draws one verse's title row, play button, credits box and message from two sources: the plan
 * held here and the state a shared player publishes. New plans, the notes button and the player's
 * stateChanged signal all end in follow(), which redraws everything from those two. A press on
 * play only calls the player, and the button changes when the player's signal comes back. The
 * plan's key decides whether the published state concerns this verse.
 */
#include "ui/audio/VerseAudioHeading.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "platform/net/SiteAddresses.h"
#include "state/StateServices.h"
#include "ui/audio/AudioButtons.h"
#include "ui/audio/AudioIcons.h"
#include "ui/audio/VersePlanPlay.h"
#include "ui/audio/info/AudioInfoPanel.h"
#include "ui/audio/info/AudioMessage.h"
#include "ui/audio/listen/ListenWord.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

VerseAudioHeading::VerseAudioHeading(const StateServices& texts, IoReadingAudioStore& store, VerseAudio& audio,
                                     QWidget* parent)
    : QWidget(parent), m_texts(texts), m_store(store), m_audio(audio), m_title(new QLabel(this)),
      m_unavailable(smallText(texts.t(u"js.audio_unavailable"_s), u"verse-audio-unavailable"_s, this)),
      m_play(outlinedButton(u"verse-audio-play"_s, this)),
      m_info(compactButton(QIcon(), texts.t(u"js.audio_credit"_s), u"verse-audio-info"_s, this)),
      m_message(smallText(QString(), u"verse-audio-message"_s, this)), m_box(new QFrame(this))
{
    setObjectName(u"verse-audio-heading"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_unavailable->setWordWrap(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing::small);
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing::small);
    row->addWidget(m_title, 1);
    row->addWidget(m_unavailable);
    row->addWidget(m_play);
    row->addWidget(m_info);
    column->addLayout(row);
    column->addWidget(m_message);
    m_box->setObjectName(u"verse-audio-notes"_s);
    m_box->setFrameShape(QFrame::StyledPanel);
    auto* inside = new QVBoxLayout(m_box);
    inside->setContentsMargins(spacing::medium, spacing::medium, spacing::medium, spacing::medium);
    column->addWidget(m_box);
    // The play label says which word the button speaks.
    m_play->setText(QString());
    connect(m_play, &QPushButton::clicked, this, &VerseAudioHeading::press);
    connect(m_info, &QToolButton::clicked, this, &VerseAudioHeading::toggleNotes);
    connect(&m_audio, &VerseAudio::stateChanged, this, &VerseAudioHeading::follow);
    // No plan is held yet, so this hides the buttons, the message and the box until setPlan()
    // brings one.
    follow();
}

// The player must still be alive here, because leave() calls into it. The labels still exist too,
// so a stateChanged sent by that stop can still run follow().
VerseAudioHeading::~VerseAudioHeading()
{
    leave();
}

// Works on the plan held at the moment, so setPlan() has to call it before storing the new one. A
// missing plan had no play button, so it has nothing to stop.
void VerseAudioHeading::leave()
{
    if (!m_plan || m_plan->missing)
        return;
    leaveVerse(m_audio, m_plan->key());
}

void VerseAudioHeading::setPlan(const QString& title, const std::optional<VersePlan>& plan)
{
    m_title->setText(title);
    // A page rebuild that brings the same verse leaves the sound and the open notes alone. Two
    // absent plans do not count as the same, but the next test skips them because there is nothing
    // to let go.
    const bool same = plan && m_plan && plan->key() == m_plan->key() && plan->missing == m_plan->missing;
    if (!same && (plan || m_plan)) {
        leave();
        m_notesOpen = false;
        m_notes.reset();
        // An answer still under way for the old verse carries the old number, so toggleNotes()
        // drops it: asked as 1, it finds 2 here.
        ++m_notesAsked;
        // The panel was built for the old plan's set, so the next opening needs a new one. The
        // pointer is cleared at once because follow() tests it below, before the deferred delete
        // has run.
        if (m_panel) {
            m_panel->deleteLater();
            m_panel = nullptr;
        }
    }
    m_plan = plan;
    follow();
}

void VerseAudioHeading::follow()
{
    const bool playable = m_plan && !m_plan->missing;
    m_unavailable->setVisible(m_plan && m_plan->missing);
    m_play->setVisible(playable);
    m_info->setVisible(playable);
    if (!playable) {
        m_message->hide();
        m_box->hide();
        return;
    }
    // Held in a local so that the button and the message are drawn from one and the same state.
    const auto published = m_audio.state();
    const QString key = m_plan->key();
    const ThemeColors& colours = colorsOf(this);
    m_play->setProperty("word", showPlayButton(m_play, m_texts, *published, key, colours.primary));
    m_info->setIcon(audioIcon(m_notesOpen ? AudioIcon::InfoFilled : AudioIcon::Info, colours.primary, 20));
    showAudioMessage(m_message, m_texts, *published, key);
    m_box->setVisible(m_notesOpen);
    // Built at the first opening and afterwards only hidden with its box, until setPlan() drops it
    // for another verse.
    if (m_notesOpen && !m_panel) {
        AudioInfoPanel::Setup setup;
        setup.set = m_plan->set;
        setup.place = AudioInfoPlace::Verse;
        setup.contact = builtInContactAddress();
        m_panel = new AudioInfoPanel(m_texts, setup, m_box);
        m_box->layout()->addWidget(m_panel);
    }
    // Until the remarks arrive the panel gets an empty list and shows its fixed lines alone.
    if (m_panel)
        m_panel->setNoteKeys(m_notes.value_or(QStringList{}));
}

void VerseAudioHeading::press()
{
    if (!m_plan || m_plan->missing)
        return;
    pressPlay(m_store, m_audio, *m_plan);
}

void VerseAudioHeading::toggleNotes()
{
    if (!m_plan || m_plan->missing)
        return;
    m_notesOpen = !m_notesOpen;
    // Remarks already held are reused. Closing and opening again before an answer came asks a
    // second time, and the new number makes the first answer stale.
    if (m_notesOpen && !m_notes) {
        const int asked = ++m_notesAsked;
        // The answer may come after the widget is gone; the guarded pointer is then null and the
        // callback returns without touching it.
        QPointer<VerseAudioHeading> self(this);
        m_audio.noteKeys(*m_plan, &m_store, [self, asked](QStringList keys) {
            if (!self || self->m_notesAsked != asked)
                return;
            self->m_notes = std::move(keys);
            self->follow();
        });
    }
    follow();
}

} // namespace qf
