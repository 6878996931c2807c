/*
 * Runs a modal dialog that leads the reader from a book to a chapter to a verse, over the whole of
 * the host's window. The step shown follows from two optional values, the chosen book and chapter;
 * handlers change them, mostly through go(), and then rebuild the header and the body from
 * scratch. The body is a list of names or a grid of tiles, which layoutGrid() sizes to the area
 * whenever it is rebuilt or resized. Changes in reading, packs, history, tags, notes and some
 * settings also cause a rebuild, until a choice sets m_closing and closes the dialog.
 */
#include "ui/pickers/BookPicker.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "data/scripture/BookNames.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "platform/ErrorReport.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "ui/pickers/AffinityMarks.h"
#include "ui/pickers/PickerCell.h"
#include "ui/pickers/PickerHeader.h"
#include "ui/pickers/PickerTiles.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/Typing.h"
#include "ui/shell/text/TextScale.h"
#include "ui/widgets/books/BookNameList.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Books with a higher number form the second group: they get the tinted fill and are counted apart
// when the grid is worked out.
constexpr int kLastOldTestament = 39;
// Labels are measured at one fixed size, so a cached width holds whatever size the tiles end up
// with.
constexpr double kMeasureSize = 100;

// The widest label of a level in the measuring style, shared by every picker; emptied whole when
// full.
QHash<QString, double>& widestCache()
{
    static QHash<QString, double> cache;
    return cache;
}

QFont measuringFont(const QFont& base, double pixels)
{
    QFont font = base;
    font.setWeight(QFont::Bold);
    // Turns pixels into points at 96 dots per inch, so 100 pixels become 75 points. The lower
    // bound is there because Qt takes only point sizes above 0.
    font.setPointSizeF(std::max(0.5, pixels * 0.75));
    return font;
}

// Blends to a solid result instead of a see-through one: an opacity of 0.1 gives a tenth of the
// top colour and nine tenths of the base, with the base's own alpha.
QColor over(const QColor& top, double opacity, const QColor& base)
{
    const auto mix = [opacity](double a, double b) { return a * opacity + b * (1 - opacity); };
    return QColor::fromRgbF(float(mix(top.redF(), base.redF())), float(mix(top.greenF(), base.greenF())),
                            float(mix(top.blueF(), base.blueF())), base.alphaF());
}

} // namespace

BookPicker::BookPicker(const BookPickerSources& sources, Start start, QWidget* host)
    : QDialog(host, Qt::Dialog | Qt::FramelessWindowHint), m_sources(sources), m_start(std::move(start)),
      m_over(host ? host->window() : nullptr), m_find(new QLineEdit(this))
{
    setObjectName(u"book-picker"_s);
    // A window of its own that still takes the look of the screens it covers.
    setAttribute(Qt::WA_WindowPropagation);
    if (host) {
        setPalette(host->palette());
        setFont(host->font());
        setLayoutDirection(host->layoutDirection());
    }
    setWindowTitle(m_sources.texts.t(u"app.pick_book"_s));
    setModal(true);
    // Values above the starting level stay unset here, but m_start keeps them and still marks the
    // reader's current tile.
    if (m_start.level != PickerLevel::Book)
        m_book = m_start.book;
    if (m_start.level == PickerLevel::Verse)
        m_chapter = m_start.chapter;

    m_find->setObjectName(u"picker-find"_s);
    m_find->setClearButtonEnabled(false);
    m_find->addAction(shellIcon(ShellIcon::Search, colorsOf(this).onSurfaceVariant, 20), QLineEdit::LeadingPosition);
    m_find->hide();
    // Typing rebuilds the body alone; the header, which holds this field, is left as it is.
    connect(m_find, &QLineEdit::textChanged, this, [this] { rebuildBody(); });
    connect(m_find, &QLineEdit::returnPressed, this, [] { hideKeyboard(); });

    PickerHeader::Actions actions;
    actions.back = [this] { stepBack(); };
    actions.wholeChapter = [this] {
        if (!m_book || !m_chapter)
            return;
        const int book = *m_book;
        const int chapter = *m_chapter;
        // Set before closing and opening, so that change signals arriving from then on no longer
        // rebuild a picker that is going away.
        m_closing = true;
        done(QDialog::Accepted);
        guarded(u"picker open"_s, [&] { m_sources.reading.open(book, chapter); });
    };
    actions.toBooks = [this] {
        // The tile's key is made before the change, which clears the number it is made from.
        const QString from = m_book ? u"book-"_s + QString::number(*m_book) : QString();
        go(
            [this] {
                m_book.reset();
                m_chapter.reset();
            },
            from);
    };
    actions.toChapters = [this] {
        const QString from = m_chapter ? u"n-"_s + QString::number(*m_chapter) : QString();
        go([this] { m_chapter.reset(); }, from);
    };
    actions.search = [this](Width scope) { search(scope); };
    actions.close = [this] { done(QDialog::Rejected); };
    actions.openFind = [this] {
        m_findOpen = true;
        rebuild();
    };
    actions.closeFind = [this] {
        closeFind();
        rebuild();
    };
    actions.toggleList = [this] {
        closeFind();
        m_listMode = !m_listMode;
        rebuild();
    };
    const TextLookup texts = [this](const QString& key, const TextArgs& args) {
        QMap<QString, QString> values;
        for (auto it = args.begin(); it != args.end(); ++it)
            values.insert(it.key(), it.value());
        return m_sources.texts.t(key, values);
    };
    m_header = new PickerHeader(m_find, std::move(actions), texts, appTextFactorOf(host), this);
    m_area = new QWidget(this);
    m_area->setObjectName(u"picker-area"_s);
    m_area->installEventFilter(this);
    auto* column = new QVBoxLayout(this);
    // It takes the window's size, whatever its content would like.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_area, 1);
    auto* areaLayout = new QVBoxLayout(m_area);
    areaLayout->setContentsMargins(0, 0, 0, 0);

    // Without a host there is no window to follow, and the dialog keeps its own geometry.
    if (m_over) {
        m_over->installEventFilter(this);
        followWindow();
    }
    const auto shownChanged = [this] {
        if (!m_closing)
            rebuild();
    };
    connect(&m_sources.reading, &Reading::languagesChanged, this, shownChanged);
    connect(&m_sources.packs, &Packs::packsChanged, this, shownChanged);
    connect(&m_sources.history, &History::linesChanged, this, shownChanged);
    connect(&m_sources.tags, &Tags::tagsChanged, this, shownChanged);
    connect(&m_sources.notes, &Notes::notesChanged, this, shownChanged);
    // Of the settings, these two change how tiles are coloured; others would cost a rebuild for
    // nothing.
    connect(&m_sources.settings, &Settings::settingChanged, this, [shownChanged](Setting key) {
        if (key == Setting::Theme || key == Setting::HeatMap)
            shownChanged();
    });
    rebuild();
}

// The book is tested first, so a chapter counts only together with a book.
PickerLevel BookPicker::level() const
{
    if (!m_book)
        return PickerLevel::Book;
    return m_chapter ? PickerLevel::Verse : PickerLevel::Chapter;
}

// The edition asked for at the start wins while it is open; otherwise the reading's edition is
// used. The result can be null, and callers check for that.
LangDb* BookPicker::edition() const
{
    if (m_start.langCode)
        if (LangDb* open = m_sources.databases.lang(*m_start.langCode))
            return open;
    return m_sources.reading.lang();
}

void BookPicker::followWindow()
{
    if (!m_over)
        return;
    // The dialog is a window of its own, so the host window's corner has to be given in screen
    // coordinates.
    setGeometry(QRect(m_over->mapToGlobal(QPoint(0, 0)), m_over->size()));
}

bool BookPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_over && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followWindow();
    else if (watched == m_area && event->type() == QEvent::Resize)
        layoutGrid();
    // The events are only watched, and go on to their receivers as usual.
    return QDialog::eventFilter(watched, event);
}

void BookPicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The geometry is set before the grid, so that the tiles are laid out for the size the picker
    // really has.
    followWindow();
    layoutGrid();
    if (m_tiles) {
        // The current tile takes the focus, so the arrow keys start from there.
        QWidget* first = nullptr;
        for (QWidget* slot : m_tiles->slotWidgets()) {
            // Empty grid slots are plain widgets and fail this cast, so they can't take the focus.
            // Without a current tile the first real one gets it.
            auto* cell = qobject_cast<PickerCell*>(slot);
            if (!cell)
                continue;
            if (!first)
                first = cell;
            if (cell->look().current) {
                first = cell;
                break;
            }
        }
        if (first)
            first->setFocus(Qt::OtherFocusReason);
    }
}

void BookPicker::keyPressEvent(QKeyEvent* event)
{
    // Plain Escape is handled here because QDialog would close at once. It undoes one thing at a
    // time: first the find field or the list, then the verse step, then the chapter step, and on
    // the bare book grid it closes the picker.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || m_closing) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    if (m_findOpen || m_listMode) {
        closeFind();
        m_listMode = false;
        rebuild();
        return;
    }
    if (m_book) {
        stepBack();
        return;
    }
    reject();
}

void BookPicker::stepBack()
{
    // Back on the step before, the keyboard stands on the tile the reader came through.
    const QString from = m_chapter ? u"n-"_s + QString::number(*m_chapter)
                         : m_book  ? u"book-"_s + QString::number(*m_book)
                                   : QString();
    go(
        [this] {
            if (m_chapter)
                m_chapter.reset();
            else
                m_book.reset();
        },
        from);
}

// Applies a change of step, rebuilds, and then puts the scroll position and focus in order. With a
// key, the tile of that name gets the focus; with an empty key, the current tile does. If neither
// is found, the first tile is taken. In list mode there are no tiles and the focus is left alone.
void BookPicker::go(const std::function<void()>& change, const QString& focusKey)
{
    change();
    rebuild();
    // A new step starts at the top; the call at the end then scrolls down only as far as the
    // focused tile needs.
    if (m_scroll)
        m_scroll->verticalScrollBar()->setValue(0);
    if (!m_tiles || !isVisible())
        return;
    PickerCell* target = nullptr;
    for (QWidget* slot : m_tiles->slotWidgets())
        if (auto* cell = qobject_cast<PickerCell*>(slot)) {
            if (!target)
                target = cell;
            if (cell->objectName() == focusKey || (focusKey.isEmpty() && cell->look().current)) {
                target = cell;
                break;
            }
        }
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    if (m_scroll)
        m_scroll->ensureWidgetVisible(target);
}

void BookPicker::closeFind()
{
    m_findOpen = false;
    // Clearing the field would otherwise send textChanged and rebuild the body in the middle of
    // the caller's change. Callers must therefore rebuild themselves afterwards.
    const QSignalBlocker quiet(m_find);
    m_find->clear();
    hideKeyboard();
}

void BookPicker::rebuild()
{
    rebuildHeader();
    rebuildBody();
}

void BookPicker::rebuildHeader()
{
    PickerHeader::Model model;
    model.findOpen = m_findOpen;
    model.listMode = m_listMode;
    HeaderPlanInput& in = model.plan;
    in.book = m_book.has_value();
    in.chapter = m_chapter;
    // Not offered when the caller waits for a verse through onVerse, as a whole chapter would give
    // it none.
    in.wholeChapter = m_book && m_chapter && !m_start.onVerse;
    in.chapterWord = m_sources.texts.t(u"sp.chapter"_s);
    in.verseWord = m_sources.texts.t(u"sp.verse"_s);
    if (LangDb* lang = edition(); lang && m_book) {
        in.name = lang->names().value(*m_book);
        in.shortName = lang->abbrevs().value(*m_book);
        // An edition without an abbreviation for the book falls back to the full name.
        if (in.shortName.isEmpty())
            in.shortName = in.name;
        in.alternates = lang->altNames().value(*m_book);
    }
    m_header->setModel(model);
}

void BookPicker::rebuildBody()
{
    // A rebuild keeps the focused tile focused.
    QString focusedKey;
    // Read before the old body is hidden, because hiding a focused widget moves the focus away.
    if (QWidget* focused = focusWidget(); focused && m_body && m_body->isAncestorOf(focused))
        focusedKey = focused->objectName();
    if (m_body) {
        // Hidden at once, so that it takes no room in the layout beside the new body. Its deletion
        // waits for the event loop, because a rebuild is often started by a tap on one of its own
        // tiles, which must outlive its handler.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = nullptr;
    m_scroll = nullptr;
    // Stays null in list mode, without an edition and when nothing matches; the layout and focus
    // code takes that as "no grid".
    m_tiles = nullptr;
    m_measured.clear();
    LangDb* lang = edition();
    // Both builders fill m_tiles, m_scroll and m_measured as they go, so the fields are cleared
    // before this and layoutGrid() runs after it.
    m_body = !lang ? new QWidget(m_area) : m_book ? numberBody(*lang) : bookBody(*lang);
    m_body->setParent(m_area);
    m_area->layout()->addWidget(m_body);
    m_body->show();
    layoutGrid();
    if (!focusedKey.isEmpty())
        if (auto* again = m_body->findChild<QWidget*>(focusedKey))
            again->setFocus(Qt::OtherFocusReason);
}

QWidget* BookPicker::bookBody(LangDb& lang)
{
    const std::optional<QList<int>> matching = booksMatching(lang, m_find->text());
    // No value means no filter and gives every book; an empty list means that nothing matches and
    // leads to the "no results" text.
    const QList<int> books = matching.value_or(lang.names().keys());
    if (m_listMode) {
        BookNameList::Options options;
        for (auto it = lang.names().begin(); it != lang.names().end(); ++it)
            options.names.insert(it.key(), it.value());
        options.books = books;
        options.current = m_start.book;
        options.otHeading = m_sources.texts.t(u"app.scope_ot"_s);
        options.ntHeading = m_sources.texts.t(u"app.scope_nt"_s);
        options.emptyText = m_sources.texts.t(u"app.no_results"_s);
        options.onPick = [this](int book) {
            // The filter is cleared before go() rebuilds, so the new step isn't built with the
            // find field still open.
            closeFind();
            go([this, book] {
                m_listMode = false;
                m_book = book;
            });
        };
        return new BookNameList(std::move(options), m_area);
    }
    auto* scroll = new QScrollArea(m_area);
    scroll->setObjectName(u"picker-book-scroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(bookGrid(lang, books));
    m_scroll = scroll;
    return scroll;
}

QWidget* BookPicker::bookGrid(LangDb& lang, const QList<int>& books)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    const QList<int> all = lang.names().keys();
    // Worked out from the same width and height as in layoutGrid(); if the two disagreed, the
    // books would be laid out a second time. The grid depends on the whole edition and not on the
    // matching books, so the columns stay put while the reader types.
    m_slotColumns = gridFor(lang, m_area->width(), std::max(m_tallest, double(m_area->height()))).columnCount;
    const QList<std::optional<int>> slots = PickerGrid::bookSlots(books, m_slotColumns);
    if (slots.isEmpty()) {
        holder->setObjectName(u"picker-find-none"_s);
        layout->setContentsMargins(16, 16, 16, 16);
        auto* none = new QLabel(m_sources.texts.t(u"app.no_results"_s), holder);
        none->setTextFormat(Qt::PlainText);
        QFont big = none->font();
        // Enlarges the label in the ratio 16 to 14, so 10.5 points become 12.
        big.setPointSizeF(big.pointSizeF() * 16.0 / 14.0);
        none->setFont(big);
        layout->addWidget(none);
        layout->addStretch(1);
        return holder;
    }
    holder->setObjectName(u"picker-books"_s);
    layout->setContentsMargins(8, 8, 8, 8);
    const QMap<int, int> counts = guardedOr(u"picker heat"_s, [this] { return m_sources.history.heatBooks(); });
    const QMap<int, QMap<qint64, int>> marks =
        guardedOr(u"picker marks"_s, [this] { return m_sources.tags.affinityBooks(); });
    const AffinityColors colors = affinityColors(guardedOr(u"picker tags"_s, [this] { return m_sources.tags.tags(); }));
    // Taken over all books, not just the matching ones, so that the filter doesn't change the
    // range the heat is judged by.
    const VisitRange range = visitRange(counts, all);
    const ThemeColors& theme = colorsOf(this);
    const QColor base = theme.surfaceContainerHighest.isValid() ? theme.surfaceContainerHighest : theme.surface;
    QList<QWidget*> widgets;
    widgets.reserve(slots.size());
    for (qsizetype i = 0; i < slots.size(); ++i) {
        // A slot without a book still needs a widget, since the slots are handed on by position
        // and leaving one out would shift the tiles after it.
        if (!slots[i]) {
            auto* empty = new QWidget;
            empty->setObjectName(u"empty-"_s + QString::number(i));
            widgets.append(empty);
            continue;
        }
        const int book = *slots[i];
        PickerCell::Look look;
        look.label = lang.abbrevs().value(book);
        if (look.label.isEmpty())
            look.label = u"?"_s;
        look.key = u"book-"_s + QString::number(book);
        look.hint = commonBookName(lang, book) ? bookNameBoth(lang, book) : lang.names().value(book);
        look.current = book == m_start.book;
        const bool second = book > kLastOldTestament;
        // The current book's colour goes before the tint of the second group. The heat is laid
        // over whichever was chosen.
        QColor fill = look.current ? theme.secondaryContainer : second ? over(theme.primary, 0.1, base) : base;
        look.fill = heated(fill, heatOpacity(m_sources.fields.heatMap, counts.value(book), range));
        if (auto found = marks.constFind(book); found != marks.constEnd())
            look.marks = *found;
        look.colors = colors;
        widgets.append(new PickerCell(std::move(look), [this, book] {
            closeFind();
            go([this, book] { m_book = book; });
        }));
    }
    // Abbreviations of all books are measured, so the letters keep their size while the filter
    // narrows the grid.
    for (const int book : all) {
        const QString abbrev = lang.abbrevs().value(book);
        m_measured.append(abbrev.isEmpty() ? u"?"_s : abbrev);
    }
    m_tiles = new PickerTiles(widgets, holder);
    layout->addWidget(m_tiles, 0, Qt::AlignLeading | Qt::AlignTop);
    layout->addStretch(1);
    return holder;
}

// Builds the chapter tiles, or the verse tiles once a chapter is chosen. A book must be set, which
// rebuildBody() checks before calling.
QWidget* BookPicker::numberBody(LangDb& lang)
{
    const int book = *m_book;
    const bool verses = m_chapter.has_value();
    const QMap<int, std::pair<int, int>> spans = guardedOr(u"picker spans"_s, [&] { return lang.verseSpans(book); });
    QList<int> numbers;
    if (!verses) {
        numbers = spans.keys();
    } else {
        // Tiles run from the lowest to the highest verse, so a span of 1 to 3 gives three. A
        // chapter missing from the spans still gets a single tile, 1.
        const auto [lowest, highest] = spans.value(*m_chapter, {1, 1});
        for (int v = lowest; v <= highest; ++v)
            numbers.append(v);
    }
    const History& history = m_sources.history;
    const Tags& tags = m_sources.tags;
    const QMap<int, int> counts = guardedOr(
        u"picker heat"_s, [&] { return verses ? history.heatVerses(book, *m_chapter) : history.heatChapters(book); });
    const QMap<int, TileMarks> marks = guardedOr(u"picker marks"_s, [&] {
        // Without open tags there is nothing to look up, and the tiles show no marks.
        if (!tags.open())
            return QMap<int, TileMarks>();
        const KjvPlaceMap places = lang.kjvPlaces(book);
        const QList<VerseMark> pairs = tags.affinityOfBook(book, places.native.keys());
        // Marks are stored by King James verse, while tiles carry the edition's own numbers. A
        // verse that the edition places in the next chapter is therefore counted on that chapter's
        // tile.
        return rollUp(
            pairs,
            [&places](const Ref& kjv) -> std::optional<Ref> {
                const auto found = places.native.constFind(kjv);
                return found == places.native.constEnd() ? std::nullopt : std::optional<Ref>(*found);
            },
            verses ? m_chapter : std::nullopt);
    });
    const AffinityColors colors = affinityColors(guardedOr(u"picker tags"_s, [&] { return tags.tags(); }));
    const VisitRange range = visitRange(counts, numbers);
    const ThemeColors& theme = colorsOf(this);
    const QColor base = theme.surfaceContainerHighest.isValid() ? theme.surfaceContainerHighest : theme.surface;
    const bool startBook = book == m_start.book;
    QList<QWidget*> widgets;
    widgets.reserve(numbers.size());
    for (const int n : numbers) {
        PickerCell::Look look;
        look.label = QString::number(n);
        look.key = u"n-"_s + QString::number(n);
        // A verse is current only if book, chapter and verse all match the start; the same verse
        // number in another chapter is not.
        look.current =
            startBook && (verses ? (*m_chapter == m_start.chapter && m_start.verse == n) : n == m_start.chapter);
        look.fill = heated(look.current ? theme.secondaryContainer : base,
                           heatOpacity(m_sources.fields.heatMap, counts.value(n), range));
        if (auto found = marks.constFind(n); found != marks.constEnd())
            look.marks = *found;
        look.colors = colors;
        look.dots = verses;
        std::function<void()> tap;
        if (verses)
            tap = [this, n] { pickVerse(n); };
        else
            tap = [this, n] { go([this, n] { m_chapter = n; }); };
        widgets.append(new PickerCell(std::move(look), std::move(tap)));
    }
    // One sample of three digits stands for all numbers, so a level with 9 tiles and one with 150
    // are measured alike.
    m_measured = {u"888"_s};
    auto* scroll = new QScrollArea(m_area);
    scroll->setObjectName(u"picker-scroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(8, 8, 8, 8);
    m_tiles = new PickerTiles(widgets, holder);
    layout->addWidget(m_tiles, 0, Qt::AlignHCenter | Qt::AlignTop);
    layout->addStretch(1);
    scroll->setWidget(holder);
    m_scroll = scroll;
    return scroll;
}

double BookPicker::widest(const QStringList& texts) const
{
    const QFont font = measuringFont(this->font(), kMeasureSize);
    // The size is left out because it is always kMeasureSize. The control character between the
    // texts keeps lists such as "ab", "c" and "a", "bc" apart.
    const QString key = font.family() + u'|' + font.families().join(u',') + u'|' + texts.join(QChar(1));
    QHash<QString, double>& cache = widestCache();
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    const QFontMetricsF metrics(font);
    double most = 0;
    for (const QString& text : texts)
        most = std::max(most, metrics.horizontalAdvance(text));
    // Each distinct list of labels or font adds an entry, so the cache is bounded: once it holds
    // 65, the next new one empties it first.
    if (cache.size() > 64)
        cache.clear();
    cache.insert(key, most);
    return most;
}

QFont BookPicker::tileFont(double size) const
{
    // The tiles follow the system's text scale only, not the reading scale.
    return measuringFont(font(), size * systemTextScaleOf(parentWidget()));
}

// Fits the tiles to the area, and may be called at any time: it returns early while the area has
// no size, without an edition and without tiles.
void BookPicker::layoutGrid()
{
    const double width = m_area->width();
    const double height = m_area->height();
    if (width <= 0 || height <= 0)
        return;
    // The grid is planned for the greatest height seen at this width. If the area shrinks from 800
    // to 500, the tiles keep the size planned for 800 and the level scrolls; a new width starts
    // afresh.
    if (width != m_lastWidth)
        m_tallest = 0;
    m_lastWidth = width;
    m_tallest = std::max(m_tallest, height);
    LangDb* lang = edition();
    if (!lang)
        return;
    m_grid = gridFor(*lang, width, m_tallest);
    // The book slots depend on the columns: a new count lays the books out afresh.
    if (!m_book && !m_listMode && m_tiles && m_grid.columnCount != m_slotColumns) {
        // This calls layoutGrid() again, but only once over: the rebuild takes its columns from
        // the same width and m_tallest, so the counts then agree.
        rebuildBody();
        return;
    }
    if (!m_tiles)
        return;
    m_tiles->setGrid(m_grid, tileFont(tileFontSize(m_grid, widest(m_measured))));
    // A level taller than the area scrolls: keep its tiles clear of the scroll bar.
    // (The scroll view fills the area; its viewport may not have its new size yet.)
    if (m_scroll && m_tiles->height() + 16 > height) {
        const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        const PickerGrid narrower = gridFor(*lang, width - bar, m_tallest);
        m_tiles->setGrid(narrower, tileFont(tileFontSize(narrower, widest(m_measured))));
        m_grid = narrower;
    }
}

// Splits the edition's books into the two groups the grid is planned for; books numbered 1 to 66
// give 27 and 39. Sizes below 1 are raised to 1, as the first build can come before the area has a
// real size.
PickerGrid BookPicker::gridFor(LangDb& lang, double width, double height) const
{
    const QList<int> all = lang.names().keys();
    const int nt = int(std::count_if(all.begin(), all.end(), [](int b) { return b > kLastOldTestament; }));
    return PickerGrid::of(nt, int(all.size()) - nt, std::max(1.0, width), std::max(1.0, height));
}

void BookPicker::search(Width scope)
{
    LangDb* lang = edition();
    if (!m_book || !lang)
        return;
    // Collected before the dialog closes. On the chapter step m_chapter is empty, so the search
    // starts from the book alone.
    const SearchFrom from{lang->lang(), *m_book, m_chapter};
    m_closing = true;
    done(QDialog::Accepted);
    // The pages above the caller's first page go with the picker.
    if (PageStack* stack = PageStack::of(m_start.caller))
        stack->popToFirst();
    m_sources.view.openSearch(from, scope);
}

void BookPicker::pickVerse(int verse)
{
    if (!m_book || !m_chapter)
        return;
    const int book = *m_book;
    const int chapter = *m_chapter;
    // The callback is copied along with the numbers before done(), so the steps after closing
    // don't read them from the dialog.
    const auto onVerse = m_start.onVerse;
    m_closing = true;
    done(QDialog::Accepted);
    // A caller with its own callback gets the verse handed over, and the reading position stays
    // where it was.
    if (onVerse) {
        onVerse(book, chapter, verse);
        return;
    }
    guarded(u"picker open"_s, [&] { m_sources.reading.open(book, chapter, verse); });
}

} // namespace qf
