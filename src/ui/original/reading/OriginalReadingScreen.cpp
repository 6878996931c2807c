/*
 * Shows one chapter of the original text as a scrolling list of word blocks, with a chapter bar
 * above and listening controls below. OlListenController holds the chapter, the light, the chosen
 * stretch and the following state; taps and menu choices go to it, and the page answers its
 * changed, moved and keepInSight signals. List row 0 is a header, block b is row b + 1 and the
 * last row is a footer. Rows are built from m_options, m_light and the per-block caches, so these
 * must be up to date before the list is told to rebuild.
 */
#include "ui/original/reading/OriginalReadingScreen.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "platform/Guarded.h"
#include "platform/net/NetGate.h"
#include "state/StateServices.h"
#include "state/history/History.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/original/ChapterBar.h"
#include "ui/original/OlBlockView.h"
#include "ui/original/OlWidgetRow.h"
#include "ui/original/reading/OlControls.h"
#include "ui/original/reading/OlVerseLabel.h"
#include "ui/original/reading/OlWordCell.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/text/TextScale.h"
#include "ui/verse/OriginalRows.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// A lit box is followed at least this tall (a line of the word's size).
constexpr double kLitMinHeight = 30;
// A block outside the laid-out rows is brought to this share of the view.
constexpr double kItemAlignment = 0.25;

struct MenuEntry
{
    Setting value;
    const char16_t* text;
    const char16_t* key;
};

// One entry feeds three places: the menu built in layBar(), the ticks set in refreshBar() and the
// filter on settingChanged in the constructor.
constexpr MenuEntry kSwitches[] = {
    {Setting::OlTranslit, u"app.ol_show_translit", u"ol-opt-translit"},
    {Setting::OlGloss, u"app.ol_show_gloss", u"ol-opt-gloss"},
    {Setting::OlHighlight, u"app.ol_highlight", u"ol-opt-highlight"},
    {Setting::OlKeepPlaying, u"app.ol_keep_playing", u"ol-opt-keep"},
};

QFont sized(const QFont& base, double px)
{
    QFont font = base;
    // Rounds to whole pixels, halves up: 12.5 gives 13. The floor of 1 is there because Qt rejects
    // a pixel size of zero or less.
    font.setPixelSize(std::max(1, int(std::lround(px))));
    return font;
}

} // namespace

OriginalReadingScreen::OriginalReadingScreen(const OlPageSources& sources, Openers& openers, VerseAudio& audio,
                                             OlPage page, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_openers(openers), m_audio(audio), m_page(std::move(page))
{
    setObjectName(u"ol-screen"_s);
    OlListenController::Hooks hooks;
    DatabaseKeeper& databases = m_sources.databases;
    Settings& settings = m_sources.settings;
    History& history = m_sources.history;
    // The core database is asked for on each call, not kept, so the controller gets whichever
    // reader is current, or null while there is none.
    hooks.core = [&databases]() -> CoreDb* {
        CoreData* core = databases.core();
        return core ? core->reader() : nullptr;
    };
    hooks.settingOn = [&settings](Setting key) { return settings.storedSwitch(key); };
    hooks.offline = [] { return NetGate::instance().offline(); };
    hooks.topVerse = [this] { return topVerse(); };
    hooks.addHistory = [&history, lang = m_page.lang](const QString& extra, bool notify) {
        return history.recordOriginal(lang, extra, notify);
    };
    hooks.moveHistory = [&history](qint64 id, const QString& extra) { return history.moveOriginal(id, extra); };
    m_listen = std::make_unique<OlListenController>(audio, &m_sources.readings, std::move(hooks));
    // Runs before the signals are connected, so the first chapter is laid out by the startList()
    // call at the end of the constructor, not through moved.
    m_listen->open(m_page.book, m_page.chapter, m_page.verse);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    layBar();
    m_list = addChapterList(this);
    m_controls = new OlControls(m_sources.texts, *m_listen, this);
    m_controls->onInfo = [this] { showInfo(); };
    column->addWidget(m_controls);

    m_follow.beforeScroll = [] {};
    // The controller owns the following state and m_follow works on a copy, so the copy is brought
    // up to date before each decision. When onScroll() returns true, following is switched off;
    // its second argument is true only while a listen is active and playing.
    connect(m_list, &PositionedList::scrollStarted, this, [this] {
        m_follow.following = m_listen->following();
        if (m_follow.onScroll(ScrollNote{ScrollNote::Kind::Start, true, false},
                              m_listen->active() && m_audio.state()->playing))
            m_listen->setFollowing(false);
    });
    connect(m_list, &PositionedList::userScrolled, this, [this] {
        m_follow.following = m_listen->following();
        if (m_follow.onScroll(ScrollNote::userScroll(), m_listen->active() && m_audio.state()->playing))
            m_listen->setFollowing(false);
    });
    connect(m_listen.get(), &OlListenController::changed, this, &OriginalReadingScreen::onListenChanged);
    connect(m_listen.get(), &OlListenController::moved, this, [this] {
        m_follow.halt();
        startList();
        refreshBar();
    });
    // Put off to the next turn of the event loop, so handlers still running, such as a relight in
    // onListenChanged(), are done before the lit box is measured.
    connect(m_listen.get(), &OlListenController::keepInSight, this, [this](int verse, bool back) {
        QTimer::singleShot(0, this, [this, verse, back] { keepInSight(verse, back); });
    });

    // What the page shows: the edition beside the text (open editions, the primary one), the book
    // names, the text size and its own view options.
    connect(&m_sources.reading, &Reading::languagesChanged, this, &OriginalReadingScreen::refresh);
    connect(&m_sources.packs, &Packs::packsChanged, this, &OriginalReadingScreen::refresh);
    connect(&m_sources.settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::TextScale ||
            std::ranges::any_of(kSwitches, [key](const MenuEntry& e) { return e.value == key; }))
            refresh();
    });
    // Read before startList(), because the rows take their gloss, transliteration and scale from
    // m_options.
    m_options = readOptions();
    startList();
    refreshBar();
}

OriginalReadingScreen::~OriginalReadingScreen()
{
    m_follow.halt();
}

// Looked up afresh on each call; the result can be null, and the callers in this class check for
// that.
LangDb* OriginalReadingScreen::edition() const
{
    return olShownEdition(m_sources.databases, m_page.lang, m_sources.fields.primary);
}

// Holds just what changes the rows. OlHighlight and OlKeepPlaying are left out, so flipping them
// updates ticks and controls without relaying the list. The edition is kept as its language, empty
// without one, so switching to an edition in another language counts as a change.
OriginalReadingScreen::Options OriginalReadingScreen::readOptions() const
{
    Options options;
    options.translit = m_sources.settings.storedSwitch(Setting::OlTranslit);
    options.gloss = m_sources.settings.storedSwitch(Setting::OlGloss);
    options.scale = m_sources.fields.textScale;
    LangDb* db = edition();
    options.edition = db ? db->lang() : QString();
    return options;
}

void OriginalReadingScreen::layBar()
{
    ChapterBar chapterBar(m_sources.texts, this, u"ol-title"_s, QString());
    PageBar* bar = chapterBar.bar();
    m_title = chapterBar.title();
    m_subtitle = chapterBar.subtitle();
    m_prev = chapterBar.addAction(u"ol-prev"_s, m_sources.texts.t(u"app.prev_chapter"_s));
    m_next = chapterBar.addAction(u"ol-next"_s, m_sources.texts.t(u"app.next_chapter"_s));
    m_optionsButton = chapterBar.addAction(u"ol-options"_s, m_sources.texts.t(u"app.ol_view_options"_s));
    paintIcons();
    m_optionsButton->setPopupMode(QToolButton::InstantPopup);
    m_optionsButton->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_s);
    connect(m_prev, &QToolButton::clicked, this, [this] { turn(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { turn(1); });

    m_menu = new QMenu(m_optionsButton);
    m_menu->setObjectName(u"ol-options-menu"_s);
    for (const MenuEntry& entry : kSwitches) {
        QAction* tick = m_menu->addAction(m_sources.texts.t(QString::fromUtf16(entry.text)));
        tick->setObjectName(QString::fromUtf16(entry.key));
        tick->setCheckable(true);
        // triggered fires on the user's click and not on setChecked(), so refreshBar() can set the
        // ticks without flipping the setting back.
        connect(tick, &QAction::triggered, this, [this, key = entry.value] { flip(key); });
    }
    m_menu->addSeparator();
    QAction* stretch = m_menu->addAction(m_sources.texts.t(u"app.ol_stretch_choose"_s));
    stretch->setObjectName(u"ol-opt-stretch"_s);
    connect(stretch, &QAction::triggered, this, [this] { m_listen->startPicking(); });
    QAction* reverse = m_menu->addAction(m_sources.texts.t(u"app.ril_title"_s));
    reverse->setObjectName(u"ol-opt-reverse"_s);
    connect(reverse, &QAction::triggered, this, [this] { openReverse(); });
    m_optionsButton->setMenu(m_menu);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void OriginalReadingScreen::paintIcons()
{
    const QColor ink = colorsOf(this).onSurface;
    m_prev->setIcon(readerIcon(ReaderIcon::Back, ink));
    m_next->setIcon(readerIcon(ReaderIcon::Forward, ink));
    m_optionsButton->setIcon(shellIcon(ShellIcon::Dots, ink));
}

// A palette change could arrive before layBar() has run. m_optionsButton is the last of the three
// buttons made there, so testing it covers the other two as well.
void OriginalReadingScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A theme chosen while the page is open.
    if (event->type() == QEvent::PaletteChange && m_optionsButton)
        paintIcons();
}

void OriginalReadingScreen::refreshBar()
{
    const int book = m_listen->book();
    m_title->setText(m_sources.bookName(book) + u' ' + QString::number(m_listen->chapterNumber()));
    m_subtitle->setText(m_sources.texts.t(m_listen->chapter().lang == u"he"_s ? u"subsection.original_hebrew"_s
                                                                              : u"subsection.original_greek"_s));
    CoreData* core = m_sources.databases.core();
    CoreDb* db = core ? core->reader() : nullptr;
    m_prev->setEnabled(db && olNeighbour(*db, book, m_listen->chapterNumber(), -1));
    m_next->setEnabled(db && olNeighbour(*db, book, m_listen->chapterNumber(), 1));
    for (const MenuEntry& entry : kSwitches)
        if (auto* tick = m_menu->findChild<QAction*>(QString::fromUtf16(entry.key)))
            tick->setChecked(m_sources.settings.storedSwitch(entry.value));
}

// Lays the list anew for the controller's chapter. Caches keyed by block index belong to the old
// chapter and go first; m_light and m_shownStretch are then reset to the controller's values, as
// the baseline onListenChanged() compares with.
void OriginalReadingScreen::startList()
{
    ++m_listGeneration;
    m_cells.clear();
    m_ownRefs.clear();
    m_natives.clear();
    m_light = m_listen->light();
    m_shownStretch = m_listen->stretch();
    const OlChapter& chapter = m_listen->chapter();
    // The generation makes the name differ each time, even when the same chapter is laid out
    // again: book 1, chapter 3, second layout gives ol-list-1-3-2.
    m_list->setObjectName(
        u"ol-list-%1-%2-%3"_s.arg(m_listen->book()).arg(m_listen->chapterNumber()).arg(m_listGeneration));
    // A verse in block 4 starts the list at row 5. Block 0, or a verse found in no block, starts
    // at row 0 so that the header is in view.
    const int b = chapter.blockOfVerse(m_listen->verse());
    m_list->reset(
        int(chapter.blocks.size()) + 2, [this](int index) { return std::make_unique<OlWidgetRow>(makeRow(index)); },
        b > 0 ? b + 1 : 0);
    m_controls->refresh();
}

void OriginalReadingScreen::relayRows()
{
    m_cells.clear();
    m_ownRefs.clear();
    m_list->itemsChanged(int(m_listen->chapter().blocks.size()) + 2);
}

// Called for several signals, some of which leave the rows as they are, so the list is relaid only
// when the options differ. m_options is replaced first because the new rows read it. The bar and
// controls are refreshed either way, since they show things m_options does not hold.
void OriginalReadingScreen::refresh()
{
    const Options now = readOptions();
    if (now != m_options) {
        m_options = now;
        m_natives.clear();
        relayRows();
    }
    refreshBar();
    m_controls->refresh();
}

// With 5 blocks, row 0 is the header, rows 1 to 5 are blocks 0 to 4, and row 6 is the footer.
QWidget* OriginalReadingScreen::makeRow(int index)
{
    const int count = int(m_listen->chapter().blocks.size());
    if (index == 0)
        return makeHeader();
    if (index == count + 1)
        return makeFooter();
    return makeBlock(index - 1);
}

QWidget* OriginalReadingScreen::makeHeader()
{
    LangDb* db = edition();
    // The note is shown only with glosses on and an edition other than English. Otherwise a thin
    // spacer takes its place, so row 0 always exists and the block rows keep their offset.
    if (!m_options.gloss || !db || db->lang() == u"en"_s) {
        auto* spacer = new QWidget;
        spacer->setFixedHeight(spacing::tiny);
        return spacer;
    }
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(spacing::small, spacing::tiny, spacing::small, spacing::small);
    auto* note = new QLabel(m_sources.texts.t(u"app.ol_gloss_note"_s), holder);
    note->setObjectName(u"ol-gloss-note"_s);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    QFont small = note->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    note->setFont(small);
    note->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(note);
    return holder;
}

QWidget* OriginalReadingScreen::makeFooter()
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(spacing::small, spacing::page, spacing::small, spacing::page);
    CoreData* core = m_sources.databases.core();
    CoreDb* db = core ? core->reader() : nullptr;
    const int book = m_listen->book();
    const int chapter = m_listen->chapterNumber();
    const QColor ink = colorsOf(this).primary;
    auto* prev = new QPushButton(readerIcon(ReaderIcon::Back, ink), m_sources.texts.t(u"app.prev_chapter"_s), holder);
    prev->setObjectName(u"ol-footer-prev"_s);
    prev->setEnabled(db && olNeighbour(*db, book, chapter, -1));
    auto* next = new QPushButton(m_sources.texts.t(u"app.next_chapter"_s), holder);
    next->setObjectName(u"ol-footer-next"_s);
    next->setIcon(readerIcon(ReaderIcon::Forward, ink));
    next->setLayoutDirection(Qt::RightToLeft);
    next->setEnabled(db && olNeighbour(*db, book, chapter, 1));
    row->addWidget(prev, 1);
    row->addWidget(next, 1);
    // The button is part of a list row, and a chapter turn can replace the rows; waiting one event
    // loop turn lets the button finish its click handling first.
    connect(prev, &QPushButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { turn(-1); }); });
    connect(next, &QPushButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { turn(1); }); });
    return holder;
}

// Fills the cache for a block the first time its row is made. Without an edition an empty list is
// stored, and makeBlock() then leaves the meanings blank. The reference is good only until m_cells
// is changed or cleared.
const QList<OlCell>& OriginalReadingScreen::cellsOf(int b)
{
    auto found = m_cells.find(b);
    if (found == m_cells.end()) {
        LangDb* db = edition();
        QList<OlCell> cells;
        if (db)
            cells = olBlockCells(*db, m_natives, m_listen->chapter().blocks[b], m_options.gloss);
        found = m_cells.insert(b, cells);
    }
    return *found;
}

// Builds the row of block b: the verse label first, then one cell per word in text order, handed
// together to OlBlockView. The callbacks capture indices and marks by value and ask the controller
// for the picking state when tapped, so starting to pick needs no new rows.
OlBlockView* OriginalReadingScreen::makeBlock(int b)
{
    const OlChapter& chapter = m_listen->chapter();
    const OlBlock& block = chapter.blocks[b];
    LangDb* db = edition();
    const bool hebrew = chapter.lang == u"he"_s;
    const bool editionRtl = db && db->rtl();
    const double scale = m_options.scale;
    const double d = bibleFontSize(this, scale, 1.0);
    const QFont base = font();
    const QFont word = sized(base, (hebrew ? 26 : 21) * d);
    const QFont small = sized(base, 12.5 * d);
    const int first = block.verses.first();

    auto own = m_ownRefs.find(b);
    if (own == m_ownRefs.end())
        own = m_ownRefs.insert(b, db ? olOwnRefLine(*db, chapter, block, m_sources.texts.t(u"section.superscription"_s))
                                     : QString());
    auto* label = new OlVerseLabel(block.label(), *own, u"ol-own-"_s + QString::number(first), editionRtl, d);
    label->setObjectName(u"ol-verse-"_s + QString::number(first));
    label->setToolTip(m_sources.texts.t(m_listen->active() ? u"app.ol_listen_from"_s : u"app.ol_start_from"_s,
                                        QMap<QString, QString>{{u"n"_s, block.label()}}));
    // Word index -1 stands for the whole block.
    const OlMark whole{m_listen->book(), m_listen->chapterNumber(), b, -1};
    label->onTap = [this, whole, first] {
        if (m_listen->stretch().picking)
            m_listen->pick(whole);
        else
            m_listen->tapVerse(first);
    };
    label->onLongPress = [this, whole] { m_listen->pick(whole); };

    const QList<OlCell>& cells = cellsOf(b);
    // Taken from m_light, not from the controller, so a new row agrees with the state
    // relightInPlace() will later start from.
    const bool litHere = m_light.block == b;
    QList<QWidget*> made;
    made.reserve(block.words.size() + 1);
    made.append(label);
    QStringList spoken;
    for (int w = 0; w < block.words.size(); ++w) {
        const OrigWord& source = block.words[w];
        OlWordLook look;
        look.text = olShown(source.text);
        if (m_options.translit)
            look.translit = olShown(source.translit);
        if (w < cells.size())
            look.meaning = cells[w].meaning;
        look.hebrew = hebrew;
        look.editionRtl = editionRtl;
        look.word = word;
        look.small = small;
        look.maxWidth = int(std::lround(150 * scale));
        look.lit = litHere && m_light.word == w;
        look.inStretch = m_listen->inStretch(b, w);
        look.stretchEnd = m_listen->isStretchEnd(b, w);
        look.meaningKey = u"ol-mean-%1-%2"_s.arg(b).arg(w);
        if (look.inStretch || look.stretchEnd)
            look.stretchKey = u"ol-stretch-%1-%2%3"_s.arg(b).arg(w).arg(look.stretchEnd ? u"-end"_s : QString());
        auto* cell = new OlWordCell(look);
        // The lit word has a fixed name in place of its own; litBox() and relightInPlace() find it
        // by that name.
        QString key = look.lit ? u"ol-word-lit"_s : u"ol-word-%1-%2"_s.arg(b).arg(w);
        cell->setObjectName(key);
        cell->setAccessibleName(look.text + u' ' + look.translit + u' ' + look.meaning.line);
        const OlMark mark{m_listen->book(), m_listen->chapterNumber(), b, w};
        cell->onTap = [this, mark, b, w] {
            if (m_listen->stretch().picking)
                m_listen->pick(mark);
            else
                openStudy(b, w);
        };
        cell->onLongPress = [this, mark] { m_listen->pick(mark); };
        made.append(cell);
        spoken.append(look.text);
    }

    OlBlockView::Look look;
    look.rtl = hebrew;
    look.across = 6 * scale;
    look.down = 8 * scale;
    look.wholeLit = litHere && m_light.whole;
    look.wholeInStretch = !look.wholeLit && m_listen->inStretch(b, -1);
    auto* view = new OlBlockView(look, made);
    view->setObjectName(look.wholeLit ? u"ol-block-lit"_s : u"ol-block-"_s + QString::number(b));
    view->setAccessibleName(block.label() + u' ' + spoken.join(u' '));
    return view;
}

void OriginalReadingScreen::openStudy(int b, int w)
{
    const OlBlock& block = m_listen->chapter().blocks[b];
    const OrigWord& word = block.words[w];
    const QStringList ids = originalRowIds(word);
    LangDb* db = edition();
    if (ids.isEmpty() || !db)
        return;
    const OlTapVerse tap = olTapVerse(*db, word.ref);
    guarded(u"original word study"_s, [&] {
        m_openers.showWordStudySheet(this, ids, db->lang(), olShown(word.text), tap.verse, false, true, tap.label);
    });
}

// Compares the controller with what the page last showed. A changed stretch can touch many cells,
// so the rows are remade with the caches kept; a light that merely moves from word 3 to word 4 of
// a shown block is handled by changing two cells.
void OriginalReadingScreen::onListenChanged()
{
    const OlListenController::Light now = m_listen->light();
    const bool stretchMoved =
        m_listen->stretch().start != m_shownStretch.start || m_listen->stretch().end != m_shownStretch.end;
    if (stretchMoved) {
        m_shownStretch = m_listen->stretch();
        m_light = now;
        m_list->itemsChanged(int(m_listen->chapter().blocks.size()) + 2);
    } else if (now != m_light) {
        // A word's light moves on the cells already shown; only a block lit as a whole is made anew.
        const OlListenController::Light was = m_light;
        m_light = now;
        QList<int> rows;
        // The old light must go out first: its cell is found by the name ol-word-lit, and if the
        // new cell in the same row had that name already, the wrong one could be put out.
        if (!relightInPlace(was, false))
            rows.append(was.block + 1);
        if (!relightInPlace(now, true) && !rows.contains(now.block + 1))
            rows.append(now.block + 1);
        if (!rows.isEmpty())
            m_list->refreshRows(rows);
    }
    m_controls->refresh();
}

// Returns true when nothing is left to do, and false when the row has to be made again: for a
// whole-block light, or when the cell is not found under the expected name.
bool OriginalReadingScreen::relightInPlace(const OlListenController::Light& light, bool on)
{
    if (light.block < 0)
        return true;
    if (light.whole)
        return false;
    if (light.word < 0)
        return true;
    ListRow* row = m_list->rowAt(light.block + 1);
    QWidget* shown = row ? row->widget() : nullptr;
    // A row not in view is made with its light when it comes.
    if (!shown)
        return true;
    const QString key = u"ol-word-%1-%2"_s.arg(light.block).arg(light.word);
    auto* cell = shown->findChild<OlWordCell*>(on ? key : u"ol-word-lit"_s);
    if (!cell)
        return false;
    cell->setLit(on);
    // The name moves with the light, or litBox() and the next relight would look at the wrong
    // cell.
    cell->setObjectName(on ? u"ol-word-lit"_s : key);
    return true;
}

int OriginalReadingScreen::topVerse() const
{
    const OlChapter& chapter = m_listen->chapter();
    int lowest = -1;
    // Rows whose trailing is 0.02 or less are passed over as practically out of view. The
    // positions need not be sorted, since the lowest index is searched for.
    for (const ItemPosition& shown : m_list->positions())
        if (shown.trailing > 0.02 && (lowest < 0 || shown.index < lowest))
            lowest = shown.index;
    if (lowest < 0 || chapter.blocks.isEmpty())
        return m_listen->verse();
    // Header and footer count as the nearest block: with 5 blocks, row 0 gives block 0 and row 6
    // gives block 4.
    const int b = std::clamp(lowest - 1, 0, int(chapter.blocks.size()) - 1);
    return chapter.blocks[b].verses.first();
}

// The lit word is preferred, then a block lit as a whole. The box is in viewport coordinates,
// matching the viewport height keepInSight() measures against; there is none when nothing lit is
// visible.
std::optional<QRectF> OriginalReadingScreen::litBox() const
{
    QWidget* lit = m_list->viewport()->findChild<QWidget*>(u"ol-word-lit"_s);
    if (!lit || !lit->isVisible())
        lit = m_list->viewport()->findChild<QWidget*>(u"ol-block-lit"_s);
    if (!lit || !lit->isVisible() || lit->size().isEmpty())
        return std::nullopt;
    const QPoint top = lit->mapTo(m_list->viewport(), QPoint(0, 0));
    return QRectF(top, lit->size());
}

void OriginalReadingScreen::keepInSight(int verse, bool back)
{
    m_follow.following = m_listen->following();
    const std::optional<FollowMeasure> m =
        FollowDriver::measure(m_list, litBox(), m_list->viewport()->height(), kLitMinHeight);
    // With following off, an ordinary call does not move the list to the light itself; following
    // is only taken up again if comeBack() agrees.
    if (!m_listen->following() && !back) {
        if (m_follow.comeBack(m))
            m_listen->setFollowing(true);
        return;
    }
    // Without a measure, as when the lit row is not laid out, the verse decides. Row b + 1 is
    // jumped to only if it is out of sight, and a running scroll is halted first so that it does
    // not work against the jump.
    if (!m) {
        const int b = m_listen->chapter().blockOfVerse(verse);
        if (b < 0)
            return;
        if (outOfSight(m_list->positions(), b + 1, back)) {
            m_follow.halt();
            m_list->jumpTo(b + 1, kItemAlignment);
        }
        return;
    }
    if (back) {
        m_follow.back(*m);
        return;
    }
    m_follow.keep(*m);
}

void OriginalReadingScreen::turn(int delta)
{
    guarded(u"original chapter turn"_s, [&] { m_listen->turn(delta); });
}

void OriginalReadingScreen::openReverse()
{
    const OlChapter& chapter = m_listen->chapter();
    const int b = chapter.blockOfVerse(topVerse());
    // Verse 1 of the chapter stands when the top block has no kjv reference or no block matches.
    Ref ref{m_listen->book(), m_listen->chapterNumber(), 1};
    if (b >= 0 && !chapter.blocks[b].kjv.isEmpty())
        ref = chapter.blocks[b].kjv.first();
    LangDb* db = edition();
    const QString lang = db ? db->lang() : m_page.lang;
    // This page goes away once replaced: leave the menu's handler first.
    QTimer::singleShot(0, this, [this, ref, lang] { m_openers.openReverseInterlinear(this, ref, lang); });
}

void OriginalReadingScreen::flip(Setting key)
{
    // The facet tells settingChanged, which refreshes the page.
    guarded(u"original view option"_s,
            [&] { m_sources.settings.setSwitch(key, !m_sources.settings.storedSwitch(key)); });
}

void OriginalReadingScreen::showInfo()
{
    m_openers.showOriginalAudioInfo(this, m_audio, m_listen->chapter(), m_listen->readingVerse());
}

void OriginalReadingScreen::keyPressEvent(QKeyEvent* event)
{
    if (const int step = chapterStepOf(*event)) {
        turn(step);
        event->accept();
        return;
    }
    // Escape is taken only while a stretch is being picked; otherwise it goes on to the base
    // class, like the keys this page does not use.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_listen->stretch().picking) {
        m_listen->clearStretch();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OriginalReadingScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A page can be shown more than once, but record() is to be called once; the flag is set
    // before the timer runs, so a second show in between adds no other call.
    if (m_page.record && !m_recorded) {
        m_recorded = true;
        QPointer<OriginalReadingScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->m_listen->record();
        });
    }
    m_list->setFocus(Qt::OtherFocusReason);
}

} // namespace qf
