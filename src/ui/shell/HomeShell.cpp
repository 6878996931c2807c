/*
 * Chooses the page that fills the window (first run, waiting, start error, library or tabs) and
 * arranges the rail, tab pages, word panel and bottom bar of the tab frame. rebuild reads the
 * state and picks the case, showCase makes its widget when first needed, and layoutFrame brings
 * the frame in line with the view, reading and bookmark state. Clicks on the rail or bar write to
 * ViewState and leave the frame alone; its change signals come back through relayout, which
 * selects the page. rebuild has to be called once from outside before the start and pack signals
 * have any effect.
 */
#include "ui/shell/HomeShell.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "state/StartSequence.h"
#include "state/StateServices.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "ui/shell/BarLabels.h"
#include "ui/shell/LangStrips.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/MoreScreen.h"
#include "ui/shell/NavBars.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/ShellTabs.h"
#include "ui/shell/Theme.h"
#include "ui/shell/WindowRules.h"
#include "ui/shell/lazytabs/QuietTimer.h"
#include "ui/shell/sheets/LowerSheet.h"
#include "ui/shell/sheets/Typing.h"
#include "ui/shell/start/CoreGate.h"
#include "ui/shell/start/CoreWaiting.h"
#include "ui/shell/start/StartErrorText.h"
#include "ui/shell/start/StartWaiting.h"
#include "ui/shell/text/TextScale.h"
#include "ui/update/NewerAppBanner.h"
#include "ui/widgets/controls/EnterPresses.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Building in quiet moments: search, history, tags, topics, more.
const QList<int> kQuietOrder = {tabIndex(Tab::Search), tabIndex(Tab::History), tabIndex(Tab::Tags),
                                tabIndex(Tab::Topics), tabIndex(Tab::More)};

QFrame* hairline(QWidget* parent, bool vertical)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedSize(vertical ? QSize(1, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, 1));
    // setFixedSize has also made the long side's minimum huge; setting it back to 0 lets the
    // layout choose the length and keeps the line from forcing the window to grow.
    if (vertical)
        line->setMinimumHeight(0);
    else
        line->setMinimumWidth(0);
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, colorsOf(parent).outlineVariant);
    line->setPalette(p);
    return line;
}

// A word panel while the word-study view is not mounted: the word and a close button.
class PlainWordPanel : public QWidget
{
public:
    PlainWordPanel(const StateServices& texts, const WordSelection& word, std::function<void()> close, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(u"word-panel"_s);
        auto* layout = new QVBoxLayout(this);
        auto* bar = new QHBoxLayout;
        // The form the reader saw is preferred as the title; the surface form stands in when that
        // is empty.
        auto* title = new QLabel(word.shown.isEmpty() ? word.surface : word.shown, this);
        title->setTextFormat(Qt::PlainText);
        QFont big = title->font();
        big.setPointSizeF(big.pointSizeF() * 1.5);
        title->setFont(big);
        auto* closeButton = new QToolButton(this);
        closeButton->setObjectName(u"word-panel-close"_s);
        closeButton->setAutoRaise(true);
        closeButton->setIcon(shellIcon(ShellIcon::Close, colorsOf(this).onSurfaceVariant));
        closeButton->setToolTip(texts.t(u"app.close"_s));
        // The panel does not remove itself: `close` clears the selected word, and the shell drops
        // the panel when it follows that change.
        connect(closeButton, &QToolButton::clicked, this, [close = std::move(close)] { close(); });
        bar->addWidget(title, 1);
        bar->addWidget(closeButton);
        layout->addLayout(bar);
        auto* ids = new QLabel(word.ids.join(u" "_s), this);
        ids->setTextFormat(Qt::PlainText);
        ids->setWordWrap(true);
        layout->addWidget(ids);
        layout->addStretch(1);
    }
};

} // namespace

HomeShell::HomeShell(HomeShellSources sources, ShellPages pages, Options options, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_pages(std::move(pages)), m_options(std::move(options)),
      m_cases(new QStackedLayout(this))
{
    setObjectName(u"home"_s);
    auto* backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, this, [this] { back(); });
    auto* forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, this, [this] { forward(); });
    // The filter sits on the application because a mouse press goes to the child under the
    // pointer; this way the back and forward buttons work over every page without each one
    // handling them.
    qApp->installEventFilter(this);
    enterPressesFocusedButtons(this);
    // Typing on a short window hides the rail.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { relayout(); });

    // What decides the case: the first run, the start, the open packs, the carried install.
    const auto again = [this] {
        // Signals that come before the first rebuild are ignored, since that rebuild reads the
        // whole state anyway.
        if (m_shown)
            rebuild();
    };
    if (m_sources.start) {
        connect(m_sources.start, &StartSequence::startChanged, this, again);
        connect(m_sources.start, &StartSequence::noticesChanged, this, [this] {
            if (m_case == Case::Tabs)
                tellStartNotices();
        });
    }
    connect(&m_sources.packs, &Packs::packsChanged, this, again);
    connect(&m_sources.packs, &Packs::firstRunChanged, this, again);
    connect(&m_sources.packs, &Packs::carriedInstallChanged, this, again);
    // What the frame shows: the tab, the bars, the labels and the strips about the languages.
    const auto relaid = [this] { relayout(); };
    connect(&m_sources.view, &ViewState::tabChanged, this, relaid);
    connect(&m_sources.view, &ViewState::barChanged, this, relaid);
    connect(&m_sources.view, &ViewState::arrivedFromElsewhere, this, [this] {
        // A place opened from elsewhere must be visible, so pages pushed over the reader are taken
        // off. There is no stack to act on while another case is shown.
        if (PageStack* reader = stackOf(Tab::Reader))
            reader->popToFirst();
    });
    connect(&m_sources.reading, &Reading::languagesChanged, this, relaid);
    connect(&m_sources.reading, &Reading::langUndoChanged, this, relaid);
    connect(&m_sources.reading, &Reading::openingLangChanged, this, relaid);
    connect(&m_sources.bookmarks, &Bookmarks::bookmarksChanged, this, relaid);
}

HomeShell::HomeShell(HomeShellSources sources, ShellPages pages, QWidget* parent)
    : HomeShell(std::move(sources), std::move(pages), Options{}, parent)
{
}

HomeShell::~HomeShell()
{
    // The base destructor deletes the child widgets, which can move the focus. The connection
    // would still be alive then and would call relayout on a shell whose own members are already
    // gone, so it is cut first.
    disconnect(m_focusWatch);
    qApp->removeEventFilter(this);
    // The host is shared by the whole program, so it is cleared only while it is still this
    // shell's; a host set by someone else stays.
    if (m_main && lowerSheetHost() == m_main)
        setLowerSheetHost(nullptr);
}

MoreScreen* HomeShell::more() const
{
    // Null until the tabs exist and the More page has been built, so callers have to check it.
    return m_tabs ? m_tabs->findChild<MoreScreen*>() : nullptr;
}

void HomeShell::rebuild()
{
    m_shown = true;
    Case wanted = Case::Tabs;
    // The order of these tests decides when several hold: the first run comes before waiting,
    // waiting before a start error, and an error before missing data. A start that is ready but
    // failed and has no data therefore shows the error, not the library.
    if (m_sources.packs.inFirstRun())
        wanted = Case::FirstRun;
    else if (!m_sources.ready())
        wanted = Case::Starting;
    else if (m_sources.startError())
        wanted = Case::StartError;
    else if (!m_sources.databases.hasData())
        // A damaged pack being installed again from the bundle shows its progress, not the library.
        wanted = m_sources.packs.carriedInstall().installing ? Case::Starting : Case::Library;
    showCase(wanted);
    // Changes of state were not laid out while another case was shown, so the frame catches up
    // here, and notices that came in the meantime are told now.
    if (wanted == Case::Tabs) {
        layoutFrame();
        tellStartNotices();
    }
}

void HomeShell::showCase(Case wanted)
{
    // The reference points into the array, so the assignment below stores the new widget for its
    // case. Each case is made once and kept, and coming back to the tabs finds their pages as they
    // were.
    QWidget*& widget = m_caseWidgets[int(wanted)];
    if (!widget) {
        widget = makeCase(wanted);
        m_cases->addWidget(widget);
    }
    // Set after makeCase, so a signal that arrives while the frame is still being built finds the
    // old case and does not lay out a half-made frame.
    m_case = wanted;
    m_cases->setCurrentWidget(widget);
}

QWidget* HomeShell::makeCase(Case wanted)
{
    // A page builder may be missing or may return null; each case then falls back to a plain
    // widget of its own, so showCase never gets a null widget.
    switch (wanted) {
    case Case::FirstRun:
        if (m_pages.firstRun)
            if (QWidget* page = m_pages.firstRun(this))
                return page;
        return new StartWaiting(m_sources.packs, m_sources.reading, m_sources.texts, m_options.startDelayMs, this);
    case Case::Starting:
        return new StartWaiting(m_sources.packs, m_sources.reading, m_sources.texts, m_options.startDelayMs, this);
    case Case::StartError: {
        const QString error = m_sources.startError().value_or(QString());
        if (m_pages.startError)
            if (QWidget* page = m_pages.startError(this, error))
                return page;
        return new StartErrorText(error, this);
    }
    case Case::Library: {
        auto* page = new QWidget(this);
        page->setObjectName(u"library-only"_s);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new PageBar(m_sources.texts, m_sources.texts.t(u"app.name"_s), page));
        QWidget* library = m_pages.library ? m_pages.library(page) : nullptr;
        if (!library)
            library = new QWidget(page);
        layout->addWidget(library, 1);
        return page;
    }
    case Case::Tabs:
        buildFrame();
        return m_frame;
    }
    return new QWidget(this);
}

QWidget* HomeShell::tabPage(Tab tab, QWidget* parent)
{
    // The array is indexed with tabIndex, so its order must follow the tab numbers. The More tab
    // has no entry and must be handled before the lookup below.
    const ShellPages::Builder builders[5] = {m_pages.reader, m_pages.search, m_pages.topics, m_pages.history,
                                             m_pages.tags};
    const QString title = shellTabs()[tabIndex(tab)].labelKey;
    QWidget* first = nullptr;
    if (tab == Tab::Reader) {
        first = builders[0] ? builders[0](parent) : nullptr;
        if (!first)
            first = new QWidget(parent);
    } else {
        // Tabs other than the reader are wrapped in a CoreGate, which is given a builder and not a
        // finished page. The builders capture copies, so they do not depend on this method's
        // locals if the gate calls them later.
        CoreGate::PageBuilder inner;
        if (tab == Tab::More) {
            const ShellPages pages = m_pages;
            inner = [this, pages](QWidget* gate) -> QWidget* {
                return new MoreScreen(m_sources.view, m_sources.reading, m_sources.packs, m_sources.texts, pages, gate);
            };
        } else {
            const ShellPages::Builder builder = builders[tabIndex(tab)];
            inner = [builder, title](QWidget* gate) -> QWidget* {
                QWidget* page = builder ? builder(gate) : nullptr;
                return page ? page : new QWidget(gate);
            };
        }
        const CoreWaitingSources waiting{.texts = m_sources.texts,
                                         .databases = m_sources.databases,
                                         .packs = m_sources.packs,
                                         .reading = m_sources.reading,
                                         .start = m_sources.start};
        first = new CoreGate(waiting, false, inner, parent);
    }
    // Every tab's page is a PageStack; shownStack and stackOf rely on this when they cast.
    return new PageStack(first, parent);
}

void HomeShell::buildFrame()
{
    // The frame is a column: a row with the rail, the main area and the word panel, divided by
    // hairlines, and the bottom bar under it. All parts are made here once, and layoutFrame later
    // shows or hides them.
    m_frame = new QWidget(this);
    m_frame->setObjectName(u"home-frame"_s);
    auto* column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row, 1);

    m_railStrip = new NavStrip(railDestinations(), true, u"rail-"_s, m_frame);
    m_railStrip->setObjectName(u"home-rail"_s);
    m_railLine = hairline(m_frame, true);
    connect(m_railStrip, &NavStrip::chosen, this, [this](int index) {
        // A rail entry stands either for a tab or for a page inside the More tab, so the two go to
        // different setters.
        const RailAction action = railActionFor(index);
        if (action.morePage)
            m_sources.view.setMoreTab(action.page);
        else
            m_sources.view.setTab(action.tab);
    });

    m_main = new QWidget(m_frame);
    m_main->setObjectName(u"home-main"_s);
    auto* mainColumn = new QVBoxLayout(m_main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);
    m_opening = new OpeningStrip(m_sources.reading, m_sources.labels, m_sources.texts, m_main);
    mainColumn->addWidget(m_opening);
    QList<LazyTabs::PageBuilder> builders;
    // The tab is captured by value, so each builder keeps its own. tabAt is read without a check
    // because the loop stays below tabCount.
    for (int index = 0; index < tabCount; ++index)
        builders.append([this, tab = *tabAt(index)](QWidget* parent) { return tabPage(tab, parent); });
    std::unique_ptr<QuietTimer> timer = m_options.timer ? m_options.timer() : nullptr;
    m_tabs = new LazyTabs(m_sources.databases, m_sources.packs, builders, kQuietOrder, tabIndex(m_sources.view.tab()),
                          m_options.waits, std::move(timer), m_main);
    // Every page body lies under the newer-build banner, which shows only while it applies.
    mainColumn->addWidget(
        new NewerAppBanner(m_sources.chores, m_sources.settings, m_sources.reading, m_sources.texts, m_tabs, m_main),
        1);
    // The undo strip is a child of the main area but is not put in its layout here: it floats over
    // the pages until placeUndoStrip gives it a row.
    m_undo = new LangUndoStrip(m_sources.reading, m_sources.databases, m_sources.labels, m_sources.fields,
                               m_sources.texts, m_main);
    // The main area can change size while the shell does not, for example when the word panel
    // opens beside it, so the floating strip follows the main area's own resizes.
    m_main->installEventFilter(this);
    m_messenger = new Messenger(m_main);
    // Lower sheets open over the main area and leave the rail and word panel free; the destructor
    // takes this back.
    setLowerSheetHost(m_main);

    m_panelLine = hairline(m_frame, true);
    m_panelHolder = new QWidget(m_frame);
    m_panelHolder->setObjectName(u"word-panel-holder"_s);
    m_panelHolder->setFixedWidth(spacing::wordPanelWidth);
    auto* panelLayout = new QVBoxLayout(m_panelHolder);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    row->addWidget(m_railStrip);
    row->addWidget(m_railLine);
    row->addWidget(m_main, 1);
    row->addWidget(m_panelLine);
    row->addWidget(m_panelHolder);

    m_bar = new NavStrip(shellTabs(), false, u"nav-"_s, m_frame);
    m_bar->setObjectName(u"home-bar"_s);
    // The bar keeps the system's text size whatever the reading scale.
    systemTextOnly(m_bar);
    connect(m_bar, &NavStrip::chosen, this, [this](int index) {
        if (const std::optional<Tab> tab = tabAt(index))
            m_sources.view.setTab(*tab);
    });
    column->addWidget(m_bar);

    // A word tap changes only the panel beside the text.
    connect(&m_sources.reading, &Reading::wordChanged, this, [this] {
        // While another case is shown the word is not followed; layoutFrame does it when the tabs
        // return.
        if (m_case == Case::Tabs)
            followWord(wordPanelApplies());
    });
}

void HomeShell::tellStartNotices()
{
    StartSequence* start = m_sources.start;
    // This also ends the round started below: if forgetting the notices signals a change, the list
    // is empty by then and nothing more is said.
    if (!start || start->notices().isEmpty() || !m_messenger)
        return;
    const QStringList& notices = start->notices();
    // Long enough to read two sentences; told once, so the start forgets them.
    m_messenger->say(notices.join(u'\n'), 12000);
    // Put off to the event loop because this method can run inside noticesChanged, and the list
    // should not change while that signal is still being delivered. With `start` as the timer's
    // context, the call is dropped if `start` is deleted first.
    QTimer::singleShot(0, start, [start] { start->dismissNotices(); });
}

void HomeShell::relayout()
{
    // Signals and resizes come in every case, but the frame matters only while it is shown.
    if (m_case == Case::Tabs)
        layoutFrame();
}

void HomeShell::layoutFrame()
{
    if (!m_frame)
        return;
    const QSizeF window = windowSizeOf(this);
    const Tab tab = m_sources.view.tab();
    // Must be set before the steps below, because the bar, the More page's strip and
    // wordPanelApplies all read it.
    m_railShown = railShown(window);
    m_tabs->select(tabIndex(tab));

    QStringList tabLabels;
    for (const NavEntry& entry : shellTabs())
        tabLabels << m_sources.texts.t(entry.labelKey);
    QStringList railLabels;
    for (const NavEntry& entry : railDestinations())
        railLabels << m_sources.texts.t(entry.labelKey);

    const bool reader = tab == Tab::Reader;
    // The rail can be hidden though the window has room for it: in immersive reading, or while
    // typing on a short window.
    const bool railHidden = !m_railShown || (reader && m_sources.view.immersive()) || typingOnShortScreen(this);
    m_railStrip->setVisible(!railHidden);
    m_railLine->setVisible(!railHidden);
    if (!railHidden) {
        m_railStrip->setLabels(railLabels);
        m_railStrip->setSelected(railIndexFor(tab, m_sources.view.moreTab()));
        const bool labels = railLabelsShown(window);
        m_railStrip->setLabelMode(labels, labels);
    }

    // This asks whether the window is one for the rail, not whether the rail is visible now, so
    // the bar does not jump in when the rail is hidden for a while. Immersive reading on a wide
    // window shows neither.
    const bool barShown = !m_railShown && !(reader && (m_sources.view.immersive() || m_sources.view.barHidden()));
    m_bar->setVisible(barShown);
    if (barShown) {
        m_bar->setLabels(tabLabels);
        m_bar->setSelected(tabIndex(tab));
        // In a window 360 wide with six tabs a slot is 60, which leaves 56 for the text. A chosen
        // label 70 wide at size 12 would need 12 × 56 ÷ 70 × 0.99 = 9.5, below the limit of 10, so
        // the labels are hidden. From 480 up they are shown without measuring.
        if (window.width() < 480) {
            QFont font = m_bar->font();
            font.setPixelSize(12);
            font.setWeight(QFont::Medium);
            const BarLabelPlan plan = barLabelPlan(tabLabels, tabIndex(tab), window.width() / tabCount, font, 1.0);
            m_bar->setLabelMode(false, plan.shown, plan);
        } else {
            m_bar->setLabelMode(false, true);
        }
    }

    // The rail already offers the pages of the More tab, so that screen shows its own strip only
    // when the window has no rail.
    if (MoreScreen* screen = more())
        screen->setStripShown(!m_railShown);

    m_opening->follow();
    // follow refreshes the strip and tells whether there is anything to undo, which then decides
    // its place and visibility.
    placeUndoStrip(m_undo->follow());
    followWord(wordPanelApplies());
}

bool HomeShell::wordPanelApplies() const
{
    // A true answer includes that a word is selected; followWord counts on this when it reads the
    // word without a check.
    return m_railShown && m_sources.view.tab() == Tab::Reader && m_sources.reading.selectedWord() &&
           isWide(windowSizeOf(this));
}

void HomeShell::placeUndoStrip(bool applies)
{
    auto* column = static_cast<QVBoxLayout*>(m_main->layout());
    // With a bookmark walk or the bookmark bar open in the reader, the strip takes a row below the
    // pages; otherwise it lies over their lower edge.
    const bool inline_ = applies && m_sources.view.tab() == Tab::Reader && !m_sources.view.immersive() &&
                         (m_sources.bookmarks.walk().has_value() || m_sources.bookmarks.bookmarkBarOpen());
    // m_undoInline records whether the layout holds the strip, so it is added or removed only when
    // that changes. Taken out of the layout, it stays a child of the main area and can float
    // again.
    if (inline_ != m_undoInline) {
        if (inline_)
            column->addWidget(m_undo);
        else
            column->removeWidget(m_undo);
        m_undoInline = inline_;
    }
    // Has to come before placeOverlay, which does nothing for a hidden strip.
    m_undo->setVisible(applies);
    if (applies && !inline_)
        placeOverlay();
}

void HomeShell::placeOverlay()
{
    if (!m_undo || m_undoInline || !m_undo->isVisible())
        return;
    const int height = m_undo->sizeHint().height();
    // A strip 48 high in a main area 700 high starts at 652. Being outside the layout, it must be
    // placed by hand and raised above the pages.
    m_undo->setGeometry(0, m_main->height() - height, m_main->width(), height);
    m_undo->raise();
}

void HomeShell::followWord(bool applies)
{
    const std::optional<WordSelection>& word = m_sources.reading.selectedWord();
    // Another word is shown in the panel there is, when it can take it.
    if (applies && m_panel && word && word != m_panelWord && m_pages.showInWordPanel &&
        m_pages.showInWordPanel(m_panel, *word))
        m_panelWord = word;
    // A panel that took the new word has just had m_panelWord updated, so it passes this test and
    // stays. If word B follows word A and the panel cannot take B, the old panel goes here and a
    // new one is made below.
    if (!applies || word != m_panelWord) {
        // The panel's own close button may be what led here, so it is deleted later and not in the
        // middle of its click.
        if (m_panel)
            m_panel->deleteLater();
        m_panel = nullptr;
        m_panelWord.reset();
    }
    if (applies && !m_panel) {
        // Closing only clears the selection; the panel goes when wordChanged brings the shell back
        // to this method.
        auto close = [this] { m_sources.reading.selectWord(std::nullopt); };
        m_panel = m_pages.wordPanel ? m_pages.wordPanel(m_panelHolder, *word, close) : nullptr;
        if (!m_panel)
            m_panel = new PlainWordPanel(m_sources.texts, *word, close, m_panelHolder);
        m_panelHolder->layout()->addWidget(m_panel);
        m_panelWord = word;
    }
    m_panelHolder->setVisible(applies);
    m_panelLine->setVisible(applies);
}

bool HomeShell::historyStep(int step)
{
    QWidget* context = m_tabs ? m_tabs->currentWidget() : this;
    // Without a history function no step is possible and the answer is false, which lets back()
    // try the pushed page.
    return m_pages.historyStep && m_pages.historyStep(context, step);
}

PageStack* HomeShell::shownStack() const
{
    if (m_case != Case::Tabs || !m_tabs)
        return nullptr;
    return qobject_cast<PageStack*>(m_tabs->page(m_tabs->selected()));
}

PageStack* HomeShell::stackOf(Tab tab) const
{
    if (m_case != Case::Tabs || !m_tabs)
        return nullptr;
    return qobject_cast<PageStack*>(m_tabs->page(tabIndex(tab)));
}

bool HomeShell::back()
{
    if (m_case != Case::Tabs)
        return false;
    // One press undoes one thing, the nearest first: an open sheet, then a step in the history,
    // then a page pushed in the shown tab. The result tells whether anything went back.
    if (closeLowerSheet())
        return true;
    // The step is tried only when the history agrees to it; if either says no, the remembered back
    // steps are dropped and the tab's stack gets its turn.
    if (m_sources.history.deviceBack() && historyStep(-1))
        return true;
    m_sources.history.forgetBackSteps();
    // Let through: the tab's pushed page goes back.
    if (PageStack* stack = shownStack())
        return stack->pop();
    return false;
}

bool HomeShell::forward()
{
    if (m_case != Case::Tabs)
        return false;
    return historyStep(1);
}

void HomeShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rail, the bar, its labels and the word panel all depend on the window's size.
    relayout();
}

bool HomeShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_main && event->type() == QEvent::Resize)
        placeOverlay();
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The application's filter sees presses in other windows too; isAncestorOf lets through
        // only widgets inside this shell and in the same window, so a dialog keeps its own mouse
        // buttons.
        if ((mouse->button() == Qt::BackButton || mouse->button() == Qt::ForwardButton) && isAncestorOf(widget)) {
            if (mouse->button() == Qt::BackButton)
                back();
            else
                forward();
            // Taking the press keeps it from passing on to parent widgets, where this filter would
            // see it again and take a second step.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HomeShell::keyPressEvent(QKeyEvent* event)
{
    // Escape arrives here when the focused widget has not used it. Each press does one thing: the
    // first closes the word panel, and the next leaves immersive reading.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_case == Case::Tabs) {
        if (m_panelHolder && m_panelHolder->isVisible()) {
            m_sources.reading.selectWord(std::nullopt);
            event->accept();
            return;
        }
        if (m_sources.view.tab() == Tab::Reader && m_sources.view.immersive()) {
            m_sources.view.setImmersive(false);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace qf
