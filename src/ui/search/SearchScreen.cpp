/*
 * Builds the search page (query box, action row, options panel, result list) and keeps it in step
 * with one search state, m_search, which stays null until the first rebuild. Edits, chips and
 * outside signals change that state and end in requestRun, which hands a request to the runner;
 * the answer comes back through showResults and is turned into rows by layRows. Some rows are live
 * widgets laid over the list's viewport: laySlots makes them, placeSlots moves them onto their
 * rows, and the model asks for their height through a callback. Work started by a click inside
 * such a widget is put off with later, because it may replace that very widget. Mouse, key, focus
 * and input-method events of the children pass through eventFilter, which tells a click from a
 * long press. Picking verses is held by m_pick and shown through pickChanged.
 */
#include "ui/search/SearchScreen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "state/StartSequence.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/search/ContentTarget.h"
#include "state/search/SearchHandOver.h"
#include "state/search/SearchScreenData.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "state/view/Tabs.h"
#include "state/view/ViewState.h"
#include "ui/history/jump/HistoryNav.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/search/ChipRows.h"
#include "ui/search/PickActions.h"
#include "ui/search/SearchHelpScreen.h"
#include "ui/search/SearchOptionsPanel.h"
#include "ui/search/SearchPick.h"
#include "ui/search/SearchResultRows.h"
#include "ui/search/SearchResultsModel.h"
#include "ui/search/SearchRowDelegate.h"
#include "ui/search/SearchRowEnd.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/HomeShell.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/WindowRules.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/Typing.h"
#include "ui/widgets/books/BookStrip.h"
#include "ui/widgets/fit/FitLine.h"
#include "ui/widgets/fit/ReadingWidth.h"
#include "ui/widgets/lists/SelectBar.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

// Space around a widget laid over its row: the full 8 at the left and at the right, but half above
// and half below. A viewport 360 wide leaves the widget 344, and a widget 40 high needs a row of
// 48.
constexpr int kSlotPad = 8;
constexpr int kLongPressMs = 500;
// Compared with the width of the window, not of this page: 599 counts as narrow, 600 does not.
constexpr int kNarrowWindow = 600;

// The key becomes the object name. The expanding width, with the equal stretch given in the
// constructor, lets the slots share the action row evenly.
QToolButton* actionButton(QWidget* parent, const QString& key, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setText(text);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(40);
    return button;
}

// The checked look is a picture of the search state at the time the chip is made. A click flips it
// at once, and the next laying of the rows replaces the chip by one built from the state again.
QToolButton* filterChip(const QString& text, const QString& key, bool selected, QWidget* parent = nullptr)
{
    auto* chip = qobject_cast<QToolButton*>(compactChip(text, key, parent));
    chip->setCheckable(true);
    chip->setChecked(selected);
    return chip;
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order here, so
// m_actions has to be declared ahead of the buttons it parents, and m_model and m_list ahead of
// the delegate that takes references to them.
SearchScreen::SearchScreen(SearchPageSources sources, Openers& openers, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_openers(openers), m_data(m_sources.data()),
      m_runner(std::make_unique<SearchRunner>()), m_actions(new QWidget(this)),
      m_toReading(actionButton(m_actions, u"search-to-reading"_s, QString())),
      m_copy(actionButton(m_actions, u"search-copy"_s, QString())), m_query(new QLineEdit(this)),
      m_clear(new QToolButton(this)), m_patternHint(new QLabel(this)), m_list(new QListView(this)),
      m_model(new SearchResultsModel(this)), m_delegate(new SearchRowDelegate(*m_model, *m_list)),
      m_pick(new SearchPick(this)), m_pickBar(new QWidget(this)), m_select(new QPushButton(this)),
      m_hold(new QTimer(this)), m_narrow(new QLineEdit), m_optionsButton(new QToolButton(this)),
      m_summary(new QLabel(this)), m_options(new SearchOptionsPanel(this))
{
    setObjectName(u"search-screen"_s);
    m_actions->setObjectName(u"search-actions"_s);
    m_query->setObjectName(u"search-field"_s);
    m_query->installEventFilter(this);
    m_narrow->setObjectName(u"search-narrow"_s);
    // The narrow box sits on the list's viewport like the other slot widgets, but this one
    // instance lives as long as the page, so its text and focus survive a rebuild of the rows.
    m_narrow->setParent(m_list->viewport());
    m_narrow->setVisible(false);
    m_narrow->installEventFilter(this);

    // Both buttons start without a parent because SearchRowEnd takes them over below. showTexts
    // finds them again by these object names, so a name changed here must be changed there too.
    auto* hide = new QToolButton;
    hide->setObjectName(u"search-hide-keyboard"_s);
    hide->setAutoRaise(true);
    hide->setText(u"⌨"_s);
    connect(hide, &QToolButton::clicked, this, &SearchScreen::hideKeyboard);
    auto* help = new QToolButton;
    help->setObjectName(u"search-help"_s);
    help->setAutoRaise(true);
    help->setText(u"?"_s);
    help->setCursor(Qt::PointingHandCursor);
    connect(help, &QToolButton::clicked, this, [this] { openSearchHelp(m_sources.reading, m_sources.texts, this); });
    // The row end watches these two boxes for focus, so both must exist by now.
    m_rowEnd = new SearchRowEnd({m_query, m_narrow}, hide, help, m_actions);
    m_rowEnd->setObjectName(u"search-row-end"_s);
    m_rowEnd->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_optionsButton->setObjectName(u"search-options"_s);
    m_optionsButton->setCheckable(true);
    m_optionsButton->setAutoRaise(true);
    m_optionsButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    m_arrows = new QWidget(m_actions);
    m_arrows->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    actions->addWidget(m_arrows, 1);
    for (QWidget* slot : {static_cast<QWidget*>(m_toReading), static_cast<QWidget*>(m_copy),
                          static_cast<QWidget*>(m_rowEnd), static_cast<QWidget*>(m_optionsButton)})
        actions->addWidget(slot, 1);
    // Leaving for the reader records the query, but not when it is empty or was recognised as a
    // reference.
    connect(m_toReading, &QToolButton::clicked, this, [this] {
        hideKeyboard();
        if (m_results && !m_results->query.isEmpty() && !m_results->reference)
            recordQuery();
        m_sources.view.setTab(Tab::Reader);
    });
    connect(m_copy, &QToolButton::clicked, this,
            [this] { copyAndSay(this, m_sources.texts, copyText(), m_sources.texts.t(u"app.copied"_s)); });

    m_summary->setObjectName(u"search-summary"_s);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setMinimumHeight(48);
    m_summary->setCursor(Qt::PointingHandCursor);
    // A label has no click signal; eventFilter turns a mouse release on it into toggleOptions.
    m_summary->installEventFilter(this);
    m_summary->setVisible(false);
    m_options->setVisible(false);
    connect(m_options, &SearchOptionsPanel::chipPressed, this, &SearchScreen::applyOption);
    m_optionsMotion = new QPropertyAnimation(m_options, "maximumHeight", this);
    m_optionsMotion->setDuration(180);
    // The fold ends at the height of the panel's content, so an open panel gets its full cap back
    // here; otherwise lines added later would be squeezed into the old height.
    connect(m_optionsMotion, &QPropertyAnimation::finished, this, [this] {
        m_options->setVisible(m_optionsOpen);
        if (m_optionsOpen)
            m_options->setMaximumHeight(panelHeight());
    });
    connect(m_optionsButton, &QToolButton::clicked, this, [this] { toggleOptions(); });
    m_clear->setObjectName(u"search-clear"_s);
    m_clear->setAutoRaise(true);
    m_clear->setVisible(false);
    m_patternHint->setObjectName(u"search-pattern-hint"_s);
    m_patternHint->setTextFormat(Qt::PlainText);
    m_patternHint->setVisible(false);
    m_list->setObjectName(u"search-results"_s);
    m_list->setModel(m_model);
    m_list->setWordWrap(true);
    m_list->setUniformItemSizes(false);
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(kSearchRowBatch);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The list's own selection is off: picked verses are kept by m_pick, and the current index
    // serves only as the keyboard's position.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setItemDelegate(m_delegate);
    m_list->setMouseTracking(true);
    // Two filters are needed, since a scroll area gets its mouse events on the viewport and its
    // key and focus events on the view itself.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    // The slot widgets are not part of the list's painting, so they have to be put back on their
    // rows whenever the list scrolls.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &SearchScreen::placeSlots);
    // The model learns the height of a slot row here. The sum must stay the same as the one in
    // placeSlots, or that method would find every slot at the wrong height and ask for another
    // layout. A key without a widget gets a row of height 0.
    m_model->setSlotHeight([this](const QString& key, int width) {
        QWidget* widget = m_slots.value(key);
        if (!widget)
            return 0;
        const int inner = std::max(40, width - 2 * kSlotPad);
        const int height = widget->hasHeightForWidth() ? widget->heightForWidth(inner) : widget->sizeHint().height();
        return height + kSlotPad;
    });
    m_hold->setSingleShot(true);
    m_hold->setInterval(kLongPressMs);
    // The select button ends the count line; it is laid over that row like the slot widgets.
    m_select->setObjectName(u"search-select"_s);
    // Like the slot widgets it is a child of the viewport, so its coordinates are those of
    // visualRect; placeSelect shows it.
    m_select->setParent(m_list->viewport());
    m_select->setFlat(true);
    m_select->setVisible(false);
    m_select->setMinimumSize(48, 40);

    m_pickBar->setObjectName(u"search-pick-bar"_s);
    m_pickBar->setVisible(false);
    connect(m_select, &QPushButton::clicked, this, [this] {
        hideKeyboard();
        m_pick->start();
    });
    connect(m_pick, &SearchPick::changed, this, &SearchScreen::pickChanged);
    // Fires when the press has lasted kLongPressMs on one row. Setting m_heldDown makes the
    // release that follows do nothing, so a long press is not also taken as a click. If the row
    // has gone meanwhile, rowAt gives none and the press is dropped.
    connect(m_hold, &QTimer::timeout, this, [this] {
        if (const SearchResultRow* row = m_model->rowAt(m_pressed)) {
            m_heldDown = true;
            pressRow(*row);
        }
    });

    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_query, 1);
    box->addWidget(m_clear);
    auto* page = new QWidget;
    page->setObjectName(u"search-page"_s);
    page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ReadingWidth(page, this));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 8, 12, 0);
    layout->addWidget(m_actions);
    layout->addLayout(box);
    layout->addWidget(m_patternHint);
    layout->addWidget(m_summary);
    layout->addWidget(m_options);
    layout->addWidget(m_pickBar);
    layout->addWidget(m_list, 1);

    // textEdited reports typing but not setText or clear from code, so the places that write the
    // state's query into the box do not come back into queryEdited.
    connect(m_query, &QLineEdit::textEdited, this, &SearchScreen::queryEdited);
    // Results arrive later than the typing, so the tile is opened only if the results shown belong
    // to the text now in the box; otherwise the text is submitted as a search.
    connect(m_query, &QLineEdit::returnPressed, this, [this] {
        // On the desktop Return on a recognised reference opens it, as its tile would.
        if (m_results && m_results->reference && m_results->query == m_query->text().trimmed()) {
            const QModelIndex tile = m_model->indexOfKey(u"search-reference"_s);
            if (const SearchResultRow* row = m_model->rowAt(tile)) {
                activateRow(*row);
                return;
            }
        }
        m_search->submit();
        // The box lets the keyboard go; it goes on in the results, where Up, Down and Enter open a hit.
        m_list->setFocus(Qt::OtherFocusReason);
    });
    connect(m_clear, &QToolButton::clicked, this, &SearchScreen::clearQuery);
    // A new run is asked for only when setNarrow returns true.
    connect(m_narrow, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_search && m_search->setNarrow(text))
            requestRun();
    });
    connect(m_runner.get(), &SearchRunner::answered, this, &SearchScreen::showResults);
    m_runner->prepare(m_sources.request({}, {}));
    followSignals();
}

// Ties the page to everything outside it that can change an answer or its look. The page is the
// context of each connection, so they end with it.
void SearchScreen::followSignals()
{
    // Nothing before the first rebuild: the page is not shown yet.
    const auto when = [this](auto step) {
        // Wraps a member function so that a signal arriving before rebuild has set m_search is
        // ignored; takeHandOver, for one, uses m_search without testing it.
        return [this, step] {
            if (m_search)
                (this->*step)();
        };
    };
    // A search reads the open packs, the languages (and the texts of the interface), and with some
    // fields the user's notes, stars and tags.
    const auto texts = [this] {
        // A change of language or of the start state touches both the interface strings and the
        // request, so both are renewed.
        if (!m_search)
            return;
        showTexts();
        requestRun();
    };
    connect(&m_sources.reading, &Reading::languagesChanged, this, texts);
    // The start sequence is an optional source and may be null.
    if (m_sources.start)
        connect(m_sources.start, &StartSequence::startChanged, this, texts);
    connect(&m_sources.packs, &Packs::packsChanged, this, when(&SearchScreen::requestRun));
    connect(&m_sources.tags, &Tags::tagsChanged, this, when(&SearchScreen::requestRun));
    connect(&m_sources.notes, &Notes::notesChanged, this, when(&SearchScreen::requestRun));
    connect(&m_sources.view, &ViewState::tabChanged, this, when(&SearchScreen::takeHandOver));
    connect(&m_sources.view, &ViewState::searchHandedOver, this, when(&SearchScreen::takeHandOver));
    connect(&m_sources.history, &History::linesChanged, this, when(&SearchScreen::layArrows));
    connect(&m_sources.history, &History::positionChanged, this, when(&SearchScreen::layArrows));
    // Of all the settings only the theme matters here, as the history arrows have to be refreshed
    // for it.
    connect(&m_sources.settings, &Settings::settingChanged, this, [this](Setting key) {
        if (m_search && key == Setting::Theme)
            layArrows();
    });
}

// The find shortcut is a child of the window, not of this page, so it would outlive the page if it
// were not deleted here.
SearchScreen::~SearchScreen()
{
    delete m_find.data();
}

// Before the first rebuild there is no state to refer to; the static empty fields give the caller
// a reference that stays valid.
const SearchFields& SearchScreen::fields() const
{
    static const SearchFields none;
    return m_search ? m_search->fields() : none;
}

// Gives null for a key that has no widget at the moment. The widgets are replaced with every
// laying of the rows, so a caller should not keep the pointer.
QWidget* SearchScreen::slotWidget(const QString& key) const
{
    return m_slots.value(key);
}

// Takes the search state the first time and keeps it afterwards. m_search must be set before the
// calls below, as takeHandOver reads it; that call also ends in requestRun, which leads to the
// first results.
void SearchScreen::rebuild()
{
    if (!m_search)
        m_search = m_sources.screenState();
    makeFindKey();
    showTexts();
    layArrows();
    takeHandOver();
}

// Both steps depend on the page sitting in its real window: the shortcut needs a window other than
// the page, and setTabOrder works only between widgets of one window.
void SearchScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    makeFindKey();
    orderTabs();
}

// Collects the controls in reading order and links each to the next, so a chain of three makes two
// setTabOrder calls. It has to run again after each laying of the rows, because the slot widgets
// in the chain are new ones.
void SearchScreen::orderTabs()
{
    QList<QWidget*> chain;
    // A holder that takes no focus stands for the controls inside it, in their own order.
    const auto take = [&chain](QWidget* widget) {
        if (!widget)
            return;
        // A widget that takes the focus itself goes in as it is, and its children are not looked
        // at.
        if (widget->focusPolicy() != Qt::NoFocus) {
            chain.append(widget);
            return;
        }
        for (QWidget* inner : widget->findChildren<QWidget*>())
            if (inner->focusPolicy() != Qt::NoFocus && !chain.contains(inner))
                chain.append(inner);
    };
    take(m_historyArrows);
    take(m_toReading);
    take(m_copy);
    take(m_rowEnd);
    take(m_optionsButton);
    take(m_query);
    take(m_clear);
    take(m_options);
    take(m_pickBar);
    take(m_select);
    // The slot widgets are taken in row order, not in the order of m_slots, which is keyed by
    // name.
    for (const SearchResultRow& row : m_model->rows())
        if (row.kind == SearchResultRow::Kind::Slot)
            take(m_slots.value(row.key));
    chain.append(m_list);
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// Moves the keyboard's row by step, passing over rows that do nothing when opened. Without a
// current row it starts just outside the list: for +1 at -1, so row 0 is tried first, for -1 at
// the row count. With a count line, a heading and a verse, Down from nothing lands on row 2. When
// no row is left that way it returns false and the current row stays.
bool SearchScreen::stepKeyRow(int step)
{
    using Kind = SearchResultRow::Kind;
    const int rows = m_model->rowCount();
    int at = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : (step > 0 ? -1 : rows);
    for (at += step; at >= 0 && at < rows; at += step) {
        const SearchResultRow* row = m_model->rowAt(m_model->index(at, 0));
        if (row && row->kind != Kind::Slot && row->kind != Kind::Space && row->kind != Kind::Heading &&
            row->kind != Kind::CountLine && row->kind != Kind::Message) {
            // NoUpdate moves the current index without touching the selection.
            m_list->selectionModel()->setCurrentIndex(m_model->index(at, 0), QItemSelectionModel::NoUpdate);
            m_list->scrollTo(m_list->currentIndex());
            return true;
        }
    }
    return false;
}

// Called from rebuild and from showEvent, as the page is its own window until it has been put into
// one; once the shortcut exists the call does nothing.
void SearchScreen::makeFindKey()
{
    if (!m_find && window() != this) {
        // The desktop's find key brings the search tab forward with the query box focused, from any
        // tab; it belongs to the window, since this page may be hidden.
        m_find = new QShortcut(QKeySequence::Find, window());
        connect(m_find, &QShortcut::activated, this, [this] {
            // With the tab already in front the text is selected, so typing replaces it; from
            // another tab the view is asked to open the search.
            if (m_sources.view.tab() == Tab::Search) {
                m_query->setFocus();
                m_query->selectAll();
            } else {
                m_sources.view.openSearch();
            }
        });
    }
}

// Sets every interface string of the fixed controls, and is called again when the language
// changes. Strings on slot widgets are not touched here; they come anew with the next rows.
void SearchScreen::showTexts()
{
    m_query->setPlaceholderText(m_sources.texts.t(u"app.search_hint"_s));
    m_clear->setText(u"✕"_s);
    m_clear->setToolTip(m_sources.texts.t(u"app.clear"_s));
    m_narrow->setPlaceholderText(m_sources.texts.t(u"app.narrow_hint"_s));
    m_select->setText(m_sources.texts.t(u"app.select"_s));
    m_toReading->setText(m_sources.texts.t(u"app.search_to_reading"_s));
    m_toReading->setToolTip(m_sources.texts.t(u"app.search_to_reading"_s));
    m_copy->setText(m_sources.texts.t(u"app.copy"_s));
    m_copy->setToolTip(m_sources.texts.t(u"app.search_copy_results"_s));
    findChild<QToolButton*>(u"search-hide-keyboard"_s)->setToolTip(m_sources.texts.t(u"app.hide_keyboard"_s));
    findChild<QToolButton*>(u"search-help"_s)->setToolTip(m_sources.texts.t(u"app.help_search_title"_s));
    m_optionsButton->setText(m_sources.texts.t(u"app.search_options"_s));
    m_optionsButton->setToolTip(m_sources.texts.t(u"app.search_options"_s));
    m_patternHint->setText(m_sources.texts.t(u"app.pattern_hint"_s));
    // The row end swaps its button for the hide-keyboard one only while the window shows no side
    // rail.
    m_rowEnd->setSwap(!railShown(QSizeF(window()->size())));
}

// Brings the page in line with what another part of the program handed over, and runs on every tab
// change as well. m_search must be set.
void SearchScreen::takeHandOver()
{
    m_rowEnd->setSwap(!railShown(QSizeF(window()->size())));
    const SearchScreenState::TakeOver taken = m_search->takeOver();
    // The box is written only when its text differs, since setText would move the cursor of a
    // reader who is typing.
    if (taken.queryChanged && m_query->text() != m_search->fields().query)
        m_query->setText(m_search->fields().query);
    // The focus is set from the event loop, after the signal that led here has been handled.
    if (taken.focusQuery)
        QTimer::singleShot(0, this, [this] { m_query->setFocus(); });
    if (m_sources.view.tab() != Tab::Search && (m_query->hasFocus() || m_narrow->hasFocus())) {
        // Leaving the tab while typing: the keyboard goes once the frame shows another tab.
        QTimer::singleShot(0, this, [this] {
            // The tab is asked again, since it may have come back to the search before the timer
            // fired.
            if (m_sources.view.tab() != Tab::Search)
                hideKeyboard();
        });
    }
    // History is told the shown query without its outer spaces, the same form that queryEdited
    // gives it.
    m_sources.history.setSearchShown(m_search->fields().query.trimmed());
    requestRun();
}

// Runs on every history or theme change; once the arrows exist it just refreshes them. The arrows
// come from a factory in the sources, which may be absent.
void SearchScreen::layArrows()
{
    if (!m_historyArrows) {
        auto* row = new QHBoxLayout(m_arrows);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_historyArrows = m_sources.historyArrows ? m_sources.historyArrows(m_arrows) : nullptr;
        if (m_historyArrows)
            row->addWidget(m_historyArrows);
        row->addStretch(1);
        // Stepping back from this tab records the search it shows first.
        QPointer<SearchScreen> self(this);
        // The callback is handed to the history, which does not belong to this page, so it holds a
        // guarded pointer and does nothing once the page is gone.
        m_sources.history.setShownSearchRecorder([self] {
            if (self)
                self->recordShownSearch();
        });
    }
    if (m_historyArrows)
        m_historyArrows->refresh();
}

// Does nothing while another tab is in front, because then no search is being shown that could be
// recorded.
void SearchScreen::recordShownSearch()
{
    if (!m_search || m_sources.view.tab() != Tab::Search)
        return;
    m_search->recordShown();
}

// Taking the focus from both boxes is what lets the keyboard go. The focus-out events this causes
// also reach eventFilter, which decides again whether the action row shows, and SearchRowEnd,
// which starts its hold.
void SearchScreen::hideKeyboard()
{
    m_query->clearFocus();
    m_narrow->clearFocus();
}

// Handles typed or pasted text. A text that begins with qf: after trimming, or has #qf: anywhere,
// is first tried as a location code; if that fails it goes on as an ordinary query.
void SearchScreen::queryEdited(const QString& text)
{
    if (!m_search)
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u"qf:"_s) || text.contains(u"#qf:"_s)) {
        // A pasted location code opens its place or search; any other text is searched.
        const Status applied = m_sources.reading.applyLocationCode(text);
        if (applied.isOk()) {
            // An applied code that handed over no search leaves its own text in the box, so it is
            // cleared there and in the state. If a search was handed over, or the box has already
            // changed, the text is left alone.
            if (m_sources.handOver.searchQuery.isEmpty() && m_query->text() == text) {
                m_query->clear();
                m_search->setQuery(QString());
                requestRun();
            }
            return;
        }
    }
    // Trying the code may have changed the box through signals; then this text is out of date and
    // must not overwrite the state.
    if (m_query->text() != text)
        return;
    if (m_search->setQuery(text)) {
        m_sources.history.setSearchShown(text.trimmed());
        requestRun();
    }
}

// The single way to a new search, which any change may call freely: a request equal to the last
// one asked is dropped, so two signals about the same state cost one run. The clear button and the
// pattern hint are brought up to date even then.
void SearchScreen::requestRun()
{
    if (!m_search)
        return;
    m_clear->setVisible(!m_search->fields().query.isEmpty());
    m_patternHint->setVisible(m_search->fields().mode == MatchMode::Pattern);
    SearchRequest request = m_sources.request(m_search->fields(), m_search->place());
    if (m_asked && *m_asked == request)
        return;
    // A copy is kept before the request is moved into the runner; it is what the next call
    // compares with.
    m_asked = request;
    m_runner->run(std::move(request));
}

// Takes in an answer of the runner. m_results comes first, since all the steps below read it, and
// beginBuild must precede layRows, which adds the verses to m_pick. pickChanged comes after the
// rows, so that the marks and the select button meet the new ones.
void SearchScreen::showResults(const SearchResults& results)
{
    m_results = results;
    // The signature names what was searched: query, mode and editions. The query light in editions
    // a and b gives light, the mode's name and a,b, parted by bars. It is empty when nothing is
    // being searched.
    const QString signature = results.searching ? results.query + u'|' + matchModeName(m_search->fields().mode) + u'|' +
                                                      results.searched.join(u',')
                                                : QString();
    m_pick->beginBuild(signature);
    m_copy->setEnabled(results.canCopy);
    layRows();
    layOptions();
    pickChanged();
    Q_EMIT resultsShown();
}

bool SearchScreen::narrowWindow() const
{
    return window()->width() < kNarrowWindow;
}

// Turns the kept results into list rows. It is also called without a new answer: when a book is
// folded, a capped chip row is opened or the window crosses the narrow limit.
void SearchScreen::layRows()
{
    if (!m_results)
        return;
    const StateServices& texts = m_sources.texts;
    const EditionLabels& labels = m_sources.labels;
    SearchScreenData* lookups = m_data.get();
    // The context carries lookups as functions that hold references into this page's sources; it
    // is used within this call only.
    RowContext context;
    context.edition = [lookups](const QString& code) { return lookups->edition(code); };
    context.text = [&texts](const QString& key, const TextParams& values) { return texts.t(key, values); };
    context.langName = [&labels](const QString& code) { return labels.langNamesBoth(code); };
    context.collapsed = m_collapsed;
    context.openKinds = m_search->fields().openKinds;
    context.narrow = m_search->fields().narrow.trimmed();
    const QString mainLang = m_results->mainLang;
    context.gloss = [lookups, mainLang](const QString& id) { return lookups->gloss(mainLang, id); };
    context.entry = [lookups](const QString& id) { return lookups->entry(id); };
    SearchScreenData::Marks marks = m_data->marks();
    context.favorites = std::move(marks.favorites);
    context.noted = std::move(marks.noted);
    QList<SearchResultRow> rows = searchResultRows(*m_results, context);
    // The look of the verses is fetched once per language, however many rows share it; a language
    // without one gets no entry.
    QHash<QString, VerseSpanSource> sources;
    for (const SearchResultRow& row : rows) {
        if (row.kind != SearchResultRow::Kind::Verse)
            continue;
        m_pick->add(row.lang, *row.unit);
        if (!sources.contains(row.lang)) {
            if (const std::optional<SearchScreenData::VerseLook> look = m_data->verseLook(row.lang))
                sources.insert(row.lang, VerseSpanSource{look->joiner, look->redLetters, look->rtl});
        }
    }
    // The widgets must be in m_slots before the model gets the rows, because the list measures
    // slot rows by asking those widgets.
    laySlots(rows);
    // The position is read before the rows are replaced and set again afterwards, so folding a
    // book or opening more does not throw the reader back to the top.
    const int scroll = m_list->verticalScrollBar() ? m_list->verticalScrollBar()->value() : 0;
    // The delegate keeps heights by row number and width, so heights of the old rows would be
    // taken for the new ones.
    m_delegate->forget();
    m_model->setRows(std::move(rows), HitMarks::of(*m_results), std::move(sources));
    m_list->verticalScrollBar()->setValue(scroll);
    // Replacing the rows can leave the list without a current row; a reader working with the
    // keyboard gets the first row that opens.
    if (m_list->hasFocus() && !m_list->currentIndex().isValid())
        stepKeyRow(1);
    orderTabs();
    QTimer::singleShot(0, this, &SearchScreen::placeSlots);
}

// Makes the widgets anew for the slot rows given, whether or not a key was there before; only the
// narrow box is kept.
void SearchScreen::laySlots(const QList<SearchResultRow>& rows)
{
    QSet<QString> wanted;
    for (const SearchResultRow& row : rows) {
        if (row.kind == SearchResultRow::Kind::Slot)
            wanted.insert(row.key);
    }
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        // deleteLater and not delete, as an event of the old widget may still be under way.
        if (it.value() && it.value() != m_narrow)
            it.value()->deleteLater();
        it = m_slots.erase(it);
    }
    // Hiding the narrow box would take its focus while the reader types in it.
    if (!wanted.contains(u"search-narrow"_s))
        m_narrow->setVisible(false);
    for (const SearchResultRow& row : rows) {
        if (row.kind != SearchResultRow::Kind::Slot)
            continue;
        // makeSlot gives null for a key it does not know; that row then stays without a widget and
        // has height 0.
        if (QWidget* widget = row.key == u"search-narrow"_s ? m_narrow : makeSlot(row.key)) {
            if (widget != m_narrow) {
                widget->setParent(m_list->viewport());
                // A widget that was named when it was made, such as the kind line, keeps that
                // name.
                if (widget->objectName().isEmpty())
                    widget->setObjectName(row.key);
                // It stays hidden until placeSlots knows its row, or it would show for a moment in
                // the viewport's corner.
                widget->setVisible(false);
            }
            m_slots.insert(row.key, widget);
        }
    }
}

// Builds the widget for one slot key out of m_results, which must be set. Buttons that change the
// search go through later, and their handlers hold copies of what they need, because the results
// may have been replaced by the time of the click.
QWidget* SearchScreen::makeSlot(const QString& key)
{
    const SearchResults& r = *m_results;
    const bool narrow = narrowWindow();
    if (key == u"search-echo"_s) {
        auto* echo = new QLabel(r.query);
        echo->setTextFormat(Qt::PlainText);
        echo->setWordWrap(true);
        echo->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return echo;
    }
    if (key == u"search-suggestions"_s) {
        QList<QWidget*> chips;
        auto* label = new QLabel(m_sources.texts.t(u"app.did_you_mean"_s) + u':');
        label->setTextFormat(Qt::PlainText);
        chips.append(label);
        for (const Suggestion& suggestion : r.suggestions) {
            auto* chip = qobject_cast<QToolButton*>(compactChip(suggestion.word, u"suggestion-"_s + suggestion.word));
            connect(chip, &QToolButton::clicked, this, [this, suggestion] {
                later([this, suggestion] {
                    m_search->useSuggestion(suggestion);
                    // The state has taken up the suggestion, and the box is now made to show the
                    // query that came of it.
                    m_query->setText(m_search->fields().query);
                    requestRun();
                });
            });
            chips.append(chip);
        }
        return chipRow(chips, narrow);
    }
    // The line is built twice from the same counts, as a full and as a compact set of chips, and
    // FitLine swaps between them. The short chips have -short in their names, so that object names
    // stay distinct.
    if (key == u"kind-line"_s) {
        QList<QWidget*> full;
        QList<QWidget*> compact;
        QStringList words;
        for (const ContentKind kind : r.kinds) {
            const int n = r.contentCounts.value(kind);
            const QString text = m_sources.texts.t(
                u"app.kind_count"_s, TextParams{{u"kind"_s, m_sources.texts.t(kindShortKey(kind))}, {u"n"_s, n}});
            const bool selected = m_search->fields().kind == kind;
            const QString name = contentKindName(kind);
            // Name and count of each kind go into the measure key: kinds a and b with 12 and 3
            // hits give kinds-a12,b3, so a changed count gives another key.
            words << name + QString::number(n);
            for (const bool isFull : {true, false}) {
                QToolButton* chip = filterChip(text, u"kind-"_s + name + (isFull ? QString() : u"-short"_s), selected);
                connect(chip, &QToolButton::clicked, this, [this, kind] {
                    later([this, kind] {
                        const std::optional<ContentKind> now = m_search->fields().kind;
                        // Pressing the chosen kind again takes the filter off. The choice is
                        // compared at the time of the click, not as it was when the chip was made.
                        m_search->setKind(now == kind ? std::nullopt : std::optional<ContentKind>(kind));
                        requestRun();
                    });
                });
                (isFull ? full : compact).append(chip);
            }
        }
        auto* line = new FitLine(full, compact, 6, 0.8);
        line->setObjectName(u"kind-line"_s);
        line->setProperty("measureKey", u"kinds-"_s + words.join(u','));
        return line;
    }
    if (key == u"book-strip"_s) {
        BookStrip::Options options;
        for (auto it = r.counts.cbegin(); it != r.counts.cend(); ++it)
            options.counts.insert(it.key(), it.value());
        // Without an edition for the main language the strip keeps its default books and names.
        if (m_data->edition(r.mainLang)) {
            const QMap<int, QString> names = m_data->bookNames(r.mainLang);
            options.books = names.keys();
            // The names are held by value, as the strip goes on asking for them after this method
            // has returned. A book without a name shows its number.
            options.nameOf = [names](int book) { return names.value(book, QString::number(book)); };
        }
        const std::optional<QSet<int>> books = r.scope.books;
        // Left unset when the scope does not limit the books.
        if (books)
            options.inScope = [books](int book) { return books->contains(book); };
        options.onTap = [this](int book) {
            later([this, book] {
                // Toggles one book in a copy of the picked set. Books left from an earlier pick do
                // not count while another width is chosen, so tapping 5 then gives just 5. With 1
                // and 2 picked, tapping 2 leaves 1, and tapping 1 after that empties the set,
                // which turns the width back to all.
                QSet<int> picked = m_search->fields().pickedBooks;
                if (m_search->fields().width != Width::Picked)
                    picked.clear();
                if (!picked.remove(book))
                    picked.insert(book);
                if (picked.isEmpty()) {
                    m_search->setWidth(Width::All);
                } else {
                    m_search->setWidth(Width::Picked);
                    m_search->setPickedBooks(picked);
                }
                requestRun();
            });
        };
        return new BookStrip(options);
    }
    // A chip row that was opened stays open for the query it was opened under; a new query caps it
    // again.
    auto capped = [&](const QString& rowKey, const QList<QWidget*>& chips) {
        // The contains test is needed because value gives an empty string for a missing key, which
        // would equal an empty query and open a row nobody asked for.
        const bool open = m_uncapped.value(rowKey) == r.query && m_uncapped.contains(rowKey);
        return cappedChipRow(rowKey, chips, narrow && !open, m_sources.texts.t(u"app.more"_s), [this, rowKey] {
            later([this, rowKey] {
                m_uncapped.insert(rowKey, m_results ? m_results->query : QString());
                layRows();
            });
        });
    };
    if (key == u"chips-family"_s) {
        QList<QWidget*> chips;
        for (const WordFamily& family : r.families) {
            // Reads as the family's id, its forms and its total, for instance id, then a, b, then
            // 12 after the dot.
            const QString text =
                family.id + u"  "_s + family.forms.join(u", "_s) + u"  ·  "_s + QString::number(family.total);
            auto* chip = qobject_cast<QToolButton*>(compactChip(text, u"family-"_s + family.id));
            const QString id = family.id;
            connect(chip, &QToolButton::clicked, this, [this, id] { later([this, id] { goTo(id); }); });
            chips.append(chip);
        }
        return capped(u"family"_s, chips);
    }
    if (key == u"chips-dict"_s) {
        QList<QWidget*> chips;
        const QSet<QString> favorites = m_data->favorites();
        for (const StrongsEntry& entry : r.dictionary) {
            auto* chip = qobject_cast<QToolButton*>(
                compactChip(strongsLabel(entry.id, u"  "_s + entry.lemma + u"  "_s + entry.translit, favorites),
                            u"dict-"_s + entry.id));
            const QString id = entry.id;
            // Opening the sheet does not lay the rows anew here, so this needs no later.
            connect(chip, &QToolButton::clicked, this, [this, id] { openStrongs(id); });
            chips.append(chip);
        }
        return capped(u"dict"_s, chips);
    }
    if (key == u"chips-topic"_s) {
        QList<QWidget*> chips;
        for (const TopicRef& topic : r.topicChips) {
            auto* chip = qobject_cast<QToolButton*>(
                compactChip(r.topicLabels.value(topic.topic, topic.topic), u"topic-chip-"_s + topic.topic));
            connect(chip, &QToolButton::clicked, this, [this, topic] {
                m_data->recordTopic(m_results->mainLang, topic.source, topic.topic);
                m_openers.openTopicPage(this, topic.topic, m_results->mainLang, false);
            });
            chips.append(chip);
        }
        return chipRow(chips, narrow);
    }
    return nullptr;
}

// Puts every slot widget on its row and shows those that meet the viewport. Called after each
// laying of rows, on scrolling and resizing, and when a widget asks for a new layout.
void SearchScreen::placeSlots()
{
    // Setting geometry can send events that lead back here; the flag cuts such a nested call off.
    if (m_placing)
        return;
    m_placing = true;
    const int width = m_list->viewport()->width();
    bool heightsChanged = false;
    for (auto it = m_slots.cbegin(); it != m_slots.cend(); ++it) {
        QWidget* widget = it.value();
        if (!widget)
            continue;
        const QModelIndex index = m_model->indexOfKey(it.key());
        const QRect rect = index.isValid() ? m_list->visualRect(index) : QRect();
        // A row that the list has no rectangle for has no place to put its widget.
        if (!rect.isValid()) {
            widget->setVisible(false);
            continue;
        }
        const int inner = std::max(40, width - 2 * kSlotPad);
        const int wanted = widget->hasHeightForWidth() ? widget->heightForWidth(inner) : widget->sizeHint().height();
        // The row was measured earlier, and the widget may want another height since. A widget
        // wanting 72 belongs in a row of 80; any other row height calls for a new measuring below.
        if (wanted + kSlotPad != rect.height())
            heightsChanged = true;
        widget->setGeometry(rect.left() + kSlotPad, rect.top() + kSlotPad / 2, inner, wanted);
        widget->setVisible(rect.intersects(m_list->viewport()->rect()));
    }
    placeSelect();
    m_placing = false;
    if (heightsChanged) {
        // A widget settled on another height (a fitted line swapped its chips): measure again.
        m_delegate->forget();
        m_list->doItemsLayout();
        QTimer::singleShot(0, this, [this] {
            if (m_placing)
                return;
            m_placing = true;
            // This second pass only moves the widgets to where the rows went and measures nothing,
            // so it cannot start another round.
            for (auto it = m_slots.cbegin(); it != m_slots.cend(); ++it) {
                const QModelIndex index = m_model->indexOfKey(it.key());
                if (QWidget* widget = it.value(); widget && index.isValid()) {
                    const QRect rect = m_list->visualRect(index);
                    widget->move(rect.left() + kSlotPad, rect.top() + kSlotPad / 2);
                    widget->setVisible(rect.intersects(m_list->viewport()->rect()));
                }
            }
            m_placing = false;
        });
    }
}

// Shows the select button on the count line while there is something to copy and picking has not
// begun. If the count line is scrolled out of view the button is hidden.
void SearchScreen::placeSelect()
{
    const QModelIndex count = m_model->indexOfKey(u"search-count"_s);
    const bool offered = !m_pick->active() && m_results && m_results->canCopy && count.isValid();
    const QRect rect = offered ? m_list->visualRect(count) : QRect();
    if (!offered || !rect.intersects(m_list->viewport()->rect())) {
        m_select->setVisible(false);
        return;
    }
    const QSize size = m_select->sizeHint().expandedTo(m_select->minimumSize());
    // Set against the right edge and centred on the row. With a row 360 by 48 at 0,0 and a button
    // 60 by 40, the right edge is 359 and the middle 23, so the button goes to 291,3.
    m_select->setGeometry(rect.right() - kSlotPad - size.width(), rect.center().y() - size.height() / 2, size.width(),
                          size.height());
    m_select->setVisible(true);
}

// The page is the timer's context, so an action still waiting is dropped when the page goes.
void SearchScreen::later(std::function<void()> action)
{
    // Slot widgets are rebuilt by what their own buttons start; the work waits for the click to end.
    QTimer::singleShot(0, this, std::move(action));
}

// Brings the options button, panel and summary in line with the state and the last results.
// Without results, or with results that name no main language, there is nothing to describe and
// both panel and summary are hidden.
void SearchScreen::layOptions()
{
    m_optionsButton->setChecked(m_optionsOpen);
    if (!m_results || m_results->mainLang.isEmpty()) {
        m_options->setVisible(false);
        m_summary->setVisible(false);
        return;
    }
    const StateServices& strings = m_sources.texts;
    const EditionLabels& labels = m_sources.labels;
    const QMap<int, QString> names = m_data->bookNames(m_results->mainLang);
    OptionTexts texts;
    texts.text = [&strings](const QString& key) { return strings.t(key); };
    texts.langWords = [&labels](const QString& code) { return labels.langNamesBoth(code); };
    texts.bookName = [names](int book) { return names.value(book); };
    // A closed panel is not filled; toggleOptions calls this method on opening, so the lines are
    // there in time.
    if (m_optionsOpen)
        m_options->setLines(optionLines(m_search->fields(), *m_results, texts));
    // While the animation runs it owns the panel's height, and results that arrive meanwhile must
    // not disturb it.
    if (m_optionsMotion->state() != QAbstractAnimation::Running) {
        if (m_optionsOpen)
            m_options->setMaximumHeight(panelHeight());
        m_options->setVisible(m_optionsOpen);
    }
    // The summary stands in for the closed panel, and a plain search has nothing worth summing up.
    const bool summary = !m_optionsOpen && !m_results->plainSearch;
    if (summary) {
        m_summary->setText(
            summaryOf(m_search->fields(), *m_results, texts, true, m_sources.fields.primary).join(u" · "_s));
        // The accessible name is made from its own form of the words and joined by commas instead
        // of dots.
        m_summary->setAccessibleName(
            summaryOf(m_search->fields(), *m_results, texts, false, m_sources.fields.primary).join(u", "_s));
    }
    m_summary->setVisible(summary);
}

// Just over half the page, but at least 120: a page 800 high gives 440, and one 200 high gives 120
// instead of 110.
int SearchScreen::panelHeight() const
{
    return std::max(120, int(height() * 0.55));
}

void SearchScreen::toggleOptions()
{
    m_optionsOpen = !m_optionsOpen;
    // The panel folds open and shut over 180 ms.
    m_optionsMotion->stop();
    // The starting height is read before layOptions changes the cap. A toggle while the panel is
    // still opening thus begins from the height reached, and a hidden panel from 0.
    const int from = m_options->isVisible() ? std::min(m_options->height(), panelHeight()) : 0;
    m_options->setMaximumHeight(from);
    m_options->setVisible(true);
    // The panel must have its lines before its size hint is read for the end value below.
    layOptions();
    m_optionsMotion->setStartValue(from);
    // Opens to the height of the content or to the cap, whichever is less: with a cap of 440,
    // content of 300 opens to 300 and content of 600 to 440.
    m_optionsMotion->setEndValue(m_optionsOpen ? std::min(panelHeight(), m_options->sizeHint().height()) : 0);
    m_optionsMotion->start();
}

// Translates the key of a pressed chip into one change of the state. A name that is not recognised
// changes nothing, and the closing requestRun then drops the unchanged request.
void SearchScreen::applyOption(const QString& key)
{
    const SearchFields& fields = m_search->fields();
    if (key.startsWith(u"mode-"_s)) {
        if (const std::optional<MatchMode> mode = matchModeFromName(key.mid(5)))
            m_search->setMode(*mode);
    } else if (key == u"scope-picked"_s) {
        m_search->setWidth(Width::All);
    } else if (key.startsWith(u"scope-"_s)) {
        if (const std::optional<Width> width = widthFromName(key.mid(6)))
            m_search->setWidth(*width);
    } else if (key == u"opt-red"_s) {
        m_search->setRedOnly(!fields.redOnly);
    } else if (key == u"opt-favorites"_s) {
        m_search->setFavoritesOnly(!fields.favoritesOnly);
    } else if (key == u"opt-tagged"_s) {
        m_search->setTaggedOnly(!fields.taggedOnly);
    } else if (key == u"opt-case"_s) {
        m_search->setMatchCase(!fields.matchCase);
    } else if (key.startsWith(u"bible-"_s) && m_results) {
        const QString code = key.mid(6);
        // Gives no set when the press would take away the last Bible. The lines are then laid
        // again without a run, so that the panel shows the unchanged choice.
        const auto bibles = toggledBibles(m_results->searched, code, m_sources.fields.primary);
        if (!bibles) {
            layOptions(); // the last Bible stays chosen
            return;
        }
        m_data->openEdition(code);
        m_search->setBibles(*bibles);
    } else if (key == u"sort-bible"_s || key == u"sort-best"_s) {
        m_search->setOrder(key == u"sort-best"_s);
    }
    requestRun();
}

// Brings the list marks, the pick bar and the select button in line with m_pick. The bar and its
// buttons are built on the first call, which the first results bring at the latest.
void SearchScreen::pickChanged()
{
    if (!m_selectBar) {
        SelectBar::Actions none;
        m_selectBar = new SelectBar(
            u"search"_s, u"app.select_verses_hint"_s,
            [&texts = m_sources.texts](const QString& key, const TextArgs& args) {
                QMap<QString, QString> values;
                for (auto it = args.cbegin(); it != args.cend(); ++it)
                    values.insert(it.key(), it.value());
                return texts.t(key, values);
            },
            none, m_pickBar);
        m_selectBar->bind<QString>(
            m_pick->selection(), [this] { return m_pick->order(); },
            [this](const SelectBar::Action& action) {
                // The action works on the selection itself, so m_pick is notified afterwards for
                // the rest of the page to follow.
                action();
                m_pick->notify();
            });
        auto* actions = new QWidget(m_pickBar);
        auto* row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        m_pickActions = versePickActions(
            actions,
            {m_sources.tags, m_sources.databases, m_sources.settings, m_sources.fields, m_sources.texts, m_openers},
            [this] { return m_search ? m_search->mainEdition() : nullptr; }, false, [this] { return m_pick->chosen(); },
            u"search-pick"_s);
        for (QWidget* button : m_pickActions)
            row->addWidget(button);
        row->addStretch();
        auto* column = new QVBoxLayout(m_pickBar);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(m_selectBar);
        column->addWidget(actions);
    }
    // Outside of picking an empty set is passed, so no mark of an earlier pick stays on the rows.
    m_model->setPicked(m_pick->active(), m_pick->active() ? m_pick->pickedIds() : QSet<QString>());
    m_pickBar->setVisible(m_pick->active());
    m_selectBar->refresh();
    // The actions need at least one picked verse.
    for (QWidget* button : m_pickActions)
        button->setEnabled(m_pick->count() > 0);
    placeSelect();
}

// Empty before the first rebuild or the first answer. Otherwise the text follows the results shown
// together with the current fields.
QString SearchScreen::copyText() const
{
    if (!m_results || !m_search)
        return {};
    return m_sources.copyText(*m_results, m_search->fields());
}

void SearchScreen::recordQuery()
{
    m_search->submit();
}

// Starts a search for the text given; when the state refuses it, the box and the results stay as
// they are.
void SearchScreen::goTo(const QString& text)
{
    if (!m_search->goTo(text))
        return;
    m_query->setText(m_search->fields().query);
    requestRun();
}

// The language is that of the results shown, or empty when there are none; word is passed on to
// the sheet as it came.
void SearchScreen::openStrongs(const QString& id, const QString& word)
{
    const QString lang = m_results ? m_results->mainLang : QString();
    m_openers.showWordStudySheet(this, {id}, lang, word, Ref{}, false, true, std::nullopt);
}

// Opens what a content hit points to: a topic page, else a word study for its ids, else a new
// search for its text. A target with none of these opens nothing. The query is recorded first,
// because the last case replaces it.
void SearchScreen::openContent(const ContentHit& hit)
{
    LangDb* edition = m_search->mainEdition();
    if (!edition || !m_results)
        return;
    if (!m_results->query.isEmpty())
        recordQuery();
    const std::optional<ContentTarget> target = m_data->contentTarget(hit, *edition);
    if (!target)
        return;
    const QString lang = edition->lang();
    if (!target->topic) {
        if (!target->ids.isEmpty())
            m_openers.showWordStudySheet(this, target->ids, lang, target->word, Ref{}, false, true, std::nullopt);
        else if (!target->text.isEmpty())
            goTo(target->text);
        return;
    }
    m_data->recordTopic(lang, m_data->topicSource(*target->topic), *target->topic);
    m_openers.openTopicPage(this, *target->topic, lang, false);
}

// Does what a click or Enter on a row means for its kind. Rows whose data is missing are passed
// over silently.
void SearchScreen::activateRow(const SearchResultRow& row)
{
    using Kind = SearchResultRow::Kind;
    switch (row.kind) {
    case Kind::Verse:
        // While picking, a tap picks or drops the verse instead of opening it, and records
        // nothing.
        if (row.unit && m_pick->active()) {
            m_pick->tap(pickIdOf(row));
        } else if (row.unit) {
            hideKeyboard();
            if (!m_search->fields().query.trimmed().isEmpty())
                recordQuery();
            // The first entry of kjv is the place to open; the unit's own ref serves when that
            // list is empty.
            m_data->openVerse(row.unit->kjv.isEmpty() ? row.unit->ref : row.unit->kjv.front(), row.lang);
        }
        break;
    case Kind::Note:
        if (row.kjv) {
            hideKeyboard();
            m_data->openVerse(*row.kjv, row.lang);
        }
        break;
    case Kind::Reference:
        if (row.reference) {
            hideKeyboard();
            m_data->openReference(row.lang, *row.reference);
        }
        break;
    case Kind::Strongs:
        hideKeyboard();
        openStrongs(row.strongsId);
        break;
    case Kind::WordStudy:
        recordQuery();
        // Unlike a plain Strongs row this one passes the query along as the word.
        openStrongs(row.strongsId, m_results ? m_results->query : QString());
        break;
    case Kind::Content:
        if (row.content) {
            hideKeyboard();
            openContent(*row.content);
        }
        break;
    case Kind::Help:
        openSearchHelp(m_sources.reading, m_sources.texts, this);
        break;
    case Kind::More:
        // With a kind set the row opens that kind; without one it asks for more of the whole list.
        if (row.contentKind)
            m_search->openKind(*row.contentKind);
        else
            m_search->more();
        requestRun();
        break;
    case Kind::OnlyLang:
        m_search->setBibles(QSet<QString>{row.lang});
        requestRun();
        break;
    case Kind::BookHeader:
        // remove tells whether the key was there, so this toggles the fold. The results stay the
        // same, so laying the rows is enough and no search runs.
        if (!m_collapsed.remove(row.collapseKey))
            m_collapsed.insert(row.collapseKey);
        layRows();
        break;
    // Kinds that do nothing are listed instead of left to a default, so a compiler that checks
    // switches can point out a new kind.
    case Kind::Message:
    case Kind::CountLine:
    case Kind::Heading:
    case Kind::Slot:
    case Kind::Space:
        break;
    }
}

// The end of a verse row opens the verse's own page, where the rest of the row opens the verse in
// its text. While picking, both parts do the same.
void SearchScreen::activateRowEnd(const SearchResultRow& row)
{
    if (row.kind != SearchResultRow::Kind::Verse || !row.unit)
        return;
    if (m_pick->active()) {
        m_pick->tap(pickIdOf(row));
        return;
    }
    hideKeyboard();
    if (!m_search->fields().query.trimmed().isEmpty())
        recordQuery();
    m_openers.openVersePage(this, row.lang, *row.unit);
}

// Called by the hold timer; it acts on verse rows alone.
void SearchScreen::pressRow(const SearchResultRow& row)
{
    if (row.kind != SearchResultRow::Kind::Verse || !row.unit)
        return;
    hideKeyboard();
    m_pick->longPress(pickIdOf(row));
}

// clear on the boxes does not count as editing, so their handlers stay silent and the state must
// be cleared here as well. The one run at the end covers all of it.
void SearchScreen::clearQuery()
{
    m_search->clear();
    m_query->clear();
    m_narrow->clear();
    m_query->setFocus();
    requestRun();
}

// Escape works in two steps: with text in either box it clears the search, and with both empty it
// goes to the reader. With a modifier, or before the first rebuild, the key is passed on.
void SearchScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !m_search) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!m_query->text().isEmpty() || !m_narrow->text().isEmpty()) {
        clearQuery();
        return;
    }
    m_sources.view.setTab(Tab::Reader);
}

// One filter for all the watched children. Returning true keeps an event from its widget, which is
// done for the summary click and the keys handled here; everything else goes on to the widget as
// usual. Work that may replace rows or depends on settled focus is put off to the event loop.
bool SearchScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_summary && event->type() == QEvent::MouseButtonRelease) {
        toggleOptions();
        return true;
    }
    if ((watched == m_query || watched == m_narrow) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // While typing on a short screen the action row gives its room to the results.
        QTimer::singleShot(0, this, [this] { m_actions->setVisible(!typingOnShortScreen(this)); });
    }
    if (watched == m_query && event->type() == QEvent::FocusOut) {
        // The start of a long query shows again once the box is left.
        QTimer::singleShot(0, this, [this] {
            if (!m_query->hasFocus())
                m_query->setCursorPosition(0);
        });
    }
    // Down in the query box goes to the results; a single-line box has no use for the key.
    if (watched == m_query && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && static_cast<QKeyEvent*>(event)->modifiers() == 0) {
        m_list->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Gives the arrow keys a row to start from when the list is entered for the first time.
    if (watched == m_list && event->type() == QEvent::FocusIn && !m_list->currentIndex().isValid())
        stepKeyRow(1);
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow and Enter keys may carry the keypad modifier, so it is let through like no
        // modifier at all.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
            case Qt::Key_Down:
            case Qt::Key_Up:
                // Past the lines that only show something, to the next one that opens.
                stepKeyRow(key->key() == Qt::Key_Down ? 1 : -1);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (const SearchResultRow* row = m_model->rowAt(m_list->currentIndex())) {
                    // A copy is taken because the model's rows may be replaced before the timer
                    // fires, which would leave the pointer dangling.
                    const SearchResultRow copy = *row;
                    QTimer::singleShot(0, this, [this, copy] { activateRow(copy); });
                }
                return true;
            default:
                break;
            }
        }
    }
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The row under the press is remembered; the hold, the move and the release are all
            // judged against it.
            m_pressed = m_list->indexAt(mouse->position().toPoint());
            m_heldDown = false;
            if (mouse->button() == Qt::LeftButton && m_pressed.isValid())
                m_hold->start();
            // A press on the list is a tap outside both boxes.
            hideKeyboard();
            break;
        }
        case QEvent::MouseMove:
            // Leaving the row ends the long press but not the click: coming back and letting go on
            // the same row still opens it.
            if (m_hold->isActive() &&
                m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()) != m_pressed)
                m_hold->stop();
            break;
        case QEvent::MouseButtonRelease: {
            m_hold->stop();
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            const QModelIndex index = m_list->indexAt(at);
            // A long press has done its work; a click opens (or picks) the row it began on.
            if (!m_heldDown && mouse->button() == Qt::LeftButton && index.isValid() && index == m_pressed) {
                if (const SearchResultRow* row = m_model->rowAt(index)) {
                    const SearchResultRow copy = *row;
                    // Which part was hit is settled now, while the row still lies where the reader
                    // clicked; by the time the timer fires the list may have moved.
                    const bool atEnd = m_delegate->rowEndRect(copy, m_list->visualRect(index)).contains(at);
                    QTimer::singleShot(0, this, [this, copy, atEnd] {
                        if (atEnd)
                            activateRowEnd(copy);
                        else
                            activateRow(copy);
                    });
                }
            }
            m_heldDown = false;
            break;
        }
        case QEvent::LayoutRequest:
            // A slot widget settled on another size (capped chips counted what they hide).
            if (!m_placing)
                QTimer::singleShot(0, this, &SearchScreen::placeSlots);
            break;
        case QEvent::Resize:
            // Measured heights hold for one width only.
            m_delegate->forget();
            QTimer::singleShot(0, this, [this] {
                // The model's narrow property remembers the width class of the last resize, and
                // counts as false before it is first set. Going from 650 to 580 therefore lays the
                // rows anew, while 580 to 560 only moves the widgets.
                if (m_results && narrowWindow() != m_model->property("narrow").toBool()) {
                    m_model->setProperty("narrow", narrowWindow());
                    layRows(); // chip rows wrap or scroll sideways by the window's width
                } else {
                    placeSlots();
                }
            });
            break;
        default:
            break;
        }
    }
    if (watched == m_query && event->type() == QEvent::InputMethod && m_search) {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        // Text under composition is not yet part of the box's text; an empty preedit string means
        // that composing is over.
        const bool composing = !input->preeditString().isEmpty();
        if (composing != m_search->fields().composing) {
            m_search->setComposing(composing);
            // The filter sees the event before the box does, so the run waits until the box has
            // taken in the text.
            QTimer::singleShot(0, this, [this] { requestRun(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qf
