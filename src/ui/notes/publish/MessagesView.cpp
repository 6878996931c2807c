/*
 * Shows the moderation messages as cards, in the order Notes returns them. The first time the view
 * is shown it schedules open, which marks the messages seen and, unless offline, fetches new ones
 * with the progress bar on. Every change ends in refresh, which picks between the empty text and
 * the list and rebuilds the cards only when the messages differ or m_drawn has been cleared.
 * Clearing m_drawn is how a change outside the messages themselves forces new cards.
 */
#include "ui/notes/publish/MessagesView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "state/settings/Settings.h"
#include "ui/notes/CutLabel.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/comments/CommentsBrowserRules.h"
#include "ui/shell/LocalTime.h"
#include "ui/shell/Theme.h"
#include "ui/shell/text/TextDirection.h"
#include "ui/widgets/controls/ClearedLayout.h"
#include "ui/widgets/controls/PlainLabel.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kSubjectLines = 3;
constexpr int kNoteCut = 80;

void colour(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

// A time that cannot be parsed falls back to its first ten characters, so "abcdefghijkl" gives
// "abcdefghij"; anything shorter than ten gives an empty day.
QString dayOf(const QString& at, bool inUtc)
{
    if (const std::optional<QDateTime> time = localOf(at, inUtc))
        return localDay(*time);
    return at.size() >= 10 ? at.left(10) : QString();
}

} // namespace

MessagesView::MessagesView(const NoteSources& sources, QWidget* parent) : QWidget(parent), m_sources(sources)
{
    setObjectName(u"msgs-view"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_none = wrappedPlainLabel(sources.texts.t(u"app.msgs_none"_s), this);
    m_none->setObjectName(u"msgs-none"_s);
    m_none->setAlignment(Qt::AlignCenter);
    // This label and the scroll area both stretch to fill the column; refresh shows exactly one of
    // them at a time.
    column->addWidget(m_none, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"msgs-list"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);
    auto* body = new QWidget(m_scroll);
    m_scroll->setWidget(body);
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, spacing::wide);
    inner->setSpacing(spacing::small);
    m_progress = new QProgressBar(body);
    m_progress->setObjectName(u"msgs-progress"_s);
    // An equal minimum and maximum of zero makes Qt draw a busy bar with no percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    inner->addWidget(m_progress);
    // The cards have a box and layout of their own, so clearing them leaves the progress bar and
    // the stretch in place.
    m_cardsBox = new QWidget(body);
    m_cards = new QVBoxLayout(m_cardsBox);
    m_cards->setContentsMargins(spacing::page, 0, spacing::page, 0);
    m_cards->setSpacing(spacing::small);
    inner->addWidget(m_cardsBox);
    inner->addStretch(1);

    connect(&m_sources.notes, &Notes::messagesChanged, this, &MessagesView::refresh);
    // A card may quote one of the user's notes, so its content can change while the message list
    // stays equal. Clearing m_drawn gets past that comparison.
    connect(&m_sources.notes, &Notes::notesChanged, this, [this] {
        m_drawn = false;
        refresh();
    });
    connect(&m_sources.settings, &Settings::settingChanged, this, [this](Setting key) {
        // This setting moves times between zones and so can change the day printed on a card.
        if (key == Setting::TimeUtc) {
            m_drawn = false;
            refresh();
        }
    });
    refresh();
}

// The view can be shown many times, as when its page is switched away and back, but m_opened lets
// only the first showing fetch.
void MessagesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame, and not at all when the view is gone by then.
    QTimer::singleShot(0, this, &MessagesView::open);
}

void MessagesView::open()
{
    Notes& notes = m_sources.notes;
    // Covers the messages already held, which are on view even when offline. The second call,
    // after the fetch, covers those that arrived meanwhile.
    notes.markMessagesSeen();
    if (m_sources.fields.offline)
        return;
    // Set before refresh, so that an empty view shows the progress bar and not the text saying
    // there are no messages.
    m_busy = true;
    refresh();
    QPointer<MessagesView> guard(this);
    // The result is ignored: success or failure, the wait is over and the bar must go. The guard
    // covers a view destroyed before the reply.
    notes.fetchMessages([guard](bool) {
        if (!guard)
            return;
        guard->m_sources.notes.markMessagesSeen();
        guard->m_busy = false;
        guard->refresh();
    });
}

void MessagesView::refresh()
{
    const QList<NoteMessage> messages = m_sources.notes.noteMessages();
    const bool none = messages.isEmpty() && !m_busy;
    // Visibility is set before the early return below, because m_busy can change while the
    // messages stay the same.
    m_none->setVisible(none);
    m_scroll->setVisible(!none);
    m_progress->setVisible(m_busy);
    // m_drawn is needed besides the comparison: it starts false and is cleared by the handlers
    // that need new cards for an equal list.
    if (m_drawn && messages == m_shown)
        return;
    m_drawn = true;
    m_shown = messages;
    clearLaidOutWidgets(m_cards);
    for (const NoteMessage& message : std::as_const(m_shown)) {
        QWidget* made = card(message, m_cardsBox);
        m_cards->addWidget(made);
        made->show();
    }
}

QWidget* MessagesView::card(const NoteMessage& message, QWidget* parent)
{
    const ThemeColors& colors = colorsOf(parent);
    auto* card = new QFrame(parent);
    card->setObjectName(u"msg-"_s + message.id);
    // Bound to the card's object name, since the labels inside are QFrames as well and would
    // otherwise take the same background.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border-radius: 12px; }"_s.arg(
        card->objectName(), colors.surfaceContainer.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(spacing::page, spacing::medium, spacing::page, spacing::medium);
    column->setSpacing(0);

    // Either part may be absent. With both, the title reads as two parts joined by a middle dot;
    // with neither it is empty, but still stretches and keeps the day at the far edge.
    QStringList titleParts;
    if (message.kind == u"request"_s)
        titleParts << m_sources.texts.t(u"app.msg_request"_s);
    if (!message.page.isEmpty())
        titleParts << placeOf(placeNamesOf(m_sources.reading), message.page);
    auto* top = new QHBoxLayout;
    top->setSpacing(spacing::small);
    auto* title = new CutLabel(titleParts.join(u" \u00b7 "_s), 1, card);
    title->setObjectName(u"msg-title-"_s + message.id);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title, 1);
    auto* day = wrappedPlainLabel(dayOf(message.at, m_sources.fields.timesInUtc), card);
    day->setObjectName(u"msg-day-"_s + message.id);
    day->setWordWrap(false);
    QFont small = day->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    day->setFont(small);
    colour(day, colors.onSurfaceVariant);
    top->addWidget(day, 0, Qt::AlignTop);
    column->addLayout(top);

    QString subject = message.about;
    // The message's own text wins. Otherwise the user's note with the same nid is quoted: 100
    // characters become the first 80 and an ellipsis, while 80 stay whole. With no match the card
    // has no subject.
    if (subject.isEmpty() && !message.nid.isEmpty()) {
        for (const OutboxNote& note : m_sources.notes.ownNotes()) {
            if (note.nid == message.nid) {
                subject = note.text.size() > kNoteCut ? note.text.left(kNoteCut) + u"\u2026"_s : note.text;
                break;
            }
        }
    }
    if (!subject.isEmpty()) {
        auto* about = new CutLabel(subject, kSubjectLines, card);
        about->setObjectName(u"msg-subject-"_s + message.id);
        about->setLayoutDirection(dirOf(subject));
        about->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        // Keeps at least one line visible when the layout is short of height.
        about->setMinimumHeight(about->fontMetrics().lineSpacing());
        column->addWidget(about);
    }
    column->addSpacing(spacing::tiny);
    // The text key is built from the decision, so "x" looks up "app.msg_x"; a new decision value
    // needs a text under its matching key.
    auto* decision = wrappedPlainLabel(m_sources.texts.t(u"app.msg_"_s + message.decision), card);
    decision->setObjectName(u"msg-decision-"_s + message.id);
    colour(decision, colors.primary);
    column->addWidget(decision);
    if (!message.reason.isEmpty()) {
        auto* reason = wrappedPlainLabel(message.reason, card);
        reason->setObjectName(u"msg-reason-"_s + message.id);
        // The reason may be in another language than the interface, so its direction comes from
        // its own text.
        reason->setLayoutDirection(dirOf(message.reason));
        column->addWidget(reason);
    }
    return card;
}

} // namespace qf
