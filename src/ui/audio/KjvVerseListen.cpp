/*
 * Shows one verse's listening controls and keeps them in step with the player. Presses, plan
 * changes and the player's signal change some state, and follow() then redraws the widgets from
 * the plan, the player's published state and the notes fields. The remarks are fetched once per
 * plan, when the notes are first opened, and the number in m_asked ties an answer to its request.
 * A plan must be left before it is replaced, because leaving goes by the plan's key.
 */
#include "ui/audio/KjvVerseListen.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "state/StateServices.h"
#include "ui/audio/AudioButtons.h"
#include "ui/audio/AudioIcons.h"
#include "ui/audio/KjvListening.h"
#include "ui/audio/VersePlanPlay.h"
#include "ui/audio/info/AudioMessage.h"
#include "ui/audio/info/KjvInfoPanel.h"
#include "ui/audio/listen/ListenWord.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

// Members are initialised in the order the header declares them, so m_buttons must stay declared
// before m_play and m_info, which take it as their parent.
KjvVerseListen::KjvVerseListen(const StateServices& texts, const DatabaseKeeper& databases, IoReadingAudioStore& store,
                               VerseAudio& audio, VersePlan plan, QWidget* parent)
    : QWidget(parent), m_texts(texts), m_databases(databases), m_store(store), m_audio(audio), m_plan(std::move(plan)),
      m_unavailable(smallText(texts.t(u"js.audio_unavailable"_s), u"kjv-audio-unavailable"_s, this)),
      m_buttons(new QWidget(this)), m_play(outlinedButton(u"kjv-audio-play"_s, m_buttons)),
      m_info(compactButton(QIcon(), texts.t(u"js.audio_credit"_s), u"kjv-audio-info"_s, m_buttons)),
      m_message(smallText(QString(), u"kjv-audio-message"_s, this)), m_box(new QFrame(this))
{
    setObjectName(u"kjv-verse-listen"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing::small);
    column->addWidget(m_unavailable);
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_play);
    row->addWidget(m_info);
    row->addStretch(1);
    column->addWidget(m_buttons);
    column->addWidget(m_message);
    m_box->setObjectName(u"kjv-audio-notes"_s);
    m_box->setFrameShape(QFrame::StyledPanel);
    auto* inside = new QVBoxLayout(m_box);
    inside->setContentsMargins(spacing::medium, spacing::medium, spacing::medium, spacing::medium);
    column->addWidget(m_box);
    connect(m_play, &QPushButton::clicked, this, &KjvVerseListen::press);
    connect(m_info, &QToolButton::clicked, this, &KjvVerseListen::toggleNotes);
    connect(&m_audio, &VerseAudio::stateChanged, this, &KjvVerseListen::follow);
    follow();
}

KjvVerseListen::~KjvVerseListen()
{
    leave();
}

void KjvVerseListen::leave()
{
    leaveVerse(m_audio, m_plan.key());
}

void KjvVerseListen::setPlan(const VersePlan& plan)
{
    // The same verse with the same missing state changes nothing, so a rebuild of the page neither
    // stops the sound nor closes open notes.
    if (plan.key() == m_plan.key() && plan.missing == m_plan.missing)
        return;
    // Must come before the assignment: leave() reads the key from m_plan, and with the new plan in
    // place it would name the wrong verse.
    leave();
    m_plan = plan;
    m_notes.reset();
    // Makes a remarks answer still under way for the old plan out of date, so it can't land on the
    // new verse.
    ++m_asked;
    m_showNotes = false;
    follow();
}

// Brings the widgets in line with the current state and may be called at any time. For a missing
// plan it shows just the unavailable line and returns before asking the player for its state.
void KjvVerseListen::follow()
{
    m_unavailable->setVisible(m_plan.missing);
    m_buttons->setVisible(!m_plan.missing);
    if (m_plan.missing) {
        m_message->hide();
        m_box->hide();
        return;
    }
    const auto published = m_audio.state();
    const ThemeColors& colours = colorsOf(this);
    showPlayButton(m_play, m_texts, *published, m_plan.key(), colours.primary);
    m_info->setIcon(audioIcon(m_showNotes ? AudioIcon::InfoFilled : AudioIcon::Info, colours.primary, 20));
    showAudioMessage(m_message, m_texts, *published, m_plan.key());
    m_box->setVisible(m_showNotes);
    const QStringList notes = m_notes.value_or(QStringList{});
    // Player changes call this often, so the panel is rebuilt only when it doesn't exist yet or
    // its remarks differ from those it was built with. Closing the notes discards the panel, and
    // opening them again builds a new one.
    if (m_showNotes && (!m_panel || m_panelNotes != notes)) {
        if (m_panel)
            m_panel->deleteLater();
        m_panel = new KjvInfoPanel(m_texts, m_databases, m_store, m_audio, notes, m_box);
        m_panelNotes = notes;
        m_box->layout()->addWidget(m_panel);
    } else if (!m_showNotes && m_panel) {
        m_panel->deleteLater();
        m_panel = nullptr;
    }
}

void KjvVerseListen::press()
{
    pressPlay(m_store, m_audio, m_plan);
}

void KjvVerseListen::toggleNotes()
{
    m_showNotes = !m_showNotes;
    // An unset m_notes means not asked yet, while an empty list means asked, with no remarks so
    // far. Closing and reopening the notes therefore starts no second request for the same plan.
    if (m_showNotes && !m_notes) {
        const int asked = ++m_asked;
        QPointer<KjvVerseListen> self(this);
        const VersePlan plan = m_plan;
        // Must be set before the request, or it could overwrite an answer that arrives during the
        // call.
        m_notes = QStringList{}; // the credits show at once; the remarks join them
        m_audio.timing(
            plan.set, plan.bookCode, plan.chapter, &m_store, [self, asked, plan](AudioResult<TimingPtr> result) {
                // Drops the answer if the widget is gone or the plan has changed since. For
                // example, a request numbered 1 is ignored once setPlan has raised m_asked to 2.
                if (!self || self->m_asked != asked)
                    return;
                QStringList keys;
                // A failed result, a null timing, a plan without parts or an untimed verse all
                // leave the list empty, so the credits stand without remarks. Only the plan's
                // first part is looked up.
                if (result && result.value() && !plan.parts.isEmpty())
                    if (const std::optional<TimedVerse> verse = result.value()->verse(plan.parts.first().verse))
                        keys = kjvVerseNoteKeys(*verse);
                self->m_notes = keys;
                self->follow();
            });
    }
    follow();
}

} // namespace qf
