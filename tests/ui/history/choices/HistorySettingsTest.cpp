// The history blocks of the settings screen: the keep choice asking with the number it removes
// (also while visit counts are owed), boxes that put the stored number back, the digit cap, the
// day picker of the recount and its rows lined up with the recount row, and the time zone choice
// moving a line to another day's heading.

#include <ctime>
#include <type_traits>

#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "main/pages/history/HistoryStateParts.h"
#include "platform/sql/SqlDatabase.h"
#include "state/history/History.h"
#include "ui/history/HistoryFixture.h"
#include "ui/history/HistoryScreen.h"
#include "ui/history/choices/HeatCountActions.h"
#include "ui/history/choices/HistoryKeepChoice.h"
#include "ui/history/choices/TimeShownChoice.h"
#include "ui/history/rows/HistoryRowModel.h"
#include "ui/settings/SettingsLinkRow.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/fit/FitSegments.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Each test starts the state, opens one block of the settings in a bare window with a messenger
// beside it, drives it by keys and clicks as a reader would, and then checks the widgets and the
// stored choice against each other. start() has to come first, since addLines() and the checks go
// through m_state.
class HistorySettingsTest : public HistoryFixture
{
protected:
    // The window takes its blocks and the messenger with it, so no widget is left when the base
    // fixture tears down its own parts.
    void TearDown() override
    {
        window.reset();
        HistoryFixture::TearDown();
    }

    // The number in each query keeps the lines distinct: a count of 30 gives "query 0" to "query
    // 29".
    void addLines(int count)
    {
        for (int i = 0; i < count; ++i)
            m_state->user()->addOther(HistoryKind::Search, u"en"_s, u"query %1"_s.arg(i), u"all"_s);
    }

    // The block type picks its factory at compile time, and a type that is neither of the two
    // named ones goes to the keep choice. Assigning the new window destroys the one before it, so
    // block and messenger pointers from an earlier call must not be used after a second one. No
    // layout holds the block here, hence its explicit size.
    template <class Block> Block* open()
    {
        window = std::make_unique<QWidget>();
        window->resize(600, 600);
        Block* block = nullptr;
        if constexpr (std::is_same_v<Block, HeatCountActions>)
            block = heatCountActions(window.get());
        else if constexpr (std::is_same_v<Block, TimeShownChoice>)
            block = timeShownChoice(window.get());
        else
            block = historyKeepChoice(window.get());
        block->resize(600, 400);
        messenger = new Messenger(window.get());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return block;
    }

    // Polls for up to a second, the lambda storing what it finds as it goes. The result is null
    // when no question came up, so a caller has to assert on it before reading its text.
    QMessageBox* question()
    {
        QMessageBox* box = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (box = window->findChild<QMessageBox*>(u"hist-keep-cut"_s)) != nullptr; }, 1000));
        return box;
    }

    std::unique_ptr<QWidget> window;
    // Owned by the window as its child, and valid only until the window is reset or replaced.
    Messenger* messenger = nullptr;
};

TEST_F(HistorySettingsTest, AChoiceThatRemovesLinesAsksWithTheirNumber)
{
    start();
    addLines(30);
    auto* block = open<HistoryKeepChoice>();
    QLineEdit* lines = block->linesBox();
    // The box shows a number although the mode is still Forever, so the number alone does not mean
    // that a limit is set.
    EXPECT_EQ(lines->text(), u"5000"_s);
    lines->setFocus();
    // Four backspaces clear the four digits of 5000 from the end, then 10 is typed. A longer
    // stored number would leave digits in front.
    QTest::keyClicks(lines, u"\b\b\b\b10"_s);
    EXPECT_TRUE(block->findChild<QRadioButton*>(u"hist-keep-lines"_s)->isChecked()) << "the radio follows the typing";
    QTest::keyClick(lines, Qt::Key_Return);
    QMessageBox* box = question();
    ASSERT_TRUE(box);
    // 30 lines with 10 to keep leaves 20 to remove.
    EXPECT_EQ(box->text(), u"This removes 20 older lines from History now. The picker colours keep counting them."_s);
    // Refusing has to undo everything the typing changed: the lines stay, the stored mode stays,
    // and both the box and the radio go back.
    box->findChild<QPushButton*>(u"hist-keep-cut-no"_s)->click();
    EXPECT_EQ(m_state->user()->historyCount(), 30);
    EXPECT_EQ(m_state->history().historyKeep().mode, HistoryKeepMode::Forever);
    EXPECT_EQ(lines->text(), u"5000"_s) << "the stored number is back";
    EXPECT_TRUE(block->findChild<QRadioButton*>(u"hist-keep-forever"_s)->isChecked());

    // While visit counts are owed the question still names the lines; the removal may wait.
    m_state->history().recountHeat();
    // Makes sure the second half really runs with counts owed; otherwise it would only repeat the
    // first.
    ASSERT_TRUE(m_state->user()->heatOwed());
    lines->setFocus();
    // The box holds 5000 again after the refusal, so selecting it lets the typed 10 replace it
    // instead of joining it.
    lines->selectAll();
    QTest::keyClicks(lines, u"10"_s);
    QTest::keyClick(lines, Qt::Key_Return);
    box = question();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text().startsWith(u"This removes 20 older lines"_s));
    box->findChild<QPushButton*>(u"hist-keep-cut-yes"_s)->click();
    // After the consent the stored choice and the box are checked, but not the number of lines,
    // which may still be 30 while the removal waits.
    EXPECT_EQ(m_state->history().historyKeep().mode, HistoryKeepMode::Lines);
    EXPECT_EQ(m_state->history().historyKeep().lines, 10);
    EXPECT_EQ(lines->text(), u"10"_s);
    EXPECT_FALSE(block->busy());
}

TEST_F(HistorySettingsTest, ABoxThatReadsAsNoCountPutsTheStoredNumberBack)
{
    start();
    auto* block = open<HistoryKeepChoice>();
    QLineEdit* days = block->daysBox();
    // One below the range, no number at all, and one just above the range. 1000001 has seven
    // digits, so the digit cap lets it through and the range check has to refuse it.
    for (const QString& typed : {u"0"_s, QString(), u"1000001"_s}) {
        days->setFocus();
        days->selectAll();
        // The selection is deleted by a key of its own because typing an empty string sends no
        // keys: without this the empty case would leave 365 standing and test nothing.
        QTest::keyClick(days, Qt::Key_Backspace);
        QTest::keyClicks(days, typed);
        QTest::keyClick(days, Qt::Key_Return);
        EXPECT_EQ(days->text(), u"365"_s) << typed.toStdString();
        EXPECT_EQ(messenger->text(), u"Use a whole number from 1 to 1,000,000."_s) << typed.toStdString();
        EXPECT_EQ(m_state->history().historyKeep().mode, HistoryKeepMode::Forever);
        // Clears the message so that the next round cannot pass on the text left by this one.
        messenger->dismiss();
    }
    // Only digits can be typed, seven at most.
    days->setFocus();
    days->selectAll();
    // The letter is dropped, the digits 1 to 7 fill the seven places, and 8, 9 and 0 are refused.
    QTest::keyClicks(days, u"12a34567890"_s);
    EXPECT_EQ(days->text(), u"1234567"_s);

    // A box the reader did not type in is never taken.
    block->commit(HistoryKeepMode::Lines);
    // The typing went into the days box, so a commit of the lines mode has nothing of the reader's
    // to take and must leave the mode alone.
    EXPECT_EQ(m_state->history().historyKeep().mode, HistoryKeepMode::Forever);
}

TEST_F(HistorySettingsTest, TheRecountPickerRunsFrom2020ToTodayShowingAMonthBack)
{
    start();
    auto* block = open<HeatCountActions>();
    block->pickDay();
    QCalendarWidget* calendar = nullptr;
    // The calendar is polled for, and the lambda stores it, so the pointer is set once this
    // assertion has passed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (calendar = window->findChild<QCalendarWidget*>(u"settings-heat-from-calendar"_s)) != nullptr; },
        1000));
    EXPECT_EQ(calendar->minimumDate(), QDate(2020, 1, 1));
    // The day is taken after the change to local time, since close to midnight the local date and
    // the UTC date of one moment differ.
    EXPECT_EQ(calendar->maximumDate(), now.toLocalTime().date());
    EXPECT_EQ(calendar->selectedDate(), now.toLocalTime().addDays(-30).date());
}

TEST_F(HistorySettingsTest, ShowingTimesInUtcMovesALineJustAfterLocalMidnightToTheDayBefore)
{
    const QByteArray oldTz = qgetenv("TZ");
    // An unset variable and an empty one both read as an empty value, so a flag is kept to tell
    // which of the two to restore.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library reads TZ again on this call; setting the variable alone may leave the old zone
    // in use.
    tzset();
    start();
    // 00:30 on 15 July in Berlin is 22:30 UTC on the 14th.
    const qint64 ts = QDateTime::fromString(u"2026-07-14T22:30:00Z"_s, Qt::ISODate).toMSecsSinceEpoch();
    // Written straight into the table because the line needs a chosen time, which addOther() has
    // no argument for.
    m_state->user()->db().run(u"INSERT INTO history(ts, kind, lang, extra) VALUES (?, 'search', 'en', 'loved')"_s, ts);
    auto* choice = open<TimeShownChoice>();
    // The screen shares the window with the choice but is never told of the click by the test, so
    // its headings have to follow through the state.
    auto* screen = new HistoryScreen(historyScreenSources(*m_state), window.get());
    screen->resize(600, 400);
    screen->show();
    QCoreApplication::processEvents();
    // A heading and its line make at least two rows, so first() below has something to read.
    ASSERT_GE(screen->model()->rowCount(), 2);
    EXPECT_EQ(screen->model()->items().first().heading, u"Today"_s);
    EXPECT_EQ(choice->choice()->objectName(), u"time-shown"_s);
    choice->choice()->findChildren<QToolButton*>().value(1)->click();
    EXPECT_TRUE(m_state->timesInUtc());
    // In UTC the line falls on 14 July while the present day is still the 15th, so the same row
    // moves from Today to Yesterday.
    EXPECT_EQ(screen->model()->items().first().heading, u"Yesterday"_s);
    // The widgets go while the test's zone still holds; the reset in TearDown() then finds nothing
    // left to destroy.
    window.reset();
    if (hadTz)
        qputenv("TZ", oldTz);
    else
        qunsetenv("TZ");
    // Puts the C library back on the restored zone for the tests that run after this one in the
    // same process.
    tzset();
}

// The reader's text size reaches the block after it was made: its title grows with it and the
// hint stays a little smaller, at once on every change.
TEST_F(HistorySettingsTest, TheTimeBlockFollowsTheTextSize)
{
    start();
    open<TimeShownChoice>();
    // Finds a label by its translated text. A fatal assertion cannot be used in a lambda that
    // returns a value, so a miss is recorded and null returned for the caller to assert on. The
    // cast gives both returns the same type, which the deduced return type needs.
    const auto label = [&](const QString& key) {
        for (QLabel* found : window->findChildren<QLabel*>())
            if (found->text() == m_state->t(key))
                return found;
        ADD_FAILURE() << key.toStdString();
        return static_cast<QLabel*>(nullptr);
    };
    QLabel* title = label(u"app.time_shown"_s);
    QLabel* hint = label(u"app.time_shown_hint"_s);
    ASSERT_TRUE(title && hint);
    // One size up and one down, so that a block which only grows would fail. The hint is expected
    // at nine tenths: 16.2 for 18 and 9 for 10.
    for (const double points : {18.0, 10.0}) {
        QFont font = window->font();
        font.setPointSizeF(points);
        window->setFont(font);
        EXPECT_NEAR(title->font().pointSizeF(), points, 0.01) << points;
        EXPECT_NEAR(hint->font().pointSizeF(), points * 0.9, 0.01) << points;
    }
    // Applying the new sizes must not wash out the weight of the title.
    EXPECT_EQ(title->font().weight(), QFont::Medium);
}

TEST_F(HistorySettingsTest, TheKeepBlockShownWideAndNarrowLightAndDark)
{
    start();
    addLines(30);
    // The images go to the folder named in the environment, or else into the test's own directory.
    const QString folder = qEnvironmentVariable("QF_SHOT_DIR", m_dir.path(u"shots"_s));
    QDir().mkpath(folder);
    for (const bool dark : {false, true})
        for (const int width : {1280, 480}) {
            // Each round replaces the window, which destroys the block of the round before. Four
            // images result, such as history-keep-1280-light.png.
            window = std::make_unique<QWidget>();
            window->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
            window->setAutoFillBackground(true);
            window->resize(width, 800);
            auto* column = new QVBoxLayout(window.get());
            // A layout sets the width here, unlike in open(), so the block has to fit itself to
            // 1280 and to 480.
            column->addWidget(historyKeepChoice(window.get()));
            column->addStretch(1);
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            QTest::qWait(50);
            // What is checked is that the image could be saved; how it looks is left to the eye.
            EXPECT_TRUE(window->grab().save(
                folder + u"/history-keep-%1-%2.png"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s)));
        }
}

// The count rows lead with their icons, as the recount row above them does: their titles stand in
// one column with its title, not under its icon.
TEST_F(HistorySettingsTest, TheCountRowsTitlesLineUpWithTheRecountRowAbove)
{
    start();
    auto* block = open<HeatCountActions>();
    // A recount row built by hand in the same window, as the block under test is opened on its
    // own.
    auto* recount = new SettingsLinkRow(
        u"settings-heat-recount"_s, false, [] {}, window.get());
    // The icon is what pushes the title to the right, so a row without one would give a different
    // column to compare with.
    recount->setLeadingIcon([](const QColor& colour) {
        QPixmap mark(22, 22);
        mark.fill(colour);
        return QIcon(mark);
    });
    recount->setTexts(u"Count again"_s);
    recount->resize(600, 60);
    recount->show();
    QCoreApplication::processEvents();
    // Gives the left edge of a title in window coordinates, because the rows have different
    // parents and their own positions cannot be compared. A missing row or label gives -1.
    const auto titleLeft = [this](QWidget* row, const QString& text) {
        for (QLabel* label : row ? row->findChildren<QLabel*>() : QList<QLabel*>())
            if (label->text() == text)
                return label->mapTo(window.get(), QPoint()).x();
        return -1;
    };
    const int column = titleLeft(recount, u"Count again"_s);
    // Without this check a title missing everywhere would pass, as -1 equals -1.
    ASSERT_GT(column, 0);
    EXPECT_EQ(titleLeft(block->findChild<QWidget*>(u"settings-heat-fresh"_s), m_state->t(u"app.heat_fresh"_s)), column);
    EXPECT_EQ(titleLeft(block->findChild<QWidget*>(u"settings-heat-from"_s), m_state->t(u"app.heat_from"_s)), column);
}

} // namespace
} // namespace qf::test
