/*
 * Drives the reading view: it turns the reader's place and settings into list items and rows, and
 * turns scrolling, taps and keys back into changes of the shared state. rebuild picks one refresh
 * to fit what changed: the place, the editions, the layout or only the look. m_builtGen holds the
 * place version the items were made for; while it is negative nothing is built, and many handlers
 * leave at once. onPositions reports where the reader is and loads further chapters at both ends.
 * Changes that answer the list's own signals are often posted to a later event loop turn.
 */
#include "ui/reader/ReaderScreen.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "data/audio/playback/VerseAudio.h"
#include "data/records/Folding.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StartSequence.h"
#include "state/StateServices.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/bookmarks/Tags.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "ui/audio/listen/ListenBar.h"
#include "ui/reader/ChapterHeadingRow.h"
#include "ui/reader/LanguageLine.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/ReaderFooter.h"
#include "ui/reader/VerseItemRow.h"
#include "ui/reader/VerseListAccessible.h"
#include "ui/reader/bookmarks/BookmarkActions.h"
#include "ui/reader/bookmarks/BookmarkBar.h"
#include "ui/reader/bookmarks/BookmarkPlaces.h"
#include "ui/reader/bookmarks/BookmarkShades.h"
#include "ui/reader/marks/VerseMarkLookup.h"
#include "ui/reader/selection/ReadSelectBar.h"
#include "ui/reader/selection/ReaderSelect.h"
#include "ui/reader/toolbar/FirstUseTip.h"
#include "ui/reader/toolbar/ReaderToolbar.h"
#include "ui/reader/toolbar/ReadingToggle.h"
#include "ui/shell/FocusJump.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/WindowRules.h"
#include "ui/shell/openers/Openers.h"
#include "ui/tags/TagWalkBar.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr double kBaseFontSize = 18;
constexpr double kColumnShare = 300;
// Limits of the text's width, per column side by side and for the single stack; updateLook takes
// the side padding off the total.
constexpr int kColumnMax = 520;
constexpr int kSingleMax = 760;
constexpr int kSidePadding = 16;
// Below this width the reading toggle is placed against the list instead of the whole screen.
constexpr int kNarrowWidth = 600;
// From this window width the word study stands beside the text.
constexpr int kWideWindow = 1000;
// Two taps on the bookmark button this close are a double tap.
constexpr qint64 kDoubleTapMs = 500;
// Items this many pixels or less inside the view count neither as rested on nor as read.
constexpr double kRestMargin = 12;
// Where a verse brought back into view comes to stand, as a share of the view's height.
constexpr double kRevealAlignment = 0.25;

// Whether the item is wholly inside the view; an item taller than the view counts when it fills part of it.
bool itemInView(const std::vector<ItemPosition>& positions, int index)
{
    // Edges are shares of the view's height, and a hundredth of overhang is forgiven: an item from
    // -0.005 to 0.6 still counts as wholly shown.
    constexpr double slack = 0.01;
    for (const ItemPosition& position : positions) {
        if (position.index != index)
            continue;
        if (position.trailing - position.leading >= 1)
            return position.leading < 1 && position.trailing > 0;
        return position.leading >= -slack && position.trailing <= 1 + slack;
    }
    return false;
}

// The shown editions; the databases' generation tells a pack installed anew (an update) apart.
QString langsKeyOf(const MirrorFields& fields, const DatabaseKeeper& databases)
{
    // The order of the parallels is part of the key, so the same editions in another order also
    // reload the rows.
    return fields.primary + u'|' + fields.parallel.join(u',') + u'|' + QString::number(databases.generation());
}

} // namespace

// Lays out toolbar, tip, language line and list from top to bottom. The reading toggle is left out
// of the column because it floats over the others and placeToggle moves it by hand. Nothing is
// built here: the bars start hidden, and the signals joined in followSignals bring the first
// rebuild.
ReaderScreen::ReaderScreen(ReaderSources sources, Openers& openers, QWidget* parent, VerseAudio* audio)
    : QWidget(parent), m_sources(std::move(sources)), m_openers(openers), m_list(new PositionedList(this)),
      m_languageLine(new LanguageLine(this)),
      m_toolbar(new ReaderToolbar(
          {m_sources.reading, m_sources.history, m_sources.bookmarks, m_sources.view, m_sources.databases,
           m_sources.fields, m_sources.texts, openers, m_sources.historyArrows},
          {[this](const QString& text, int seconds) { say(text, seconds); }, [this] { anchorTap(); },
           [this] { anchorSet(); }, [this] { return ReaderListen::offered(m_sources.databases, m_sources.fields); },
           [this] {
               // Tested at the click, because m_listen is made later by ensureListen and can stay
               // null.
               if (m_listen)
                   m_listen->listen();
           }},
          this)),
      m_tip(new FirstUseTip(m_sources.settings, m_sources.view, m_sources.storeOpen, m_sources.texts, this)),
      m_toggle(new ReadingToggle(m_sources.view, m_sources.texts, this)),
      m_select(new ReaderSelect(
          {m_sources.databases, m_sources.fields, m_sources.history, m_sources.tags, m_sources.settings,
           m_sources.texts, openers},
          this, [this] { return shownKjv(); }, [this] { redrawSelection(); })),
      m_anchorClock([] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_audio(audio ? *audio : VerseAudio::instance())
{
    VerseListAccessible::install();
    setObjectName(u"reader"_s);
    m_list->setObjectName(u"reader-list"_s);
    m_list->setPadding(QMargins(kSidePadding, 8, kSidePadding, 48));
    m_languageLine->hide();
    m_toolbar->hide();
    m_tip->hide();
    m_toggle->hide();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolbar);
    column->addWidget(m_tip);
    column->addWidget(m_languageLine);
    column->addWidget(m_list, 1);
    setFocusProxy(m_list);

    connect(m_list, &PositionedList::positionsChanged, this, &ReaderScreen::onPositions);
    // The two flags serve different ends: m_moved stops guard from pulling the list back to its
    // start item, and m_userScrolled allows the resting place to be reported.
    connect(m_list, &PositionedList::scrollStarted, this, [this] {
        m_moved = true;
        m_userScrolled = true;
    });
    connect(m_list, &PositionedList::userScrolled, this, &ReaderScreen::onUserScroll);
    connect(m_list, &PositionedList::userScrolled, this, [this] {
        if (m_listen)
            m_listen->onScroll(ScrollNote::userScroll());
    });
    // The media key pauses and resumes the chapter being heard.
    for (const Qt::Key key : {Qt::Key_MediaTogglePlayPause, Qt::Key_MediaPlay, Qt::Key_MediaPause}) {
        // With this context the key works only while the focus is on this screen or on a widget
        // inside it.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &ReaderScreen::mediaKey);
    }
    connect(m_list, &PositionedList::scrollEnded, this, &ReaderScreen::onScrollEnded);
    connect(m_list, &PositionedList::swiped, this,
            [this](double velocity) { step(swipeStep(velocity, layoutDirection() == Qt::RightToLeft)); });
    // Before the handlers below.
    m_shades = new BookmarkShades(m_sources.bookmarks, bookmarkSources().places(), this);
    // Qt runs slots in the order they were connected, so anything BookmarkShades connects while it
    // is constructed has run before the handlers joined here ask it for shades.
    followSignals();
}

ReaderScreen::~ReaderScreen()
{
    // Stops the chapter while the rows it lights still stand.
    delete m_listen;
    // relight, litBox and the look's lightOf test this pointer, so a callback that still runs
    // during teardown has to find null and not the deleted object.
    m_listen = nullptr;
}

// Makes the listening part once, on the first rebuild that has data. Without a factory, or when
// the factory returns null, m_listen stays null and the next rebuild tries again; callers
// therefore test it each time.
void ReaderScreen::ensureListen()
{
    if (m_listen)
        return;
    ReaderListen::Hooks hooks;
    hooks.redraw = [this] { relight(); };
    hooks.itemOfKjv = [this](const Ref& kjv) { return itemOfKjv(kjv); };
    hooks.litBox = [this] { return litBox(); };
    hooks.beforeScroll = [this] {
        // A follow step moves the list as a hand would: the place it rests on is reported.
        m_moved = true;
        m_userScrolled = true;
        // With no jump reason left, guard returns at once and cannot pull the list away from the
        // verse being heard.
        m_jumpWhy.clear();
    };
    m_listen = m_sources.listen ? m_sources.listen(m_audio, m_list, std::move(hooks), this) : nullptr;
    if (!m_listen)
        return;
    // The cast relies on the constructor having installed a QVBoxLayout. Bars are inserted
    // directly below the list, so a bar added later pushes the ones already there further down.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertWidget(column->indexOf(m_list) + 1, m_listen->bar(this));
}

// Searches the items from the first on and returns the first match, or -1 when no loaded row
// carries the verse. Each row's parallels are searched after its primary units, so a verse that
// the primary lacks is still found through a parallel. Headings have no rows and drop out by
// themselves.
int ReaderScreen::itemOfKjv(const Ref& kjv) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        const ReaderItem& item = m_items[i];
        for (int index : item.rows) {
            const AlignedRow& row = item.chapter->rows.at(index);
            for (const Unit& unit : row.primaries())
                if (unit.kjv.contains(kjv))
                    return int(i);
            for (const QList<Unit>& units : row.parallels)
                for (const Unit& unit : units)
                    if (unit.kjv.contains(kjv))
                        return int(i);
        }
    }
    return -1;
}

// Refreshes at most two rows, the one lit before and the one lit now. When the light moves between
// verses of one paragraph both indexes are equal, and the row is listed once. An index of -1 means
// no light and is never handed to the list.
void ReaderScreen::relight()
{
    const std::optional<Ref> lit = m_listen ? m_listen->litRef() : std::nullopt;
    const int now = lit ? itemOfKjv(*lit) : -1;
    QList<int> rows;
    if (m_litItem >= 0)
        rows.append(m_litItem);
    if (now >= 0 && now != m_litItem)
        rows.append(now);
    m_litItem = now;
    m_list->refreshRows(rows);
}

// Gives nothing when no verse is lit, when the verse is in no item, or when the list has no
// rectangle for that item. Otherwise it tries the single verse first, since a prose paragraph can
// be far larger than the verse being heard.
std::optional<QRectF> ReaderScreen::litBox() const
{
    const std::optional<Ref> lit = m_listen ? m_listen->litRef() : std::nullopt;
    const int index = lit ? itemOfKjv(*lit) : -1;
    const QRect item = index >= 0 ? m_list->itemRect(index) : QRect();
    if (item.isEmpty())
        return std::nullopt;
    // The verse's own block when the row shows it apart, else the whole row.
    if (const auto* row = dynamic_cast<const VerseItemRow*>(m_list->rowAt(index))) {
        QRect box;
        // The key has to match the one the row keeps its blocks under: book 1, chapter 2, verse 3
        // asks for `en.1.2.3`. If no block answers, the whole row's rectangle is used.
        const QString key = u"en."_s + QString::number(lit->book) + u'.' + QString::number(lit->chapter) + u'.' +
                            QString::number(lit->verse);
        // The block's box is relative to its row, so it is moved by the row's corner to share the
        // coordinates of the item rectangle returned below.
        if (row->block(key, &box) && !box.isEmpty())
            return QRectF(box.translated(item.topLeft()));
    }
    return QRectF(item);
}

// Pauses what is playing, and otherwise goes on only while the listening bar is shown, so a media
// key pressed with no bar open starts nothing.
void ReaderScreen::mediaKey()
{
    if (!m_listen)
        return;
    if (m_listen->playingNow())
        m_listen->pause();
    else if (m_listen->barShown())
        m_listen->listen();
}

// Gives 1 for the next chapter, -1 for the previous one and 0 for a movement that is too slow,
// which step ignores. A fast swipe to the left has a negative velocity and gives 1; in a
// right-to-left layout the same swipe gives -1.
int ReaderScreen::swipeStep(double velocity, bool rightToLeft)
{
    if (std::abs(velocity) < PositionedList::kSwipeSpeed)
        return 0;
    const int step = velocity < 0 ? 1 : -1;
    return rightToLeft ? -step : step;
}

QList<std::pair<int, int>> ReaderScreen::loadedChapters() const
{
    QList<std::pair<int, int>> loaded;
    for (const ChapterPtr& chapter : m_chapters)
        loaded.append({chapter->book, chapter->chapter});
    return loaded;
}

// Matches each signal with the work it needs. Arrivals, languages, packs and the start sequence go
// through rebuild; a chosen word or verse restyles rows in place; tags, notes and bookmarks redraw
// only if updateLook finds a difference. The handlers that bypass rebuild test m_builtGen first,
// because they work on a look and items that only rebuild sets up.
void ReaderScreen::followSignals()
{
    Reading& reading = m_sources.reading;
    connect(&reading, &Reading::arrived, this, &ReaderScreen::rebuild);
    connect(&reading, &Reading::languagesChanged, this, &ReaderScreen::rebuild);
    connect(&m_sources.packs, &Packs::packsChanged, this, &ReaderScreen::rebuild);
    connect(&m_sources.start, &StartSequence::startChanged, this, &ReaderScreen::rebuild);
    connect(&reading, &Reading::wordChanged, this, &ReaderScreen::showWord);
    connect(&reading, &Reading::verseChanged, this, &ReaderScreen::showVerse);
    // The place changed without a new arrival, so the bars, the look and the footer follow it
    // while m_items and the list's start stay as they are.
    connect(&reading, &Reading::placeFollowed, this, [this] {
        if (m_builtGen < 0)
            return;
        updateBars();
        if (updateLook())
            m_list->itemsChanged(footerIndex() + 1);
        updateLanguageLine();
        updateFooter();
    });
    const auto marksChanged = [this] {
        if (m_builtGen >= 0 && updateLook())
            m_list->itemsChanged(footerIndex() + 1);
    };
    connect(&m_sources.tags, &Tags::tagsChanged, this, marksChanged);
    connect(&m_sources.notes, &Notes::commentsChanged, this, marksChanged);
    connect(&m_sources.bookmarks, &Bookmarks::bookmarksChanged, this, [this, marksChanged] {
        if (m_builtGen < 0)
            return;
        updateBars();
        marksChanged();
    });
    connect(&m_sources.view, &ViewState::barChanged, this, [this] {
        if (m_builtGen >= 0)
            updateBars();
    });
    connect(&m_sources.settings, &Settings::settingChanged, this, [this](Setting key) {
        // The settings the text, its bars and its tips show.
        static constexpr Setting shown[] = {
            Setting::Theme,   Setting::TextScale,   Setting::ParagraphMode, Setting::Layout,      Setting::TagMarks,
            Setting::HeatMap, Setting::HelpIcons,   Setting::BarAutohide,   Setting::RedLetters,  Setting::CharForms,
            Setting::TipSeen, Setting::OfflineMode, Setting::BookmarkBar,   Setting::FeedbackMode};
        // A setting missing from the array leaves the screen untouched when it changes, so a new
        // setting that affects the text or the bars has to be added there.
        if (std::find(std::begin(shown), std::end(shown), key) != std::end(shown))
            rebuild();
    });
}

// Storing the word in the look here also means that the next updateLook finds no word change and
// asks for no full redraw on that account.
void ReaderScreen::showWord()
{
    if (m_builtGen < 0 || m_look.selectedWord == m_sources.reading.selectedWord())
        return;
    // Only what the word lights changes: the rows in view take it in place, nothing is looked up.
    m_look.selectedWord = m_sources.reading.selectedWord();
    restyleVerses(&VerseItemRow::showWord);
}

// Calls the given member function on each verse row the list passes in; headings and the footer
// fail the cast and count as unchanged. A row that answers Moved needs a new layout as well, and
// one itemsChanged after the walk serves however many rows moved.
void ReaderScreen::restyleVerses(VerseItemRow::WordShown (VerseItemRow::*take)())
{
    bool moved = false;
    m_list->restyleRows([&moved, take](ListRow& row) {
        auto* verses = dynamic_cast<VerseItemRow*>(&row);
        const VerseItemRow::WordShown shown = verses ? (verses->*take)() : VerseItemRow::WordShown::Same;
        moved = moved || shown == VerseItemRow::WordShown::Moved;
        return shown != VerseItemRow::WordShown::Same;
    });
    if (moved)
        m_list->itemsChanged(footerIndex() + 1);
}

void ReaderScreen::showVerse()
{
    if (m_builtGen < 0)
        return;
    // A hidden screen leaves the jump for later: showEvent finds the flag and brings the verse
    // into view then.
    if (!isVisible())
        m_revealVerse = true;
    std::optional<Ref> current;
    if (m_sources.reading.verse())
        current = Ref{m_sources.reading.book(), m_sources.reading.chapter(), *m_sources.reading.verse()};
    if (current != m_look.current) {
        // As a word: only the verses that gain or lose the light change, in place.
        m_look.current = current;
        restyleVerses(&VerseItemRow::showVerse);
    }
    // Runs even when the verse is the same as before, so the bar always follows the current
    // selection.
    updateSelectBar();
}

// Brings the selected verse back into view, and leaves the list alone when the verse is already
// visible. aimIndex falls back to the chapter's heading for a verse it cannot find, so a heading
// here means there is nothing to reveal.
void ReaderScreen::revealVerse()
{
    const std::optional<int> verse = m_sources.reading.verse();
    if (m_builtGen < 0 || !verse || m_items.empty())
        return;
    const Ref ref{m_sources.reading.book(), m_sources.reading.chapter(), *verse};
    const int index = aimIndex(m_items, currentChapter(), ref);
    if (index < 0 || m_items[size_t(index)].heading() || itemInView(m_list->positions(), index))
        return;
    // The verse now stands where an opening would keep it, and the trail names it rather than
    // where the reader rested before.
    m_startIndex = index;
    m_startEdge = kRevealAlignment;
    m_list->jumpTo(index, kRevealAlignment);
    // Forgets where the reader last rested. updateBars then hands the toolbar no resting verse,
    // whichever place version is current.
    m_restGen = -1;
    m_restVerse.reset();
    updateBars();
}

// Brings the screen in line with the shared state. The branches run from the largest refresh to
// the smallest and exclude one another: openPlace also records the editions and the layout, so the
// later cases need no second pass after it. When the start is not ready, or the primary edition is
// not open, everything built is dropped instead.
void ReaderScreen::rebuild()
{
    if (!m_sources.ready() || !m_sources.databases.hasData() || !m_sources.databases.lang(m_sources.fields.primary)) {
        m_toolbar->hide();
        m_tip->hide();
        m_toggle->hide();
        // Skipped when nothing was built, so repeated signals before the data is there do not
        // reset the list over and over.
        if (!m_items.empty() || m_builtGen != -1) {
            m_chapters.clear();
            m_items.clear();
            m_builtGen = -1;
            m_list->reset(0, {});
        }
        return;
    }
    ensureListen();
    updateBars();
    // The answer has to be kept, because updateLook stores the new key as it compares and a second
    // call would report no change.
    const bool lookChanged = updateLook();
    if (m_sources.reading.placeVersion() != m_builtGen)
        openPlace();
    else if (langsKeyOf(m_sources.fields, m_sources.databases) != m_langsKey)
        reloadLanguages();
    else if (m_sources.fields.prose != m_prose)
        changeProse();
    else if (lookChanged)
        m_list->itemsChanged(footerIndex() + 1);
    updateLanguageLine();
    updateFooter();
    updateSelectBar();
}

// The chapter is allocated outside the guarded block, so the returned pointer is never null.
// Whatever the block does not fill keeps its default, and a chapter without rows still gets a
// heading from makeItems.
ChapterPtr ReaderScreen::loadChapter(int book, int chapter)
{
    auto loaded = std::make_shared<LoadedChapter>();
    loaded->book = book;
    loaded->chapter = chapter;
    guarded(u"reader load"_s, [&] {
        loaded->rows = m_sources.reading.rowsFor(book, chapter);
        // Counts over the rows just loaded, so it has to come after them.
        loaded->otherChapters = otherChaptersOf(loaded->rows, m_sources.fields.parallel);
        if (LangDb* primary = m_sources.databases.lang(m_sources.fields.primary))
            loaded->paras = primary->paragraphs(book, chapter);
    });
    return loaded;
}

// Builds the list anew around the reader's place: the chapter itself with its neighbours, where
// they exist. The place version, the editions key and the layout are recorded along the way, which
// is what lets the next rebuild see that nothing bigger than the look has changed.
void ReaderScreen::openPlace()
{
    const qint64 generation = m_sources.reading.placeVersion();
    m_builtGen = generation;
    m_langsKey = langsKeyOf(m_sources.fields, m_sources.databases);
    m_select->leave();
    // The old function and its cache go together; updateLook installs a new one that fills the
    // cache again for the chapters now loaded.
    m_look.parasOf = {};
    m_parasCache.clear();
    updateLook();

    m_chapters.clear();
    const int book = m_sources.reading.book();
    const int chapter = m_sources.reading.chapter();
    std::optional<BookChapter> previous;
    std::optional<BookChapter> next;
    guarded(u"reader open"_s, [&] {
        previous = m_sources.reading.neighbourChapter(book, chapter, -1);
        next = m_sources.reading.neighbourChapter(book, chapter, 1);
    });
    // The chapters are added in reading order. makeItems lays them out in that order, and
    // onPositions takes the first and the last as the ends to extend.
    if (previous)
        m_chapters.push_back(loadChapter(previous->book, previous->chapter));
    m_chapters.push_back(loadChapter(book, chapter));
    if (next)
        m_chapters.push_back(loadChapter(next->book, next->chapter));

    m_prose = m_sources.fields.prose;
    remakeItems();
    m_jumpWhy = u"open"_s;
    // A new place starts unmoved: guard may correct the first position, and no place is reported
    // until the reader scrolls.
    m_moved = false;
    m_userScrolled = false;
    m_lastWidth = width();

    // An explicit aim wins over the selected verse; with neither, aimIndex gives the chapter's
    // heading.
    std::optional<Ref> aim = m_sources.reading.aim();
    if (!aim && m_sources.reading.verse())
        aim = Ref{book, chapter, *m_sources.reading.verse()};
    // aimIndex gives -1 when the chapter has no items, and the list needs a real start index, so
    // the first item stands in.
    m_startIndex = std::max(0, aimIndex(m_items, currentChapter(), aim));
    m_startEdge = 0;
    startList();

    // Two turns later, once the list has settled, the opening view counts for the trail.
    QTimer::singleShot(0, this, [this, generation] {
        QTimer::singleShot(0, this, [this, generation] {
            // The captured version drops the report if another place was opened in the meantime.
            // After a scroll by the reader, restReports writes the trail instead.
            if (m_sources.reading.placeVersion() == generation && !m_userScrolled)
                trailRest(true);
        });
    });
}

// Loads the same chapters again for the editions now shown. Each load returns a new object, and
// items point at their chapter, so the items are remade before the list hears of the change. The
// paragraph cache is emptied because its marks may come from a database that has been replaced.
void ReaderScreen::reloadLanguages()
{
    m_langsKey = langsKeyOf(m_sources.fields, m_sources.databases);
    m_parasCache.clear();
    for (ChapterPtr& chapter : m_chapters)
        chapter = loadChapter(chapter->book, chapter->chapter);
    remakeItems();
    m_list->itemsChanged(footerIndex() + 1);
}

// Verses and paragraphs give different numbers of items, so an index from the old layout means
// nothing in the new one. The start is found again from the selected verse, or from the chapter's
// heading when none is selected.
void ReaderScreen::changeProse()
{
    m_prose = m_sources.fields.prose;
    remakeItems();
    std::optional<Ref> aim;
    if (m_sources.reading.verse())
        aim = Ref{m_sources.reading.book(), m_sources.reading.chapter(), *m_sources.reading.verse()};
    m_startIndex = std::max(0, aimIndex(m_items, currentChapter(), aim));
    m_startEdge = 0;
    m_jumpWhy = u"open"_s;
    m_moved = false;
    startList();
}

void ReaderScreen::remakeItems()
{
    m_items = makeItems(m_chapters, m_prose);
}

// The list gets one item more than the footer's index, because the footer is the last row but has
// no entry in m_items.
void ReaderScreen::startList()
{
    m_list->reset(
        footerIndex() + 1, [this](int index) { return makeRow(index); }, m_startIndex, m_startEdge);
}

// Finds the loaded chapter that the reading names as its place. If it is not among them the last
// loaded chapter is returned, and null only when none are loaded.
ChapterPtr ReaderScreen::currentChapter() const
{
    for (const ChapterPtr& chapter : m_chapters)
        if (chapter->book == m_sources.reading.book() && chapter->chapter == m_sources.reading.chapter())
            return chapter;
    return m_chapters.empty() ? nullptr : m_chapters.back();
}

std::unique_ptr<ListRow> ReaderScreen::makeRow(int index)
{
    if (index == footerIndex()) {
        ReaderFooter::Setup setup;
        setup.notesText = m_sources.texts.t(u"app.place_notes"_s);
        setup.previousText = m_sources.texts.t(u"app.prev_chapter"_s);
        setup.nextText = m_sources.texts.t(u"app.next_chapter"_s);
        setup.canPrevious = m_sources.reading.canStep(-1);
        setup.canNext = m_sources.reading.canStep(1);
        setup.onNotes = [this] { m_openers.openPlaceNotes(this); };
        setup.onStep = [this](int n) { step(n); };
        auto row = std::make_unique<ReaderFooterRow>(std::move(setup));
        row->widget()->setLayoutDirection(layoutDirection());
        return row;
    }
    // An index outside the list gives no row; this also keeps the lookup in m_items below within
    // its bounds.
    if (index < 0 || index > footerIndex())
        return nullptr;
    const ReaderItem& item = m_items[size_t(index)];
    if (item.heading())
        return std::make_unique<ChapterHeadingRow>(m_look, item.chapter->book, item.chapter->chapter, index == 0);
    // Only the item's first verse decides about the space above it, and marks within a verse do
    // not count. A `title` mark opens a paragraph in makeItems but adds no space here. The first
    // item and an item right below a heading get none either.
    bool marked = false;
    for (const ParaMark& mark : item.chapter->paras.value(item.chapter->rows.at(item.rows.first()).unit.ref.verse))
        marked = marked || (mark.word < 0 && (mark.kind == u"para"_s || mark.kind == u"section"_s));
    const bool spaced = marked && index > 0 && !m_items[size_t(index - 1)].heading();
    return std::make_unique<VerseItemRow>(m_look, item, m_prose, spaced);
}

// Fills the shared look from settings, editions and theme, and returns whether the rows need a
// redraw. The answer comes from a joined text key and a few separate comparisons, so a new value
// that should cause a redraw has to enter one of them. Much of what the rows need is given as
// functions that look things up when called.
bool ReaderScreen::updateLook()
{
    // The look's functions outlive this call; they hold the facets, which outlive the screen.
    const DatabaseKeeper& databases = m_sources.databases;
    const MirrorFields& fields = m_sources.fields;
    const StateServices& texts = m_sources.texts;
    const int width = this->width();
    // Counts each parallel code, whether its edition is open or not, unlike m_look.parallels,
    // which lists the open ones.
    const int languages = 1 + int(m_sources.fields.parallel.size());
    const double scale = m_sources.fields.textScale;
    const ParallelLayout layout = m_sources.fields.layout;
    // Automatic layout needs 300 pixels for each language, times the text scale: two languages at
    // scale 1.5 stand side by side from a width of 900 on. With a single language there is nothing
    // to set beside it.
    const bool side =
        languages > 1 && (layout == ParallelLayout::Columns ||
                          (layout == ParallelLayout::Auto && width / double(languages) >= scale * kColumnShare));
    m_narrow = width < kNarrowWidth;

    m_look.fontSize = kBaseFontSize * scale;
    m_look.bible = font();
    // The edition's fonts come first and the widget's own families after them, as a fallback for
    // characters those fonts lack.
    m_look.bible.setFamilies(m_sources.fonts.fontsFor(m_sources.fields.primary) + font().families());
    // Rounded to whole pixels, so a scale of 1.3 gives 23.4 and then 23. QFont does not accept a
    // pixel size of zero or less, hence the lower limit of 1.
    m_look.bible.setPixelSize(std::max(1, int(std::lround(m_look.fontSize))));
    m_look.label = font();
    m_look.label.setPointSizeF(font().pointSizeF() * 0.85);
    m_look.label.setWeight(QFont::Medium);
    m_look.label.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_look.sideBySide = side;
    m_look.languages = languages;
    m_look.primary = m_sources.fields.primary;
    m_look.parallels.clear();
    m_look.rtl.clear();
    m_look.wordJoin.clear();
    for (const QString& code : QStringList{m_sources.fields.primary} + m_sources.fields.parallel) {
        LangDb* edition = m_sources.databases.lang(code);
        if (!edition)
            continue;
        // Keeps a code listed twice, or the primary listed again as a parallel, from getting a
        // second column.
        if (code != m_sources.fields.primary && !m_look.parallels.contains(code))
            m_look.parallels.append(code);
        m_look.rtl.insert(code, edition->rtl());
        m_look.wordJoin.insert(code, edition->wordJoin());
    }
    // The old value is kept aside before it is overwritten, since the comparison at the end needs
    // both.
    const std::optional<Ref> wasCurrent = m_look.current;
    m_look.current.reset();
    if (m_sources.reading.verse())
        m_look.current = Ref{m_sources.reading.book(), m_sources.reading.chapter(), *m_sources.reading.verse()};
    m_look.mirrored = layoutDirection() == Qt::RightToLeft;
    m_look.tagMarks = m_sources.fields.tagMarks;
    m_look.favorites.clear();
    guarded(u"reader favourites"_s, [&] { m_look.favorites = m_sources.tags.favoriteKeys(); });
    const bool wordChanged = m_look.selectedWord != m_sources.reading.selectedWord();
    m_look.selectedWord = m_sources.reading.selectedWord();
    m_look.redLetters.clear();
    m_look.printedBrackets.clear();
    m_look.phraseSpans.clear();
    for (const QString& code : QStringList{m_sources.fields.primary} + m_sources.fields.parallel) {
        if (LangDb* edition = m_sources.databases.lang(code)) {
            m_look.redLetters.insert(code, m_sources.settings.redFor(code));
            m_look.printedBrackets.insert(code, edition->meta().value(u"brackets"_s) == u"printed"_s);
            m_look.phraseSpans.insert(code, edition->phraseSpans());
        }
    }
    // The function looks the edition up by its code on each call and does not hold the LangDb
    // pointer, so an edition that is no longer there gives an empty set.
    m_look.spanHold = [&databases](const QString& code, const Ref& at) {
        LangDb* edition = databases.lang(code);
        QSet<int> hold;
        if (edition)
            guarded(u"reader span hold"_s, [&] { hold = edition->spanHold(at); });
        return hold;
    };
    // The lookup is made anew on each pass, and the function below holds its own shared pointer.
    // Copies of an older look can therefore go on using the lookup they were given.
    m_marks = std::make_shared<VerseMarkLookup>(m_sources.tags, m_sources.notes, colorsOf(this).primary);
    m_look.marksOf = [marks = m_marks, &databases](const QString& code, const Unit& unit, bool primary) {
        VerseMarks found;
        guarded(u"reader marks"_s, [&] {
            found = marks->tagMarks({unit});
            if (primary)
                if (LangDb* edition = databases.lang(code))
                    found.comments = marks->comments(*edition, unit);
        });
        return found;
    };
    QHash<Ref, int> shades;
    guarded(u"reader bookmark shades"_s, [&] { shades = m_shades->shades(); });
    const bool shadesMoved = shades != m_lookShades;
    m_lookShades = shades;
    const bool dark = &colorsOf(this) == &darkColors();
    // Works on a copy of the shades, so a look answers alike for all rows until the next pass. A
    // unit covering several KJV verses takes the colour of the first one that has a shade: for
    // verses 3 and 4 with only 4 shaded, it takes the colour of 4.
    m_look.shadeOf = [shades, dark](const Unit& unit) -> std::optional<std::pair<QColor, QColor>> {
        for (const Ref& kjv : unit.kjv) {
            if (const auto found = shades.constFind(kjv); found != shades.cend()) {
                const BookmarkColors colours = bookmarkColors(*found, dark);
                return std::pair{colours.fill, colours.onFill};
            }
        }
        return std::nullopt;
    };
    m_look.t = [&texts](const QString& key) { return texts.t(key); };
    m_look.absentLine = [&databases, &texts](const QString& code, const Unit& unit) {
        LangDb* edition = databases.lang(code);
        const QString ref = edition ? absentRef(*edition, unit) : unit.ref.toString();
        return texts.t(u"edlabel.absent_line"_s, QMap<QString, QString>{{u"ref"_s, ref}});
    };
    // Only the `en` edition is ever lit; units of other languages get a KjvLight left at its
    // defaults.
    m_look.lightOf = [this](const QString& lang, const Unit& unit) {
        return m_listen && lang == u"en"_s ? m_listen->lightFor(unit) : KjvLight{};
    };
    if (m_listen)
        m_listen->lineHeight = m_look.lineHeight();
    m_look.onTap = [this](const QString& lang, const Unit& unit, SpanTap tap, int index, const Word* word) {
        onVerseTap(lang, unit, tap, index, word);
    };
    // This refers to the selection held by m_select, so the two functions below answer with its
    // state at the time of the call. selecting and wordsMode are plain copies and change only when
    // updateLook runs again.
    const ReadSelection& chosen = m_select->selection();
    m_look.selecting = chosen.active();
    m_look.wordsMode = chosen.active() && chosen.words();
    m_look.chosen = [&chosen](const Unit& unit) { return chosen.chosen(unit); };
    m_look.pickRange = [&chosen](const QString& code, qint64 seq) { return chosen.pickRange(code, seq); };
    m_look.onPress = [this](const QString&, const Unit& unit, bool range) {
        if (range)
            m_select->rangeTo(unit);
        else
            m_select->press(unit);
    };
    const ThemeColors& colours = colorsOf(this);
    m_look.text = colours.onSurface;
    m_look.muted = colours.onSurfaceVariant;
    m_look.outline = colours.outline;
    m_look.accent = colours.primary;
    m_look.currentFill = colours.surfaceContainerHighest;
    m_look.chosenFill = colours.primaryContainer;
    m_look.strongsFill = colours.tertiaryContainer;
    m_look.familyFill = colours.secondaryContainer;
    m_look.red = colours.wordsOfJesus;
    m_look.litFill = colours.readAloud;
    m_look.gold = colours.gold;
    m_look.editionMark = colours.editionMark;
    m_look.bookName = [&databases, &fields](int book) {
        LangDb* primary = databases.lang(fields.primary);
        return primary ? primary->names().value(book) : QString();
    };
    m_look.versionOf = [&databases](const QString& code, int book) {
        LangDb* edition = databases.lang(code);
        return edition ? edition->versionOf(book) : code.toUpper();
    };
    // Remembers the marks under a key such as `en.1.3`. An empty result is stored too, so an
    // edition without marks is asked only once for a chapter. openPlace and reloadLanguages empty
    // the cache.
    m_look.parasOf = [this, &databases](const QString& code, int book, int chapter) {
        const QString key = code + u'.' + QString::number(book) + u'.' + QString::number(chapter);
        if (const auto found = m_parasCache.constFind(key); found != m_parasCache.cend())
            return *found;
        QMap<int, QList<ParaMark>> marks;
        guarded(u"reader paragraphs"_s, [&] {
            if (LangDb* edition = databases.lang(code))
                marks = edition->paragraphs(book, chapter);
        });
        m_parasCache.insert(key, marks);
        return marks;
    };

    // Comes after the fonts and colours have been set, because lookKey reads them from the look.
    m_look.shapeKey = m_look.lookKey();

    // Three languages side by side give 3 × 520 - 32 = 1528 pixels, and the single stack 760 - 32
    // = 728.
    const int maxWidth = (side ? languages * kColumnMax : kSingleMax) - 2 * kSidePadding;
    QStringList favourites = m_look.favorites.values();
    // A QSet has no fixed order. Unsorted, the same favourites could give a different key and
    // cause a redraw for nothing.
    favourites.sort();
    const QString favouriteKey = favourites.join(u',');
    m_list->setMaxContentWidth(maxWidth);
    const QString key = QStringList{QString::number(m_look.fontSize),
                                    side ? u"side"_s : u"stack"_s,
                                    QString::number(languages),
                                    m_look.primary,
                                    m_look.parallels.join(u','),
                                    m_look.text.name(),
                                    m_look.accent.name(),
                                    m_look.bible.family(),
                                    layoutDirection() == Qt::RightToLeft ? u"rtl"_s : u"ltr"_s,
                                    favouriteKey,
                                    m_look.tagMarks ? u"tags"_s : u"notags"_s,
                                    m_select->key(),
                                    marksKey()}
                            .join(u'|');
    // Shades, the chosen word and the selected verse are not in the key, so their changes are
    // added here.
    const bool changed = key != m_lookKey || shadesMoved || wordChanged || m_look.current != wasCurrent;
    m_lookKey = key;
    return changed;
}

// Sums up the tags and the tagged ranges of the loaded chapters as text, so that updateLook can
// notice a change by comparing strings. A tag with another colour changes the first part, an added
// or moved range the second. It reads m_marks, so updateLook has to make that lookup before
// calling it.
QString ReaderScreen::marksKey()
{
    QStringList parts;
    guarded(u"reader marks"_s, [&] {
        for (const UserTag& tag : m_sources.tags.tags())
            parts.append(QString::number(tag.id) + u':' + QString::number(tag.color));
        for (const ChapterPtr& chapter : m_chapters)
            for (const TaggedVerse& entry : m_marks->chapter(chapter->book, chapter->chapter))
                parts.append(QString::number(entry.id) + u'@' + entry.from.toString() + u'-' + entry.to.toString());
    });
    return parts.join(u',');
}

void ReaderScreen::updateLanguageLine()
{
    if (!m_look.sideBySide) {
        m_languageLine->hide();
        return;
    }
    const ChapterPtr current = currentChapter();
    QStringList labels;
    for (const QString& code : QStringList{m_sources.fields.primary} + m_sources.fields.parallel) {
        LangDb* edition = m_sources.databases.lang(code);
        if (!edition) {
            // An edition that is not open is named by its bare code, which keeps the labels after
            // it in their places.
            labels.append(code);
            continue;
        }
        QString label = edition->bookEditionName(m_sources.reading.book());
        if (label.isEmpty())
            label = edition->editionName();
        if (code != m_sources.fields.primary && current && current->otherChapters.contains(code)) {
            const int other = current->otherChapters.value(code);
            // When a parallel numbers its chapters differently the label says so: with the primary
            // at chapter 10 and most of the parallel's units from chapter 9, the book's name and 9
            // are added.
            if (other != m_sources.reading.chapter())
                label += u" · "_s +
                         edition->names().value(m_sources.reading.book(), QString::number(m_sources.reading.book())) +
                         u' ' + QString::number(other);
        }
        labels.append(label);
    }
    m_languageLine->setLabels(labels);
    // The content width leaves out the side padding, so it is added back on both sides.
    m_languageLine->setSpan(m_list->contentWidth() + 2 * kSidePadding);
    m_languageLine->show();
}

void ReaderScreen::updateBars()
{
    const bool immersive = m_sources.view.immersive();
    // With the bars gone the text keeps the keys, so that Esc brings them back.
    if (immersive && m_toolbar->isVisible() && isVisible() && !m_list->hasFocus())
        m_list->setFocus(Qt::OtherFocusReason);
    m_toolbar->setVisible(!immersive);
    // The resting verse is passed on only if it was noted for the current place version; after a
    // new arrival the old one would name a verse of another place.
    if (!immersive)
        m_toolbar->refresh(m_restGen == m_sources.reading.placeVersion() ? m_restVerse : std::nullopt);
    m_tip->refresh();
    updateBookmarkBar();
    updateWalkBar();
    m_toggle->refresh(width() < kNarrowWidth || immersive);
    m_toggle->show();
    placeToggle();
    // Again once the column has laid out the bars above the list.
    QTimer::singleShot(0, this, [this] { placeToggle(); });
}

// Keeps the bar in existence just while it should show: switched on, no tag walk running, the bars
// not hidden and the window large enough. When the bar already matches that, the call does
// nothing, so it can run on each resize.
void ReaderScreen::updateBookmarkBar()
{
    const bool shown = m_sources.bookmarks.bookmarkBarOpen() && !m_sources.bookmarks.walk() &&
                       !m_sources.view.immersive() && bookmarkBarFits(windowSizeOf(this), 0);
    if (shown && !m_bookmarkBar) {
        m_bookmarkBar = new BookmarkBar(bookmarkSources(), m_sources.packs, m_sources.settings, m_openers, this);
        // Right under the text, above the bars that come and go with a selection.
        auto* column = static_cast<QVBoxLayout*>(layout());
        column->insertWidget(column->indexOf(m_list) + 1, m_bookmarkBar);
        m_bookmarkBar->rebuild();
    } else if (!shown && m_bookmarkBar) {
        // Later: the bar's own close button may be what asked; its order starts anew next time.
        m_bookmarkBar->hide();
        // The bar was hidden first because deleteLater leaves it alive until control is back in
        // the event loop. Clearing the pointer lets the next call make a new bar.
        m_bookmarkBar->deleteLater();
        m_bookmarkBar = nullptr;
    }
}

BookmarkSources ReaderScreen::bookmarkSources() const
{
    return {m_sources.bookmarks, m_sources.history, m_sources.reading,
            m_sources.databases, m_sources.fields,  m_sources.texts};
}

// Shows the walk's bar while a walk runs. updateBookmarkBar removes its own bar under the same
// condition and updateBars calls it first, so the two do not stand below the text together.
void ReaderScreen::updateWalkBar()
{
    const bool shown = m_sources.bookmarks.walk().has_value() && !m_sources.view.immersive();
    if (shown && !m_walkBar) {
        m_walkBar = new TagWalkBar(m_sources.bookmarks, m_sources.reading, m_sources.texts, this);
        // Under the chapters, where the bookmark bar stands while no walk runs.
        auto* column = static_cast<QVBoxLayout*>(layout());
        column->insertWidget(column->indexOf(m_list) + 1, m_walkBar);
    } else if (!shown && m_walkBar) {
        // Later: the bar's own stop button may be what asked.
        m_walkBar->hide();
        m_walkBar->deleteLater();
        m_walkBar = nullptr;
    }
    // Refreshed on each call, not only when the bar is made, because the walk moves on while the
    // bar stays.
    if (m_walkBar)
        m_walkBar->refresh();
}

void ReaderScreen::placeToggle()
{
    // At the top end: over the reading area when narrow, over the whole screen when wide.
    const bool narrow = width() < kNarrowWidth;
    const int top = narrow && m_toolbar->isVisible() ? m_list->geometry().top() + 4 : 4;
    // Four pixels from the end edge: in a screen 500 pixels wide a toggle of 40 stands at 456, and
    // in a right-to-left layout at 4.
    const int x = layoutDirection() == Qt::RightToLeft ? 4 : width() - 4 - m_toggle->width();
    m_toggle->move(x, top);
    // The toggle overlaps its sibling widgets, so it has to be brought above them, including those
    // added since the last time.
    m_toggle->raise();
}

void ReaderScreen::say(const QString& text, int seconds)
{
    if (Messenger* messenger = Messenger::of(this)) {
        MessengerNote note;
        note.text = text;
        note.ms = seconds * 1000;
        note.key = u"reader-anchor-say"_s;
        note.closesOnTap = true;
        messenger->post(std::move(note));
    }
}

// The first tap acts at once and does not wait to see whether another follows. A second tap within
// 500 milliseconds shows only the hint: taps at 1000 and 1400 are 400 apart and count as double.
// Each tap stores its time, so a third quick tap gives the hint again. The absolute difference
// covers a system clock set back between taps.
void ReaderScreen::anchorTap()
{
    const qint64 now = m_anchorClock();
    const std::optional<qint64> previous = m_lastAnchorTap;
    m_lastAnchorTap = now;
    if (previous && std::abs(now - *previous) <= kDoubleTapMs) {
        say(m_sources.texts.t(u"app.bm_button_hint"_s), 4);
        return;
    }
    guarded(u"reader bookmark tap"_s, [&] {
        m_sources.bookmarks.setBookmarkBar(true);
        // The bar opens in any case, but only an active bookmark has a place to go to; if going
        // there fails, the reader is told.
        if (const std::optional<qint64> active = m_sources.bookmarks.activeBookmark())
            if (!m_sources.bookmarks.goToBookmark(*active))
                say(m_sources.texts.t(u"app.bm_not_here"_s));
    });
}

void ReaderScreen::anchorSet()
{
    // Forgets the earlier tap, so that a tap soon after the hold counts as a first one and not as
    // a double tap.
    m_lastAnchorTap.reset();
    guarded(u"reader bookmark hold"_s, [&] {
        const std::optional<qint64> active = m_sources.bookmarks.activeBookmark();
        // With no active bookmark a new one is made here; otherwise the active one is moved to
        // this place.
        if (!active) {
            // Said only when the bar is not there to show the new bookmark.
            const bool barShows = m_sources.bookmarks.bookmarkBarOpen() && bookmarkBarFits(windowSizeOf(this), 0);
            newBookmarkHereSaying(this, bookmarkSources(), !barShows);
            return;
        }
        moveBookmarkHereSaying(this, bookmarkSources(), *active);
    });
}

// Changes the two buttons of the existing row in place, and does nothing while the list has no
// footer row. makeRow asks canStep again, so a footer made later starts out right. The object
// names must match those the footer gives its buttons.
void ReaderScreen::updateFooter()
{
    if (ListRow* row = m_list->rowAt(footerIndex())) {
        if (QWidget* footer = row->widget()) {
            if (auto* previous = footer->findChild<QWidget*>(u"reader-prev-chapter"_s))
                previous->setEnabled(m_sources.reading.canStep(-1));
            if (auto* next = footer->findChild<QWidget*>(u"reader-next-chapter"_s))
                next->setEnabled(m_sources.reading.canStep(1));
        }
    }
}

// --- The list's movement ---

double ReaderScreen::listMargin() const
{
    // Turns the pixel margin into a share of the view's height, the unit of the item positions:
    // 600 pixels give 12 / 600 = 0.02. A view without height gives 0, which avoids a division by
    // zero.
    const int height = m_list->viewport()->height();
    return height > 0 ? kRestMargin / height : 0;
}

// Answers each change of the visible items in three steps: guard checks the intended start, the
// resting item is reported, and a neighbouring chapter is fetched when an end comes near. Changes
// to the list are posted, so that it is not altered inside its own signal.
void ReaderScreen::onPositions()
{
    const std::vector<ItemPosition>& shown = m_list->positions();
    if (shown.empty() || m_items.empty() || m_chapters.empty())
        return;
    const auto [low, high] =
        std::minmax_element(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    const ItemPosition top = *low;
    const ItemPosition bottom = *high;

    guard(shown);

    const int footer = footerIndex();
    const std::optional<ItemPosition> resting = restingItem(shown, listMargin());
    if (resting && resting->index != footer) {
        const ReaderItem& item = m_items[size_t(resting->index)];
        // A place is noted only after a scroll by the reader, and only while the items belong to
        // the current place; positions left over from before an arrival would otherwise be noted
        // for the new one.
        if (m_userScrolled && m_sources.reading.placeVersion() == m_builtGen)
            if (const std::optional<Unit> unit = topVerse(item, *resting))
                guarded(u"reader note place"_s, [&] { m_sources.history.notePlace(*unit); });
        const int book = item.chapter->book;
        const int chapter = item.chapter->chapter;
        if (book != m_sources.reading.book() || chapter != m_sources.reading.chapter()) {
            // The version is captured now and compared when the timer runs, so a place opened in
            // between is not overwritten with the older chapter.
            QTimer::singleShot(0, this, [this, generation = m_builtGen, book, chapter] {
                if (m_sources.reading.placeVersion() == generation)
                    guarded(u"reader reading at"_s, [&] { m_sources.reading.readingAt(book, chapter); });
            });
        }
    }

    // With 40 items, an index of 37 or more in view asks for the next chapter, before the reader
    // reaches the end.
    if (bottom.index >= int(m_items.size()) - 3) {
        const ChapterPtr last = m_chapters.back();
        std::optional<BookChapter> next;
        guarded(u"reader append"_s, [&] { next = m_sources.reading.neighbourChapter(last->book, last->chapter, 1); });
        if (next) {
            QTimer::singleShot(0, this, [this, last, next = *next] {
                // Several position changes can queue the same append before the first one runs.
                // Once it has run, the last chapter is a different object and the rest stop here.
                if (m_chapters.empty() || m_chapters.back() != last)
                    return;
                m_chapters.push_back(loadChapter(next.book, next.chapter));
                remakeItems();
                m_list->itemsChanged(footerIndex() + 1);
                if (!m_moved)
                    m_jumpWhy = u"append"_s;
            });
        }
    }

    if (top.index <= 1) {
        const ChapterPtr first = m_chapters.front();
        std::optional<BookChapter> previous;
        guarded(u"reader prepend"_s,
                [&] { previous = m_sources.reading.neighbourChapter(first->book, first->chapter, -1); });
        if (previous) {
            QTimer::singleShot(0, this, [this, first, previous = *previous, index = top.index, edge = top.leading] {
                if (m_chapters.empty() || m_chapters.front() != first)
                    return;
                const ChapterPtr added = loadChapter(previous.book, previous.chapter);
                m_chapters.insert(m_chapters.begin(), added);
                remakeItems();
                // The new chapter's items shift all later indexes. A chapter of 30 rows shown one
                // by one adds 31 with its heading, so an item at index 1 is found again at 32,
                // with its old edge kept.
                const auto k = std::count_if(m_items.begin(), m_items.end(),
                                             [&added](const ReaderItem& item) { return item.chapter == added; });
                m_startIndex = int(k) + index;
                m_startEdge = edge;
                m_jumpWhy = u"prepend"_s;
                // Lets guard check this restart as it does an opening, and put the list back if it
                // settles somewhere else.
                m_moved = false;
                startList();
            });
        }
    }
}

// Checks that the list settled at the start it was given, as long as nobody has moved it. The
// reason is cleared before the jump is posted, so one start leads to at most one correction and
// the two cannot chase each other.
void ReaderScreen::guard(const std::vector<ItemPosition>& shown)
{
    if (m_jumpWhy.isEmpty() || m_moved)
        return;
    const std::optional<QString> reason = focusJumpReason(m_startIndex, footerIndex(), shown, m_startEdge);
    if (!reason)
        return;
    qDebug().noquote() << u"reader guard: item "_s + QString::number(m_startIndex) + u' ' + *reason + u" after "_s +
                              m_jumpWhy + u", jumping to it"_s;
    m_jumpWhy.clear();
    QTimer::singleShot(0, this, [this] {
        // Tested again because the reader may have begun to scroll before the timer ran.
        if (!m_moved)
            m_list->jumpTo(m_startIndex, m_startEdge);
    });
}

void ReaderScreen::onUserScroll(int dy)
{
    m_moved = true;
    m_userScrolled = true;
    // Scrolling with a positive distance hides the bar and a negative one brings it back; a
    // distance of zero says nothing about direction and leaves it alone.
    if (dy != 0)
        m_sources.view.setBarHidden(dy > 0);
}

void ReaderScreen::onScrollEnded()
{
    // A scroll that no reader or follow step began is the screen's own and is not reported.
    if (!m_userScrolled)
        return;
    QTimer::singleShot(0, this, [this] { restReports(); });
}

// The order matters: the place is flushed to the history first, because noteRest and trailRest
// then ask the history for the unit rested on.
void ReaderScreen::restReports()
{
    guarded(u"reader rest"_s, [&] {
        m_sources.history.flushPlace();
        m_sources.reading.restReading();
    });
    noteRest();
    trailRest();
}

// Keeps the verse rested on for the toolbar, stamped with the place version so that it lapses at
// the next arrival. onPositions reports a new chapter one turn late, so a mismatch of chapters is
// tried once more; passing false ends it there and avoids an endless loop of timers.
void ReaderScreen::noteRest(bool again)
{
    const std::optional<Unit> unit = m_sources.history.restUnit();
    if (!unit)
        return;
    if (unit->ref.book == m_sources.reading.book() && unit->ref.chapter == m_sources.reading.chapter()) {
        if (m_restGen != m_sources.reading.placeVersion() || m_restVerse != unit->ref.verse) {
            m_restGen = m_sources.reading.placeVersion();
            m_restVerse = unit->ref.verse;
            if (m_builtGen >= 0)
                updateBars();
        }
    } else if (again) {
        // The chapter in view may be reported to the reading right after this.
        QTimer::singleShot(0, this, [this] { noteRest(false); });
    }
}

// Reports the range from the first verse in view to the last. After a scroll the first comes from
// the history. For a freshly opened place, or when the history has none, it is worked out from the
// top item's position.
void ReaderScreen::trailRest(bool opened)
{
    if (m_items.empty())
        return;
    const std::vector<ItemPosition> shown = inViewItems(m_list->positions(), footerIndex(), listMargin());
    if (shown.empty())
        return;
    const ItemPosition& top = shown.front();
    const ItemPosition& bottom = shown.back();
    std::optional<Unit> first = m_sources.history.restUnit();
    if (opened || !first)
        first = topVerse(m_items[size_t(top.index)], top);
    const std::optional<Unit> last = footVerse(m_items[size_t(bottom.index)], bottom);
    if (first && last)
        guarded(u"reader trail"_s, [&] { m_sources.reading.trailShow(*first, *last); });
}

void ReaderScreen::step(int n)
{
    // swipeStep gives 0 for a movement that is too slow to count.
    if (n == 0)
        return;
    guarded(u"reader step"_s, [&] { m_sources.reading.stepChapter(n); });
}

// Covers all loaded chapters and not just the rows in view, in reading order. Repeats are left in
// when two units name the same KJV verse.
QList<Ref> ReaderScreen::shownKjv() const
{
    QList<Ref> shown;
    for (const ChapterPtr& chapter : m_chapters)
        for (const AlignedRow& row : chapter->rows)
            for (const Unit& unit : row.primaries())
                shown += unit.kjv;
    return shown;
}

void ReaderScreen::redrawSelection()
{
    if (m_builtGen < 0)
        return;
    if (updateLook())
        m_list->itemsChanged(footerIndex() + 1);
    // Updated even when the look is unchanged, since the bar has its own setup to refresh.
    updateSelectBar();
}

void ReaderScreen::updateSelectBar()
{
    if (!m_select->selection().active()) {
        if (m_selectBar)
            m_selectBar->hide();
        return;
    }
    // Made on first use and afterwards hidden and shown again, unlike the bookmark and walk bars.
    // It goes to the end of the column, below any bar that stands under the list.
    if (!m_selectBar) {
        m_selectBar = new ReadSelectBar(m_sources.texts, this);
        layout()->addWidget(m_selectBar);
    }
    m_selectBar->setup(m_select->barSetup());
    m_selectBar->show();
}

// Returns true when the key was used, which makes keyPressEvent accept it. Select all is always
// used, even when the chapter has no verses to choose. Copy and Esc count only while a selection
// is on, so that otherwise they keep their usual meaning.
bool ReaderScreen::selectionKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        // The chapter in view, as the reader's place says.
        QList<Ref> refs;
        if (const ChapterPtr chapter = currentChapter())
            for (const AlignedRow& row : chapter->rows)
                for (const Unit& unit : row.primaries())
                    refs += unit.kjv;
        if (!refs.isEmpty())
            m_select->chooseAll(refs);
        return true;
    }
    if (event->matches(QKeySequence::Copy) && m_select->selection().active()) {
        guarded(u"reader copy"_s, [&] { m_select->copy(); });
        return true;
    }
    // Esc leaves select mode, as the bar's close button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_select->selection().active()) {
        m_select->close();
        return true;
    }
    return false;
}

void ReaderScreen::onVerseTap(const QString& tappedLang, const Unit& tappedUnit, SpanTap tap, int index,
                              const Word* tappedWord)
{
    // The row that was tapped holds these; choosing a word or a verse notifies, and the rows may be
    // made again before this ends: work on copies.
    const QString lang = tappedLang;
    const Unit unit = tappedUnit;
    const std::optional<Word> wordCopy = tappedWord ? std::optional<Word>(*tappedWord) : std::nullopt;
    const Word* word = wordCopy ? &*wordCopy : nullptr;
    // While a selection is on, a tap only changes it and opens nothing. A tap that does not pick a
    // word counts for the whole verse, but not in word mode, where it is ignored.
    if (m_select->selection().active()) {
        if (tap == SpanTap::Pick)
            m_select->pick(lang, unit, index);
        else if (!m_select->selection().words())
            m_select->tap(unit);
        return;
    }
    switch (tap) {
    case SpanTap::Word:
    case SpanTap::PlainWord: {
        if (!word)
            return;
        const bool tagged = tap == SpanTap::Word;
        LangDb* edition = m_sources.databases.lang(lang);
        const QString shown = tagged && edition ? tappedWordText(*edition, unit, index, *word) : word->text;
        const auto& chosen = m_sources.reading.selectedWord();
        // A tap on the word that is already chosen clears the choice. Edition, verse and index
        // must all agree, so the same word elsewhere in the verse is chosen anew.
        if (chosen && chosen->lang == lang && chosen->ref == unit.ref && chosen->index == index) {
            guarded(u"reader word"_s, [&] { m_sources.reading.selectWord(std::nullopt); });
            return;
        }
        // A plain word is stored with no tags, so nothing can be matched through Strong's numbers
        // for it.
        WordSelection selection{lang, unit.ref, index, tagged ? word->tags : QStringList{}, word->text, shown};
        guarded(u"reader word"_s, [&] { m_sources.reading.selectWord(selection); });
        // A wide window shows the study beside the text; a narrower one opens it.
        if (window()->width() >= kWideWindow)
            return;
        if (tagged)
            m_openers.showWordStudySheet(this, word->tags, lang, shown, unit.ref, /*follow=*/true, /*record=*/false,
                                         std::nullopt);
        else
            m_openers.showNoStrongsSheet(this, lang, unit, word->text);
        return;
    }
    case SpanTap::Number:
    case SpanTap::None:
        // While the chapter is heard, a verse number starts it again from there.
        if (tap == SpanTap::Number && lang == u"en"_s && m_listen && m_listen->playingNow()) {
            m_listen->listen(unit.ref);
            return;
        }
        // selectVerse takes only a number, which counts within the reading's own chapter. A verse
        // of a parallel or of a neighbouring chapter is therefore not selected, but its page still
        // opens.
        if (lang == m_sources.fields.primary && unit.ref.book == m_sources.reading.book() &&
            unit.ref.chapter == m_sources.reading.chapter())
            guarded(u"reader verse"_s, [&] { m_sources.reading.selectVerse(unit.ref.verse); });
        m_openers.openVersePage(this, lang, unit);
        return;
    // Without a selection these two have nothing to change here.
    case SpanTap::Toggle:
    case SpanTap::Pick:
        return;
    }
}

// --- Events ---

void ReaderScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeToggle();
    if (m_builtGen >= 0)
        updateBookmarkBar();
    // The bookmark bar was handled above because it depends on the window's height too. The rest
    // follows the width alone, so a change of height stops here.
    if (std::abs(width() - m_lastWidth) < 1)
        return;
    m_lastWidth = width();
    if (m_builtGen < 0)
        return;
    updateBars();
    if (updateLook())
        m_list->itemsChanged(footerIndex() + 1);
    updateLanguageLine();
}

void ReaderScreen::keyPressEvent(QKeyEvent* event)
{
    // Selection keys come first, so that Esc and the copy key reach an active selection before
    // anything else handles them.
    if (m_builtGen >= 0 && selectionKey(event)) {
        event->accept();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        const int onward = event->key() == Qt::Key_Right ? 1 : -1;
        // In a right-to-left layout the arrows trade places: Ctrl+Left goes on to the next
        // chapter.
        step(rightToLeft ? -onward : onward);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReaderScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_revealVerse)
        return;
    // Cleared before the jump is posted, so one change of verse while hidden brings one reveal,
    // and later shows leave the list where it is.
    m_revealVerse = false;
    // Once the list has its size again.
    QTimer::singleShot(0, this, [this] { revealVerse(); });
}

void ReaderScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    const QEvent::Type type = event->type();
    // updateLook reads its colours, fonts and direction from this widget, so these three events
    // can make the stored look out of date.
    if (m_builtGen >= 0 &&
        (type == QEvent::PaletteChange || type == QEvent::FontChange || type == QEvent::LayoutDirectionChange)) {
        updateBars();
        if (updateLook())
            m_list->itemsChanged(footerIndex() + 1);
    }
}

} // namespace qf
