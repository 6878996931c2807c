/*
 * Shows what waits to be sent and the log of network requests on one scrolling page, and keeps
 * both current through signals. There are two separate paths: refresh() sets the waiting part from
 * the notes' counts, the offline flag and m_sending, and refreshLog() rebuilds the log from the
 * shared RequestList. The constructor creates the widgets first, then connects the signals, then
 * calls both once, so neither has to check for a missing widget. sendNow() holds m_sending for the
 * length of one send, which keeps the button disabled until the answer comes.
 */
#include "ui/diagnostics/CommunicationScreen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "community/Community.h"
#include "community/SendQueue.h"
#include "data/user/MirrorFields.h"
#include "platform/net/RequestList.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "state/settings/Settings.h"
#include "state/texts/OfflineTexts.h"
#include "ui/diagnostics/RequestLogList.h"
#include "ui/settings/SettingsLinkRow.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/widgets/controls/ParentFont.h"
#include "ui/widgets/fit/ReadingWidth.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Makes a wrapping label that shows its text literally, even if a translation or a name contains
// markup. The key becomes the object name. The small form also takes a muted colour, read from the
// theme once, when the label is made.
QLabel* plain(QWidget* parent, const QString& key = {}, bool small = false)
{
    auto* label = new QLabel(parent);
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (small) {
        followParentFont(label, 0.9);
        QPalette muted = label->palette();
        muted.setColor(QPalette::WindowText, colorsOf(label).onSurfaceVariant);
        label->setPalette(muted);
    }
    return label;
}

QLabel* heading(QWidget* parent, const QString& text)
{
    QLabel* label = plain(parent);
    label->setText(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    followParentFont(label, 1.15);
    return label;
}

// A request without a name is looked up by its key alone; otherwise the name fills the "name"
// parameter of the text.
QString sentence(const StateServices& texts, const RequestLine& line)
{
    const RequestSentence said = requestSentenceKey(line);
    return said.name.isEmpty() ? texts.t(said.key) : texts.t(said.key, TextParams{{u"name"_s, said.name}});
}

} // namespace

QString CommunicationScreen::copiedLog(const StateServices& texts)
{
    QStringList entries;
    for (const RequestLine& line : RequestList::instance().lines())
        entries << sentence(texts, line) + u'\n' + requestTechLine(line);
    return entries.join(u"\n\n"_s);
}

CommunicationScreen::CommunicationScreen(Notes& notes, const Settings& settings, const MirrorFields& fields,
                                         const StateServices& texts, Openers& openers, QWidget* parent)
    : QWidget(parent), m_notes(notes), m_fields(fields), m_texts(texts), m_openers(openers)
{
    setObjectName(u"communication"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new PageBar(texts, t(u"app.comm_title"_s), this);
    outer->addWidget(bar);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    // Made without a parent: it goes into a ReadingWidth at the end of the layout code, and the
    // scroll area takes ownership of that wrapper.
    auto* body = new QWidget;
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::wide);

    QLabel* intro = plain(body, u"comm-intro"_s);
    intro->setText(t(u"app.comm_intro"_s));
    list->addWidget(intro);
    list->addSpacing(spacing::page);
    list->addWidget(heading(body, t(u"app.comm_waiting_head"_s)));
    m_nothing = plain(body, u"comm-nothing-waiting"_s);
    m_nothing->setText(t(u"app.comm_nothing_waiting"_s));
    list->addWidget(m_nothing);
    m_waiting = plain(body, u"comm-waiting-msgs"_s);
    list->addWidget(m_waiting);
    // The button and the offline note share a widget, not just a layout, because refresh() hides
    // the row as a whole and a layout cannot be hidden.
    m_sendRow = new QWidget(body);
    auto* sendRow = new QHBoxLayout(m_sendRow);
    sendRow->setContentsMargins(0, 0, 0, 0);
    m_send = new QPushButton(t(u"app.comm_send_now"_s), m_sendRow);
    m_send->setObjectName(u"comm-send-now"_s);
    m_offline = plain(m_sendRow, u"comm-offline"_s, true);
    sendRow->addWidget(m_send);
    sendRow->addWidget(m_offline, 1);
    connect(m_send, &QPushButton::clicked, this, [this] { sendNow(); });
    list->addWidget(m_sendRow);
    m_failed = plain(body, u"comm-waiting-notes"_s);
    list->addWidget(m_failed);
    m_publish = new QPushButton(t(u"app.publish_title"_s), body);
    m_publish->setObjectName(u"comm-open-publish"_s);
    m_publish->setFlat(true);
    connect(m_publish, &QPushButton::clicked, this, [this] { m_openers.openPublishScreen(this); });
    // The stretch keeps the button at its natural width at the start of the row.
    auto* publishRow = new QHBoxLayout;
    publishRow->addWidget(m_publish);
    publishRow->addStretch(1);
    list->addLayout(publishRow);

    list->addSpacing(spacing::page);
    auto* logHead = new QHBoxLayout;
    logHead->addWidget(heading(body, t(u"app.req_head"_s)), 1);
    m_copy = new QToolButton(body);
    m_copy->setObjectName(u"req-copy"_s);
    m_copy->setText(t(u"app.copy"_s));
    m_copy->setToolTip(t(u"app.copy"_s));
    m_clear = new QToolButton(body);
    m_clear->setObjectName(u"req-clear"_s);
    m_clear->setText(t(u"app.clear"_s));
    m_clear->setToolTip(t(u"app.clear"_s));
    connect(m_copy, &QToolButton::clicked, this,
            [this] { copyAndSay(this, m_texts, copiedLog(m_texts), t(u"app.copied"_s)); });
    // Empties the list shared by the whole program, not just this view. The rows here change when
    // the list's changed signal reaches refreshLog().
    connect(m_clear, &QToolButton::clicked, this, [] { RequestList::instance().clear(); });
    logHead->addWidget(m_copy);
    logHead->addWidget(m_clear);
    list->addLayout(logHead);
    QLabel* hint = plain(body, QString(), true);
    hint->setText(t(u"app.req_hint"_s));
    list->addWidget(hint);
    list->addSpacing(spacing::small);
    m_empty = plain(body, u"req-empty"_s);
    m_empty->setText(t(u"app.req_empty"_s));
    list->addWidget(m_empty);
    m_log = new RequestLogList(body);
    list->addWidget(m_log);

    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    list->addSpacing(spacing::page);
    list->addWidget(divider);
    auto* reports =
        new SettingsLinkRow(u"comm-problem-reports"_s, true, [this] { m_openers.openProblemReports(this); });
    reports->setTexts(t(u"app.problem_reports"_s), t(u"app.problem_reports_hint"_s));
    list->addWidget(reports);
    list->addStretch(1);
    scroll->setWidget(new ReadingWidth(body));

    // The request list is a single shared object that does not belong to the page; naming the page
    // as the receiver ends the connection when the page is destroyed.
    connect(&RequestList::instance(), &RequestList::changed, this, [this] { refreshLog(); });
    const auto follow = [this] { refresh(); };
    connect(&m_notes, &Notes::queueChanged, this, follow);
    connect(&m_notes, &Notes::notesChanged, this, follow);
    // Of the settings, just offline mode affects this page. refresh() reads it from m_fields, so
    // that field must already hold the new value when the signal arrives.
    connect(&settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::OfflineMode)
            refresh();
    });
    refresh();
    refreshLog();
}

QString CommunicationScreen::t(const QString& key) const
{
    return m_texts.t(key);
}

// Derives what is visible from the two counts. With 3 messages waiting and no failed notes, the
// count and the send row show, while the "nothing" line, the failed notes and the publish button
// are hidden. With both counts at 0 just the "nothing" line remains.
void CommunicationScreen::refresh()
{
    const int waiting = m_notes.queuedCount();
    const int failed = m_notes.failedNoteCount();
    m_nothing->setVisible(waiting == 0 && failed == 0);
    m_waiting->setVisible(waiting > 0);
    m_sendRow->setVisible(waiting > 0);
    m_waiting->setText(m_texts.t(u"app.comm_waiting_msgs"_s, TextParams{{u"n"_s, waiting}}));
    // Disabled during a send as well as offline, so whatever changes either state has to call
    // refresh() afterwards.
    m_send->setEnabled(!m_sending && !m_fields.offline);
    m_offline->setVisible(m_fields.offline);
    m_offline->setText(offlineText(m_texts, u"app.offline_blocked"_s));
    m_failed->setVisible(failed > 0);
    m_publish->setVisible(failed > 0);
    m_failed->setText(m_texts.t(u"app.comm_waiting_notes"_s, TextParams{{u"n"_s, failed}}));
}

// Rebuilds the whole log on each change. Copy and Clear are usable just while there is something
// to copy or clear.
void CommunicationScreen::refreshLog()
{
    const QList<RequestLine> lines = RequestList::instance().lines();
    m_copy->setEnabled(!lines.isEmpty());
    m_clear->setEnabled(!lines.isEmpty());
    m_empty->setVisible(lines.isEmpty());
    // Newest first; row 0 is the newest.
    QList<RequestLogRow> rows;
    rows.reserve(lines.size());
    // Many requests say the same sentence: each is looked up once.
    QHash<QString, QString> said;
    // The request list runs from oldest to newest, so it is walked backwards: three lines are
    // taken as 2, 1, 0. The index must be signed, since the loop ends at -1.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const RequestSentence key = requestSentenceKey(lines[i]);
        // The line break keeps key and name apart; without it "ab" with "c" and "a" with "bc"
        // would share one entry.
        const QString cacheKey = key.key + u'\n' + key.name;
        auto found = said.constFind(cacheKey);
        if (found == said.constEnd())
            found = said.insert(cacheKey, sentence(m_texts, lines[i]));
        // The technical line belongs to the single request, so it is made anew for each row and
        // not cached.
        rows.append(RequestLogRow{*found, requestTechLine(lines[i])});
    }
    m_log->setRows(std::move(rows));
}

// Starts one send of the queue and reports the result when it ends. While a send is running, or
// the community service is not ready, a click does nothing.
void CommunicationScreen::sendNow()
{
    if (!m_notes.communityReady() || m_sending)
        return;
    // Set before the send starts: if the answer came during the call itself, setting it afterwards
    // would leave the button disabled for good.
    m_sending = true;
    refresh();
    // The answer can come after the page has been closed. The guarded pointer is then null and the
    // callback returns without touching the page.
    QPointer<CommunicationScreen> page(this);
    m_notes.sendQueued([page](int left) {
        if (!page)
            return;
        // Cleared before refresh(), which would otherwise leave the button disabled.
        page->m_sending = false;
        page->refresh();
        // Where no messenger is found the result goes unsaid, but the page is already up to date.
        // With 2 messages left it repeats the waiting text with that number; with 0 it says they
        // were sent.
        if (Messenger* messenger = Messenger::of(page))
            messenger->say(left > 0 ? page->m_texts.t(u"app.comm_waiting_msgs"_s, TextParams{{u"n"_s, left}})
                                    : page->t(u"app.comm_sent"_s));
    });
}

} // namespace qf
