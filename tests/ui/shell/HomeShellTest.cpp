// The frame as a reader meets it: the start page, the failure, the Library while no Bible is open,
// and the six tabs through the bar or the rail, which switch with the window's size without losing
// what the pages hold.

#include "ui/shell/HomeShell.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include "ShellFixture.h"
#include "support/LangFixtures.h"
#include "ui/shell/MoreScreen.h"
#include "ui/shell/NavButton.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/WindowRules.h"
#include "ui/shell/sheets/LowerSheet.h"
#include "ui/shell/sheets/TextBoxDialog.h"
#include "ui/shell/start/StartErrorText.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Runs a real HomeShell in the fixture's window and finds its parts by object name. Data goes on
// the disk first with installBible, then make and init (or started) build the state, and only then
// can mountShell take the shell's sources from that state. From there a test either changes the
// state, as with setTab or selectWord, and looks at the widgets, or sends clicks, keys and sizes
// to the widgets and reads the state. The fixture tears window and state down after each test.
class HomeShellTest : public ShellFixture
{
protected:
    // Hides the fixture's mountShell, which is why the call at the end is qualified. Only a
    // missing reader page is filled in, so a test can hand over its own pages for other tabs and
    // still find "reader-page".
    HomeShell* mountShell(QSize size = {1280, 800}, ShellPages pages = {})
    {
        if (!pages.reader)
            pages.reader = [](QWidget* parent) -> QWidget* {
                auto* page = new QLabel(u"reading"_s, parent);
                page->setObjectName(u"reader-page"_s);
                return page;
            };
        HomeShell::Options options;
        options.timer = [this] { return handTimer(); };
        options.startDelayMs = 60000;
        return ShellFixture::mountShell(pages, options, size);
    }

    // Records a failure for a missing widget but still returns null and lets the test run on. The
    // search covers the whole window and not just the shell.
    template <typename T = QWidget> T* find(const QString& key)
    {
        T* found = m_window->findChild<T*>(key);
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    }

    // True only when the widget and all its ancestors are visible, so a page in a tab at the back
    // counts as not shown. A widget that was never made counts the same as a hidden one, so
    // EXPECT_FALSE(shown(...)) does not tell the two apart.
    bool shown(const QString& key)
    {
        auto* w = m_window->findChild<QWidget*>(key);
        return w && w->isVisible();
    }

    void click(const QString& key)
    {
        auto* button = find<QAbstractButton>(key);
        // Checked first because click() does nothing on a disabled button, yet does work on a
        // hidden one that no reader could press. A failed ASSERT leaves only this helper; the
        // calling test goes on.
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << key.toStdString();
        button->click();
        QCoreApplication::processEvents();
    }

    // Pages with a text field (search) and a long scrolled list (history), to see what survives.
    static ShellPages fieldPages()
    {
        ShellPages pages;
        pages.search = [](QWidget* parent) -> QWidget* {
            auto* field = new QLineEdit(parent);
            field->setObjectName(u"typed"_s);
            return field;
        };
        pages.history = [](QWidget* parent) -> QWidget* {
            auto* area = new QScrollArea(parent);
            area->setObjectName(u"scrolled"_s);
            auto* tall = new QWidget;
            // Tall enough that no window in these tests cuts the scroll position: at 2000 high the
            // range is still at least 5000 - 2000 = 3000, well above the 1234 that is set later.
            tall->setMinimumHeight(5000);
            area->setWidget(tall);
            return area;
        };
        return pages;
    }
};

TEST_F(HomeShellTest, AStartShowsTheStartPageThenTheReaderTab)
{
    installBible();
    make();
    // Mounted between make and init, the one moment at which the Starting case can be seen. The
    // same shell must then move on to its tabs by itself, as nothing mounts it again.
    HomeShell* shell = mountShell();
    EXPECT_EQ(shell->shownCase(), HomeShell::Case::Starting);
    EXPECT_TRUE(shown(u"start-quiet"_s));
    init();
    EXPECT_EQ(shell->shownCase(), HomeShell::Case::Tabs);
    ASSERT_NE(shell->tabs(), nullptr);
    EXPECT_EQ(shell->tabs()->selected(), 0);
    EXPECT_TRUE(shown(u"reader-page"_s));
    EXPECT_TRUE(shown(u"home-rail"_s));
    EXPECT_FALSE(shown(u"home-bar"_s));
}

TEST_F(HomeShellTest, AFreshDataRootWithoutBiblesShowsTheLibraryAlone)
{
    // No installBible before this, so the datasets folder is there but empty. started also expects
    // no start error, which makes a missing Bible a case of its own and not a failed start.
    started();
    HomeShell* shell = mountShell();
    EXPECT_EQ(shell->shownCase(), HomeShell::Case::Library);
    EXPECT_TRUE(shown(u"library-only"_s));
    EXPECT_FALSE(shown(u"home-rail"_s));
}

TEST_F(HomeShellTest, AFailedStartShowsItsTextScrubbedAndPlain)
{
    QDir().mkpath(root() + u"/user.sqlite"_s); // a folder where the database should be
    // make and init are called one by one because started would report the very start error that
    // this test wants.
    make();
    init();
    ASSERT_TRUE(m_state->startError());
    // The start has already failed when the shell is made, so the shell must read the error from
    // the state as it stands and cannot wait for a change.
    HomeShell* shell = mountShell();
    EXPECT_EQ(shell->shownCase(), HomeShell::Case::StartError);
    auto* text = find<QPlainTextEdit>(u"start-error"_s);
    EXPECT_TRUE(text->isVisible() && text->isReadOnly());
    EXPECT_FALSE(text->toPlainText().isEmpty());
    EXPECT_FALSE(shown(u"home-frame"_s));

    // Home folders are cut as in the session log; markup and any script stay plain text.
    const QString raw = u"could not open /home/alice/quillfold/user.sqlite <b>שלום</b>\n#0 /Users/alice/x.cpp:12"_s;
    // The home folder up to and including the user's name becomes "~", while the rest of the path
    // stays readable. The second path has the /Users form, so both forms must lose the name.
    const QString scrubbed = scrubbedStartError(raw);
    EXPECT_FALSE(scrubbed.contains(u"alice"_s)) << scrubbed.toStdString();
    EXPECT_TRUE(scrubbed.contains(u"~/quillfold/user.sqlite"_s)) << scrubbed.toStdString();
    // Built from the raw text to test the markup alone: had the page read it as HTML, toPlainText
    // would return the word without its tags.
    StartErrorText page(raw);
    EXPECT_TRUE(page.toPlainText().contains(u"<b>שלום</b>"_s));
}

TEST_F(HomeShellTest, ResizingAcrossTheThresholdsSwitchesBarAndRailAndKeepsThePages)
{
    installBible();
    started();
    HomeShell* shell = mountShell({1280, 800}, fieldPages());
    // The tab is opened before its page is looked up, because find fails on a page that has not
    // been made.
    m_state->view().setTab(Tab::Search);
    auto* field = find<QLineEdit>(u"typed"_s);
    field->setText(u"in the beginning"_s);
    m_state->view().setTab(Tab::History);
    auto* area = find<QScrollArea>(u"scrolled"_s);
    area->verticalScrollBar()->setValue(1234);
    // Kept to compare addresses after each resize: the switch between bar and rail must move the
    // same tabs object and not build a second one, which would lose the typed text and the scroll
    // position.
    LazyTabs* tabs = shell->tabs();

    struct Size
    {
        QSize size;
        bool rail;
    };
    // The order crosses the limit in both directions. 480 and 599 wide are under 600 and get the
    // bar; 600x599 is wider than high and gets the rail; 700x900 is higher than wide and goes back
    // to the bar; from 840 on the height no longer counts.
    for (const Size& s : {Size{{480, 800}, false}, Size{{599, 500}, false}, Size{{600, 599}, true},
                          Size{{700, 900}, false}, Size{{840, 2000}, true}, Size{{1280, 800}, true}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(s.size.width()).arg(s.size.height()).toStdString());
        resizeTo(s.size);
        EXPECT_EQ(shell->railLayout(), s.rail);
        EXPECT_EQ(shown(u"home-rail"_s), s.rail);
        EXPECT_EQ(shown(u"home-bar"_s), !s.rail);
        EXPECT_EQ(shell->tabs(), tabs);
        EXPECT_EQ(field->text(), u"in the beginning"_s);
        EXPECT_EQ(area->verticalScrollBar()->value(), 1234);
    }
}

TEST_F(HomeShellTest, TheRailChoosesTabsAndMorePagesAndMarksNothingOnSearchOrHistory)
{
    installBible();
    started();
    HomeShell* shell = mountShell({1280, 800});
    EXPECT_TRUE(find<NavButton>(u"rail-0"_s)->isChecked());
    click(u"rail-3"_s); // Languages
    EXPECT_EQ(m_state->view().tab(), Tab::More);
    EXPECT_EQ(m_state->view().moreTab(), MorePage::Library);
    ASSERT_NE(shell->more(), nullptr);
    // Rail places 3, 4 and 5 stand for the pages 0, 1 and 2 of More, so rail-3 gives page 0 here
    // and rail-5 gives page 2 below.
    EXPECT_EQ(shell->more()->shownPage(), 0);
    // With the rail each page of More has its own button, so the strip would offer the same choice
    // twice. The bar has a single button for More and needs the strip.
    EXPECT_FALSE(find<QTabBar>(u"more-strip"_s)->isVisible());
    EXPECT_TRUE(find<NavButton>(u"rail-3"_s)->isChecked());
    click(u"rail-5"_s);
    EXPECT_EQ(shell->more()->shownPage(), 2);
    click(u"rail-1"_s);
    EXPECT_EQ(m_state->view().tab(), Tab::Topics);
    // Set through the state, since the rail has no button for Search. The loop then makes sure
    // that the mark of the tab before, Topics, is taken away and not left standing.
    m_state->view().setTab(Tab::Search);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(find<NavButton>(u"rail-"_s + QString::number(i))->isChecked()) << i;
    // Labels only on windows at least 520 high.
    EXPECT_TRUE(find<NavButton>(u"rail-0"_s)->labelShown());
    // One pixel under the limit of 520. The width stays at 1280, so the rail itself remains and
    // only its labels go.
    resizeTo({1280, 519});
    EXPECT_FALSE(find<NavButton>(u"rail-0"_s)->labelShown());
}

TEST_F(HomeShellTest, TheBarOpensMoreOnSettingsAndItsStripWritesThePageBack)
{
    installBible();
    started();
    HomeShell* shell = mountShell({480, 800});
    // More is left on Library and the reader is brought to the front, so that finding Settings
    // afterwards can only be the work of the click.
    m_state->view().setMoreTab(MorePage::Library);
    m_state->view().setTab(Tab::Reader);
    click(u"nav-5"_s);
    EXPECT_EQ(m_state->view().tab(), Tab::More);
    EXPECT_EQ(m_state->view().moreTab(), MorePage::Settings);
    auto* strip = find<QTabBar>(u"more-strip"_s);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->currentIndex(), 2);
    // Now the other direction: a choice in the strip must reach the view state, and the page shown
    // must follow it.
    strip->setCurrentIndex(1);
    EXPECT_EQ(m_state->view().moreTab(), MorePage::Comments);
    EXPECT_EQ(shell->more()->shownPage(), 1);
    // Only the chosen destination is labelled, and every one has its label as tooltip.
    EXPECT_TRUE(find<NavButton>(u"nav-5"_s)->labelShown());
    EXPECT_FALSE(find<NavButton>(u"nav-0"_s)->labelShown());
    EXPECT_EQ(find<NavButton>(u"nav-3"_s)->toolTip(), u"History"_s);
}

TEST_F(HomeShellTest, TheWordPanelStandsBesideTheReaderOnlyOnVeryWideWindows)
{
    installBible();
    started();
    // 1000 is the smallest width that has room for the panel; 999 further down is the first that
    // has not.
    HomeShell* shell = mountShell({1000, 800});
    m_state->reading().selectWord(WordSelection{u"en"_s, Ref{43, 3, 16}, 2, {u"G25"_s}, u"loved"_s, u"loved"_s});
    EXPECT_TRUE(shown(u"word-panel"_s));
    // The panel stands outside the tab's page stack, yet what it opens goes onto the reader's stack.
    QWidget* panel = find<QWidget>(u"word-panel"_s);
    ASSERT_NE(panel, nullptr);
    PageStack* stack = PageStack::of(panel);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack, shell->shownStack());
    // Rules out that the panel simply has the stack among its ancestors, so PageStack::of must
    // reach the reader's stack by another way. Moving the panel into the stack would make the
    // check above pass for the wrong reason.
    EXPECT_FALSE(stack->isAncestorOf(panel));
    resizeTo({999, 800});
    EXPECT_FALSE(shown(u"word-panel"_s));
    // The word was not chosen again after the narrow size, so the panel can return only if the
    // selection outlived its hiding.
    resizeTo({1200, 800});
    EXPECT_TRUE(shown(u"word-panel"_s));
    // The window is still 1200 wide, so here it is the tab alone that takes the panel away.
    m_state->view().setTab(Tab::Tags);
    EXPECT_FALSE(shown(u"word-panel"_s));
    m_state->view().setTab(Tab::Reader);
    // click needs a visible button, so this also proves that the panel came back with the reader
    // tab. Closing must clear the selection itself; a panel that was merely hidden would return at
    // the next resize.
    click(u"word-panel-close"_s);
    EXPECT_FALSE(m_state->reading().selectedWord());
    EXPECT_FALSE(shown(u"word-panel"_s));
}

TEST_F(HomeShellTest, EscClosesTheWordPanelThenBringsTheHiddenBarsBack)
{
    installBible();
    started();
    mountShell({1200, 800});
    m_state->reading().selectWord(WordSelection{u"en"_s, Ref{43, 3, 16}, 2, {u"G25"_s}, u"loved"_s, u"loved"_s});
    // Both things that Esc can undo are set up together, so that the order in which they are
    // undone can be seen.
    m_state->view().setImmersive(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown(u"word-panel"_s));

    QTest::keyClick(find<QWidget>(u"word-panel"_s), Qt::Key_Escape);
    EXPECT_FALSE(m_state->reading().selectedWord());
    EXPECT_FALSE(shown(u"word-panel"_s));
    EXPECT_TRUE(m_state->view().immersive()) << "one Esc, one step";

    // The panel is gone by now, so the key goes to the reader page; Esc has to work from either
    // place.
    QTest::keyClick(find<QWidget>(u"reader-page"_s), Qt::Key_Escape);
    EXPECT_FALSE(m_state->view().immersive());
    // Nothing more to close: Esc changes nothing.
    QTest::keyClick(find<QWidget>(u"reader-page"_s), Qt::Key_Escape);
    EXPECT_FALSE(m_state->view().immersive());
    EXPECT_EQ(m_state->view().tab(), Tab::Reader);
}

TEST_F(HomeShellTest, TheUndoStripOffersTheFormerLanguageBack)
{
    installBible();
    // Built before the state starts, so that both editions are on the disk from the beginning. The
    // pack is then opened by hand, ahead of the switch to it.
    buildHebrewEdition(datasets());
    started();
    ASSERT_TRUE(m_state->packs().ensureOpen(u"he"_s));
    mountShell({1280, 800});
    EXPECT_FALSE(shown(u"lang-undo-strip"_s));
    ASSERT_TRUE(m_state->reading().setPrimary(u"he"_s, true));
    ASSERT_TRUE(shown(u"lang-undo-strip"_s));
    // Over the bottom edge of the tab area.
    auto* strip = find<QWidget>(u"lang-undo-strip"_s);
    auto* main = find<QWidget>(u"home-main"_s);
    // geometry() counts from the parent and rect() from the widget itself, so the two agree only
    // while the strip is placed in the coordinates of home-main.
    EXPECT_EQ(strip->geometry().bottom(), main->rect().bottom());
    EXPECT_EQ(find<QToolButton>(u"lang-undo-close"_s)->toolTip(), u"Close"_s);
    click(u"lang-undo"_s);
    EXPECT_EQ(m_state->primary(), u"en"_s);
    EXPECT_FALSE(shown(u"lang-undo-strip"_s));
}

TEST_F(HomeShellTest, BackStepsThroughHistoryThenLetsThroughToThePageStack)
{
    installBible();
    started();
    HomeShell* shell = mountShell();
    m_state->reading().open(1, 1);
    m_state->reading().open(19, 23);
    // The history takes up the two openings after the calls have returned, so the test waits for a
    // back step instead of asking for it at once. The step then leads from book 19 to book 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_state->history().deviceBack(); }, 2000));
    EXPECT_TRUE(shell->back());
    EXPECT_EQ(m_state->reading().book(), 1);
    // Once no step is possible the back steps are forgotten.
    while (m_state->history().deviceBack() && shell->back()) {
    }
    // With no history step left and no page pushed over the reader, back has nothing to do and
    // says so by returning false.
    EXPECT_FALSE(shell->back());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_state->history().deviceBack(); }, 2000));
}

TEST_F(HomeShellTest, AnArrivalFromAnotherTabClosesThePagesLeftOverTheReader)
{
    installBible();
    started();
    HomeShell* shell = mountShell();
    PageStack* reader = shell->stackOf(Tab::Reader);
    ASSERT_NE(reader, nullptr);
    // Puts one page over the reader: a count of 2 is the reader and that page, a count of 1 the
    // reader alone.
    const auto leaveAPage = [&] {
        reader->push(new QLabel(u"a verse page"_s));
        QCoreApplication::processEvents();
        ASSERT_EQ(reader->count(), 2);
    };

    // Going back to the reader by its tab finds the page where it was left; so does an arrival
    // made from inside the reader.
    leaveAPage();
    m_state->view().setTab(Tab::Topics);
    m_state->view().setTab(Tab::Reader);
    // Called while the reader tab is in front, so the pushed page stays and the count is still 2.
    m_state->reading().open(19, 23);
    QCoreApplication::processEvents();
    EXPECT_EQ(reader->count(), 2);

    // An arrival from another tab (a topic's verse, a search hit, a comment) shows the reader itself.
    m_state->view().setTab(Tab::Topics);
    // Called while Topics is in front, and nothing sets the tab afterwards: the arrival itself
    // must bring up the reader and take the pushed page off it.
    m_state->reading().openKjv(Ref{43, 3, 16});
    QCoreApplication::processEvents();
    EXPECT_EQ(m_state->view().tab(), Tab::Reader);
    EXPECT_EQ(reader->count(), 1);
}

TEST_F(HomeShellTest, QuittingWithTheFocusInsideTheShellEndsCleanly)
{
    // The focus moves while the window's children are deleted; the shell must not lay itself out then.
    const struct
    {
        const char* name;
        // Prepares one place inside the shell and returns the field there that is to hold the
        // focus. It may change the tab or open a sheet or a dialog on the way.
        std::function<QWidget*(HomeShell* shell, AppState& state)> focus;
    } cases[] = {
        {"search box",
         [](HomeShell* shell, AppState& state) -> QWidget* {
             state.view().setTab(Tab::Search);
             return shell->findChild<QLineEdit*>(u"typed"_s);
         }},
        {"sheet",
         [](HomeShell* shell, AppState& state) -> QWidget* {
             showLowerSheet(
                 shell, state.view(), state.reading(),
                 [](QWidget* parent, std::function<void()>) -> QWidget* {
                     auto* box = new QLineEdit(parent);
                     box->setObjectName(u"sheet-box"_s);
                     return box;
                 },
                 false);
             QCoreApplication::processEvents();
             // Searched from the window and not from the shell, so the box is found wherever in
             // the window the sheet has been placed.
             return shell->window()->findChild<QLineEdit*>(u"sheet-box"_s);
         }},
        {"dialog",
         [](HomeShell* shell, AppState&) -> QWidget* {
             auto* box = new QLineEdit;
             auto* dialog = new TextBoxDialog(u"Note"_s, box, {}, shell);
             // open() returns at once, whereas exec() would hold the test here until somebody
             // closed the dialog.
             dialog->open();
             QCoreApplication::processEvents();
             return box;
         }},
    };
    installBible();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round gets a new state and a new window over the same data, which is why
        // installBible stands before the loop.
        started();
        HomeShell* shell = mountShell({1280, 800}, fieldPages());
        QApplication::setActiveWindow(m_window.get());
        QWidget* box = c.focus(shell, *m_state);
        ASSERT_NE(box, nullptr);
        // Only a widget in the active window can have the focus, and the dialog is a window of its
        // own. For the other two cases this names the same window again.
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }, 2000));
        // The shell goes first, as at quit, while the scope above it still answers.
        delete shell;
        QCoreApplication::processEvents();
        m_window.reset();
        // The window goes before the state, as in TearDown, which afterwards finds both pointers
        // empty.
        m_state.reset();
    }
}

TEST_F(HomeShellTest, TinyAndHugeWindowsLayOutWithoutOverlappingDestinations)
{
    installBible();
    started();
    mountShell({200, 200});
    for (const QSize size : {QSize(200, 200), QSize(3840, 2160), QSize(480, 600)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        resizeTo(size);
        // Chosen by the shell's own rule: 200x200 and 480x600 give the bar, 3840x2160 gives the
        // rail.
        const QString prefix = railShown(QSizeF(size)) ? u"rail-"_s : u"nav-"_s;
        QList<QRect> rects;
        for (int i = 0; i < 6; ++i) {
            auto* button = find<NavButton>(prefix + QString::number(i));
            // Mapped into the window, because positions taken from different parents could not be
            // compared.
            rects << QRect(button->mapTo(m_window.get(), QPoint()), button->size());
        }
        // Checks each of the 15 pairs once. Buttons that merely touch pass, since intersects asks
        // for at least one shared pixel.
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j)
                EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " " << j;
    }
}

} // namespace
} // namespace qf::test
