/*
 * Turns one button into the control for a spoken message by mirroring the shared player. press()
 * only asks the player to act and leaves the button as it is; the player's stateChanged signal
 * leads to follow(), which sets icon, label and message line from the published state. The player
 * also serves other recordings, so its state counts for the button only when its key is the
 * message's.
 */
#include "ui/audio/info/PublisherMessageButton.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "state/StateServices.h"
#include "ui/audio/AudioButtons.h"
#include "ui/audio/AudioIcons.h"
#include "ui/audio/info/AudioMessage.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Compared with the published key to tell whether the player is busy with this message; the
// constructor's `set` only goes into widget names.
const QString kMessageKey = u"message:kjv"_s;

} // namespace

PublisherMessageButton::PublisherMessageButton(const StateServices& texts, ReadingAudioStore& store, VerseAudio& audio,
                                               const QString& set, QWidget* parent)
    : QWidget(parent), m_texts(texts), m_store(store), m_audio(audio),
      m_button(compactButton(QIcon(), QString(), u"publisher-message-"_s + set, this)),
      m_message(smallText(QString(), u"publisher-message-line-"_s + set, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing::tiny);
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(m_button, 0, Qt::AlignLeft);
    column->addWidget(m_message);
    connect(m_button, &QToolButton::clicked, this, &PublisherMessageButton::press);
    connect(&m_audio, &VerseAudio::stateChanged, this, &PublisherMessageButton::follow);
    // The signal reports only later changes, so the present state is read once here.
    follow();
}

void PublisherMessageButton::follow()
{
    const auto published = m_audio.state();
    const bool mine = published->key == kMessageKey;
    const bool active = mine && published->active();
    const QColor colour = colorsOf(this).primary;
    // Loading is tested first, so the ring wins over the stop icon.
    m_button->setIcon(audioIcon(mine && published->loading ? AudioIcon::Ring
                                : active                   ? AudioIcon::Stop
                                                           : AudioIcon::PlayCircle,
                                colour, 20));
    const QString label = m_texts.t(active ? u"js.audio_stop"_s : u"js.audio_play_message"_s);
    m_button->setText(label);
    m_button->setToolTip(label);
    m_button->setAccessibleName(label);
    showAudioMessage(m_message, m_texts, *published, kMessageKey);
}

void PublisherMessageButton::press()
{
    // Stored bytes are enough to play without a site; the refusal needs both to be missing.
    if (m_audio.site().isEmpty() && !m_store.messageBytes(u"kjv"_s)) {
        m_audio.showNoSite(kMessageKey);
        return;
    }
    m_audio.playMessage(&m_store);
}

} // namespace qf
