/*
 * Fits the reader's tools to the width the bar gets and rebuilds its row when something in it has
 * changed. refresh() works out the fit and joins what the row depends on into a key; an unchanged
 * key ends the call, a new one leads to remake(), which clears the row and makes the widgets
 * again. The widths planned in refresh() and the widgets added in remake() have to agree. Clicks
 * on search, the tools and the menu entries meet in runTool(), while the bookmark button tells a
 * tap from a hold with a timer.
 */
#include "ui/reader/toolbar/ReaderToolbar.h"

#include <cmath>
#include <exception>

#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserRecords.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "ui/history/jump/HistoryNav.h"
#include "ui/pickers/BookPicker.h"
#include "ui/pickers/PlaceTrail.h"
#include "ui/reader/bookmarks/BookmarkActions.h"
#include "ui/reader/bookmarks/BookmarkPlaces.h"
#include "ui/reader/bookmarks/SaveSpot.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/WindowRules.h"
#include "ui/shell/openers/Openers.h"
#include "ui/widgets/controls/ClearedLayout.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kButtonHeight = 44;
// How long the bookmark button must stay down, in milliseconds, before the press counts as a hold.
constexpr int kHoldMs = 500;
// In pixels, before the reader's text scale is applied.
constexpr double kTrailFontSize = 16;
// Two wide in the text colour, so that it also shows round a shaded bookmark button.
const QString kFocusRing =
    QStringLiteral(" QToolButton:focus { border: 2px solid palette(window-text); border-radius: 8px; }");

// An id not matched above the last line gets the history icon, which is how "history" itself is
// served.
QIcon toolIcon(const QString& id, const QColor& colour)
{
    if (id == u"search"_s)
        return shellIcon(ShellIcon::Search, colour);
    if (id == u"langs"_s)
        return shellIcon(ShellIcon::Translate, colour);
    if (id == u"original"_s)
        return readerIcon(ReaderIcon::Subtitles, colour);
    if (id == u"kjv-listen"_s)
        return readerIcon(ReaderIcon::Headphones, colour);
    if (id == u"spot"_s)
        return readerIcon(ReaderIcon::BookmarkAdd, colour);
    if (id == u"link"_s)
        return shellIcon(ShellIcon::Link, colour);
    if (id == u"notes"_s)
        return shellIcon(ShellIcon::Comments, colour);
    if (id == u"note"_s)
        return readerIcon(ReaderIcon::Review, colour);
    if (id == u"help"_s)
        return readerIcon(ReaderIcon::Help, colour);
    if (id == u"reading"_s)
        return readerIcon(ReaderIcon::OpenBook, colour);
    return shellIcon(ShellIcon::History, colour);
}

QToolButton* iconButton(QWidget* parent, const QIcon& icon, const QString& tip, const QString& key, int width)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    // The button shows no text, so the tip doubles as its name for screen readers.
    button->setAccessibleName(tip);
    button->setFixedSize(width, kButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    // The style draws no focus ring round a raised tool button: this one shows where Tab stands.
    button->setStyleSheet(kFocusRing);
    return button;
}

// The place trail's verse: where the reader rests, else the aimed or selected verse of the chapter.
std::optional<int> trailVerse(const Reading& reading, std::optional<int> restVerse)
{
    if (restVerse)
        return restVerse;
    // An aim counts only in the chapter being read; otherwise the trail would join this chapter's
    // number to a verse of another place.
    if (const auto& aim = reading.aim(); aim && aim->book == reading.book() && aim->chapter == reading.chapter())
        return aim->verse;
    return reading.verse();
}

} // namespace

// Makes no buttons: the row stays empty until the first refresh().
ReaderToolbar::ReaderToolbar(ReaderToolbarSources sources, Hooks hooks, QWidget* parent)
    : QFrame(parent), m_sources(std::move(sources)), m_hooks(std::move(hooks)), m_row(new QHBoxLayout(this)),
      m_hold(new QTimer(this))
{
    setObjectName(u"reader-toolbar"_s);
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
    m_row->setContentsMargins(4, 2, 4, 2);
    // The bar is fitted to the width it gets; it never holds the window wider.
    m_row->setSizeConstraint(QLayout::SetNoConstraint);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_row->setSpacing(0);
    // Fires once per press, while the button is still down, so the hold takes effect without
    // waiting for the release.
    m_hold->setSingleShot(true);
    m_hold->setInterval(kHoldMs);
    connect(m_hold, &QTimer::timeout, this, [this] {
        m_held = true;
        if (m_hooks.anchorSet)
            m_hooks.anchorSet();
    });
    // The 4 px are the row's upper and lower margins of 2 px each, so the bar is 48 px high.
    setFixedHeight(kButtonHeight + 4);
}

void ReaderToolbar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The key is empty until the first refresh(), so early resizes build nothing. Later ones fit
    // the bar again with the verse last given.
    if (!m_key.isEmpty())
        refresh(m_restVerse);
}

QString ReaderToolbar::toolLabel(const QString& id)
{
    static const QHash<QString, QString> keys{
        {u"search"_s, u"search.button"_s},    {u"langs"_s, u"app.languages"_s},
        {u"original"_s, u"app.ol_reading"_s}, {u"kjv-listen"_s, u"app.kjv_listen"_s},
        {u"spot"_s, u"app.save_spot"_s},      {u"link"_s, u"app.copy_location"_s},
        {u"notes"_s, u"app.place_notes"_s},   {u"note"_s, u"app.send_feedback_page"_s},
        {u"help"_s, u"app.help"_s},           {u"reading"_s, u"app.reading_mark"_s},
        {u"history"_s, u"app.history"_s},
    };
    // An id without an entry is itself looked up as the text key.
    return m_sources.texts.t(keys.value(id, id));
}

QString ReaderToolbar::toolTip(const QString& id)
{
    // In the bar, the languages button names the editions in use, primary first, joined by " + ".
    // Its entry in the menu keeps the plain label from toolLabel().
    if (id != u"langs"_s)
        return toolLabel(id);
    QStringList labels;
    for (const QString& code : QStringList{m_sources.fields.primary} + m_sources.fields.parallel) {
        LangDb* edition = m_sources.databases.lang(code);
        // A language whose database can't be had is shown by its code.
        labels.append(edition ? edition->versionOf(m_sources.reading.book()) : code);
    }
    return labels.join(u" + "_s);
}

void ReaderToolbar::refresh(std::optional<int> restVerse)
{
    // Kept for resizeEvent(), which has no verse of its own to pass.
    m_restVerse = restVerse;
    const double width = this->width();
    const bool narrow = width < kNarrowToolbar;
    ToolConditions when;
    when.narrow = narrow;
    when.railShown = railShown(windowSizeOf(this));
    when.feedbackMode = m_sources.fields.feedbackMode;
    when.helpIcons = m_sources.fields.helpIcons;
    // Without the hook, listening counts as not offered.
    when.listenOffered = m_hooks.listenOffered && m_hooks.listenOffered();
    const QStringList tools = readerToolIds(when);

    // Measured at the unscaled size, with the text scale passed separately in `measure`. remake()
    // sets up the same font and scale for its plan; if the two differed, the room reckoned here
    // would not suit the trail made there.
    QFont trailFont = font();
    trailFont.setPixelSize(int(kTrailFontSize));
    trailFont.setWeight(QFont::Medium);
    TrailMeasure measure;
    measure.scale = m_sources.fields.textScale;
    const ToolbarRoom room{width, 0, PlaceTrail::numbersExtentFor(measure, trailFont),
                           PlaceTrail::bookBoxFor(measure, trailFont)};
    // Divides the tools between the bar and the menu; remake() follows this division and doesn't
    // decide again.
    const ToolbarFit fit = narrow ? fitNarrowToolbar(tools, room) : fitWideToolbar(tools, room);
    const double button = narrow ? kNarrowToolButton : kWideToolButton;
    const double anchor = narrow ? fit.anchorWidth : kWideToolButton;
    const double fixed = narrow ? 2 * button : 3 * button + button; // arrows; wide: also search
    // What is left for the trail once the other widgets have their room. When wide, with four
    // tools in the bar and no menu, nine buttons come off: four in `fixed`, the bookmark button
    // and the four tools, besides the padding and the toggle's room. A menu takes one button more.
    // A widget added in remake() must be subtracted here too, or the row outgrows the bar.
    const double trailWidth = width - kToolbarPadding - fixed - anchor - fit.bar.size() * button -
                              (fit.menu.isEmpty() ? 0 : button) - (narrow ? 0 : kReadingToggleRoom);
    const std::optional<int> verse = trailVerse(m_sources.reading, restVerse);

    // Whatever the row shows that can change by itself belongs in this list; a value left out
    // would leave old buttons standing until something else changed.
    QStringList key{QString::number(int(width)), fit.bar.join(u','), fit.menu.join(u','), QString::number(anchor),
                    QString::number(m_sources.reading.book()), QString::number(m_sources.reading.chapter()),
                    verse ? QString::number(*verse) : u"-"_s, m_sources.fields.primary,
                    m_sources.fields.parallel.join(u','), QString::number(m_sources.fields.textScale),
                    colorsOf(parentWidget() ? parentWidget() : this).surface.name(),
                    // The arrival's number rather than its signal: a language switch sends
                    // languagesChanged before arrived, and the bar is made once for both.
                    QString::number(m_sources.reading.placeVersion())};
    guarded(u"reader bookmark button"_s, [&] {
        // What the button shows of the active bookmark.
        const std::optional<qint64> active = m_sources.bookmarks.activeBookmark();
        const std::optional<BookmarkRow> row = active ? m_sources.bookmarks.bookmarkRow(*active) : std::nullopt;
        // The id alone would miss a bookmark that was recoloured, moved or renamed, so those
        // fields follow it. Without an active bookmark both parts are "-".
        key.append(row ? QString::number(row->id) : u"-"_s);
        key.append(row ? QString::number(row->color) + u':' + row->code + u':' + row->label : u"-"_s);
        key.append(m_sources.bookmarks.bookmarkEngaged() ? u"here"_s : u"away"_s);
    });
    guarded(u"reader history arrows"_s, [&] {
        // Two digits, one for each direction: "10" means a target at -1 and none at 1. The arrows
        // are thus made again when one of them gains or loses its target.
        key.append(QString::number(int(bool(m_sources.history.histTarget(-1)))) +
                   QString::number(int(bool(m_sources.history.histTarget(1)))));
    });
    // Stored before the comparison so that remake() finds the new fit in m_fit.
    m_tools = tools;
    m_fit = fit;
    const QString joined = key.join(u'|');
    // Stops the frequent calls that change nothing from tearing down buttons, and with them the
    // keyboard focus or an open menu.
    if (joined == m_key)
        return;
    m_key = joined;
    remake(trailWidth, verse);
}

// Expects m_fit from the refresh() that calls it. Widgets are added in the order they stand in the
// bar, and the new ones are children of the bar, which owns them.
void ReaderToolbar::remake(double trailWidth, std::optional<int> verse)
{
    clearLaidOutWidgets(m_row);
    // A hold begun on the old bookmark button must not fire after that button has been cleared
    // away.
    m_hold->stop();
    const bool narrow = width() < kNarrowToolbar;
    const int button = int(narrow ? kNarrowToolButton : kWideToolButton);
    const ThemeColors& colours = colorsOf(parentWidget() ? parentWidget() : this);
    const QColor iconColour = colours.onSurfaceVariant;
    QPalette look = palette();
    // This is the colour that autoFillBackground paints behind the row.
    look.setColor(QPalette::Window, colours.surface);
    setPalette(look);

    // History arrows: back and forward, and the jump list between them when wide.
    ArrowOptions arrowOptions;
    // Narrow asks for the two arrows alone and wide for the jump list as well, matching the two
    // and three buttons counted in refresh().
    arrowOptions.arrowsOnly = narrow;
    arrowOptions.buttonSize = QSize(button, kButtonHeight);
    if (m_sources.historyArrows)
        m_row->addWidget(m_sources.historyArrows(this, arrowOptions));

    // The place trail, for the width it gets.
    {
        QFont trailFont = font();
        trailFont.setPixelSize(int(kTrailFontSize));
        trailFont.setWeight(QFont::Medium);
        TrailMeasure measure;
        measure.scale = m_sources.fields.textScale;
        // A fixed box for the book goes into the plan in the wide layout alone; the narrow one
        // passes none.
        const std::optional<double> bookBox =
            narrow ? std::nullopt : std::optional<double>(PlaceTrail::bookBoxFor(measure, trailFont));
        // Each of the trail's five boxes rounds its width up to a whole pixel: planned 4 px short of
        // the whole pixels it gets, its own minimum never exceeds them.
        const double w = std::max(0.0, std::floor(trailWidth) - 4);
        // The plan gets whole pixels: a trailWidth of 250.6 gives 246, and one below 4 gives 0
        // rather than a negative width.
        const TrailPlan plan = PlaceTrail::planFor(measure, trailFont, bookBox, narrow, w);
        const int book = m_sources.reading.book();
        QString name;
        QString shortName;
        QStringList altNames;
        // Without the primary language's database the names stay empty. A book without an
        // abbreviation uses its full name as the short one.
        if (LangDb* primary = m_sources.databases.lang(m_sources.fields.primary)) {
            name = primary->names().value(book);
            shortName = primary->abbrevs().value(book, name);
            altNames = primary->altNames().value(book);
        }
        // Chooses among the book's names, and a font scale with it, for the width the plan gave
        // the book.
        const TrailFit bookFit = PlaceTrail::fitBook(measure, name, altNames, shortName, trailFont, plan.book);
        // Makes the click action for one piece. The inner callback copies `this` and the level, so
        // it outlives this block.
        auto pick = [this](PickerLevel level) {
            return [this, level] { m_sources.openers.showBookPicker(this, level, {}); };
        };
        QList<TrailPiece> pieces;
        TrailPiece bookPiece{bookFit.label, pick(PickerLevel::Book), u"reader-trail-book"_s,
                             m_sources.texts.t(u"app.pick_book"_s)};
        bookPiece.isBook = true;
        bookPiece.fontScale = bookFit.scale;
        pieces.append(bookPiece);
        TrailPiece chapterPiece{QString::number(m_sources.reading.chapter()), pick(PickerLevel::Chapter),
                                u"reader-trail-chapter"_s, m_sources.texts.t(u"app.pick_chapter"_s)};
        chapterPiece.fontScale = plan.numberScale;
        pieces.append(chapterPiece);
        // The plan may leave the verse out, and the trail then ends with the chapter.
        if (plan.verse) {
            TrailPiece versePiece{QString::number(verse.value_or(1)), pick(PickerLevel::Verse), u"reader-trail-verse"_s,
                                  m_sources.texts.t(u"app.pick_verse"_s)};
            // With no verse known the piece reads 1 but is dimmed, so it can still be clicked to
            // pick a verse.
            versePiece.dimmed = !verse;
            versePiece.colonBefore = true;
            versePiece.fontScale = plan.numberScale;
            pieces.append(versePiece);
        }
        PlaceTrail::Look trailLook;
        trailLook.font = trailFont;
        // Here the text scale enters the font itself: 16 at a scale of 1.25 gives 20 px. The floor
        // of 1 is needed because QFont takes no pixel size of zero or less.
        trailLook.font.setPixelSize(std::max(1, int(std::lround(kTrailFontSize * m_sources.fields.textScale))));
        trailLook.boxColor = colours.secondaryContainer;
        trailLook.bookWidth = plan.book;
        trailLook.numberWidth = plan.number;
        trailLook.gap = plan.gap;
        trailLook.numberSide = plan.numberSide;
        trailLook.numberScale = plan.numberScale;
        auto* trail = new PlaceTrail(pieces, trailLook, this);
        trail->setObjectName(u"reader-trail"_s);
        m_row->addWidget(trail);
    }
    // Takes up the spare width, so the arrows and the trail keep to the start and the buttons to
    // the end.
    m_row->addStretch(1);

    // The bookmark button.
    {
        const double anchorWidth = narrow ? m_fit.anchorWidth : kWideToolButton;
        std::optional<BookmarkRow> active;
        bool engaged = false;
        // `active` stays empty when there is no active bookmark or its row isn't found, and
        // `engaged` is then false. The button falls back to the plain add icon with the hint alone
        // as its tip.
        guarded(u"reader bookmark button"_s, [&] {
            if (const std::optional<qint64> id = m_sources.bookmarks.activeBookmark())
                active = m_sources.bookmarks.bookmarkRow(*id);
            engaged = active && m_sources.bookmarks.bookmarkEngaged();
        });
        // Compares addresses, not colours, so `colours` has to stay a reference: a copy would
        // never equal the dark theme.
        const bool dark = &colours == &darkColors();
        const QString hint = m_sources.texts.t(u"app.bm_button_tip"_s);
        QIcon icon = readerIcon(ReaderIcon::BookmarkAdd, iconColour);
        QString tip = hint;
        std::optional<BookmarkColors> shade;
        if (active) {
            shade = bookmarkColors(active->color, dark);
            icon = readerIcon(ReaderIcon::BookmarkFilled, shade->accent);
            tip = bookmarkTitle(m_sources.forBookmarks().places(), *active) + u". "_s + hint;
        }
        QToolButton* anchorButton = iconButton(this, icon, tip, u"reader-anchor"_s, int(anchorWidth));
        // On a tight button the icon's width follows the button's, 4 px less: 24 px gives 20.
        if (anchorWidth < 32)
            anchorButton->setIconSize(QSize(int(anchorWidth) - 4, 24));
        if (engaged && shade) {
            // The icon carries its own key while the bookmark is where the reader is.
            auto* here = new QObject(anchorButton);
            here->setObjectName(u"reader-anchor-here"_s);
            // A new style sheet replaces the one set by iconButton(), so the focus ring has to be
            // added again.
            anchorButton->setStyleSheet(
                u"QToolButton { background: %1; border-radius: 8px; }"_s.arg(shade->fill.name()) + kFocusRing);
        }
        // Clears the mark of an earlier hold before the timer starts.
        connect(anchorButton, &QToolButton::pressed, this, [this] {
            m_held = false;
            m_hold->start();
        });
        connect(anchorButton, &QToolButton::released, this, [this] {
            // A timer no longer running means the hold has already acted, so the release does
            // nothing more. Let go after 200 ms, the timer is still active and anchorTap runs;
            // after 700 ms anchorSet has run at 500 and the tap is skipped.
            if (!m_hold->isActive())
                return;
            m_hold->stop();
            if (!m_held && m_hooks.anchorTap)
                m_hooks.anchorTap();
        });
        m_row->addWidget(anchorButton);
    }

    // This is the fourth button in the wide `fixed` sum of refresh().
    if (!narrow) {
        QToolButton* search = iconButton(this, shellIcon(ShellIcon::Search, iconColour),
                                         m_sources.texts.t(u"search.button"_s), u"reader-search"_s, button);
        connect(search, &QToolButton::clicked, this, [this] { runTool(u"search"_s); });
        m_row->addWidget(search);
    }

    for (const QString& id : m_fit.bar) {
        // Object names come from the id, such as "reader-tool-help" here and "reader-menu-help" in
        // the menu. The languages tool is "reader-languages" in both, so it is found by one name
        // wherever the fit puts it.
        const QString key = id == u"langs"_s ? u"reader-languages"_s : u"reader-tool-"_s + id;
        QToolButton* tool = iconButton(this, toolIcon(id, iconColour), toolTip(id), key, button);
        // The id is captured by value, as the loop's reference points into m_fit, which the next
        // refresh() overwrites.
        connect(tool, &QToolButton::clicked, this, [this, id] { runTool(id); });
        m_row->addWidget(tool);
    }

    if (!m_fit.menu.isEmpty()) {
        QToolButton* more = iconButton(this, shellIcon(ShellIcon::Dots, iconColour), m_sources.texts.t(u"app.more"_s),
                                       u"reader-more"_s, button);
        // The menu opens on the press itself, so no clicked handler is connected.
        more->setPopupMode(QToolButton::InstantPopup);
        // Hides the small arrow Qt draws on a button with a menu. The focus ring is repeated
        // because this sheet replaces the earlier one.
        more->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_s + kFocusRing);
        // setMenu() doesn't take ownership, so the button is made the menu's parent and both go
        // together when the row is cleared.
        auto* menu = new QMenu(more);
        menu->setObjectName(u"reader-more-menu"_s);
        for (const QString& id : m_fit.menu) {
            QAction* entry = menu->addAction(toolIcon(id, iconColour), toolLabel(id));
            entry->setObjectName(id == u"langs"_s ? u"reader-languages"_s : u"reader-menu-"_s + id);
            connect(entry, &QAction::triggered, this, [this, id] { runTool(id); });
        }
        more->setMenu(menu);
        m_row->addWidget(more);
    }
    // Keeps free at the end the same room that refresh() took off the trail's width.
    if (!narrow)
        m_row->addSpacing(int(kReadingToggleRoom));
}

// The ids are those of toolIcon() and toolLabel(), so a new tool needs an entry in all three. An
// id without a branch here does nothing.
void ReaderToolbar::runTool(const QString& id)
{
    guarded(u"reader tool "_s + id, [&] {
        if (id == u"search"_s) {
            m_sources.view.openSearch();
        } else if (id == u"langs"_s) {
            m_sources.openers.showLanguageSheet(this);
        } else if (id == u"original"_s) {
            m_sources.openers.openOriginalAtReader(this);
        } else if (id == u"kjv-listen"_s) {
            // Without the hook the click has no effect.
            if (m_hooks.listen)
                m_hooks.listen();
        } else if (id == u"spot"_s) {
            saveSpot(this, m_sources.forBookmarks());
        } else if (id == u"link"_s) {
            copyLocation(this, m_sources.reading, m_sources.texts);
        } else if (id == u"notes"_s) {
            m_sources.openers.openPlaceNotes(this);
        } else if (id == u"note"_s) {
            m_sources.openers.openFeedback(this, m_sources.reading.locationCode(), {});
        } else if (id == u"help"_s) {
            m_sources.openers.openHelp(this, u"reader"_s);
        } else if (id == u"reading"_s) {
            // Ok passes without a word, None says that there is no mark, and any other answer says
            // that it can't be reached here. Without a `say` hook all of them are silent.
            const ReadingMarkAnswer answer = m_sources.reading.goToReadingMark();
            if (answer == ReadingMarkAnswer::None && m_hooks.say)
                m_hooks.say(m_sources.texts.t(u"app.reading_mark_none"_s), 3);
            else if (answer != ReadingMarkAnswer::Ok && m_hooks.say)
                m_hooks.say(m_sources.texts.t(u"app.reading_mark_not_here"_s), 3);
        } else if (id == u"history"_s) {
            m_sources.openers.showHistorySheet(this);
        }
    });
}

} // namespace qf
