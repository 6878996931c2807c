/*
 * Shows one chapter of a Bible edition as a list of word-column rows under a bar of chapter
 * actions. The constructor, turn(), chooseLanguage() and the language, pack and settings signals
 * all lead to refresh(), which picks the edition, loads its verses and lays the list out again
 * when the signature in m_shown differs. The book stays unset until versesOf() first turns the
 * King James place the page opened at into the edition's own chapter. Rows are made through
 * makeRow(), which reads m_verses, so the verses have to be loaded before the list is reset.
 */
#include "ui/original/interlinear/ReverseInterlinearScreen.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/original/OlChapter.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "ui/original/ChapterBar.h"
#include "ui/original/OlBlockView.h"
#include "ui/original/OlWidgetRow.h"
#include "ui/original/interlinear/RilColumnCell.h"
#include "ui/original/reading/OlReadingRules.h"
#include "ui/original/reading/OriginalReadingScreen.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/text/TextScale.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The number is 0.7 of the verse's text size, so 20 px text gets a 14 px number; the floor of 1 is
// there because Qt refuses a pixel size of zero or less.
QLabel* verseNumber(int verse, double fontSize, QWidget* context)
{
    auto* number = new QLabel(QString::number(verse));
    number->setTextFormat(Qt::PlainText);
    QFont bold = context->font();
    bold.setPixelSize(std::max(1, int(std::lround(fontSize * 0.7))));
    bold.setWeight(QFont::Bold);
    number->setFont(bold);
    number->setForegroundRole(QPalette::PlaceholderText);
    number->setContentsMargins(0, 4, 4, 0);
    // Taken last, because the font and the margins set above both go into the size hint.
    number->setFixedSize(number->sizeHint());
    return number;
}

} // namespace

ReverseInterlinearScreen::ReverseInterlinearScreen(const OlPageSources& sources, Openers& openers, Ref place,
                                                   QString lang, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_openers(openers), m_place(place), m_lang(std::move(lang))
{
    setObjectName(u"ril-screen"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Has to follow the making of the column layout, since layBar() adds the bar to layout().
    layBar();
    m_list = addChapterList(this);
    // Rows may be made before the list has its width (the first ones, while the page is not yet
    // shown): they are made again for the width it gets.
    m_list->installEventFilter(this);
    // What the page shows: the open and tagged editions, the primary one, the book and language
    // names, the text size.
    connect(&m_sources.reading, &Reading::languagesChanged, this, &ReverseInterlinearScreen::refresh);
    connect(&m_sources.packs, &Packs::packsChanged, this, &ReverseInterlinearScreen::refresh);
    // Other settings do not touch what is drawn here, so they are left out rather than sent
    // through refresh().
    connect(&m_sources.settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::TextScale || key == Setting::LangNames)
            refresh();
    });
    refresh();
}

// Asked anew at each use instead of being stored, because packs open and close while the page is
// up. The result may be null or an edition other than m_lang, which is why callers test it and use
// its own lang().
LangDb* ReverseInterlinearScreen::edition() const
{
    return olShownEdition(m_sources.databases, m_lang, m_sources.fields.primary);
}

// Resolves the opening place on the first call, then returns the chapter's verses, loading them
// only when the language, book or chapter has changed. For book 19, chapter 51 in "en" the key is
// "en|19|51"; a second call with the same key returns the list as it is. The reference is to
// m_verses, so it shows the new chapter after the next load.
const QList<RilVerse>& ReverseInterlinearScreen::versesOf(LangDb& db)
{
    if (!m_book) {
        // The edition may number the verse differently, so the unit that holds it gives the book
        // and chapter; with no such unit the King James numbers are used unchanged.
        const std::optional<Unit> holder = db.holder(m_place);
        const Ref at = holder ? holder->ref : m_place;
        m_book = at.book;
        m_chapter = at.chapter;
    }
    const QString key = db.lang() + u'|' + QString::number(*m_book) + u'|' + QString::number(m_chapter);
    if (key != m_key) {
        CoreData* core = m_sources.databases.core();
        CoreDb* reader = core ? core->reader() : nullptr;
        m_key = key;
        m_verses = reader ? reverseInterlinearChapter(db, *reader, *m_book, m_chapter) : QList<RilVerse>{};
    }
    return m_verses;
}

// Tags can be looked for only in an open edition, so closed ones are offered untested. The edition
// on show stays in the list even without tags, so that the reader still sees which one is chosen.
QStringList ReverseInterlinearScreen::menuLangs()
{
    LangDb* shown = edition();
    QStringList codes;
    for (const QString& code : m_sources.databases.readableLangs()) {
        LangDb* db = m_sources.databases.lang(code);
        if (db && db != shown && !rilLangHasTags(*db))
            continue;
        codes.append(code);
    }
    return codes;
}

Ref ReverseInterlinearScreen::firstKjvOf(qsizetype row) const
{
    // A unit that covers no King James verse (or no rows at all) keeps verse 1 of the chapter shown.
    const Ref fallback{m_book.value_or(m_place.book), m_chapter, 1};
    if (m_verses.isEmpty())
        return fallback;
    // A row out of range is pulled to the nearest verse: with 10 verses, row 12 reads the one at
    // index 9.
    const Unit& unit = m_verses.at(std::clamp<qsizetype>(row, 0, m_verses.size() - 1)).unit;
    return unit.kjv.isEmpty() ? fallback : unit.kjv.first();
}

void ReverseInterlinearScreen::layBar()
{
    ChapterBar chapterBar(m_sources.texts, this, u"ril-title"_s, u"ril-subtitle"_s);
    PageBar* bar = chapterBar.bar();
    m_title = chapterBar.title();
    m_subtitle = chapterBar.subtitle();
    m_prev = chapterBar.addAction(u"ril-prev"_s, m_sources.texts.t(u"app.prev_chapter"_s));
    m_next = chapterBar.addAction(u"ril-next"_s, m_sources.texts.t(u"app.next_chapter"_s));
    m_original = chapterBar.addAction(u"ril-original"_s, m_sources.texts.t(u"app.ol_reading"_s));
    paintIcons();
    connect(m_prev, &QToolButton::clicked, this, [this] { turn(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { turn(1); });
    // Run from the event loop and not inside the click, because opening the original page puts it
    // in this page's place, button included. With this screen as the timer's context, the call is
    // dropped if the screen goes first.
    connect(m_original, &QToolButton::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { openOriginal(); }); });
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

// The icons are drawn in a fixed colour, so they do not follow the palette by themselves and are
// made again for each theme.
void ReverseInterlinearScreen::paintIcons()
{
    const QColor ink = colorsOf(this).onSurface;
    m_prev->setIcon(readerIcon(ReaderIcon::Back, ink));
    m_next->setIcon(readerIcon(ReaderIcon::Forward, ink));
    m_original->setIcon(readerIcon(ReaderIcon::Subtitles, ink));
}

// The palette can change before the bar exists. m_original is the last of the three buttons to be
// made, so once it is set paintIcons() can use them all.
void ReverseInterlinearScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A theme chosen while the page is open.
    if (event->type() == QEvent::PaletteChange && m_original)
        paintIcons();
}

// Runs after versesOf(), so that the title and the two neighbour tests use the chapter resolved
// for this edition. At either end of the edition the matching button is disabled.
void ReverseInterlinearScreen::refreshBar(LangDb& db)
{
    const int book = m_book.value_or(m_place.book);
    m_title->setText(m_sources.bookName(book) + u' ' + QString::number(m_chapter));
    m_subtitle->setText(m_sources.texts.t(u"app.ril_title"_s) + u" · "_s + db.versionOf(book));
    m_prev->setEnabled(bool(rilNeighbour(db, book, m_chapter, -1)));
    m_next->setEnabled(bool(rilNeighbour(db, book, m_chapter, 1)));
}

void ReverseInterlinearScreen::refresh()
{
    if (!m_sources.databases.core())
        return;
    LangDb* db = edition();
    if (!db)
        return;
    // Read before versesOf(), which sets m_book; afterwards the first layout could no longer be
    // told from later ones.
    const bool first = !m_book;
    const QList<RilVerse>& verses = versesOf(*db);
    // Only the first layout looks for the row of the place asked for. If no unit covers it,
    // m_index stays 0 and the list starts at the top.
    if (first) {
        m_index = 0;
        for (qsizetype i = 0; i < verses.size(); ++i)
            if (verses[i].unit.kjv.contains(m_place)) {
                m_index = int(i);
                break;
            }
    }
    const QStringList langs = menuLangs();
    // A chip names an open edition by its version, a closed one by its language.
    QStringList named;
    for (const QString& code : langs)
        named.append(m_sources.databases.lang(code) ? code + u'+' : code);
    // Everything the rows depend on, in one string: chapter "en|19|51" with "en" open, "de" closed
    // and a scale of 1.25 gives "en|19|51#en+,de#1.25". When "de" is opened its entry becomes
    // "de+", and the chips are made again with its version name.
    const QString shown = m_key + u'#' + named.join(u',') + u'#' + QString::number(m_sources.fields.textScale);
    // Done before the comparison, so that a changed book name reaches the title even when the rows
    // can stay.
    refreshBar(*db);
    if (shown == m_shown)
        return;
    m_shown = shown;
    // The rows these widths belong to are about to be replaced; makeVerse() fills the set again.
    m_madeWidths.clear();
    m_list->setObjectName(m_key);
    // A single edition leaves nothing to choose, so the chips row appears from two upwards. It
    // takes index 0 and moves the verses down by one.
    const bool chips = langs.size() >= 2;
    const bool tagged = rilHasTags(verses);
    // With chips, 30 tagged verses make 31 rows, while an untagged chapter makes 2: the chips and
    // the message.
    const int count = (chips ? 1 : 0) + (tagged ? int(verses.size()) : 1);
    // Verse index 4 starts at row 5 when there are chips. Index 0 starts at row 0 instead of 1, so
    // that the chips are in view above the first verse.
    const int start = tagged ? m_index + (chips && m_index > 0 ? 1 : 0) : 0;
    LangDb* edition = db;
    // The function holds its own copy of langs, because makeRow() works out from it whether row 0
    // is the chips. It has to agree with the count given here, even if the menu would come out
    // differently by the time a row is made.
    m_list->reset(
        count,
        [this, edition, langs](int index) { return std::make_unique<OlWidgetRow>(makeRow(index, *edition, langs)); },
        start);
}

// Undoes the numbering of refresh(): with chips, index 1 is the verse at 0. Both places use the
// same tests for chips and tags, and they have to change together, or at() would be asked for a
// verse that is not there.
QWidget* ReverseInterlinearScreen::makeRow(int index, LangDb& db, const QStringList& langs)
{
    const bool chips = langs.size() >= 2;
    if (chips && index == 0)
        return makeChips(db, langs);
    const int row = index - (chips ? 1 : 0);
    if (!rilHasTags(m_verses)) {
        auto* none = new QLabel(m_sources.texts.t(u"app.ril_no_tags"_s));
        none->setObjectName(u"ril-no-tags"_s);
        none->setTextFormat(Qt::PlainText);
        none->setWordWrap(true);
        none->setContentsMargins(spacing::page, spacing::page, spacing::page, spacing::page);
        return none;
    }
    return makeVerse(m_verses.at(row), db);
}

QWidget* ReverseInterlinearScreen::makeChips(LangDb& db, const QStringList& langs)
{
    QList<QWidget*> items;
    const int book = m_book.value_or(m_place.book);
    for (const QString& code : langs) {
        LangDb* open = m_sources.databases.lang(code);
        // An open edition is named by its version of this book. A closed one, or one whose version
        // is empty, takes the language's menu name, and failing that the code in capitals.
        QString label = open ? open->versionOf(book) : QString();
        if (label.isEmpty())
            label = m_sources.labels.langMenuName(code).value_or(code.toUpper());
        auto* chip = new QToolButton;
        chip->setObjectName(u"ril-lang-"_s + code);
        chip->setText(label);
        chip->setCheckable(true);
        chip->setChecked(open == &db);
        chip->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Choosing a language resets the list that owns this chip, so the work waits until the
        // click has been delivered. The code is copied because the chip may be gone by then.
        connect(chip, &QToolButton::clicked, this,
                [this, code] { QTimer::singleShot(0, this, [this, code] { chooseLanguage(code); }); });
        chip->setFixedSize(chip->sizeHint());
        items.append(chip);
    }
    OlBlockView::Look look;
    auto* row = new OlBlockView(look, items);
    row->setObjectName(u"ril-langs"_s);
    return row;
}

// Makes one of three shapes: a title alone, a verse alone, or the title above its verse.
QWidget* ReverseInterlinearScreen::makeVerse(const RilVerse& verse, LangDb& db)
{
    const double scale = m_sources.fields.textScale;
    const double fontSize = bibleFontSize(this, scale);
    const int columnWidth = this->columnWidth();
    // Noted so that followWidth() can tell whether the rows were made for the width the list has
    // now.
    m_madeWidths.insert(columnWidth);
    const bool rtl = db.rtl();
    const int number = verse.unit.ref.verse;
    const QString lang = db.lang();
    const Ref native = verse.unit.ref;

    // Captures by reference, which holds because it is called only inside makeVerse(); the tap
    // handler below outlives the call and therefore takes copies.
    auto rowOf = [&](const QList<RilWord>& columns, bool heading, bool withNumber, const QString& key) {
        QList<QWidget*> items;
        if (withNumber)
            items.append(verseNumber(number, fontSize, this));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            auto* cell = new RilColumnCell(columns[i], heading, fontSize, columnWidth);
            if (columns[i].tagged()) {
                // Column 2 of verse 3 is "ril-word-3-2", and "ril-word-3-t2" in its title, so the
                // two rows of one verse never share a name. Untagged columns count in the index
                // too, which leaves gaps in the numbers.
                cell->setObjectName(u"ril-word-%1-%2%3"_s.arg(number).arg(heading ? u"t"_s : QString()).arg(i));
                const RilWord word = columns[i];
                // The sheet gets the unit's own reference, in the edition's numbering, and not one
                // of its King James verses.
                cell->onTap = [this, word, lang, native] {
                    guarded(u"reverse interlinear word study"_s, [&] {
                        m_openers.showWordStudySheet(this, word.strongs, lang, word.text, native, false, true,
                                                     std::nullopt);
                    });
                };
            }
            items.append(cell);
        }
        OlBlockView::Look look;
        look.rtl = rtl;
        // The gaps grow with the text: at a scale of 1.5 they are 6 across and 9 down.
        look.across = 4 * scale;
        look.down = 6 * scale;
        auto* row = new OlBlockView(look, items);
        row->setObjectName(key);
        return row;
    };

    // Here the title's words are in `columns` itself, so they are drawn as a heading and without a
    // number.
    if (verse.titleOnly)
        return rowOf(verse.columns, true, false, u"ril-title-row-"_s + QString::number(number));
    if (verse.titleColumns.isEmpty())
        return rowOf(verse.columns, false, true, u"ril-verse-"_s + QString::number(number));
    auto* both = new QWidget;
    auto* column = new QVBoxLayout(both);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(rowOf(verse.titleColumns, true, false, u"ril-title-row-"_s + QString::number(number)));
    column->addWidget(rowOf(verse.columns, false, true, u"ril-verse-"_s + QString::number(number)));
    return both;
}

int ReverseInterlinearScreen::columnWidth() const
{
    const int width = std::max(1, m_list->contentWidth());
    // At scale 1 a list 400 wide allows min(376, 170) = 170, and one 150 wide allows 126. The
    // inner max keeps the upper bound from falling below 48, since std::clamp needs its bounds in
    // order: a scale of 0.25 would otherwise give 43.
    return std::clamp(width - 24, 48, std::max(48, int(std::lround(m_sources.fields.textScale * 170))));
}

void ReverseInterlinearScreen::followWidth()
{
    // Nothing to do when no verse row has been made, or when all were made for the current width.
    // Two widths in the set mean that at least one row is out of date.
    if (m_madeWidths.isEmpty() || (m_madeWidths.size() == 1 && m_madeWidths.contains(columnWidth())))
        return;
    // Emptied before the rows are made again, because making them records the new width.
    m_madeWidths.clear();
    m_list->itemsChanged(m_list->count());
}

// Only watches: the event goes on to the list, which still has to handle its own resize.
bool ReverseInterlinearScreen::eventFilter(QObject* watched, QEvent* event)
{
    // After the list has placed its viewport for the new size.
    if (watched == m_list && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &ReverseInterlinearScreen::followWidth);
    return QWidget::eventFilter(watched, event);
}

// The neighbour may lie in another book, so both numbers are taken from it. They already are the
// edition's own and need no lookup through holder().
void ReverseInterlinearScreen::turn(int step)
{
    LangDb* db = edition();
    if (!db || !m_book)
        return;
    const std::optional<std::pair<int, int>> next = rilNeighbour(*db, *m_book, m_chapter, step);
    if (!next)
        return;
    m_book = next->first;
    m_chapter = next->second;
    m_index = 0;
    refresh();
}

void ReverseInterlinearScreen::chooseLanguage(const QString& code)
{
    // Taken before anything changes, because it reads the verses of the edition being left. A King
    // James verse is the common ground between editions that number differently.
    const Ref kept = firstKjvOf(m_index);
    bool open = false;
    // `open` starts as false, so a call that does not finish counts as not opened. The members are
    // set only after this, and a failure leaves the page as it was.
    guarded(u"reverse interlinear language"_s, [&] { open = m_sources.packs.ensureOpen(code); });
    LangDb* db = open ? m_sources.databases.lang(code) : nullptr;
    if (!db)
        return;
    const std::optional<Unit> holder = db->holder(kept);
    m_lang = code;
    m_book = holder ? holder->ref.book : kept.book;
    m_chapter = holder ? holder->ref.chapter : kept.chapter;
    // The new edition is shown from the top of the chapter; with m_book set, refresh() does not
    // look for a verse.
    m_index = 0;
    refresh();
}

void ReverseInterlinearScreen::openOriginal()
{
    CoreData* core = m_sources.databases.core();
    CoreDb* reader = core ? core->reader() : nullptr;
    LangDb* db = edition();
    if (!reader || !db)
        return;
    // Starts from the first verse of the chapter on show, not from the row in view, and then turns
    // that King James place into the original's chapter and verse.
    const Ref place = firstKjvOf(0);
    const OlPlace at = olPlaceOfKjv(*reader, place);
    m_openers.openOriginalPage(this, OlPage{place.book, at.first, at.second, db->lang(), true}, true);
}

void ReverseInterlinearScreen::keyPressEvent(QKeyEvent* event)
{
    // A step of 0 means the key is not one for turning chapters, and it goes on to the base class.
    if (const int step = chapterStepOf(*event)) {
        turn(step);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qf
