// The jump list over a real user store: the empty sheet, day headings, the cursor far down loaded
// and marked, previewing a read line with the sheet open, a search line closing it, and the width
// rule of the sheet.

#include "ui/history/jump/HistoryJumpList.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "main/pages/history/HistorySheetOpener.h"
#include "platform/sql/SqlDatabase.h"
#include "state/history/History.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "ui/history/HistoryFixture.h"
#include "ui/history/jump/HistorySheet.h"
#include "ui/history/rows/HistoryRowDelegate.h"
#include "ui/history/rows/HistoryRowModel.h"
#include "ui/history/rows/HistoryRowView.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// The tests write lines into the user store, open the sheet over a window, and check its rows, its
// marks and the state behind it. Lines have to be added before open(), as the list is read when
// the sheet opens, and the window owns all that is shown, so its reset ends the widgets before the
// base fixture tears down.
class HistoryJumpListTest : public HistoryFixture
{
protected:
    void TearDown() override
    {
        window.reset();
        HistoryFixture::TearDown();
    }

    // `count` read lines of John 3:1 to 3:17 a minute apart, the newest at `newest` ms.
    void addLines(int count, qint64 newest)
    {
        // Written directly and not through the store's own calls, so that the test sets the time
        // of each line; the statement is prepared once and bound again for every line.
        SqlStatement insert = m_state->user()->db().prepare(
            u"INSERT INTO history(ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra) "
            u"VALUES (?, 'read', 'en', 43, 3, ?, 3, ?, 'v')"_s);
        // One transaction for all the lines, since a commit for each would make the 2000 of the
        // far cursor test slow.
        m_state->user()->db().exec(u"BEGIN"_s);
        // Counts down so that the oldest line goes in first and ids rise with time, as they do
        // when lines are added while reading.
        for (int i = count - 1; i >= 0; --i) {
            // A statement that has run must be reset before new values can be bound to it.
            insert.reset();
            insert.bind(1, newest - qint64(i) * 60000);
            // The verses run from 1 to 17 and begin again: i = 0, the newest line, gives verse 1,
            // i = 16 gives 17 and i = 17 gives 1.
            insert.bind(2, 1 + i % 17);
            insert.bind(3, 1 + i % 17);
            insert.runToEnd();
        }
        m_state->user()->db().exec(u"COMMIT"_s);
    }

    // The window is shown at its size before the sheet is opened over it. A second call destroys
    // the window of the first together with its list, so an older list pointer must not be kept.
    HistoryJumpList* open(QSize size = {800, 800}, bool dark = false)
    {
        window = std::make_unique<QWidget>();
        window->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
        window->resize(size);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        showHistorySheet(window.get(), *m_state);
        HistoryJumpList* list = window->findChild<HistoryJumpList*>();
        EXPECT_TRUE(list);
        // Lets work posted while the sheet was opening run before a test looks at the rows.
        QCoreApplication::processEvents();
        return list;
    }

    // The cast is not checked, so it holds only while the view is given the row model itself; a
    // proxy model between them would break every test that uses this.
    HistoryRowModel& model(HistoryJumpList* list) { return *static_cast<HistoryRowModel*>(list->list()->model()); }

    QStringList headings(HistoryJumpList* list)
    {
        QStringList out;
        for (const HistoryListItem& item : model(list).items())
            if (item.isHeading())
                out.append(item.heading);
        return out;
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(HistoryJumpListTest, AnEmptyHistorySaysSoWithBothArrowsOff)
{
    start();
    HistoryJumpList* list = open();
    EXPECT_FALSE(list->findChild<QToolButton*>(u"history-sheet-back"_s)->isEnabled());
    EXPECT_FALSE(list->findChild<QToolButton*>(u"history-sheet-forward"_s)->isEnabled());
    EXPECT_FALSE(list->findChild<QLabel*>(u"history-sheet-current"_s)->isVisible());
    bool said = false;
    // The message is looked for by its text among all labels, and it has to be visible, since a
    // hidden label with the same words would tell the reader nothing.
    for (QLabel* label : list->findChildren<QLabel*>())
        said |= label->isVisible() && label->text() == u"Nothing yet. Every place you read is kept here."_s;
    EXPECT_TRUE(said);
}

// The program's window holds the application's scope, which carries the theme and the text scale:
// the sheet is put under the scope, not beside it in the bare window.
TEST_F(HistoryJumpListTest, TheSheetTakesTheThemeAndTextSizeOfTheScopeItIsOpenedFrom)
{
    start();
    window = std::make_unique<QWidget>();
    auto* scope = new AppScope(window.get());
    scope->setPalette(paletteFor(ThemeMode::Dark));
    QFont larger = scope->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.4);
    scope->setFont(larger);
    // The sheet is opened from this widget, which sits inside the scope, so the way up to the
    // scope is part of what is tested.
    auto* reader = new QWidget(scope);
    scope->setChild(reader);
    window->resize(800, 800);
    // The window has no layout, so the scope does not take on its size by itself.
    scope->resize(800, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    showHistorySheet(reader, *m_state);
    // Searched for from the scope and not from the window: a sheet put beside the scope would not
    // be found here.
    auto* list = scope->findChild<HistoryJumpList*>();
    ASSERT_NE(list, nullptr);
    EXPECT_DOUBLE_EQ(list->font().pointSizeF(), larger.pointSizeF());
    // The addresses are compared, so the list must use the very set of dark colours and not merely
    // similar values.
    EXPECT_EQ(&colorsOf(list), &darkColors());
}

TEST_F(HistoryJumpListTest, DayHeadingsStandOnceAboveTheirFirstLine)
{
    start();
    const qint64 today = now.toMSecsSinceEpoch() - 3600'000;
    addLines(2, today);
    // Exactly 24 hours below the first group, so these two lines fall on the day before and need a
    // heading of their own.
    addLines(2, today - 24 * 3600'000);
    addLines(1, QDateTime::fromString(u"2026-07-01T12:00:00"_s, Qt::ISODate).toMSecsSinceEpoch());
    HistoryJumpList* list = open();
    EXPECT_EQ(headings(list), (QStringList{u"Today"_s, u"Yesterday"_s, u"2026-07-01"_s}));
    // 2 + 2 + 1 lines; the three headings are rows of the model but are not counted as loaded.
    EXPECT_EQ(list->loaded(), 5);
    // The newest line is current without a cursor, with its title in the header.
    const QStringList keys = historyRowKeysAt(list->list()->model()->index(1, 0));
    // Row 0 is the heading Today, so the newest line stands at row 1.
    EXPECT_EQ(keys.value(0), u"history-jump-current"_s);
    EXPECT_EQ(list->findChild<QLabel*>(u"history-sheet-current"_s)->text(), u"John 3:1"_s);
}

TEST_F(HistoryJumpListTest, ACursorFarDownIsLoadedAndMarked)
{
    start();
    addLines(2000, now.toMSecsSinceEpoch());
    const QList<HistoryEntry> all = m_state->user()->history(2000);
    ASSERT_EQ(all.size(), 2000);
    // Place 700 lies well past the first load of 120 lines, so the list has to read on to reach
    // it.
    const HistoryEntry far = all.at(700);
    m_state->history().histMoved(far);
    ASSERT_EQ(m_state->history().historyPos(), far.id);
    HistoryJumpList* list = open();
    // 120 lines and one batch of 500 make 620, still short of place 700; a second batch makes
    // 1120, and the reading stops there with 880 lines left unread.
    EXPECT_EQ(list->loaded(), 120 + 500 + 500);
    // Looked up by id, because the day headings between the lines shift the row away from the
    // place in the history.
    const int row = model(list).indexOf(far.id);
    ASSERT_GE(row, 0);
    EXPECT_EQ(historyRowKeysAt(list->list()->model()->index(row, 0)).value(0), u"history-jump-current"_s);
    EXPECT_TRUE(model(list).items().at(row).row.current);
    // Scrolled so that the current row is in view.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return list->list()->viewport()->rect().intersects(list->list()->visualRect(model(list).index(row))); },
        1000));
    // Rows far from the view are neither made nor measured.
    const HistoryListItem& between = model(list).items().at(row / 2);
    // About halfway to the current row, far from the view at either end: the item is there with
    // its id, but its title has not been made.
    EXPECT_TRUE(!between.isHeading() && between.row.title.isEmpty());
    EXPECT_FALSE(list->list()->rowDelegate().measured(model(list).index(row / 2)));
}

TEST_F(HistoryJumpListTest, AReadLinePreviewsUnderTheOpenSheetAndASearchClosesIt)
{
    start();
    m_state->user()->addOther(HistoryKind::Search, u"en"_s, u"loved"_s, u"all"_s);
    addLines(3, now.toMSecsSinceEpoch() + 60000);
    HistoryJumpList* list = open();
    // Rows: heading, the three read lines (John 3:1 newest... 3:3), the search.
    const QList<HistoryListItem> items = model(list).items();
    int older = -1;
    int search = -1;
    // The rows are found by what they are and not by a fixed place: the first read line that is
    // not current, and the search line. Headings are skipped, as they carry no entry.
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).isHeading())
            continue;
        if (items.at(i).row.kind == HistoryKind::Search)
            search = i;
        else if (older < 0 && !items.at(i).row.current)
            older = i;
    }
    ASSERT_GE(older, 0);
    ASSERT_GE(search, 0);
    // The id is kept because the preview may rebuild the rows; the later lookups go by id for the
    // same reason.
    const qint64 olderId = items.at(older).row.id;
    // The signal is sent directly, so the test does not depend on where the row is painted.
    Q_EMIT list->list()->tapped(model(list).index(older));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_state->history().historyPos(), olderId);
    EXPECT_EQ(m_state->reading().book(), 43);
    EXPECT_EQ(m_state->reading().chapter(), 3);
    ASSERT_TRUE(HistorySheet::current()) << "the sheet stays";
    const int marked = model(list).indexOf(olderId);
    // Read through the model's data and not its items, as this is what the delegate paints.
    const HistoryRowContent shown = model(list).index(marked).data(historyRole::content).value<HistoryRowContent>();
    EXPECT_TRUE(shown.current);
    EXPECT_TRUE(shown.langLine.endsWith(u"You are here"_s));

    // The items are a copy from before the preview, so only the id is taken from them and the row
    // is looked up anew.
    Q_EMIT list->list()->tapped(model(list).index(model(list).indexOf(items.at(search).row.id)));
    ASSERT_TRUE(QTest::qWaitFor([] { return !HistorySheet::current(); }, 1000)) << "a search closes the sheet";
    EXPECT_EQ(m_state->view().tab(), Tab::Search);
}

TEST_F(HistoryJumpListTest, ShownWideAndNarrowLightAndDark)
{
    start();
    m_state->user()->addOther(HistoryKind::Topic, u"en"_s, u"Nave|Faith"_s);
    addLines(6, now.toMSecsSinceEpoch() + 60000);
    // 30 hours back is always an earlier day, so the image shows a second heading as well.
    addLines(3, now.toMSecsSinceEpoch() - 30 * 3600'000);
    const QString folder = qEnvironmentVariable("QF_SHOT_DIR", m_dir.path(u"shots"_s));
    QDir().mkpath(folder);
    for (const bool dark : {false, true})
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            // Each call replaces the window of the round before, and the image is taken from the
            // new one.
            open(size, dark);
            QTest::qWait(50);
            EXPECT_TRUE(window->grab().save(
                folder + u"/history-jump-list-%1-%2.png"_s.arg(size.width()).arg(dark ? u"dark"_s : u"light"_s)));
        }
}

TEST_F(HistoryJumpListTest, FromTheKeyboardTheSheetHoldsTheFocusUntilEscGivesItBack)
{
    start();
    addLines(3, now.toMSecsSinceEpoch());
    // Built by hand and not through open(), because the test needs a focused opener for Esc to
    // return to, and a second button behind the sheet that Tab would reach if it got out.
    window = std::make_unique<QWidget>();
    window->setPalette(paletteFor(ThemeMode::Light));
    auto* opener = new QToolButton(window.get());
    opener->setObjectName(u"opener"_s);
    auto* behind = new QToolButton(window.get());
    behind->setObjectName(u"behind"_s);
    behind->move(0, 40);
    window->resize(800, 800);
    window->show();
    window->activateWindow();
    // Keyboard focus is given only inside an active window, so nothing after this line means
    // anything until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Has to happen before the sheet opens, as this is the widget that gets the focus back at the
    // end.
    opener->setFocus();

    showHistorySheet(opener, *m_state);
    HistoryJumpList* list = window->findChild<HistoryJumpList*>();
    ASSERT_NE(list, nullptr);
    QCoreApplication::processEvents();
    HistoryRowView* rows = list->list();
    EXPECT_EQ(QApplication::focusWidget(), rows);
    // The line where the reader stands is the current one, so Down goes on to the next line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->currentIndex().isValid(); }, 1000));
    EXPECT_TRUE(model(list).items().at(rows->currentIndex().row()).row.current);
    const int from = rows->currentIndex().row();
    QTest::keyClick(rows, Qt::Key_Down);
    EXPECT_EQ(rows->currentIndex().row(), from + 1);

    // Tab and Shift+Tab stay inside the sheet.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab}) {
        // Each key goes to whichever widget has the focus now, so the walk goes on from there,
        // three steps forward and two back.
        QTest::keyClick(QApplication::focusWidget(), key);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_TRUE(HistorySheet::current()->isAncestorOf(QApplication::focusWidget()))
            << QApplication::focusWidget()->objectName().toStdString();
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return !HistorySheet::current(); }, 1000));
    // Closing gives the focus back to the widget that opened the sheet, not just to any button in
    // the window.
    EXPECT_EQ(QApplication::focusWidget(), opener);
}

// Widths below the cap of 640 pass through unchanged, with no step at 600, and 1280 is cut to 640.
TEST(HistorySheetWidth, NarrowWindowsGetTheWholeWidthWideOnesAtMost640)
{
    EXPECT_EQ(HistorySheet::panelWidth(599), 599);
    EXPECT_EQ(HistorySheet::panelWidth(600), 600);
    EXPECT_EQ(HistorySheet::panelWidth(639), 639);
    EXPECT_EQ(HistorySheet::panelWidth(1280), 640);
}

} // namespace
} // namespace qf::test
