/*
 * Shows the bookmarks as a scrolling list, either on its own or in a sheet, and keeps it in step
 * with the store, the languages, the packs and some settings. The constructor makes the fixed
 * widgets once; `rebuild` refreshes their texts and colours and replaces the rows only when its
 * comparison finds a difference. Actions on a row go to the store, whose `bookmarksChanged` leads
 * back to `rebuild`. A deletion is followed by an offer to undo it, kept in the list's own strip
 * in a sheet and handed to the messenger elsewhere.
 */
#include "ui/reader/bookmarks/BookmarksList.h"

#include <exception>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/packs/Packs.h"
#include "state/reading/LocationCode.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/history/HistoryTimes.h"
#include "ui/history/rows/BookmarkLine.h"
#include "ui/reader/bookmarks/BookmarkLabelDialog.h"
#include "ui/reader/bookmarks/BookmarkListRow.h"
#include "ui/reader/bookmarks/BookmarkPlaces.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/notices/DeletedUndo.h"
#include "ui/shell/openers/Openers.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The sheet leaves this much of the window above it.
constexpr double kSheetMost = 0.7;
// Taken off the sheet's greatest height in `sizeHint`.
constexpr int kHandle = 24;

QToolButton* headerButton(QWidget* parent, const QString& key)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(36, 36);
    button->setIconSize(QSize(20, 20));
    return button;
}

} // namespace

// Lays out and connects the widgets but gives them no texts, icons or rows. Those come with the
// first `rebuild`, which is not called here.
BookmarksList::BookmarksList(BookmarksListSources sources, bool inSheet, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_inSheet(inSheet), m_now([] { return QDateTime::currentDateTime(); }),
      m_title(new QLabel(this)), m_feedback(headerButton(this, u"note-screen:history"_s)),
      m_help(headerButton(this, u"help-tags"_s)), m_hint(new QLabel(this)), m_scroll(new QScrollArea(this)),
      m_rows(nullptr), m_strip(new QWidget(this)), m_stripText(new QLabel(m_strip)),
      m_stripUndo(new QPushButton(m_strip)), m_undoTimer(new QTimer(this))
{
    setObjectName(inSheet ? u"bm-sheet"_s : u"bm-list"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, inSheet ? spacing::small : 0);
    column->setSpacing(spacing::tiny);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(spacing::page, 0, spacing::small, 0);
    m_title->setObjectName(u"bm-list-title"_s);
    m_title->setTextFormat(Qt::PlainText);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setWeight(QFont::DemiBold);
    m_title->setFont(big);
    m_title->setVisible(inSheet);
    header->addWidget(m_title, 1);
    // A hidden title takes no room in the layout, so a stretch has to push the buttons to the
    // right instead.
    if (!inSheet)
        header->addStretch(1);
    header->addWidget(m_feedback);
    header->addWidget(m_help);
    column->addLayout(header);

    m_hint->setObjectName(u"bm-list-hint"_s);
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setContentsMargins(spacing::page, 0, spacing::page, spacing::tiny);
    QFont small = m_hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_hint->setFont(small);
    column->addWidget(m_hint);

    m_scroll->setObjectName(u"bm-list-rows"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* rows = new QWidget;
    rows->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The stretch stays the last item and holds a short list at the top; `rebuildRows` inserts the
    // rows before it.
    m_rows->addStretch(1);
    m_scroll->setWidget(rows);
    column->addWidget(m_scroll, 1);

    // The sheet's own undo offer, under the list.
    m_strip->setObjectName(u"deleted-undo"_s);
    m_strip->setAutoFillBackground(true);
    auto* strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(spacing::page, spacing::tiny, spacing::small, spacing::tiny);
    m_stripText->setObjectName(u"deleted-undo-text"_s);
    m_stripText->setTextFormat(Qt::PlainText);
    m_stripText->setWordWrap(true);
    strip->addWidget(m_stripText, 1);
    m_stripUndo->setObjectName(u"deleted-undo-action"_s);
    m_stripUndo->setFlat(true);
    m_stripUndo->setCursor(Qt::PointingHandCursor);
    strip->addWidget(m_stripUndo);
    m_strip->hide();
    column->addWidget(m_strip);
    m_undoTimer->setSingleShot(true);
    m_undoTimer->setInterval(kDeletedUndoMs);
    connect(m_undoTimer, &QTimer::timeout, this, &BookmarksList::dropUndo);
    connect(m_stripUndo, &QPushButton::clicked, this, [this] {
        // The action is moved out first because `dropUndo` clears `m_undo`. By the time it runs,
        // the timer is stopped and the strip is gone, so one offer cannot be used twice.
        std::function<void()> undo = std::move(m_undo);
        dropUndo();
        if (undo)
            guarded(u"bookmark undo"_s, undo);
    });

    connect(m_feedback, &QToolButton::clicked, this,
            [this] { m_sources.openers.openFeedback(this, u"screen:history"_s, {}); });
    connect(m_help, &QToolButton::clicked, this, [this] { m_sources.openers.openHelp(this, u"tags"_s); });

    connect(&sources.bookmarks, &Bookmarks::bookmarksChanged, this, &BookmarksList::rebuild);
    connect(&sources.reading, &Reading::languagesChanged, this, &BookmarksList::rebuild);
    connect(&sources.packs, &Packs::packsChanged, this, &BookmarksList::rebuild);
    // Just the settings that matter to `rebuild`: the theme for the colours, the feedback and help
    // settings for the header buttons, and the time zone choice for the rows' times.
    connect(&sources.settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::Theme || key == Setting::FeedbackMode || key == Setting::HelpIcons ||
            key == Setting::TimeUtc)
            rebuild();
    });
}

// In a sheet the height is that of the content, up to 70% of the reference height less `kHandle`.
// A reference 1000 high allows 700 - 24 = 676, and a longer list scrolls.
QSize BookmarksList::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (!m_inSheet)
        return hint;
    // The rows' own height, not the scroll area's guess, so a short list gives a short sheet.
    const QWidget* rows = m_scroll->widget();
    // The scroll area's share is swapped for that of the rows: a layout hint of 300 with 200 for
    // the scroll area and rows of 120 gives 220.
    const int natural = layout()->sizeHint().height() - m_scroll->sizeHint().height() + rows->sizeHint().height();
    const QWidget* reference = m_sizeReference ? m_sizeReference.data() : window();
    const int most = int(reference->height() * kSheetMost) - kHandle;
    // A very low reference makes `most` negative, for example 14 - 24 = -10 at a height of 20,
    // hence the lower bound of 0.
    hint.setHeight(std::max(0, std::min(natural, most)));
    return hint;
}

void BookmarksList::rebuild()
{
    const StateServices& texts = m_sources.texts;
    const ThemeColors& colors = colorsOf(this);
    m_title->setText(texts.t(u"app.bm_all"_s));
    m_feedback->setVisible(m_sources.fields.feedbackMode);
    m_feedback->setIcon(readerIcon(ReaderIcon::Review, colors.onSurfaceVariant));
    m_feedback->setToolTip(texts.t(u"app.send_feedback_page"_s));
    m_help->setVisible(m_sources.fields.helpIcons);
    m_help->setIcon(readerIcon(ReaderIcon::Help, colors.onSurfaceVariant));
    m_help->setToolTip(texts.t(u"app.help"_s));
    QPalette hint = m_hint->palette();
    hint.setColor(QPalette::WindowText, colors.outline);
    m_hint->setPalette(hint);
    // The strip swaps the list's text and surface colours, so that it stands out from the rows
    // above it.
    QPalette strip = m_strip->palette();
    strip.setColor(QPalette::Window, colors.onSurface);
    strip.setColor(QPalette::WindowText, colors.surface);
    strip.setColor(QPalette::ButtonText, colors.inversePrimary);
    m_strip->setPalette(strip);
    m_stripUndo->setText(texts.t(u"app.undo"_s));

    // Rows only change with the bookmarks, the editions, the zone and the theme; a change of the bar
    // alone leaves them (and the focus in them) as they are.
    QList<BookmarkRow> rows;
    std::optional<qint64> active;
    // Read into locals, so that the members still describe the rows on screen when the two are
    // compared below.
    guarded(u"bookmarks list"_s, [&] {
        rows = m_sources.bookmarks.bookmarkRows();
        active = m_sources.bookmarks.activeBookmark();
    });
    // Covers what the rows show beyond their records: the language, the zone, the theme, for which
    // the surface colour stands, and the day, since the times are worded against the present
    // moment. A new input to the rows' look has to join this key, or its change will not reach
    // them.
    const QString key = m_sources.fields.primary + u'|' + QString::number(int(m_sources.fields.timesInUtc)) + u'|' +
                        colors.surface.name() + u'|' + m_now().date().toString(Qt::ISODate);
    // When several signals report the same change, the first one builds the rows and the others
    // end here.
    if (key == m_builtKey && rows == m_builtRows && active == m_builtActive)
        return;
    m_builtKey = key;
    m_builtRows = rows;
    m_builtActive = active;
    rebuildRows(rows, active);
}

// Replaces all rows with new ones, in the order of `rows`. Nothing is reused, so the focus and
// hover state of an old row are lost; `rebuild` therefore calls this only after a real difference.
void BookmarksList::rebuildRows(const QList<BookmarkRow>& rows, std::optional<qint64> active)
{
    const StateServices& texts = m_sources.texts;
    const ThemeColors& colors = colorsOf(this);
    // Compares addresses, not colours: this holds only when `colorsOf` returns the very object
    // that `darkColors` returns.
    const bool dark = &colors == &darkColors();
    m_hint->setText(texts.t(rows.isEmpty() ? u"app.bm_none"_s : u"app.bm_list_hint"_s));

    // Old rows leave later: one of them may be the sender of this change.
    for (BookmarkListRow* old : m_shown) {
        // Leaving the layout and hiding happen at once, so that old rows do not show beside the
        // new ones until their deletion runs.
        m_rows->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_shown.clear();

    const QLocale locale;
    const bool use24 = systemUses24Hours();
    const QString midnight = texts.t(u"app.time_midnight"_s);
    const QString noon = texts.t(u"app.time_noon"_s);
    const auto clock = [&](const QDateTime& time) { return historyClock(locale, time, midnight, noon, use24); };
    // Taken once, so that all rows of a build are worded against the same moment.
    const QDateTime now = m_now();
    for (const BookmarkRow& row : rows) {
        BookmarkRowLook look;
        look.colors = bookmarkColors(row.color, dark);
        look.activeBorder = colors.onSurface;
        look.active = active && *active == row.id;
        // Stands in if the lookup below does not get as far as setting it. Each row has its own
        // guarded block, so trouble with one bookmark is kept apart from the rows after it.
        look.shortRef = u"?"_s;
        guarded(u"bookmarks list row"_s, [&] {
            const BookmarkPlaceSources places{m_sources.reading, m_sources.databases, m_sources.fields};
            look.shortRef = bookmarkShortRef(places, row.code);
            look.title = bookmarkTitle(places, row);
            look.subtitle =
                texts.t(row.flow ? u"app.bm_flow"_s : u"app.bm_locked"_s) + u"  ·  "_s +
                bookmarkLine(texts, m_sources.fields.timesInUtc, m_sources.databases, row.used, row.code, clock, now);
        });
        auto* view = new BookmarkListRow(row, m_scroll->widget());
        view->setLook(look, texts.t(u"app.bookmark_rename"_s), texts.t(u"app.copy_location"_s),
                      texts.t(u"app.delete"_s));
        // The id is copied, because `row` is a loop reference that has ended long before a click.
        connect(view, &QAbstractButton::clicked, this, [this, id = row.id] { goTo(id); });
        connect(view, &BookmarkListRow::renameAsked, this, &BookmarksList::rename);
        connect(view, &BookmarkListRow::linkAsked, this,
                [this](const BookmarkRow& asked) { copyLink(this, m_sources.texts, LocationCode::link(asked.code)); });
        connect(view, &BookmarkListRow::deleteAsked, this, &BookmarksList::remove);
        // The index just before the stretch: with three rows in place the count is 4, and the next
        // row goes in at 3.
        m_rows->insertWidget(m_rows->count() - 1, view);
        m_shown.append(view);
    }
    // `sizeHint` depends on the rows' height, so a sheet has to be measured again.
    updateGeometry();
}

// Leaves the list for the bookmark: the undo offer is dropped, the sheet is closed when there is
// one, and only then does the reader move.
void BookmarksList::goTo(qint64 id)
{
    Bookmarks& bookmarks = m_sources.bookmarks;
    // Found first: closing the sheet takes this list away.
    const QPointer<Messenger> messenger = Messenger::of(parentWidget() ? parentWidget() : this);
    dropUndo();
    if (m_inSheet && m_closeSheet)
        m_closeSheet();
    // Starts as true, so that only a plain false from `goToBookmark` brings the message that the
    // place is not here.
    bool opened = true;
    guarded(u"bookmarks list go"_s, [&] {
        bookmarks.setBookmarkBar(true);
        opened = bookmarks.goToBookmark(id);
    });
    if (!opened && messenger)
        messenger->say(m_sources.texts.t(u"app.bm_not_here"_s), 3000);
}

// Deletes at once without asking, and offers an undo only when the store reports that something
// was removed.
void BookmarksList::remove(const BookmarkRow& row)
{
    Bookmarks* target = &m_sources.bookmarks;
    bool removed = false;
    guarded(u"bookmark delete"_s, [&] { removed = target->deleteBookmark(row.id); });
    if (!removed)
        return;
    // `row` belongs to the row widget. Even if the deletion has already rebuilt the list,
    // `deleteLater` keeps that widget alive until control returns to the event loop, so the copy
    // can still be made. The undo holds this copy and the store, nothing of the list, and can
    // therefore outlive it.
    const BookmarkRow gone = row;
    showUndo(m_sources.texts.t(u"app.bookmark_deleted"_s), m_sources.texts.t(u"app.undo"_s),
             [target, gone] { target->restoreBookmark(gone); });
}

// In a sheet there is a single offer at a time. A second deletion replaces the first one's action
// and starts the full time again, after which only the later bookmark can be brought back from the
// strip.
void BookmarksList::showUndo(const QString& text, const QString& label, std::function<void()> action)
{
    if (!m_inSheet) {
        showDeletedUndo(Messenger::of(this), text, label, std::move(action));
        return;
    }
    m_undoTimer->stop();
    m_undo = std::move(action);
    m_stripText->setText(text);
    m_stripUndo->setText(label);
    m_strip->show();
    m_undoTimer->start();
    updateGeometry();
}

// Ends the offer in the strip, whether its time ran out, it was used or the user went to a
// bookmark. Calling it with no offer open does no harm. It does not touch an offer that was handed
// to the messenger.
void BookmarksList::dropUndo()
{
    m_undoTimer->stop();
    m_undo = nullptr;
    if (m_strip->isVisible()) {
        m_strip->hide();
        updateGeometry();
    }
}

// The dialog stays open after this returns, and the row may be replaced meanwhile, so the callback
// works on copies of the id and the old label instead of `row`.
void BookmarksList::rename(const BookmarkRow& row)
{
    const StateServices& texts = m_sources.texts;
    Bookmarks* target = &m_sources.bookmarks;
    const qint64 id = row.id;
    const QString old = row.label;
    auto saved = [target, id, old](const QString& answer) {
        // A label cannot be emptied here.
        if (answer.isEmpty() || answer == old)
            return;
        // Reached only with a new, non-empty label. The answer comes trimmed, so adding spaces
        // round an old label of `Psalms` counts as no change and the store is left alone.
        guarded(u"bookmark rename"_s, [&] { target->renameBookmark(id, answer); });
    };
    askBookmarkLabel(this, texts, {texts.t(u"app.bookmark_rename"_s), old, u"bm-rename"_s, u"bm-rename-field"_s, true},
                     std::move(saved));
}

} // namespace qf
