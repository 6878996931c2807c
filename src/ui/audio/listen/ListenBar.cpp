/*
 * Shows the state of one ReaderListen as a strip with a message line above a row of place and
 * buttons. The buttons only call the listener; the bar changes when the listener calls refresh(),
 * which works everything out again from the listener and the player's published state. The bar
 * keeps no playback state of its own, so refresh() may be called at any time and as often as
 * needed. A palette change from outside also leads to refresh(), while the one that refresh()
 * itself causes is held off by m_painting.
 */
#include "ui/audio/listen/ListenBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/scripture/LangDb.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/audio/AudioButtons.h"
#include "ui/audio/AudioIcons.h"
#include "ui/audio/info/AudioMessage.h"
#include "ui/audio/listen/ListenWord.h"
#include "ui/audio/listen/ReaderListen.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"

using namespace Qt::StringLiterals;

namespace qf {

ListenBar::ListenBar(ReaderListen& listen, QWidget* parent)
    : QFrame(parent), m_listen(listen), m_message(smallText(QString(), u"kjv-bar-message"_s, this)),
      m_icon(new QLabel(this)), m_where(new QLabel(this)),
      m_pause(compactButton(QIcon(), QString(), u"kjv-bar-pause"_s, this)),
      m_play(compactButton(QIcon(), QString(), u"kjv-bar-listen"_s, this)),
      m_stop(compactButton(QIcon(), QString(), u"kjv-bar-stop"_s, this)),
      m_follow(compactButton(QIcon(), QString(), u"kjv-bar-follow"_s, this)),
      m_info(compactButton(QIcon(), QString(), u"kjv-bar-info"_s, this))
{
    setObjectName(u"kjv-bar"_s);
    setFrameShape(QFrame::NoFrame);
    // Without this the Window colour set in refresh() would not be painted behind the row.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing::page, spacing::tiny, spacing::small, spacing::tiny);
    column->setSpacing(0);
    column->addWidget(m_message);
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing::tiny);
    m_where->setObjectName(u"kjv-bar-where"_s);
    m_where->setTextFormat(Qt::PlainText);
    // The label's text has no say in the bar's width: a long book name is cut in refresh() instead
    // of widening the window. The label takes the room the buttons leave.
    m_where->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_where->setMinimumWidth(40);
    row->addWidget(m_icon);
    row->addWidget(m_where, 1);
    for (QToolButton* button : {m_pause, m_play, m_stop, m_follow, m_info})
        row->addWidget(button);
    column->addLayout(row);
    connect(m_pause, &QToolButton::clicked, this, [this] { m_listen.pause(); });
    connect(m_play, &QToolButton::clicked, this, [this] { m_listen.listen(); });
    connect(m_stop, &QToolButton::clicked, this, [this] { m_listen.stop(); });
    connect(m_follow, &QToolButton::clicked, this, [this] { m_listen.follow(); });
    connect(m_info, &QToolButton::clicked, this,
            [this] { m_listen.sources().openers.showKjvInfo(this, m_listen.audio()); });
    // Stays hidden until the first refresh() finds something to show.
    hide();
}

void ListenBar::refresh()
{
    // Leaves before the player's state is read; the texts and colours of a hidden bar may be old,
    // as the next refresh() that shows it sets them again.
    if (!m_listen.barShown()) {
        hide();
        return;
    }
    const ReaderListenSources& sources = m_listen.sources();
    const StateServices& texts = sources.texts;
    const auto published = m_listen.audio().state();
    // The theme is read from around the bar: its own fill, set below, would keep the first one.
    const ThemeColors& colours = colorsOf(parentWidget() ? parentWidget() : this);
    // setPalette() delivers the palette change to changeEvent() before it returns; without this
    // flag that would call refresh() again from inside itself.
    m_painting = true;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colours.surfaceContainer);
    palette.setColor(QPalette::WindowText, colours.onSurface);
    setPalette(palette);
    m_painting = false;

    const QString own = m_listen.key();
    showAudioMessage(m_message, texts, *published, own);

    const bool active = m_listen.playingNow();
    QString where;
    if (LangDb* english = sources.databases.lang(u"en"_s))
        where = english->names().value(m_listen.book());
    // With no English name the place falls back on the part of the key between its first and
    // second slash: "y" from "x/y/z".
    if (where.isEmpty())
        where = own.section(u'/', 1, 1);
    where += u' ' + QString::number(m_listen.chapter());
    // The verse being heard comes first, then the one kept by a pause. Book "John", chapter 3 and
    // a lit verse 16 give "John 3:16"; with neither verse it is "John 3".
    if (active && published->litVerse > 0)
        where += u':' + QString::number(published->litVerse);
    else if (m_listen.keptVerse())
        where += u':' + QString::number(*m_listen.keptVerse());
    // Cut to the label's width at this moment, but to no less than its minimum of 40, as the label
    // may not be laid out yet. Tooltip and accessible name keep the whole place.
    m_where->setText(fontMetrics().elidedText(where, Qt::ElideRight, std::max(40, m_where->width())));
    m_where->setToolTip(where);
    m_where->setAccessibleName(where);
    m_icon->setPixmap(audioIcon(AudioIcon::Headphones, colours.onSurfaceVariant, 20).pixmap(20, 20));

    // The buttons carry icons without text, so the accessible name is what a screen reader has to
    // read out.
    const auto setTip = [](QToolButton* button, const QString& tip) {
        button->setToolTip(tip);
        button->setAccessibleName(tip);
    };
    // Pause and Listen share one place in the row: exactly one of them is set visible, depending
    // on `active`.
    m_pause->setVisible(active);
    // While the sound loads the ring takes the place of the pause icon, but the button still
    // pauses.
    m_pause->setIcon(audioIcon(published->loading ? AudioIcon::Ring : AudioIcon::Pause, colours.primary));
    setTip(m_pause, texts.t(u"app.audio_pause"_s));
    m_play->setVisible(!active);
    m_play->setIcon(audioIcon(AudioIcon::Play, colours.primary));
    setTip(m_play, listenWord(texts));
    m_stop->setIcon(audioIcon(AudioIcon::Stop, colours.primary));
    setTip(m_stop, texts.t(u"js.audio_stop"_s));
    // Offered only while the chapter is active and the list has stopped following it.
    m_follow->setVisible(active && !m_listen.following());
    m_follow->setIcon(audioIcon(AudioIcon::MyLocation, colours.primary));
    setTip(m_follow, texts.t(u"app.ol_follow"_s));
    m_info->setIcon(audioIcon(AudioIcon::Info, colours.primary));
    setTip(m_info, texts.t(u"js.audio_credit"_s));
    show();
}

void ListenBar::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // A new theme: the colours and icons again.
    if (event->type() == QEvent::PaletteChange && !m_painting && isVisible())
        refresh();
}

} // namespace qf
