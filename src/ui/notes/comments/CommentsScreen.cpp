/*
 * Builds the comments page: a row of filter chips above a stack that shows the comment list, the
 * drafts, a "none" label or the messages. A tap on a chip or a person tag becomes a new
 * CommentsView, which choose stores before calling rebuild. rebuild goes through shown,
 * refreshChips and refreshBody in that order, each using what the one before left. The comments
 * read from Notes are held in m_shown until something resets it, so a filter change narrows the
 * held list without reading again. Signals from Notes and Settings go through queueRebuild, which
 * joins a burst of them into one pass.
 */
#include "ui/notes/comments/CommentsScreen.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "community/Community.h"
#include "community/CommunityStore.h"
#include "community/Hiding.h"
#include "community/MessageBox.h"
#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NoteState.h"
#include "ui/notes/comments/CommentsList.h"
#include "ui/notes/comments/ReportComment.h"
#include "ui/notes/publish/DraftsList.h"
#include "ui/notes/publish/MessagesView.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/text/TextDirection.h"
#include "ui/verse/VerseRefs.h"
#include "ui/widgets/controls/ThinScrollBars.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Both the reading in shown and the check in showEvent take the languages from here, so the two
// lists can be compared directly.
QStringList preferredLangs(const NoteSources& sources)
{
    return CommunityStore::preferredLanguages(sources.fields.primary, sources.fields.parallel);
}

} // namespace

// Makes all the fixed widgets once; later passes only change their texts, checked states and the
// page in front. The language chips and the MessagesView are the exceptions and come and go in
// refreshChips and choose.
CommentsScreen::CommentsScreen(const NoteSources& sources, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_names(placeNamesOf(sources.reading))
{
    setObjectName(u"comments-page"_s);
    const ThemeColors& colors = colorsOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_chipScroll = new QScrollArea(this);
    m_chipScroll->setObjectName(u"comments-chips"_s);
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setWidgetResizable(true);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_chipScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    useThinScrollBars(m_chipScroll);
    m_chipBox = new QWidget(m_chipScroll);
    m_chipRow = new QHBoxLayout(m_chipBox);
    m_chipRow->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::small);
    m_chipRow->setSpacing(spacing::small);
    m_all = chip(u"comments-chip-all"_s, m_chipBox);
    m_messagesChip = chip(u"comments-chip-messages"_s, m_chipBox);
    m_mine = chip(u"comments-chip-mine"_s, m_chipBox);
    m_drafts = chip(u"comments-chip-drafts"_s, m_chipBox);
    m_person = chip(u"comments-chip-person"_s, m_chipBox);
    // The order here is the order on screen and also the order the arrow keys follow. Language
    // chips are later put in just before m_person.
    for (QPushButton* each : {m_all, m_messagesChip, m_mine, m_drafts, m_person})
        m_chipRow->addWidget(each);
    // The stretch takes the spare width, so that a few chips stay together at the start of the
    // row.
    m_chipRow->addStretch(1);
    m_chipScroll->setWidget(m_chipBox);
    column->addWidget(m_chipScroll);
    // Each chip hands tapChip the current view and lets choose apply the result; no handler sets a
    // filter or a checked state itself.
    connect(m_all, &QPushButton::clicked, this, [this] { choose(tapChip(CommentChip::All, view())); });
    connect(m_messagesChip, &QPushButton::clicked, this, [this] { choose(tapChip(CommentChip::Messages, view())); });
    connect(m_mine, &QPushButton::clicked, this, [this] { choose(tapChip(CommentChip::Mine, view())); });
    connect(m_drafts, &QPushButton::clicked, this, [this] { choose(tapChip(CommentChip::Drafts, view())); });
    connect(m_person, &QPushButton::clicked, this, [this] { choose(tapChip(CommentChip::Person, view())); });

    // Two stacks are nested: m_body switches between the list page and the messages, and
    // m_listStack, under the count line, between the comments, the drafts and the "none" label.
    // The count line is therefore hidden along with the list page.
    m_body = new QStackedWidget(this);
    column->addWidget(m_body, 1);
    m_listPage = new QWidget(m_body);
    auto* listColumn = new QVBoxLayout(m_listPage);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_count = new QLabel(m_listPage);
    m_count->setObjectName(u"comments-count"_s);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setContentsMargins(spacing::page, spacing::tiny, spacing::page, spacing::tiny);
    QFont small = m_count->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_count->setFont(small);
    QPalette muted = m_count->palette();
    muted.setColor(QPalette::WindowText, colors.onSurfaceVariant);
    m_count->setPalette(muted);
    listColumn->addWidget(m_count);
    m_listStack = new QStackedWidget(m_listPage);
    listColumn->addWidget(m_listStack, 1);

    m_model = new CommentsModel(this);
    // The callbacks below go to the list and to the flag's maker, and may be called later than
    // this code. They reach the page through the guard and check it first, so a call after the
    // page is gone does nothing.
    QPointer<CommentsScreen> guard(this);
    m_list = new CommentsList(
        *m_model,
        [guard](QWidget* host, const PooledComment& entry) -> QToolButton* {
            if (!guard)
                return nullptr;
            return reportFlag(host, guard->m_sources.texts, guard->m_sources.openers, entry.comment, entry.poolKey,
                              guard->m_sources.fields.primary, [guard] {
                                  if (guard) {
                                      // The removal changes which comments are shown, so the held
                                      // list is dropped first; rebuild alone would filter the old
                                      // one again.
                                      guard->m_shown.reset();
                                      guard->rebuild();
                                  }
                              });
        },
        [guard](const PooledComment& entry) -> QString {
            if (!guard)
                return {};
            // Worked out from the pool key at hover time, with the names last read by shown. A key
            // that gives no verse, or a missing edition, yields an empty text.
            const std::optional<Ref> verse = poolVerse(guard->m_names.bookOfSlug, entry.poolKey);
            if (!verse)
                return QString();
            LangDb* db = noteEdition(guard->m_sources, guard->m_sources.fields.primary);
            return db ? refHoverTextOf(*db, *verse, verse->verse) : QString();
        },
        m_listStack);
    m_listStack->addWidget(m_list);
    connect(m_list, &CommentsList::opened, this, &CommentsScreen::openRow);
    connect(m_list, &CommentsList::flagAsked, this, &CommentsScreen::askFlag);
    connect(m_list, &CommentsList::personTapped, this, [this](const QString& tag) { choose(tapPerson(view(), tag)); });

    m_draftsScroll = new QScrollArea(m_listStack);
    m_draftsScroll->setObjectName(u"drafts-scroll"_s);
    m_draftsScroll->setFrameShape(QFrame::NoFrame);
    m_draftsScroll->setWidgetResizable(true);
    m_draftsList = new DraftsList(sources, m_draftsScroll);
    m_draftsScroll->setWidget(m_draftsList);
    m_listStack->addWidget(m_draftsScroll);

    m_none = new QLabel(sources.texts.t(u"app.comments_none"_s), m_listStack);
    m_none->setObjectName(u"comments-none"_s);
    m_none->setTextFormat(Qt::PlainText);
    m_none->setWordWrap(true);
    m_none->setAlignment(Qt::AlignCenter);
    m_none->setContentsMargins(spacing::wide, 0, spacing::wide, 0);
    m_listStack->addWidget(m_none);
    m_body->addWidget(m_listPage);

    // Stays an empty host until choose turns the messages on and puts a MessagesView in its
    // layout.
    m_messagesHost = new QWidget(m_body);
    auto* hostColumn = new QVBoxLayout(m_messagesHost);
    hostColumn->setContentsMargins(0, 0, 0, 0);
    m_body->addWidget(m_messagesHost);

    // The cache, the hiding or which entries are the user's moved: read the comments again. The
    // notes (Drafts), the unread count and the time switch only need the rows laid again; the
    // page's own filter changes narrow the list it already holds.
    const auto reread = [this] {
        m_shown.reset();
        queueRebuild();
    };
    connect(&m_sources.notes, &Notes::commentsChanged, this, reread);
    connect(&m_sources.notes, &Notes::signatureIdsChanged, this, reread);
    connect(&m_sources.notes, &Notes::notesChanged, this, &CommentsScreen::queueRebuild);
    connect(&m_sources.notes, &Notes::messagesChanged, this, &CommentsScreen::queueRebuild);
    // m_days holds day texts made under the old time switch, and the same moment can fall on
    // another day in UTC. They must go before the queued rebuild asks for days again. Other
    // settings keep them.
    connect(&m_sources.settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::TimeUtc)
            m_days.clear();
        queueRebuild();
    });
    // Run directly, so that the page has its texts and rows before the constructor returns.
    rebuild();
}

// Null while the messages are turned off, since choose makes the view on turning them on and drops
// it on turning them off.
MessagesView* CommentsScreen::messages() const
{
    return m_messagesView.data();
}

// Makes a fixed or a language chip alike, with the arrow-key filter attached. A checkable button
// flips itself on a click before it emits clicked, so the handler connected here flips it back. It
// is connected before the caller's own handler and so runs first; refreshChips then sets the state
// that fits the filters. Without it, tapping a chip that should stay selected would show it
// unselected until the next refresh.
QPushButton* CommentsScreen::chip(const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(key);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    styleChip(button);
    button->installEventFilter(this);
    // The chip's look follows the filters, never its own toggling.
    connect(button, &QPushButton::clicked, button, [button] { button->setChecked(!button->isChecked()); });
    return button;
}

// The colours are written into the style sheet as fixed values, so a chip keeps the old theme
// until this runs again; changeEvent sees to that.
void CommentsScreen::styleChip(QPushButton* chip) const
{
    const ThemeColors& colors = colorsOf(this);
    chip->setStyleSheet(u"QPushButton { border: 1px solid %1; border-radius: 8px; padding: 4px 12px; color: %2; "
                        u"background: transparent; }"
                        " QPushButton:checked { background: %3; color: %4; border-color: %3; }"
                        " QPushButton:focus { border: 2px solid %5; }"_s.arg(
                            colors.outline.name(QColor::HexArgb), colors.onSurfaceVariant.name(QColor::HexArgb),
                            colors.secondaryContainer.name(QColor::HexArgb),
                            colors.onSecondaryContainer.name(QColor::HexArgb), colors.primary.name(QColor::HexArgb)));
}

// Palette changes can arrive while the constructor is still at work, hence the check for m_count,
// which is made after the fixed chips.
void CommentsScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A theme chosen while the tab lives: the chips and the count line take its colours.
    if (event->type() != QEvent::PaletteChange || !m_count)
        return;
    for (QPushButton* each : {m_all, m_messagesChip, m_mine, m_drafts, m_person})
        styleChip(each);
    for (QPushButton* each : std::as_const(m_langChips))
        styleChip(each);
    QPalette muted = m_count->palette();
    muted.setColor(QPalette::WindowText, colorsOf(this).onSurfaceVariant);
    m_count->setPalette(muted);
}

// Left and Right move the focus between chips without choosing one. At either end the key is still
// taken, so the focus stays put and the scroll area does not get the key. Everything else goes on
// to the base class.
bool CommentsScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // Gathered afresh on every press, as language chips change and the person chip may be
            // hidden. The stretch in the layout has no widget and drops out in the cast.
            QList<QPushButton*> chips;
            for (int i = 0; i < m_chipRow->count(); ++i)
                if (auto* b = qobject_cast<QPushButton*>(m_chipRow->itemAt(i)->widget()); b && b->isVisible())
                    chips << b;
            const qsizetype at = chips.indexOf(qobject_cast<QPushButton*>(watched));
            if (at >= 0) {
                const qsizetype to = at + (key == Qt::Key_Right ? 1 : -1);
                if (to >= 0 && to < chips.size()) {
                    chips[to]->setFocus(Qt::TabFocusReason);
                    // Focus alone does not bring a chip into sight when the row is wider than the
                    // page.
                    m_chipScroll->ensureWidgetVisible(chips[to]);
                }
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The filters live in the view state, while the messages switch belongs to this page only; the
// chip logic needs the two together.
CommentsView CommentsScreen::view() const
{
    return CommentsView{m_sources.view.commentFilters(), m_messages};
}

// The one way in for chip and person taps. It brings the MessagesView in line with the new switch,
// stores the filters and lays the page again at once, not through the queue.
void CommentsScreen::choose(const CommentsView& next)
{
    // Must be read before m_messages is overwritten. A second tap that leaves the messages on then
    // keeps the existing view and does not make another.
    const bool messagesTurnedOn = next.messages && !m_messages;
    m_messages = next.messages;
    if (!next.messages && m_messagesView) {
        // The view lives on until the event loop deletes it, so the pointer is cleared by hand;
        // messages() and the next choose must not find the old one.
        m_messagesView->deleteLater();
        m_messagesView = nullptr;
    }
    if (messagesTurnedOn) {
        m_messagesView = new MessagesView(m_sources, m_messagesHost);
        m_messagesHost->layout()->addWidget(m_messagesView);
    }
    // Equal filters are not written back, so turning only the messages on or off leaves the view
    // state untouched.
    if (next.filters != m_sources.view.commentFilters())
        m_sources.view.setCommentFilters(next.filters);
    rebuild();
}

// Three signals arriving before the event loop turns again give one rebuild, since the second and
// third find m_queued set. The page is the timer's context object, so nothing runs once it is
// destroyed.
void CommentsScreen::queueRebuild()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a change signalled during it can queue another pass.
        m_queued = false;
        rebuild();
    });
}

// Reads the comments only when m_shown is unset; resetting it is how the other methods ask for a
// new reading. The languages used, the language codes and the place names are taken at the same
// time, so they belong to the list they are used with. The reference holds until the next reset.
const QList<PooledComment>& CommentsScreen::shown()
{
    if (!m_shown) {
        m_shown = QList<PooledComment>();
        m_shownFor = preferredLangs(m_sources);
        try {
            m_shown = m_sources.notes.shownComments(m_shownFor);
        } catch (const std::exception&) {
            // An unreadable cache shows as none; the next change reads it again.
            m_shown = QList<PooledComment>();
        }
        // Taken from the whole list, before any filter, so choosing one language does not make the
        // other language chips disappear.
        m_shownCodes = languageCodes(*m_shown);
        m_names = placeNamesOf(m_sources.reading);
    }
    return *m_shown;
}

// Keeps the day text for each time string, so entries with the same time, and later passes over
// the same entries, work it out once.
QString CommentsScreen::dayOf(const QString& at)
{
    auto it = m_days.constFind(at);
    if (it == m_days.constEnd())
        it = m_days.insert(at, commentDay(at, m_sources.fields.timesInUtc));
    return *it;
}

// Only a page that has read its comments and now finds other languages reads again; coming back
// with the same ones costs just the comparison.
void CommentsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The reading languages rank the copies of a pool; they change only on other pages.
    if (m_shown && m_shownFor != preferredLangs(m_sources)) {
        m_shown.reset();
        rebuild();
    }
}

bool CommentsScreen::isMine(const PooledComment& entry) const
{
    return m_sources.notes.isMine(entry.comment, entry.poolKey);
}

// Runs for a row when the model first needs its look, not for the whole list. It depends on the
// chosen person, the names and the time switch, so a change in these needs a relook. Own entries
// may get an idName and others may get a tag, never both.
CommentLook CommentsScreen::lookOf(const PooledComment& entry) const
{
    CommentLook look;
    const Comment& c = entry.comment;
    look.place = poolPlaceLabel(m_names, entry.poolKey);
    look.verse = poolVerse(m_names.bookOfSlug, entry.poolKey);
    look.clock = commentClock(c.at, m_sources.fields.timesInUtc);
    look.text = commentText(c);
    look.direction = dirOf(look.text);
    look.own = isMine(entry);
    look.author = c.author.isEmpty() ? u"anon"_s : c.author;
    if (look.own) {
        if (const std::optional<AuthorId> id = m_sources.notes.signerOfEntry(c, entry.poolKey))
            look.idName = idLabel(m_sources.texts, *id);
    } else {
        look.tag = personTagOf(c);
        // An empty tag never counts as chosen, so entries without one are not marked whatever the
        // filter holds.
        look.tagChosen = !look.tag.isEmpty() && m_sources.view.commentFilters().who == look.tag;
    }
    look.lang = c.lang.toUpper();
    return look;
}

// shown comes first because it renews m_shownCodes and m_names; the chips would otherwise be made
// from the codes of the list before.
void CommentsScreen::rebuild()
{
    shown();
    refreshChips(m_shownCodes);
    refreshBody();
}

// Sets texts and checked states from the current view each time, but makes language chips anew
// only when the codes differ. This keeps the focus on a language chip through an ordinary filter
// change.
void CommentsScreen::refreshChips(const QStringList& codes)
{
    const CommentsView now = view();
    int unread = 0;
    // A failed count is treated as zero: the chip then shows its bare label, where a count of 3
    // would add " (3)". The rest of the page is still refreshed.
    try {
        unread = m_sources.notes.unreadMessages();
    } catch (const std::exception&) {
        unread = 0;
    }
    m_all->setText(m_sources.texts.t(u"app.comments_all"_s));
    QString messages = m_sources.texts.t(u"app.msgs_tab"_s);
    if (unread > 0)
        messages += u" ("_s + QString::number(unread) + u")"_s;
    m_messagesChip->setText(messages);
    m_mine->setText(m_sources.texts.t(u"app.comments_mine"_s));
    m_drafts->setText(m_sources.texts.t(u"app.comments_drafts"_s));
    m_all->setChecked(chipSelected(CommentChip::All, now));
    m_messagesChip->setChecked(chipSelected(CommentChip::Messages, now));
    m_mine->setChecked(chipSelected(CommentChip::Mine, now));
    m_drafts->setChecked(chipSelected(CommentChip::Drafts, now));

    if (codes != m_codes) {
        m_codes = codes;
        for (QPushButton* old : std::as_const(m_langChips)) {
            // Taken out of the layout at once, as the deletion itself waits for the event loop.
            // Otherwise the old chips would still be counted in the position worked out below.
            m_chipRow->removeWidget(old);
            old->deleteLater();
        }
        m_langChips.clear();
        // With the old language chips gone, the four fixed chips hold places 0 to 3 and m_person
        // is at 4. Two codes then go in at 4 and 5 and push m_person to 6.
        const int at = m_chipRow->indexOf(m_person);
        for (qsizetype i = 0; i < codes.size(); ++i) {
            const QString code = codes[i];
            QPushButton* button = chip(u"comments-chip-lang-"_s + code, m_chipBox);
            button->setText(code.toUpper());
            connect(button, &QPushButton::clicked, this,
                    [this, code] { choose(tapChip(CommentChip::Language, view(), code)); });
            m_chipRow->insertWidget(at + static_cast<int>(i), button);
            // A child made under a parent already on screen starts hidden, and a hidden chip does
            // not count in the size hint taken at the end.
            button->show();
            m_langChips << button;
        }
    }
    // m_langChips and m_codes are filled together in the same order, so one index serves both.
    for (qsizetype i = 0; i < m_langChips.size(); ++i)
        m_langChips[i]->setChecked(chipSelected(CommentChip::Language, now, m_codes[i]));
    // This chip exists all the time but shows only while a person is chosen, and is then always
    // checked.
    m_person->setVisible(now.filters.who.has_value());
    if (now.filters.who) {
        m_person->setText(personChipText(*now.filters.who));
        m_person->setChecked(true);
    }
    // Room for the sideways scroll bar is kept, so that it never covers the chips.
    m_chipScroll->setFixedHeight(m_chipBox->sizeHint().height() + kThinScrollBar);
}

// Picks what stands under the chips. Messages win over every filter, then drafts, then the
// filtered comments. The first two return early and leave the comment model as it was, so coming
// back to the same comments finds its rows still there.
void CommentsScreen::refreshBody()
{
    if (m_messages) {
        m_body->setCurrentWidget(m_messagesHost);
        return;
    }
    m_body->setCurrentWidget(m_listPage);
    const CommentFilters filters = m_sources.view.commentFilters();
    if (filters.drafts) {
        QList<OutboxNote> notes;
        // Notes that cannot be read show as an empty list with a count of 0.
        try {
            notes = m_sources.notes.ownNotes();
        } catch (const std::exception&) {
            notes.clear();
        }
        m_count->setText(m_sources.texts.t(u"app.comments_drafts_count"_s, TextParams{{u"n"_s, notes.size()}}));
        m_draftsList->setNotes(std::move(notes));
        m_listStack->setCurrentWidget(m_draftsScroll);
        return;
    }
    // Works on the held list, so a filter change reads nothing new. The copy is sorted before it
    // is compared with the model, which holds sorted entries too.
    QList<PooledComment> kept =
        filterComments(shown(), filters, [this](const PooledComment& entry) { return isMine(entry); });
    sortComments(kept);
    m_count->setText(m_sources.texts.t(u"app.comments_count"_s, TextParams{{u"n"_s, kept.size()}}));
    if (kept.isEmpty()) {
        // Emptying the model also makes the next list that has entries count as different, so it
        // starts at the top.
        m_model->setEntries({}, {}, {}, {});
        m_listStack->setCurrentWidget(m_none);
        return;
    }
    // The same rows keep the scroll position; the looks are worked out again (a name or the
    // chosen person may have changed).
    const int scrolled = m_list->verticalScrollBar()->value();
    // A reference into the model, good only until setEntries replaces the entries; the comparison
    // has to be finished by then.
    const QList<PooledComment>& held = m_model->entries();
    const bool same = std::equal(held.begin(), held.end(), kept.begin(), kept.end(),
                                 [](const PooledComment& a, const PooledComment& b) {
                                     // Compared pairwise and in order, so a moved, edited or added
                                     // entry counts as a new list.
                                     return a.poolKey == b.poolKey && a.comment == b.comment;
                                 });
    auto look = [this](const PooledComment& entry) { return lookOf(entry); };
    if (same) {
        m_model->relook(look);
        // relook resets no rows, so the flag has to be laid on its row again here.
        m_list->placeFlagAgain();
    } else {
        m_model->setEntries(
            std::move(kept), [this](const PooledComment& entry) { return dayOf(entry.comment.at); },
            m_sources.texts.t(u"app.undated"_s), look);
        // Other rows stand at the old scroll position now, so the new list begins at its top.
        m_list->verticalScrollBar()->setValue(0);
    }
    if (same)
        m_list->verticalScrollBar()->setValue(scrolled);
    m_listStack->setCurrentWidget(m_list);
}

// Headings and rows out of range give no entry, and some keys give no target; both end quietly. A
// target marked as preview is shown over this page, without leaving it. Any other place is given
// to the reader first, and then the tab is switched to it.
void CommentsScreen::openRow(int row)
{
    const PooledComment* entry = m_model->entryAt(row);
    if (!entry)
        return;
    const std::optional<PoolTarget> target = poolTarget(m_names.bookOfSlug, entry->poolKey);
    if (!target)
        return;
    if (target->preview) {
        m_sources.openers.showRefPreview(this, target->ref, m_sources.fields.primary, std::nullopt);
        return;
    }
    m_sources.reading.openKjv(target->ref);
    m_sources.view.setTab(Tab::Reader);
}

// Headings and the user's own entries get no remove sheet, whichever way the list asked for it.
void CommentsScreen::askFlag(int row)
{
    const PooledComment* entry = m_model->entryAt(row);
    if (!entry || m_model->lookAt(row).own)
        return;
    QPointer<CommentsScreen> guard(this);
    // The answer comes through a callback, so the page is guarded again. Only done drops the held
    // list and reads again; otherwise the rows stay as they are.
    m_sources.openers.removeCommentSheet(this, entry->comment, entry->poolKey, m_sources.fields.primary,
                                         [guard](bool done) {
                                             if (guard && done) {
                                                 guard->m_shown.reset();
                                                 guard->rebuild();
                                             }
                                         });
}

} // namespace qf
