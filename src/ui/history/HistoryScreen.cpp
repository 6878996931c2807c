/*
 * Shows the history as a filterable list that loads further as it is scrolled, next to a bookmarks
 * tab. rebuild is the centre: it compares keys of the query and of the rows' look with the last
 * ones, replaces the pager or drops the rows when they differ, and leaves longer reading to slice,
 * which works in short turns from the event loop. flatten turns the pager's entries into headings
 * and rows, and nearEnd raises the wanted count. Selection, removal and copying work on the
 * entries loaded so far. Signals lead back to rebuild, which does nothing while the screen is
 * hidden.
 */
#include "ui/history/HistoryScreen.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "data/user/MirrorFields.h"
#include "platform/ErrorReport.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/history/History.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/history/HistoryTexts.h"
#include "ui/history/HistoryTimes.h"
#include "ui/history/find/HistoryDaysDialog.h"
#include "ui/history/find/HistoryFind.h"
#include "ui/history/find/HistoryPager.h"
#include "ui/history/rows/HistoryIcons.h"
#include "ui/history/rows/HistoryRowModel.h"
#include "ui/history/rows/HistoryRowView.h"
#include "ui/history/words/HistoryWords.h"
#include "ui/shell/LocalTime.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/FindBox.h"
#include "ui/shell/sheets/Typing.h"
#include "ui/verse/VerseChips.h"
#include "ui/widgets/lists/CopyChosenLines.h"
#include "ui/widgets/lists/SelectBar.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kPlace = QStringLiteral("history screen");
// The wanted count a new pager starts with: 60 entries without filter text, 24 with it.
constexpr int kFirstLoad = 60;
constexpr int kFirstFound = 24;
// Scan limits handed to the pager: 600 for the first call of a text filter, 300 for each call
// within a slice.
constexpr int kFirstScan = 600;
constexpr int kSliceScan = 300;
// The time in milliseconds one slice may spend scanning before it gives the event loop back.
constexpr int kSliceMs = 24;
// Pacing of the list while reading goes on; slice explains how the two limits work together.
constexpr int kPaintEveryMs = 150;
constexpr int kPaintAtLeastMs = 500;
// Once the last shown row is within 15 rows of the end, the wanted count rises to 80 above what is
// loaded.
constexpr int kNearEnd = 15;
constexpr int kMore = 80;

// What copyChosen puts on the clipboard for each line. The values travel as plain int, and Texts
// is handled by the default branch there.
enum Copy
{
    Links,
    References,
    Texts,
};

QToolButton* tool(QWidget* parent, const QString& key, const QString& tip, bool checkable)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    button->setIconSize(QSize(24, 24));
    button->setMinimumSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The lookups and the history are taken from m_sources and not from the parameter, which has been
// moved from by then. Members are initialised in the order of their declaration, so m_sources has
// to stay declared before both.
HistoryScreen::HistoryScreen(HistoryScreenSources sources, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_lookups(m_sources.lookups), m_history(m_sources.history)
{
    setObjectName(u"history-screen"_s);
    const ThemeColors& colors = colorsOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"history-tabs"_s);
    m_tabs->addTab(m_lookups.texts.t(u"app.history"_s));
    m_tabs->addTab(m_lookups.texts.t(u"app.bookmarks"_s));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(true);
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);

    m_historyPage = new QWidget(m_pages);
    auto* page = new QVBoxLayout(m_historyPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    SelectBar::Actions actions;
    actions.copyLinks = [this] { copyChosen(Links); };
    actions.copyRefs = [this] { copyChosen(References); };
    actions.copyText = [this] { copyChosen(Texts); };
    m_selectBar = new SelectBar(
        u"history"_s, u"app.select_hint"_s,
        [this](const QString& key, const TextArgs& args) {
            // The bar hands over TextArgs while the texts take a QMap, so the pairs are copied
            // across.
            QMap<QString, QString> values;
            for (auto it = args.cbegin(); it != args.cend(); ++it)
                values.insert(it.key(), it.value());
            return m_lookups.texts.t(key, values);
        },
        actions, m_historyPage);
    // The wrapper runs the bar's action first and then brings the row ticks in line with the
    // selection the action may have changed.
    m_selectBar->bind<qint64>(
        &m_selection, [this] { return loadedIds(); },
        [this](const SelectBar::Action& action) {
            action();
            refreshSelection();
        });
    m_selectBar->hide();
    page->addWidget(m_selectBar);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 4, 4);
    bar->setSpacing(2);
    m_filter = new FindBox(
        m_lookups.texts.t(u"app.filter"_s), shellIcon(ShellIcon::Filter, colors.onSurfaceVariant, 20),
        u"history-filter-clear"_s, m_lookups.texts.t(u"app.clear"_s),
        [this](const QString& text) {
            // The text is kept as typed, and query() trims and lowercases it. A space added after
            // a word therefore changes neither key, and rebuild keeps the loaded pager.
            m_filterText = text;
            rebuild();
        },
        m_historyPage);
    m_filter->setObjectName(u"history-filter"_s);
    m_filter->installEventFilter(this);
    bar->addWidget(m_filter, 1);
    m_days = tool(m_historyPage, u"history-days"_s, m_lookups.texts.t(u"app.history_pick_days"_s), true);
    m_words = tool(m_historyPage, u"history-words-switch"_s, m_lookups.texts.t(u"app.history_words"_s), true);
    m_select = tool(m_historyPage, u"history-select"_s, m_lookups.texts.t(u"app.select"_s), true);
    m_clear = tool(m_historyPage, QString(), m_lookups.texts.t(u"app.clear_history"_s), false);
    for (QToolButton* button : {m_days, m_words, m_select, m_clear})
        bar->addWidget(button);
    page->addLayout(bar);

    m_chips = new QWidget(m_historyPage);
    auto* chips = new QHBoxLayout(m_chips);
    chips->setContentsMargins(12, 0, 12, 6);
    chips->setSpacing(8);
    m_trailChip = new QPushButton(m_lookups.texts.t(u"app.trail_show"_s), m_chips);
    m_trailChip->setObjectName(u"history-trail-switch"_s);
    m_trailChip->setToolTip(m_lookups.texts.t(u"app.trail_show_tip"_s));
    m_trailChip->setCheckable(true);
    m_trailChip->setCursor(Qt::PointingHandCursor);
    setChipLook(m_trailChip);
    chips->addWidget(m_trailChip);
    m_daysChip = new QFrame(m_chips);
    m_daysChip->setObjectName(u"history-days-chip"_s);
    static_cast<QFrame*>(m_daysChip)->setFrameShape(QFrame::StyledPanel);
    auto* dayRow = new QHBoxLayout(m_daysChip);
    dayRow->setContentsMargins(10, 2, 2, 2);
    dayRow->setSpacing(4);
    m_daysLabel = new QLabel(m_daysChip);
    m_daysLabel->setTextFormat(Qt::PlainText);
    dayRow->addWidget(m_daysLabel);
    m_dropDays = new QToolButton(m_daysChip);
    m_dropDays->setAutoRaise(true);
    m_dropDays->setToolTip(m_lookups.texts.t(u"app.clear"_s));
    m_dropDays->setCursor(Qt::PointingHandCursor);
    dayRow->addWidget(m_dropDays);
    chips->addWidget(m_daysChip);
    chips->addStretch(1);
    page->addWidget(m_chips);

    m_list = new HistoryRowView(m_lookups, m_historyPage);
    m_list->setObjectName(u"history-list"_s);
    m_list->setRemovable(true);
    m_list->installEventFilter(this);
    m_model = new HistoryRowModel(m_list);
    m_list->setModel(m_model);
    page->addWidget(m_list, 1);
    m_empty = new QLabel(m_historyPage);
    m_empty->setObjectName(u"history-empty-line"_s);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(24, 24, 24, 24);
    page->addWidget(m_empty, 1);
    m_footer = new QLabel(m_historyPage);
    m_footer->setObjectName(u"history-reading-on"_s);
    m_footer->setTextFormat(Qt::PlainText);
    m_footer->setAlignment(Qt::AlignCenter);
    m_footer->setMinimumHeight(24);
    page->addWidget(m_footer);
    m_pages->addWidget(m_historyPage);
    // Has to come after the footer and the tool buttons are created, because restyle uses them
    // without a null check.
    restyle();

    connect(m_tabs, &QTabBar::currentChanged, this, &HistoryScreen::showTab);
    connect(m_days, &QToolButton::clicked, this, [this] {
        // A checkable button flips itself when clicked. The tick is put back so that it tells
        // whether a range is set, not that the dialog was opened.
        m_days->setChecked(m_range.has_value());
        pickDays();
    });
    connect(m_words, &QToolButton::clicked, this, [this] {
        // Only the stored setting is flipped here. The rows and the button's tick follow in
        // rebuild, through the settingChanged connection.
        guarded(kPlace, [this] { setHistoryWordsOn(m_lookups.settings, !historyWordsOn(m_lookups.settings)); });
    });
    connect(m_select, &QToolButton::clicked, this, [this] {
        if (m_selection.active())
            m_selection.leave();
        else
            m_selection.begin();
        refreshSelection();
    });
    connect(m_clear, &QToolButton::clicked, this, &HistoryScreen::askClear);
    connect(m_trailChip, &QPushButton::clicked, this,
            [this](bool on) { guarded(kPlace, [this, on] { setHistoryTrailOn(m_lookups.settings, on); }); });
    connect(m_dropDays, &QToolButton::clicked, this, [this] { setRange(std::nullopt); });
    connect(m_list, &HistoryRowView::tapped, this, &HistoryScreen::tap);
    connect(m_list, &HistoryRowView::longPressed, this, [this](const QModelIndex& index) {
        if (const HistoryEntry* entry = entryOf(index)) {
            m_selection.markStart(entry->id);
            refreshSelection();
        }
    });
    connect(m_list, &HistoryRowView::menuAsked, this, &HistoryScreen::menu);
    connect(m_list, &HistoryRowView::removeAsked, this, [this](const QModelIndex& index) {
        // Removal is ignored in select mode, in step with the disabled delete entry of the row
        // menu.
        if (const HistoryEntry* entry = entryOf(index); entry && !m_selection.active())
            removeEntry(entry->id);
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &HistoryScreen::nearEnd);
    // The range also changes when rows arrive or the view is resized, cases in which the scroll
    // value may stay the same and valueChanged would not come.
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, &HistoryScreen::nearEnd);
    History& history = m_history;
    connect(&history, &History::linesChanged, this, [this] {
        // A line removed here is dropped from the pager in place.
        if (!m_removing)
            m_linesMoved = true;
        // With m_linesMoved left alone and the key unchanged, this rebuild keeps the pager and
        // what it has loaded.
        rebuild();
    });
    for (auto signal : {&History::positionChanged, &History::keepChanged})
        connect(&history, signal, this, &HistoryScreen::rebuild);
    // The choices shown and the times; the lines' texts are the primary language's.
    connect(&m_lookups.settings, &Settings::settingChanged, this, &HistoryScreen::rebuild);
    connect(&m_lookups.reading, &Reading::languagesChanged, this, &HistoryScreen::rebuild);
    connect(&m_sources.packs, &Packs::packsChanged, this, &HistoryScreen::rebuild);
    // The clock has to run before slice reads its elapsed time. The rebuild after it returns at
    // once, since a widget is not visible during its construction; the first load comes from
    // showEvent.
    m_lastPaint.start();
    rebuild();
}

HistoryScreen::~HistoryScreen() = default;

QString HistoryScreen::query() const
{
    return m_filterText.trimmed().toLower();
}

// Joins what decides which entries the pager yields, so that one string comparison tells whether
// it must be replaced. The filter "Mark" with no range, trail off, primary "en" and local times
// gives "mark|||false|en|local".
QString HistoryScreen::pagerKey(const Shown& shown) const
{
    const QString first = m_range ? m_range->first.toString(Qt::ISODate) : QString();
    const QString last = m_range ? m_range->last.toString(Qt::ISODate) : QString();
    // The zone moves the range's edges, so it belongs to the query too.
    return QStringList{query(),
                       first,
                       last,
                       shown.trailOn ? u"true"_s : u"false"_s,
                       m_lookups.fields.primary,
                       m_lookups.fields.timesInUtc ? u"utc"_s : u"local"_s}
        .join(u'|');
}

// Joins what the finished rows depend on. Today's date belongs to it because headings and row
// texts are made with the current time, so the first rebuild after midnight finds a new key and
// drops the rows. The selection is not part of it; refreshSelection changes rows in place.
QString HistoryScreen::rowsKey(bool words) const
{
    const bool utc = m_lookups.fields.timesInUtc;
    return QStringList{words ? u"words"_s : QString(), utc ? u"utc"_s : QString(), m_lookups.fields.primary,
                       localDay(shownTime(m_lookups.now(), utc)), query()}
        .join(u'|');
}

HistoryScreen::Shown HistoryScreen::readShown()
{
    Shown shown;
    shown.words = historyWordsOn(m_lookups.settings);
    shown.trailExists = m_history.trailCount() > 0;
    shown.empty = m_history.historyEmpty();
    // The stored switch counts only while trail lines exist. Without them the trail reads as off,
    // in the pager's query and its key too.
    shown.trailOn = shown.trailExists && historyTrailOn(m_lookups.settings);
    return shown;
}

void HistoryScreen::rebuild()
{
    // The flag keeps a signal raised by the calls below from entering rebuild a second time. A
    // hidden screen skips the work, and showEvent makes up for it.
    if (m_rebuilding || !isVisible())
        return;
    m_rebuilding = true;
    guarded(kPlace, [this] {
        // Both calls come before readShown and makePager, so that the counts and the pager read
        // the history as these calls leave it.
        m_history.flushPlace();
        m_history.cutHistoryOnce();
        m_shown = readShown();
        const QString key = pagerKey(m_shown);
        const bool ready = m_sources.userStoreOpen();
        const QString look = rowsKey(m_shown.words);
        // A new look needs new rows but not new entries. With m_flatCount at 0, flatten walks the
        // loaded entries again, so switching the words with 60 entries loaded makes 60 rows
        // without asking the pager. Clearing m_lastDay gives the first row its heading back.
        if (look != m_rowsKey) {
            m_rowsKey = look;
            m_model->setItems({});
            m_flatCount = 0;
            m_lastDay.clear();
        }
        // With the user store closed no pager is made, but one made earlier stays in use.
        if (ready && (!m_pager || key != m_pagerKey || m_linesMoved))
            makePager(m_shown, key);
        if (m_pager) {
            flatten();
            if (!m_pager->done() && m_pager->items().size() < m_want)
                readOn();
        }
    });
    paintState(m_shown);
    // Cleared before nearEnd, which returns at once while the flag is set. A failure inside the
    // guarded part must not leave it set, or no later rebuild would run.
    m_rebuilding = false;
    nearEnd();
}

void HistoryScreen::makePager(const Shown& shown, const QString& key)
{
    // When the query is the same and only the lines moved, the new pager should load as many
    // entries as the old one held: with 140 loaded the wanted count is 140 instead of 60. A
    // changed query starts from the first-load size.
    const int carried = m_pager && key == m_pagerKey ? int(m_pager->items().size()) : 0;
    const bool utc = m_lookups.fields.timesInUtc;
    const QString q = query();
    HistoryPager::Query pagerQuery;
    pagerQuery.trail = shown.trailOn;
    if (m_range) {
        pagerQuery.fromMs = historyDayStartMs(m_range->first, utc);
        // The end is inclusive: the last millisecond before the day after the range begins.
        // Counting from the next day's start also suits days that do not last 24 hours.
        pagerQuery.toMs = historyDayStartMs(m_range->last.addDays(1), utc) - 1;
    }
    if (!q.isEmpty())
        pagerQuery.prepare = [this](const QList<HistoryEntry>& batch) { m_sources.find.prepare(batch); };
    // The filter text, range and zone are captured by value, so a pager goes on filtering by the
    // values its key was made from, even when the members change later. Only the current time is
    // read anew for each entry.
    if (!q.isEmpty() || m_range)
        pagerQuery.keep = [this, q, range = m_range, utc](const HistoryEntry& entry) {
            return historyInDays(entry.time, range, utc) &&
                   historyFilterMatch(m_sources.find, utc, m_lookups.now(), entry, q);
        };
    m_pager = std::make_unique<HistoryPager>(m_history, std::move(pagerQuery));
    m_pagerKey = key;
    m_linesMoved = false;
    // The rows belong to the old pager, so they go together with the counters that say how far
    // flatten got.
    m_model->setItems({});
    m_flatCount = 0;
    m_lastDay.clear();
    m_want = std::max(carried, q.isEmpty() ? kFirstLoad : kFirstFound);
    // A text filter may reject much of what it scans, so up to 600 entries are scanned to find the
    // wanted ones. Without text the scan is as long as the wanted count. If too few are found,
    // rebuild goes on through readOn.
    if (!q.isEmpty())
        m_pager->more(kFirstScan, m_want);
    else
        m_pager->more(m_want, m_want);
}

void HistoryScreen::flatten()
{
    const QList<HistoryEntry>& entries = m_pager->items();
    // Entries before m_flatCount have their rows already, so only the tail is built and appended.
    if (m_flatCount >= entries.size())
        return;
    const QDateTime now = m_lookups.now();
    const QString q = query();
    const bool words = m_shown.words;
    const bool active = m_selection.active();
    QList<HistoryListItem> items;
    for (qsizetype i = m_flatCount; i < entries.size(); ++i) {
        const HistoryEntry& entry = entries.at(i);
        const QString day = historyDay(m_lookups.texts, m_lookups.fields.timesInUtc, entry.time, now);
        // m_lastDay outlives the call, so a day spread over two batches gets one heading: if the
        // first batch ends within a day and the next begins in it, no second heading is added.
        if (day != m_lastDay) {
            items.append({day, {}, {}});
            m_lastDay = day;
        }
        HistoryRow row;
        row.entry = entry;
        row.words = words;
        if (!q.isEmpty())
            row.snippet = m_sources.find.snippet(entry, q).value_or(QString());
        // The anchor shows as ticked even while the selection does not contain it.
        // refreshSelection applies the same rule, and the two have to agree, or rows loaded later
        // would look different from those already there.
        row.selected = active && (m_selection.contains(entry.id) || m_selection.anchor() == entry.id);
        row.trailing =
            active ? (row.selected ? HistoryTrailing::Ticked : HistoryTrailing::Tick) : HistoryTrailing::Link;
        items.append({{}, row.content(m_lookups, now), QString::number(entry.id)});
    }
    m_flatCount = entries.size();
    m_model->appendItems(items);
}

void HistoryScreen::readOn()
{
    // At most one slice is queued at a time. The zero timer sends it through the event loop, so
    // input and painting get their turn between slices.
    if (m_readScheduled)
        return;
    m_readScheduled = true;
    QTimer::singleShot(0, this, &HistoryScreen::slice);
}

void HistoryScreen::slice()
{
    m_readScheduled = false;
    // Between queuing and running, a rebuild may have replaced the pager or met the wanted count,
    // so the conditions are tested afresh.
    if (!m_pager || m_pager->done() || m_pager->items().size() >= m_want)
        return;
    const bool hadEntries = !m_pager->items().isEmpty();
    int gained = 0;
    QElapsedTimer watch;
    watch.start();
    bool failed = false;
    try {
        // Another scan starts only when it is likely to end within the slice.
        qint64 lastScan = 0;
        // The first scan always starts, as lastScan is 0. If it takes 10 ms, a second may start
        // because 10 + 10 is below 24; at 20 ms elapsed, 20 + 10 is not, and the loop ends.
        while (!m_pager->done() && m_pager->items().size() < m_want && watch.elapsed() + lastScan < kSliceMs) {
            const qint64 before = watch.elapsed();
            gained += m_pager->more(kSliceScan, m_want - int(m_pager->items().size()));
            lastScan = watch.elapsed() - before;
        }
    } catch (const std::exception& error) {
        reportException(error, kPlace);
        failed = true;
    } catch (...) {
        reportUnknownException(kPlace);
        failed = true;
    }
    // A failure ends the chain of slices instead of repeating itself. Reading resumes when a
    // scroll or a rebuild asks for it.
    if (failed)
        return;
    const qint64 since = m_lastPaint.elapsed();
    // Decides whether to read on without showing anything yet. The first finds for an empty list
    // appear at once; later ones wait until more than 150 ms have passed since the last paint, so
    // 5 new entries are held back at 100 ms and shown at 200 ms. A slice that found nothing paints
    // only after 500 ms, which moves the footer on. Reaching the end or the wanted count paints in
    // any case.
    if (!m_pager->done() && (gained == 0 || (hadEntries && since <= kPaintEveryMs)) && since <= kPaintAtLeastMs &&
        m_pager->items().size() < m_want) {
        readOn();
        return;
    }
    m_lastPaint.restart();
    flatten();
    if (!m_pager->done() && m_pager->items().size() < m_want)
        readOn();
    paintState(m_shown);
    nearEnd();
}

void HistoryScreen::nearEnd()
{
    if (!m_pager || m_pager->done() || !isVisible() || m_rebuilding)
        return;
    const int rows = m_model->rowCount();
    // No index at the bottom edge means the rows do not fill the view, which counts as the last
    // row being shown.
    const QModelIndex last = m_list->indexAt(QPoint(4, m_list->viewport()->height() - 1));
    const int lastShown = last.isValid() ? last.row() : rows - 1;
    // With 100 rows, a last shown row of 84 is too early and 85 reads on. Headings count as rows
    // here, while the wanted count below is in entries.
    if (lastShown < rows - kNearEnd)
        return;
    const int kept = int(m_pager->items().size());
    // The wanted count only ever rises here: 60 loaded entries raise it to 140, and a higher count
    // already set stays.
    if (m_want < kept + kMore)
        m_want = kept + kMore;
    readOn();
}

void HistoryScreen::paintState(const Shown& shown)
{
    const bool noEntries = !m_pager || m_pager->items().isEmpty();
    const bool finished = !m_pager || m_pager->done();
    const QString q = query();
    if (noEntries && finished) {
        // An empty history, or an empty result with no filter at all, gets the general text. When
        // a text filter and a range are both set, the message names the text.
        if (shown.empty || (q.isEmpty() && !m_range))
            m_empty->setText(m_lookups.texts.t(u"app.no_history_yet"_s));
        else if (!q.isEmpty())
            m_empty->setText(
                m_lookups.texts.t(u"app.history_no_match"_s, TextParams{{u"q"_s, m_filterText.trimmed()}}));
        else
            m_empty->setText(m_lookups.texts.t(u"app.history_no_days"_s));
    }
    // The line and the list take each other's place. While reading goes on without a find, the
    // empty list stays and the footer tells that the search continues.
    m_empty->setVisible(noEntries && finished);
    m_list->setVisible(!(noEntries && finished));

    // Beyond this test m_pager is not null, because finished is true without one. lastSeen may
    // still hold nothing, and then the footer falls back to the general text.
    if (finished) {
        m_footer->clear();
    } else if (!q.isEmpty() && m_pager->lastSeen()) {
        const bool utc = m_lookups.fields.timesInUtc;
        const QString date =
            historyRowDate(shownTime(*m_pager->lastSeen(), utc), shownTime(m_lookups.now(), utc), deviceDateLocale());
        m_footer->setText(m_lookups.texts.t(u"app.history_looking_back"_s, TextParams{{u"date"_s, date}}));
    } else {
        m_footer->setText(m_lookups.texts.t(u"app.history_reading_on"_s));
    }

    m_days->setEnabled(!shown.empty);
    // The handlers are connected to clicked, which setChecked does not emit, so bringing the
    // buttons in line here does not trigger them.
    m_days->setChecked(m_range.has_value());
    m_select->setEnabled(!shown.empty);
    m_clear->setEnabled(!shown.empty);
    m_words->setChecked(shown.words);
    m_trailChip->setVisible(shown.trailExists);
    m_trailChip->setChecked(shown.trailOn);
    m_daysChip->setVisible(m_range.has_value());
    if (m_range)
        m_daysLabel->setText(historyDaysLabel(m_lookups.texts, m_lookups.now(), m_lookups.fields.timesInUtc, *m_range));
    m_chips->setVisible(shown.trailExists || m_range.has_value());
    m_tabs->setVisible(!typingOnShortScreen(this));
    m_select->setChecked(m_selection.active());
    m_selectBar->setVisible(m_selection.active());
    if (m_selection.active())
        m_selectBar->refresh();
}

void HistoryScreen::refreshSelection()
{
    const bool active = m_selection.active();
    const QList<HistoryListItem>& items = m_model->items();
    for (int i = 0; i < int(items.size()); ++i) {
        const HistoryListItem& item = items.at(i);
        if (item.isHeading())
            continue;
        HistoryRowContent row = item.row;
        row.selected = active && (m_selection.contains(row.id) || m_selection.anchor() == row.id);
        row.trailing =
            active ? (row.selected ? HistoryTrailing::Ticked : HistoryTrailing::Tick) : HistoryTrailing::Link;
        // Only rows whose look differs are set again. Entering or leaving select mode changes the
        // trailing part of each line, while ticking one more line touches just that row.
        if (row.selected != item.row.selected || row.trailing != item.row.trailing)
            m_model->setRow(i, row);
    }
    m_select->setChecked(active);
    m_selectBar->setVisible(active);
    m_selectBar->refresh();
}

// The pointer leads into the pager's own list and lasts only until that list changes or the pager
// is replaced. Callers that run other code first keep a copy or the id. An index without row
// content gives null.
const HistoryEntry* HistoryScreen::entryOf(const QModelIndex& index) const
{
    if (!m_pager || !index.isValid())
        return nullptr;
    const QVariant value = index.data(historyRole::content);
    if (!value.canConvert<HistoryRowContent>())
        return nullptr;
    const qint64 id = value.value<HistoryRowContent>().id;
    for (const HistoryEntry& entry : m_pager->items())
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// The ids come in the pager's order, which a span between two taps relies on. Entries read but not
// yet turned into rows are included.
QList<qint64> HistoryScreen::loadedIds() const
{
    QList<qint64> ids;
    if (m_pager)
        for (const HistoryEntry& entry : m_pager->items())
            ids.append(entry.id);
    return ids;
}

void HistoryScreen::tap(const QModelIndex& index)
{
    const HistoryEntry* found = entryOf(index);
    if (!found)
        return;
    if (m_selection.active()) {
        m_selection.tap(loadedIds(), found->id);
        refreshSelection();
        return;
    }
    // A copy, because opening the entry may change the history and rebuild the pager, which would
    // leave the pointer dangling.
    const HistoryEntry entry = *found;
    guarded(kPlace, [&] {
        // A trail entry has its own opener and returns before histMoved, which is called for the
        // other kinds once they have been opened.
        if (entry.kind == HistoryKind::Trail) {
            m_sources.openers.openTrailEntry(this, entry);
            return;
        }
        m_sources.openers.openHistoryEntry(this, entry);
        m_history.histMoved(entry);
    });
}

void HistoryScreen::menu(const QModelIndex& index, const QPoint& at)
{
    const HistoryEntry* entry = entryOf(index);
    if (!entry)
        return;
    // popup returns at once and the actions run later, when the entry pointer may no longer hold,
    // so they capture the id alone.
    const qint64 id = entry->id;
    auto* menu = new QMenu(this);
    menu->setObjectName(u"history-row-menu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_lookups.texts.t(u"app.select"_s), this, [this, id] {
        m_selection.markStart(id);
        refreshSelection();
    });
    QAction* remove = menu->addAction(m_lookups.texts.t(u"app.delete"_s), this, [this, id] { removeEntry(id); });
    remove->setEnabled(!m_selection.active());
    menu->popup(at);
}

// Takes one line out of the history, the pager and the model in step, so that nothing has to be
// read again and the list keeps its loaded length.
void HistoryScreen::removeEntry(qint64 id)
{
    if (!m_sources.userStoreOpen() || !m_pager)
        return;
    bool removed = false;
    guarded(kPlace, [&] {
        m_history.removeLine(id);
        removed = true;
    });
    // After a failed removal the pager and the rows stay as they were, still matching the history.
    if (!removed)
        return;
    const QList<HistoryEntry>& entries = m_pager->items();
    // The position has to be found before the drop, since it decides below whether the entry
    // already had a row.
    qsizetype at = -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).id == id)
            at = i;
    m_pager->drop(id);
    // The entries behind the dropped one move up by one. With 60 flattened and entry 10 dropped,
    // the first one without a row moves from 60 to 59; an unchanged count would make flatten skip
    // it.
    if (at >= 0 && at < m_flatCount)
        --m_flatCount;
    const int row = m_model->indexOf(id);
    if (row >= 0) {
        m_model->removeRowAt(row);
        // A day heading left without lines goes with its last line.
        const QList<HistoryListItem>& items = m_model->items();
        const bool headingBefore = row > 0 && items.at(row - 1).isHeading();
        // After the removal the following item sits at the same index. If a heading at 4 had its
        // only line at 5, row 5 is now another heading or past the end, so row 4 goes as well.
        const bool lineAfter = row < items.size() && !items.at(row).isHeading();
        if (headingBefore && !lineAfter) {
            m_model->removeRowAt(row - 1);
            // The removed heading may have been the last one. Were its day still remembered,
            // further entries of that day would be appended without a heading, so the last
            // remaining heading is looked up.
            m_lastDay.clear();
            for (const HistoryListItem& item : m_model->items())
                if (item.isHeading())
                    m_lastDay = item.heading;
        }
    }
    m_shown = readShown();
    paintState(m_shown);
    // While the flag is set, the linesChanged handler does not mark the pager as outdated. The
    // announcement comes last, so that a rebuild it causes finds the pager and the rows already
    // updated.
    const QScopedValueRollback<bool> removing(m_removing, true);
    m_history.announceLineMoves();
}

void HistoryScreen::copyChosen(int what)
{
    if (!m_pager)
        return;
    const std::function<qint64(const HistoryEntry&)> keyOf = [](const HistoryEntry& entry) { return entry.id; };
    std::function<QString(const HistoryEntry&)> lineOf;
    QString separator = u"\n"_s;
    switch (what) {
    case Links:
        lineOf = [this](const HistoryEntry& entry) { return historyLink(m_lookups, entry); };
        break;
    case References:
        lineOf = [this](const HistoryEntry& entry) { return historyVerseLine(m_lookups, entry); };
        break;
    default:
        lineOf = [this](const HistoryEntry& entry) { return historyCopyText(m_lookups, entry); };
        // Texts are parted by an empty line, links and references by a single line break.
        separator = u"\n\n"_s;
        break;
    }
    const TextLookup t = [this](const QString& key, const TextArgs& args) {
        QMap<QString, QString> values;
        for (auto it = args.cbegin(); it != args.cend(); ++it)
            values.insert(it.key(), it.value());
        return m_lookups.texts.t(key, values);
    };
    // The callback holds a QPointer, which turns null when the screen is destroyed; a late message
    // is then dropped.
    QPointer<HistoryScreen> self(this);
    const Say say = [self](const QString& text) {
        if (self)
            if (Messenger* messenger = Messenger::of(self))
                messenger->say(text);
    };
    guarded(kPlace, [&] { copyChosenLines(m_pager->items(), keyOf, m_selection, lineOf, t, say, separator); });
}

HistoryDaysDialog* HistoryScreen::daysDialog() const
{
    return m_daysDialog;
}

void HistoryScreen::setRange(const std::optional<HistoryDays>& range)
{
    // No value lifts the limit. The range is part of the pager's key, so a changed one makes
    // rebuild start a new pager.
    m_range = range;
    rebuild();
}

void HistoryScreen::pickDays()
{
    if (m_daysDialog)
        return;
    const bool utc = m_lookups.fields.timesInUtc;
    const QDate today = shownTime(m_lookups.now(), utc).date();
    // Today stands in when the history has no oldest time or reading it fails, so the dialog still
    // gets a valid span of one day.
    QDate oldest = today;
    guarded(kPlace, [&] {
        if (const std::optional<QDateTime> time = m_history.oldestTime())
            oldest = shownTime(*time, utc).date();
    });
    m_daysDialog =
        new HistoryDaysDialog(m_lookups.texts, m_lookups.fields, m_lookups.now, oldest, today, m_range, this);
    m_daysDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_daysDialog, &QDialog::accepted, this, [this] {
        // The range is fetched from the dialog while it still exists; it deletes itself on
        // closing.
        if (m_daysDialog)
            setRange(m_daysDialog->range());
    });
    m_daysDialog->open();
}

void HistoryScreen::askClear()
{
    auto* box = new QMessageBox(QMessageBox::Question, m_lookups.texts.t(u"app.clear_history"_s),
                                m_lookups.texts.t(u"app.clear_history_q"_s), QMessageBox::NoButton, this);
    box->setObjectName(u"history-clear-dialog"_s);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(m_lookups.texts.t(u"app.cancel"_s), QMessageBox::RejectRole);
    QPushButton* yes = box->addButton(m_lookups.texts.t(u"app.delete"_s), QMessageBox::AcceptRole);
    yes->setObjectName(u"history-clear-yes"_s);
    box->setDefaultButton(yes);
    connect(box, &QMessageBox::accepted, this, [this] {
        guarded(kPlace, [this] {
            m_history.clearHistory();
            m_history.forgetBackSteps(true);
        });
        // Unlike in removeEntry, m_removing is not set, so a linesChanged signal marks the pager
        // as outdated and the next rebuild replaces it. This part also runs after a failed clear,
        // and the screen then shows what is left.
        m_history.announceLineMoves();
        rebuild();
    });
    box->open();
}

void HistoryScreen::showTab(int index)
{
    // The bookmarks page is made when its tab is first chosen and then kept in the stack for later
    // visits.
    if (index == 1 && !m_bookmarks) {
        m_bookmarks = m_sources.bookmarks(m_pages);
        m_pages->addWidget(m_bookmarks);
    }
    if (index == 1 && m_bookmarks)
        m_pages->setCurrentWidget(m_bookmarks);
    else
        m_pages->setCurrentWidget(m_historyPage);
}

// Icons are drawn in a fixed colour and do not follow the palette by themselves, so they are made
// again here with the current theme's colour.
void HistoryScreen::restyle()
{
    const ThemeColors& colors = colorsOf(this);
    QPalette quiet = m_footer->palette();
    quiet.setColor(QPalette::WindowText, colors.onSurfaceVariant);
    m_footer->setPalette(quiet);
    m_dropDays->setIcon(shellIcon(ShellIcon::Close, colors.onSurfaceVariant, 18));
    m_days->setIcon(historyToolIcon(HistoryTool::Calendar, colors.onSurfaceVariant));
    m_words->setIcon(historyToolIcon(HistoryTool::Words, colors.onSurfaceVariant));
    m_select->setIcon(historyToolIcon(HistoryTool::Select, colors.onSurfaceVariant));
    m_clear->setIcon(historyToolIcon(HistoryTool::Sweep, colors.onSurfaceVariant));
}

void HistoryScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A theme chosen while the screen is open: its drawn icons again.
    if (event->type() == QEvent::PaletteChange && m_clear)
        restyle();
}

void HistoryScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up on changes that came while the screen was hidden, when rebuild returned early. Qt
    // marks a widget visible before it delivers this event, so the visibility test passes now.
    rebuild();
}

void HistoryScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Find)) {
        // The filter lies on the history page, and a widget on a hidden page cannot take the
        // focus, so the tab is switched first.
        m_tabs->setCurrentIndex(0);
        m_filter->setFocus(Qt::ShortcutFocusReason);
        m_filter->selectAll();
        return;
    }
    // Escape undoes one thing at a time: first the select mode, then the filter text, and only
    // when neither is there does the key go on to the parent class.
    if (event->key() == Qt::Key_Escape) {
        if (m_selection.active()) {
            m_selection.leave();
            refreshSelection();
            return;
        }
        if (!m_filter->text().isEmpty()) {
            m_filter->clear();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool HistoryScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The list takes Space for itself; in select mode it ticks the current row.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && m_selection.active()) {
        // In select mode tap only ticks or unticks the row and opens nothing. Returning true keeps
        // the list from handling the key as well.
        tap(m_list->currentIndex());
        return true;
    }
    if (watched == m_filter) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
            m_model->rowCount() > 0) {
            m_list->setFocus(Qt::TabFocusReason);
            // A current row from an earlier visit is kept. Otherwise the first enabled row is
            // chosen, which passes over disabled ones at the top, where a day heading comes first.
            if (!m_list->currentIndex().isValid())
                for (int row = 0; row < m_model->rowCount(); ++row)
                    if (m_model->flags(m_model->index(row)) & Qt::ItemIsEnabled) {
                        m_list->setCurrentIndex(m_model->index(row));
                        break;
                    }
            return true;
        }
        // Put off until the event has been delivered, so that the test sees the focus after the
        // change. The event itself still goes on to the filter box.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            QTimer::singleShot(0, this, [this] { m_tabs->setVisible(!typingOnShortScreen(this)); });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qf
