/*
 * Shows what the listening controller says and sends it the reader's clicks. The panel keeps no
 * playing state of its own: the buttons call the controller, and refresh() reads everything back
 * from it. Nothing here listens for the controller's changes, so the owner has to call refresh()
 * after each one.
 */
#include "ui/original/reading/OlControls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/playback/VerseAudio.h"
#include "state/StateServices.h"
#include "ui/audio/AudioIcons.h"
#include "ui/audio/info/AudioMessage.h"
#include "ui/audio/listen/ListenWord.h"
#include "ui/original/reading/OlListenController.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

OlControls::OlControls(const StateServices& texts, OlListenController& listen, QWidget* parent)
    : QWidget(parent), m_texts(texts), m_listen(listen)
{
    setObjectName(u"ol-controls"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing::small, spacing::tiny, spacing::small, spacing::tiny);
    column->setSpacing(spacing::tiny);
    m_hint = new QLabel(this);
    m_hint->setObjectName(u"ol-stretch-hint"_s);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setTextFormat(Qt::PlainText);
    column->addWidget(m_hint);
    m_message = new QLabel(this);
    m_message->setObjectName(u"ol-audio-message"_s);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setTextFormat(Qt::PlainText);
    column->addWidget(m_message);

    auto* row = new QHBoxLayout;
    row->setSpacing(spacing::tiny);
    row->addStretch();
    const QColor ink = colorsOf(this).primary;
    m_listenButton = button(u"ol-listen"_s, listenWord(texts), audioIcon(AudioIcon::Play, ink));
    m_pause = button(u"ol-pause"_s, texts.t(u"app.audio_pause"_s), audioIcon(AudioIcon::Pause, ink));
    m_stop = button(u"ol-stop"_s, texts.t(u"js.audio_stop"_s), audioIcon(AudioIcon::Stop, ink));
    // Without text the button shows its icon alone, so the tooltip is what names it.
    m_info = button(u"ol-info"_s, QString(), audioIcon(AudioIcon::Info, ink));
    m_info->setToolTip(texts.t(u"js.audio_credit"_s));
    m_loop = button(u"ol-loop"_s, texts.t(u"app.ol_stretch_loop"_s), QIcon());
    m_loop->setCheckable(true);
    m_clear = button(u"ol-clear"_s, texts.t(u"app.ol_stretch_clear"_s), QIcon());
    m_follow = button(u"ol-follow"_s, texts.t(u"app.ol_follow"_s), audioIcon(AudioIcon::MyLocation, ink));
    for (QToolButton* b : {m_listenButton, m_pause, m_stop, m_info, m_loop, m_clear, m_follow})
        row->addWidget(b);
    row->addStretch();
    column->addLayout(row);

    connect(m_listenButton, &QToolButton::clicked, this, [this] { m_listen.listen(); });
    connect(m_pause, &QToolButton::clicked, this, [this] { m_listen.pause(); });
    connect(m_stop, &QToolButton::clicked, this, [this] { m_listen.stop(); });
    // Looked up at the click, because the owner sets onInfo after the panel has been made.
    connect(m_info, &QToolButton::clicked, this, [this] {
        if (onInfo)
            onInfo();
    });
    // Inverts the controller's value and not the button's check mark, which a click has already
    // flipped.
    connect(m_loop, &QToolButton::clicked, this, [this] { m_listen.setLoop(!m_listen.loop()); });
    connect(m_clear, &QToolButton::clicked, this, [this] { m_listen.clearStretch(); });
    connect(m_follow, &QToolButton::clicked, this, [this] { m_listen.follow(); });
    refresh();
}

// `key` becomes the object name. The button belongs to the panel, but the caller has to put it
// into the row.
QToolButton* OlControls::button(const QString& key, const QString& text, const QIcon& icon)
{
    auto* b = new QToolButton(this);
    b->setObjectName(key);
    b->setText(text);
    b->setIcon(icon);
    b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

// The icons are drawn in the theme's primary colour, and refresh() draws them again in the new
// one.
void OlControls::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_follow)
        refresh();
}

void OlControls::refresh()
{
    const OlStretch& stretch = m_listen.stretch();
    const bool active = m_listen.active();
    m_hint->setVisible(stretch.picking);
    // With no start marked yet the hint asks for the first word, and after that for the last.
    if (stretch.picking)
        m_hint->setText(m_texts.t(stretch.start ? u"app.ol_stretch_pick_end"_s : u"app.ol_stretch_pick_start"_s));
    // One state is held for the whole call, so that the message and the loading ring describe the
    // same moment.
    const auto published = m_listen.audio().state();
    // The player is shared, so a message counts only when it belongs to this chapter. The key is
    // tested first because an empty one would match a message without an owner.
    const bool message =
        !m_listen.key().isEmpty() && published->messageOwner == m_listen.key() && !published->messageKey.isEmpty();
    m_message->setVisible(message);
    if (message)
        m_message->setText(audioMessage(m_texts, published->messageKey));
    // Listen and Pause take turns in the same place; a chapter without blocks leaves Listen
    // visible but disabled.
    m_listenButton->setVisible(!active);
    m_listenButton->setEnabled(!m_listen.chapter().blocks.isEmpty());
    m_pause->setVisible(active);
    const QColor ink = colorsOf(this).primary;
    m_listenButton->setIcon(audioIcon(AudioIcon::Play, ink));
    // While the sound is loading the button already works as Pause, with a ring in place of the
    // bars.
    m_pause->setIcon(audioIcon(published->loading ? AudioIcon::Ring : AudioIcon::Pause, ink));
    m_stop->setIcon(audioIcon(AudioIcon::Stop, ink));
    m_info->setIcon(audioIcon(AudioIcon::Info, ink));
    m_follow->setIcon(audioIcon(AudioIcon::MyLocation, ink));
    // Stays after a pause as well, when Stop makes the controller forget the place it kept.
    m_stop->setVisible(m_listen.offerStop());
    m_loop->setVisible(stretch.set());
    // setChecked() does not emit clicked(), so this does not come back as a setLoop() call.
    m_loop->setChecked(m_listen.loop());
    // Offered during picking too, as the way out of a stretch that has only its start or nothing
    // marked; the loop needs both ends.
    m_clear->setVisible(stretch.set() || stretch.picking);
    m_follow->setVisible(active && !m_listen.following());
}

} // namespace qf
