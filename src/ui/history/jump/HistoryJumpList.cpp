/*
 * Shows the history as a list under day headings, with arrows for back and forward and the title
 * of the current line between them. Signals from the history, the reading languages, the packs and
 * two settings lead to rebuild(), which gets its lines through ensurePager() and hands the model
 * light items plus a callback that makes a row's content on demand. Scrolling near the end reads
 * more lines and rebuilds afterwards. A tap or an arrow previews a line that has a place; one
 * without a place closes the list and opens over the screen below.
 */
#include "ui/history/jump/HistoryJumpList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/user/MirrorFields.h"
#include "platform/ErrorReport.h"
#include "state/StateServices.h"
#include "state/history/History.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "ui/history/HistoryTexts.h"
#include "ui/history/HistoryTimes.h"
#include "ui/history/find/HistoryPager.h"
#include "ui/history/jump/HistoryNav.h"
#include "ui/history/jump/HistorySheet.h"
#include "ui/history/rows/HistoryRowDelegate.h"
#include "ui/history/rows/HistoryRowModel.h"
#include "ui/history/rows/HistoryRowView.h"
#include "ui/history/words/HistoryWords.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/LocalTime.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The jump list reads without a scan limit.
constexpr int kNoCap = 1 << 30;
constexpr int kFirst = 120;
// Lines read at a time while looking for the line the history stands on.
constexpr int kToCursor = 500;
constexpr int kMore = 120;
// The distance left below the view, in scroll bar units, under which more lines are read.
constexpr int kNearEnd = 800;
const QString kPlace = QStringLiteral("history jump list");

QToolButton* arrow(QWidget* parent, const QString& key, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setMinimumSize(48, 48);
    return button;
}

} // namespace

// The first line stands in when there is no cursor or its line is not in the list, so only an
// empty list has no current line.
std::optional<HistoryEntry> historyCurrent(const std::optional<qint64>& cursor, const QList<HistoryEntry>& lines)
{
    if (lines.isEmpty())
        return std::nullopt;
    if (cursor)
        for (const HistoryEntry& line : lines)
            if (line.id == *cursor)
                return line;
    return lines.first();
}

// m_lookups and m_history are set from m_sources and not from `sources`, which has been moved from
// by then.
HistoryJumpList::HistoryJumpList(HistoryJumpSources sources, std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_lookups(m_sources.lookups), m_history(m_sources.history),
      m_close(std::move(close))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 0, 8, 4);
    m_back = arrow(this, u"history-sheet-back"_s, m_lookups.texts.t(u"app.back"_s));
    m_forward = arrow(this, u"history-sheet-forward"_s, m_lookups.texts.t(u"app.forward"_s));
    auto* middle = new QVBoxLayout;
    middle->setSpacing(0);
    auto* title = new QLabel(m_lookups.texts.t(u"app.history"_s), this);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    m_current = new QLabel(this);
    m_current->setObjectName(u"history-sheet-current"_s);
    // Plain text keeps a title with characters that look like markup from being read as rich text.
    m_current->setTextFormat(Qt::PlainText);
    m_current->setAlignment(Qt::AlignCenter);
    // Without this a long title's full width would be the label's minimum and could force the
    // whole list wider.
    m_current->setMinimumWidth(1);
    QPalette primary = m_current->palette();
    primary.setColor(QPalette::WindowText, colorsOf(this).primary);
    m_current->setPalette(primary);
    middle->addWidget(title);
    middle->addWidget(m_current);
    header->addWidget(m_back);
    header->addLayout(middle, 1);
    header->addWidget(m_forward);
    layout->addLayout(header);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    QPalette line = divider->palette();
    line.setColor(QPalette::WindowText, colorsOf(this).outlineVariant);
    divider->setPalette(line);
    layout->addWidget(divider);

    m_empty = new QLabel(m_lookups.texts.t(u"app.no_history_yet"_s), this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    layout->addWidget(m_empty);

    m_list = new HistoryRowView(m_lookups, this);
    m_list->setObjectName(u"history-jump-list"_s);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setMeasuringOnlyShown(true);
    m_model = new HistoryRowModel(m_list);
    m_list->setModel(m_model);
    layout->addWidget(m_list, 1);
    // Opened from the keyboard, Up and Down go on from the line where the reader stands.
    setFocusProxy(m_list);

    connect(m_back, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_forward, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_list, &HistoryRowView::tapped, this, &HistoryJumpList::tap);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { loadNearEnd(); });
    History& history = m_history;
    // A pager does not see lines added after it read, so this signal also sets the flag that makes
    // ensurePager() start a new one. The other signals redraw from the lines already loaded.
    connect(&history, &History::linesChanged, this, [this] {
        m_linesMoved = true;
        rebuild();
    });
    connect(&history, &History::positionChanged, this, &HistoryJumpList::rebuild);
    connect(&m_lookups.reading, &Reading::languagesChanged, this, &HistoryJumpList::rebuild);
    connect(&m_sources.packs, &Packs::packsChanged, this, &HistoryJumpList::rebuild);
    connect(&m_lookups.settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::TimeUtc || key == Setting::HistoryWords)
            rebuild();
    });
    rebuild();
}

HistoryJumpList::~HistoryJumpList() = default;

int HistoryJumpList::loaded() const
{
    return m_pager ? int(m_pager->items().size()) : 0;
}

void HistoryJumpList::ensurePager()
{
    History& history = m_history;
    if (m_pager && !m_linesMoved)
        return;
    // A new pager starts again at the newest line. Reading at least as many lines as before keeps
    // the scroll position within reach: after 360 loaded lines it reads 360, on first use 120.
    const int before = m_pager ? int(m_pager->items().size()) : 0;
    m_pager = std::make_unique<HistoryPager>(history, HistoryPager::Query{});
    m_pager->more(kNoCap, std::max(kFirst, before));
    const std::optional<qint64> cursor = history.historyPos();
    auto loadedCursor = [&] {
        for (const HistoryEntry& line : m_pager->items())
            if (line.id == *cursor)
                return true;
        return false;
    };
    // Reads on until the current line is loaded, so that it can be marked and scrolled to: a
    // cursor on the 700th line takes 120 + 500 + 500 = 1120 lines. If its line no longer exists,
    // the loop ends with the whole history read.
    while (cursor && !m_pager->done() && !loadedCursor())
        m_pager->more(kNoCap, kToCursor);
    // Cleared after the reads, so if one of them throws, a flag set by a change stays set and the
    // next rebuild starts a new pager.
    m_linesMoved = false;
}

void HistoryJumpList::rebuild()
{
    // Signals raised by the steps below can lead back here. The flag stays set to the end of the
    // method, which also makes loadNearEnd() ignore scroll bar moves caused by replacing the
    // items.
    if (m_rebuilding)
        return;
    m_rebuilding = true;
    try {
        // Has to run before ensurePager(): if it makes the history signal changed lines, the
        // nested rebuild returns at once, but m_linesMoved is already set when the pager is
        // checked.
        m_history.flushPlace();
        ensurePager();
    } catch (const std::exception& error) {
        reportException(error, kPlace);
    } catch (...) {
        reportUnknownException(kPlace);
    }
    // After a failed read the list goes on with whatever the pager holds, possibly nothing.
    const QList<HistoryEntry> lines = m_pager ? m_pager->items() : QList<HistoryEntry>();
    const std::optional<HistoryEntry> current = historyCurrent(m_history.historyPos(), lines);
    m_currentId = current ? std::optional<qint64>(current->id) : std::nullopt;

    std::optional<HistoryEntry> back;
    std::optional<HistoryEntry> forward;
    // A target that could not be found out stays empty, which disables its arrow.
    try {
        back = m_history.histTarget(-1);
        forward = m_history.histTarget(1);
    } catch (const std::exception& error) {
        reportException(error, kPlace);
    } catch (...) {
        reportUnknownException(kPlace);
    }
    const ThemeColors& colors = colorsOf(this);
    m_back->setEnabled(bool(back));
    m_forward->setEnabled(bool(forward));
    m_back->setIcon(readerIcon(ReaderIcon::Back, back ? colors.onSurface : colors.outlineVariant));
    m_forward->setIcon(readerIcon(ReaderIcon::Forward, forward ? colors.onSurface : colors.outlineVariant));
    m_current->setText(current ? historyTitle(m_lookups, *current) : QString());
    m_current->setVisible(bool(current));

    // Each row is made when the list first shows it: a long list lays out and opens without
    // making the thousands of rows above the current one.
    const bool words = historyWordsOn(m_lookups.settings);
    // Row measurements taken under the other words setting are dropped, as the rows are about to
    // show different content.
    if (words != m_words) {
        m_words = words;
        m_list->rowDelegate().forgetMeasured();
    }
    const QDateTime now = m_lookups.now();
    const bool utc = m_lookups.fields.timesInUtc;
    QList<HistoryListItem> items;
    // Runs parallel to `items`: the index of the line in `lines`, or -1 for a heading. Two lines
    // of today and one of yesterday give -1, 0, 1, -1, 2.
    QList<qsizetype> lineOf;
    items.reserve(lines.size() + 8);
    lineOf.reserve(lines.size() + 8);
    QString day;
    // The shown day of the last heading, so that a line of the same day needs no reading of its date.
    qint64 dayFrom = 0;
    // With 0 and -1 the range is empty, so the first line falls outside it whatever its time and
    // gets a heading.
    qint64 dayTo = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const HistoryEntry& line = lines[i];
        const qint64 ms = line.time.toMSecsSinceEpoch();
        if (ms < dayFrom || ms >= dayTo) {
            const QString lineDay = historyDay(m_lookups.texts, utc, line.time, now);
            const QDate date = shownTime(line.time, utc).date();
            const Qt::TimeSpec spec = utc ? Qt::UTC : Qt::LocalTime;
            dayFrom = QDateTime(date, QTime(0, 0), spec).toMSecsSinceEpoch();
            // The end is the next day's midnight rather than 24 hours later, so days of 23 or 25
            // hours around a change of the clocks keep their lines.
            dayTo = QDateTime(date.addDays(1), QTime(0, 0), spec).toMSecsSinceEpoch();
            // The heading's text decides: when a new range reads the same as the last heading, no
            // second one is added.
            if (lineDay != day) {
                items.append({lineDay, {}, {}});
                lineOf.append(-1);
                day = lineDay;
            }
        }
        HistoryListItem item;
        item.row.id = line.id;
        item.row.kind = line.kind;
        item.row.current = current && line.id == current->id;
        item.key = item.row.current ? u"history-jump-current"_s : u"history-jump-"_s + QString::number(line.id);
        items.append(std::move(item));
        lineOf.append(i);
    }
    // Replacing the items can move the scroll bar, so its value is saved here and put back
    // afterwards.
    const int scroll = m_list->verticalScrollBar()->value();
    const std::optional<qint64> currentId = current ? std::optional<qint64>(current->id) : std::nullopt;
    // The callback holds its own copies of the lines and the index list, so a row made later still
    // matches this rebuild even if the pager has grown or been replaced. It is meant for line rows
    // only, since a heading's index leads to -1.
    m_model->setItems(std::move(items), [this, lines, lineOf, currentId, words, now](int index) {
        HistoryRow row;
        row.entry = lines.at(lineOf.at(index));
        row.current = currentId && row.entry.id == *currentId;
        row.words = words;
        HistoryRowContent content;
        try {
            content = row.content(m_lookups, now);
        } catch (const std::exception& error) {
            reportException(error, kPlace);
        } catch (...) {
            reportUnknownException(kPlace);
        }
        // Set after the try, so a row whose content could not be made still carries the id that
        // tap() looks for.
        content.id = row.entry.id;
        content.kind = row.entry.kind;
        content.current = row.current;
        return content;
    });
    m_list->verticalScrollBar()->setValue(scroll);
    m_empty->setVisible(lines.isEmpty());
    m_list->setVisible(!lines.isEmpty());

    // Done once, and again after step() clears the flag, so that other rebuilds leave the user
    // where they scrolled. The timer waits for the event loop because the first rebuild runs in
    // the constructor, before the widget has its final size.
    if (!m_scrolled && current) {
        m_scrolled = true;
        QTimer::singleShot(0, this, &HistoryJumpList::scrollToCurrent);
    }
    m_rebuilding = false;
}

void HistoryJumpList::scrollToCurrent()
{
    if (!m_currentId)
        return;
    const int row = m_model->indexOf(*m_currentId);
    if (row < 0)
        return;
    // The layout is forced now because visualRect() below needs the rows' positions.
    m_list->doItemsLayout();
    // NoUpdate moves the keyboard's current row without selecting it.
    m_list->selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
    const QRect rect = m_list->visualRect(m_model->index(row));
    QScrollBar* bar = m_list->verticalScrollBar();
    // Puts the row about 30% down the view, counting a scroll bar unit as a pixel: with its top at
    // 900 in a view 600 high, the bar moves by 900 - 180 = 720. The bar itself limits the value at
    // both ends.
    bar->setValue(bar->value() + rect.top() - int(m_list->viewport()->height() * 0.3));
}

void HistoryJumpList::loadNearEnd()
{
    if (!m_pager || m_pager->done() || m_rebuilding)
        return;
    QScrollBar* bar = m_list->verticalScrollBar();
    // With a maximum of 5000 and a value of 4300, 700 units are left and more lines are read; at
    // 4200 nothing happens yet.
    if (std::max(0, bar->maximum() - bar->value()) >= kNearEnd)
        return;
    try {
        m_pager->more(kNoCap, kMore);
    } catch (const std::exception& error) {
        reportException(error, kPlace);
    } catch (...) {
        reportUnknownException(kPlace);
    }
    // The new lines appear with the next rebuild, which waits for the event loop so that the model
    // is not refilled inside the scroll bar's own signal.
    QPointer<HistoryJumpList> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->rebuild();
    });
}

void HistoryJumpList::tap(const QModelIndex& index)
{
    const QVariant value = index.data(historyRole::content);
    if (!value.canConvert<HistoryRowContent>() || !m_pager)
        return;
    // The line is found by id, since headings make row numbers differ from positions in the pager.
    const qint64 id = value.value<HistoryRowContent>().id;
    for (const HistoryEntry& shown : m_pager->items()) {
        if (shown.id != id)
            continue;
        // A copy: replaying the line rebuilds this list, which frees the pager's entries.
        const HistoryEntry line = shown;
        if (!historyHasPlace(line)) {
            openPlaceless(line);
            return;
        }
        try {
            m_sources.openers.previewHistoryEntry(line);
        } catch (const std::exception& error) {
            reportException(error, kPlace);
        } catch (...) {
            reportUnknownException(kPlace);
        }
        return;
    }
}

void HistoryJumpList::step(int direction)
{
    std::optional<HistoryEntry> target;
    try {
        // Asked again at the click rather than kept from the last rebuild, so the step starts from
        // the history's present position.
        target = m_history.histTarget(direction);
    } catch (const std::exception& error) {
        reportException(error, kPlace);
    } catch (...) {
        reportUnknownException(kPlace);
    }
    if (!target)
        return;
    if (!historyHasPlace(*target)) {
        openPlaceless(*target);
        return;
    }
    // Cleared before the preview, since a rebuild may already run during it, and that one should
    // scroll to the new current line.
    m_scrolled = false;
    try {
        m_sources.openers.previewHistoryEntry(*target);
    } catch (const std::exception& error) {
        reportException(error, kPlace);
    } catch (...) {
        reportUnknownException(kPlace);
    }
    // Runs after a failed preview too, so the arrows and the marked row agree with where the
    // history really stands.
    rebuild();
}

// `entry` must not live inside this widget, which close() may destroy before the entry is opened;
// both callers pass a local copy.
void HistoryJumpList::openPlaceless(const HistoryEntry& entry)
{
    HistorySheet* sheet = HistorySheet::current();
    // Taken while the sheet is still there: its parent is the screen that shows the message and
    // over which the line opens.
    QWidget* host = sheet ? sheet->parentWidget() : window();
    Messenger* messenger = Messenger::of(host);
    // Ignores a second tap or arrow that arrives while ensureOpen() is still at work.
    if (m_busy)
        return;
    m_busy = true;
    bool opened = true;
    if (historyLangWaiting(m_lookups.databases, entry))
        opened = m_sources.packs.ensureOpen(entry.lang);
    m_busy = false;
    // If the language does not open, the list stays as it is and the user is told, provided the
    // host has a messenger.
    if (!opened) {
        if (messenger)
            messenger->say(m_lookups.texts.t(u"app.history_lang_unopened"_s,
                                             TextParams{{u"name"_s, m_sources.labels.langLabel(entry.lang)}}));
        return;
    }
    // The sheet goes first; the line opens over the screen under it.
    QWidget* context = host;
    QPointer<QWidget> guard(context);
    // close() may destroy this widget, so what is needed afterwards is copied or referenced in
    // locals first; members must not be used below that call. The guard does the same for the
    // host, which may go as well.
    const std::function<void()> close = m_close;
    Openers& openers = m_sources.openers;
    History& history = m_history;
    close();
    if (!guard)
        return;
    try {
        openers.openHistoryEntry(context, entry);
        // Reached only if opening did not throw, so a failed opening leaves the history's position
        // unmoved.
        history.histMoved(entry);
    } catch (const std::exception& error) {
        reportException(error, kPlace);
    } catch (...) {
        reportUnknownException(kPlace);
    }
}

} // namespace qf
