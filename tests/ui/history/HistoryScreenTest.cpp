// The history tab over a real user store with a generated history (10,000 lines 40 minutes apart,
// some trail spans) under New York time: the first load and more near the end, a filter that finds
// nothing looking back then saying so, the date forms, a day range over the autumn change of the
// clocks, the trail chip, removing rows (kept removed on reload), copying chosen rows in list order,
// the empty history and the screenshots.

#include "ui/history/HistoryScreen.h"

#include <algorithm>
#include <ctime>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "HistoryFixture.h"
#include "data/user/UserStore.h"
#include "main/pages/history/HistoryStateParts.h"
#include "platform/sql/SqlDatabase.h"
#include "state/history/History.h"
#include "state/settings/Settings.h"
#include "ui/IconInk.h"
#include "ui/history/HistoryTexts.h"
#include "ui/history/HistoryTimes.h"
#include "ui/history/find/HistoryDaysDialog.h"
#include "ui/history/find/HistoryFind.h"
#include "ui/history/find/HistoryPager.h"
#include "ui/history/rows/HistoryRowModel.h"
#include "ui/history/rows/HistoryRowView.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/FindBox.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Forty minutes in milliseconds, 2,400,000, which makes 36 lines a day. The tests that add 10,000
// lines thus reach back 9,999 gaps, or 277.75 days: from the fixture's clock on 15 July 2026 to
// October 2025. Both March 2026 and the autumn clock change of 2025 lie inside that stretch, so a
// smaller gap or count could leave those tests without the lines they look for.
constexpr qint64 kGap = 40 * 60'000;

class HistoryScreenTest : public HistoryFixture
{
protected:
    void SetUp() override
    {
        // Whether the variable exists is kept apart from its value, because qgetenv gives an empty
        // array both for an unset variable and for an empty one, and TearDown has to tell them
        // apart.
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "America/New_York");
        // Changing the variable is not enough: tzset makes the C library read it again, so that
        // local times from here on are New York's.
        tzset();
    }
    void TearDown() override
    {
        // The window owns the screen, and the screen is built over m_state, so both are destroyed
        // before the base class takes its own things down.
        window.reset();
        HistoryFixture::TearDown();
        // The zone belongs to the whole process, so tests run later would otherwise inherit New
        // York. A variable that was not set is removed again instead of being left empty.
        if (m_hadTz)
            qputenv("TZ", m_oldTz);
        else
            qunsetenv("TZ");
        tzset();
    }

    // `count` read lines of John 3, `kGap` apart, the newest at `newest` ms; gives their times,
    // newest first.
    QList<qint64> addLines(int count, qint64 newest)
    {
        // Rows go straight into the table, past whatever announces new lines, so a screen that is
        // already open would not hear of them. The tests call this before open() for that reason.
        UserStore& user = *m_state->user();
        SqlStatement insert =
            user.db().prepare(u"INSERT INTO history(ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra) "
                              u"VALUES (?, 'read', 'en', 43, 3, ?, 3, ?, 'v')"_s);
        QList<qint64> times;
        // One transaction around the loop; otherwise each of up to 10,000 inserts would be
        // committed by itself.
        user.db().exec(u"BEGIN"_s);
        // Runs from the oldest line to the newest, so rows are inserted in time order, while
        // prepend turns the returned list round. times.at(0) is `newest` and times.at(599) lies
        // 599 gaps, or 399 hours 20 minutes, before it. A count of 0 adds nothing and returns an
        // empty list.
        for (int i = count - 1; i >= 0; --i) {
            const qint64 ts = newest - qint64(i) * kGap;
            insert.reset();
            insert.bind(1, ts);
            // Verses cycle through 1 to 17, so neighbouring lines never name the same verse: i =
            // 17 gives verse 1, i = 16 gives verse 17, and the newest line, i = 0, gives verse 1.
            insert.bind(2, 1 + i % 17);
            insert.bind(3, 1 + i % 17);
            insert.runToEnd();
            times.prepend(ts);
        }
        user.db().exec(u"COMMIT"_s);
        return times;
    }

    // Shows a new window holding a screen of the same size. The returned screen is a child of
    // `window`, so the pointer is good only until the next open() or TearDown. The palette is set
    // before the screen is made, so the screen starts out in the asked theme.
    HistoryScreen* open(QSize size = {800, 800}, bool dark = false)
    {
        window = std::make_unique<QWidget>();
        window->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
        window->resize(size);
        auto* screen = new HistoryScreen(historyScreenSources(*m_state), window.get());
        screen->resize(size);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Handles what showing the window has queued before a test looks at the screen.
        QCoreApplication::processEvents();
        return screen;
    }

    // Lets the reading slices run until the pager rests.
    static void settle(HistoryScreen* screen, int ms = 20000)
    {
        // Returns at once if nothing is being read. Running out of time is recorded as a failure
        // but does not stop the test, so the checks after it still run, on a list that may be half
        // read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->reading(); }, ms));
    }

    // The ids of the entries in list order, with day headings left out. Positions in this list are
    // therefore not model rows; tests go through indexOf() to get from an id to its row. Trail
    // spans appear here with negative ids.
    static QList<qint64> rowIds(HistoryScreen* screen)
    {
        QList<qint64> ids;
        for (const HistoryListItem& item : screen->model()->items())
            if (!item.isHeading())
                ids.append(item.row.id);
        return ids;
    }

    // Replaces the whole filter text in one step instead of key by key. The focus is set first, so
    // keys a test sends afterwards find the box ready.
    static void type(HistoryScreen* screen, const QString& text)
    {
        screen->filterBox()->setFocus();
        screen->filterBox()->setText(text);
    }

    // Owns the screen under test. Giving it a new window destroys the old one together with its
    // screen.
    std::unique_ptr<QWidget> window;

private:
    bool m_hadTz = false;
    QByteArray m_oldTz;
};

TEST_F(HistoryScreenTest, AnEmptyHistorySaysSoAndOnlyTheWordsSwitchWorks)
{
    start();
    HistoryScreen* screen = open();
    EXPECT_TRUE(screen->emptyLine()->isVisible());
    EXPECT_EQ(screen->emptyLine()->text(), u"Nothing yet. Every place you read is kept here."_s);
    EXPECT_FALSE(screen->findChild<QToolButton*>(u"history-days"_s)->isEnabled());
    EXPECT_FALSE(screen->findChild<QToolButton*>(u"history-select"_s)->isEnabled());
    // The clear button is looked up by its tooltip, so this check depends on that exact wording.
    for (QToolButton* button : screen->findChildren<QToolButton*>()) {
        if (button->toolTip() == u"Clear history"_s) {
            EXPECT_FALSE(button->isEnabled());
        }
    }
    EXPECT_FALSE(screen->findChild<QPushButton*>(u"history-trail-switch"_s)->isVisible());
    auto* words = screen->findChild<QToolButton*>(u"history-words-switch"_s);
    ASSERT_TRUE(words->isEnabled());
    // The state is read first and its opposite expected afterwards, so the test holds whichever
    // way the switch starts. The stored setting has to follow the click at once, since no events
    // are run in between.
    const bool before = words->isChecked();
    words->click();
    EXPECT_EQ(words->isChecked(), !before);
    EXPECT_EQ(m_state->settings().setting(u"history_words"_s), before ? u"off"_s : u"on"_s);
}

TEST_F(HistoryScreenTest, TheToolIconsTakeANewTheme)
{
    start();
    HistoryScreen* screen = open();
    // The window opens in the light theme, so dark comes first: both rounds then change the
    // palette of a screen that already exists, once each way.
    for (const ThemeMode theme : {ThemeMode::Dark, ThemeMode::Light}) {
        const bool dark = theme == ThemeMode::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        window->setPalette(paletteFor(theme));
        QCoreApplication::processEvents();
        const QColor expected = (dark ? darkColors() : lightColors()).onSurfaceVariant;
        for (const QString& key : {u"history-days"_s, u"history-words-switch"_s, u"history-select"_s}) {
            const QColor ink = qf::test::iconInk(screen->findChild<QToolButton*>(key)->icon(), 24);
            // Lightness runs from 0 to 255, and a difference of up to 23 passes. The ink has to be
            // near the theme's colour, not equal to it.
            EXPECT_LT(std::abs(ink.lightness() - expected.lightness()), 24)
                << key.toStdString() << " " << ink.name().toStdString() << " " << expected.name().toStdString();
        }
    }
}

TEST_F(HistoryScreenTest, ATenThousandLineHistoryLoadsSixtyThenMoreNearTheEnd)
{
    start();
    // The newest line is one minute old, which leaves room for tests to add something newer, as
    // the trail tests do at 30 seconds.
    addLines(10000, now.toMSecsSinceEpoch() - 60'000);
    HistoryScreen* screen = open();
    ASSERT_TRUE(screen->pager());
    settle(screen);
    // Remembered as the base for the growth check after scrolling. With 10,000 lines in the store,
    // the bounds of 60 and 300 show that the first load fills the window without reading the whole
    // history.
    const qsizetype first = screen->pager()->items().size();
    EXPECT_GE(first, 60);
    EXPECT_LT(first, 300) << "only what the window needs";
    EXPECT_EQ(rowIds(screen).size(), first);
    // Item 0 is the heading of the day, which is why the first entry sits at model row 1 in the
    // next check.
    EXPECT_EQ(screen->model()->items().first().heading, u"Today"_s);
    // Every row carries its id as its key.
    EXPECT_EQ(historyRowKeysAt(screen->model()->index(1)).value(0), QString::number(rowIds(screen).first()));

    QScrollBar* bar = screen->list()->verticalScrollBar();
    // Jumping to the end of the scroll bar is what asks for more. The pager then rests again with
    // at least 80 more entries, yet is not done, so the footer still promises older lines.
    bar->setValue(bar->maximum());
    settle(screen);
    EXPECT_GE(screen->pager()->items().size(), first + 80);
    EXPECT_FALSE(screen->pager()->done());
    EXPECT_EQ(screen->footer()->text(), u"Reading older lines…"_s);
}

TEST_F(HistoryScreenTest, AFilterFindingNothingLooksBackThenSaysSoAsTyped)
{
    start();
    const QList<qint64> times = addLines(10000, now.toMSecsSinceEpoch() - 60'000);
    HistoryScreen* screen = open();
    settle(screen);
    // The spaces and capitals are deliberate: the verdict at the end quotes the text trimmed, but
    // with its capitals kept.
    type(screen, u"  Zebra Crossing "_s);
    // The first load scanned 600 lines: the footer names the day of the last one.
    const QString scanned =
        historyRowDate(QDateTime::fromMSecsSinceEpoch(times.at(599)), now.toLocalTime(), deviceDateLocale());
    EXPECT_EQ(screen->footer()->text(), u"Looking back to "_s + scanned + u"…"_s);
    EXPECT_TRUE(screen->list()->isVisible()) << "no verdict while it scans";
    // Collects the footers seen during the scan, starting with the present one. The wait below
    // looks only now and then, so this is a sample; empty texts and repeats of the last one are
    // left out.
    QStringList footers{screen->footer()->text()};
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!screen->footer()->text().isEmpty() && footers.last() != screen->footer()->text())
                footers.append(screen->footer()->text());
            return screen->pager()->done();
        },
        120000));
    // Until the scan is over the footer may say only how far back it has looked. The verdict
    // belongs to the empty line, which takes the list's place once the pager is done.
    for (const QString& footer : footers)
        EXPECT_TRUE(footer.startsWith(u"Looking back to "_s)) << footer.toStdString();
    EXPECT_TRUE(screen->emptyLine()->isVisible());
    EXPECT_EQ(screen->emptyLine()->text(), u"Nothing in History matches “Zebra Crossing”."_s);
    EXPECT_FALSE(screen->list()->isVisible());
    EXPECT_TRUE(screen->footer()->text().isEmpty());
}

TEST_F(HistoryScreenTest, DateFormsFindTheirDaysAndLettersNeverDo)
{
    start();
    addLines(10000, now.toMSecsSinceEpoch() - 60'000);
    HistoryScreen* screen = open();
    type(screen, u"2026-03"_s);
    // A longer limit than usual: more than 3,800 lines are newer than the end of March, and the
    // pager has to pass them before it meets the first match.
    settle(screen, 60000);
    ASSERT_FALSE(rowIds(screen).isEmpty());
    for (const HistoryEntry& entry : screen->pager()->items()) {
        // The month is that of the local day. A line at 03:00 UTC on 1 April is 23:00 on 31 March
        // in New York and so belongs to March.
        const QDate day = entry.time.toLocalTime().date();
        EXPECT_EQ(day.year(), 2026);
        EXPECT_EQ(day.month(), 3);
    }

    // The list's own short date in a month-first locale, with and without its year.
    HistoryEntry march14 = read(1, u"en"_s, {43, 3, 16}, {43, 3, 16}, u"v"_s);
    march14.time = QDateTime(QDate(2026, 3, 14), QTime(9, 0));
    HistoryEntry lastYear = march14;
    lastYear.time = QDateTime(QDate(2025, 3, 14), QTime(9, 0));
    struct Case
    {
        // Points at the two entries above, which outlive the list of cases.
        const HistoryEntry* entry;
        QString query;
        bool found;
    };
    // In this locale "14/3" has the parts the wrong way round and "3/15" is another day. "mar"
    // must not be taken for a month, nor a bare "14" for a day. "john 3:16" matches through the
    // place, which shows that date matching does not shut out the ordinary kind.
    const QList<Case> cases{
        {&march14, u"3/14"_s, true},       {&march14, u"3/14/2026"_s, true}, {&march14, u"2026-03-14"_s, true},
        {&lastYear, u"3/14/2025"_s, true}, {&march14, u"14/3"_s, false},     {&march14, u"3/15"_s, false},
        {&march14, u"mar"_s, false},       {&march14, u"14"_s, false},       {&march14, u"john 3:16"_s, true},
    };
    // The locale is passed in, so the machine's own date order has no part in the result.
    for (const Case& c : cases)
        EXPECT_EQ(historyFilterMatch(historyFindOf(*m_state), m_state->timesInUtc(), m_state->now(), *c.entry, c.query,
                                     u"en-US"_s),
                  c.found)
            << c.query.toStdString();
}

TEST_F(HistoryScreenTest, ADayRangeEndingOnTheLongAutumnDayKeepsItsLastHour)
{
    start();
    const QList<qint64> times = addLines(10000, now.toMSecsSinceEpoch() - 60'000);
    HistoryScreen* screen = open();
    settle(screen);
    // Both ends belong to the range, so it runs from midnight on 1 November to midnight on the
    // 3rd.
    screen->setRange(HistoryDays{QDate(2025, 11, 1), QDate(2025, 11, 2)});
    settle(screen);
    // New York's 2 November 2025 has 25 hours; it ends at 05:00 UTC on the 3rd.
    const qint64 dayAfter = QDateTime(QDate(2025, 11, 3), QTime(0, 0)).toMSecsSinceEpoch();
    // Also proves that the New York zone is in force. The 2nd starts at 04:00 UTC, so adding a
    // plain 24 hours would end the range at 04:00 UTC on the 3rd, which is 23:00 local time, and
    // lose the last hour.
    ASSERT_EQ(dayAfter, QDateTime::fromString(u"2025-11-03T05:00:00Z"_s, Qt::ISODate).toMSecsSinceEpoch());
    qint64 lastOfRange = 0;
    for (const qint64 ts : times)
        if (ts < dayAfter)
            lastOfRange = std::max(lastOfRange, ts);
    ASSERT_FALSE(screen->pager()->items().isEmpty());
    EXPECT_EQ(screen->pager()->items().first().time.toMSecsSinceEpoch(), lastOfRange);
    for (const HistoryEntry& entry : screen->pager()->items()) {
        const QDate day = entry.time.toLocalTime().date();
        EXPECT_TRUE(day == QDate(2025, 11, 1) || day == QDate(2025, 11, 2)) << day.toString().toStdString();
    }
    auto* chip = screen->findChild<QWidget*>(u"history-days-chip"_s);
    ASSERT_TRUE(chip->isVisible());
    EXPECT_TRUE(screen->findChild<QToolButton*>(u"history-days"_s)->isChecked());

    // Days outside the history find nothing and say so; deleting the chip brings everything back.
    screen->setRange(HistoryDays{QDate(2020, 1, 1), QDate(2020, 1, 2)});
    settle(screen);
    EXPECT_EQ(screen->emptyLine()->text(), u"Nothing in History on those days."_s);
    // The button inside the chip takes the range away. The same chip widget is used throughout, so
    // the pointer found earlier still serves after the second setRange().
    chip->findChild<QToolButton*>()->click();
    settle(screen);
    EXPECT_FALSE(screen->range());
    EXPECT_FALSE(rowIds(screen).isEmpty());
}

TEST_F(HistoryScreenTest, TheDayPickerIsBoundedByTheOldestLineAndToday)
{
    start();
    const QList<qint64> times = addLines(50, now.toMSecsSinceEpoch() - 60'000);
    HistoryScreen* screen = open();
    // The click returns while the dialog is still open, so the test can go on and work it through
    // daysDialog().
    screen->findChild<QToolButton*>(u"history-days"_s)->click();
    HistoryDaysDialog* dialog = screen->daysDialog();
    ASSERT_TRUE(dialog);
    // The day of the oldest line in local time, as the picker shows days. The 50 lines span 32
    // hours 40 minutes.
    const QDate oldest = QDateTime::fromMSecsSinceEpoch(*std::min_element(times.begin(), times.end())).date();
    EXPECT_EQ(dialog->from()->minimumDate(), oldest);
    // Today comes from the fixture's clock, not from the machine's.
    EXPECT_EQ(dialog->to()->maximumDate(), QDate(2026, 7, 15));
    // Only the first day is changed. The last day stays on today, and accepting gives the range
    // from the 14th to the 15th.
    dialog->from()->setSelectedDate(QDate(2026, 7, 14));
    dialog->accept();
    EXPECT_EQ(screen->range(), (HistoryDays{QDate(2026, 7, 14), QDate(2026, 7, 15)}));
}

TEST_F(HistoryScreenTest, TheTrailChipShowsOnlyWithSpansAndHidesThem)
{
    start();
    addLines(20, now.toMSecsSinceEpoch() - 60'000);
    HistoryScreen* screen = open();
    auto* chip = screen->findChild<QPushButton*>(u"history-trail-switch"_s);
    EXPECT_FALSE(chip->isVisible());
    // Thirty seconds ago, while the newest read line is a minute old, so the span sorts to the
    // top. It began 600,000 ms earlier, which agrees with its 600 seconds of reading.
    const qint64 end = now.toMSecsSinceEpoch() - 30'000;
    m_state->user()->addTrail(u"en"_s, {43, 3, 2}, {43, 3, 17}, {43, 3, 2}, {43, 3, 17}, end - 600'000, end, 600);
    // The span was written straight to the store, so the news is given by hand. The chip and the
    // list have to be right as soon as this returns, since nothing is waited for before the
    // checks.
    m_state->history().announceLineMoves();
    ASSERT_TRUE(chip->isVisible());
    EXPECT_TRUE(chip->isChecked());
    ASSERT_FALSE(rowIds(screen).isEmpty());
    // Spans carry negative ids in the list and stored lines positive ones, which keeps the two
    // from clashing. The loop at the end relies on this to show that no span is left.
    EXPECT_LT(rowIds(screen).first(), 0) << "the span is the newest entry";
    chip->click();
    EXPECT_EQ(m_state->settings().setting(u"history_trail"_s), u"off"_s);
    EXPECT_FALSE(chip->isChecked());
    for (const qint64 id : rowIds(screen))
        EXPECT_GT(id, 0);
}

TEST_F(HistoryScreenTest, RemovedRowsLeaveTheStoreFirstAndTheListKeepsItsLength)
{
    start();
    addLines(300, now.toMSecsSinceEpoch() - 60'000);
    HistoryScreen* screen = open();
    settle(screen);
    // Taken before anything is removed, so later steps can name rows by id although their
    // positions shift.
    const QList<qint64> before = rowIds(screen);
    ASSERT_GE(before.size(), 60);

    // The Delete key on the current row.
    HistoryRowView* list = screen->list();
    list->setFocus();
    list->setCurrentIndex(screen->model()->index(screen->model()->indexOf(before.at(2))));
    QTest::keyClick(list, Qt::Key_Delete);
    // Checked right after the key, with no events run in between: the store has lost the entry by
    // the time the key press returns.
    EXPECT_FALSE(m_state->user()->historyEntry(before.at(2)));
    EXPECT_FALSE(rowIds(screen).contains(before.at(2)));

    // A sideways drag past a third of the row.
    const QRect rect = list->visualRect(screen->model()->index(screen->model()->indexOf(before.at(4))));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rect.center());
    // The move reports no newly changed button but the left one as held, which makes it a drag. It
    // goes half the row's width sideways, more than the third that is needed, and only 3 pixels
    // down.
    QMouseEvent move(QEvent::MouseMove, QPointF(rect.center() + QPoint(rect.width() / 2, 3)),
                     list->viewport()->mapToGlobal(QPointF(rect.center() + QPoint(rect.width() / 2, 3))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rect.center() + QPoint(rect.width() / 2, 3));
    EXPECT_FALSE(m_state->user()->historyEntry(before.at(4)));
    EXPECT_FALSE(rowIds(screen).contains(before.at(4)));
    // Exactly two fewer: removing rows does not load others in their place.
    const qsizetype shown = rowIds(screen).size();
    EXPECT_EQ(shown, before.size() - 2);

    // Reading elsewhere reloads the list at no less than its length.
    m_state->user()->addOther(HistoryKind::Search, u"en"_s, u"loved"_s, u"all"_s);
    m_state->history().announceLineMoves();
    settle(screen);
    EXPECT_GE(rowIds(screen).size(), shown + 1);
    EXPECT_FALSE(rowIds(screen).contains(before.at(2)));
}

TEST_F(HistoryScreenTest, ChosenRowsAreCopiedInListOrder)
{
    start();
    addLines(5, now.toMSecsSinceEpoch() - 60'000);
    HistoryScreen* screen = open();
    const QList<qint64> ids = rowIds(screen);
    ASSERT_EQ(ids.size(), 5);
    // Sends the view's signal directly, so no mouse position is involved. The row is looked up at
    // each tap, as the id is the steady name for it.
    auto tapId = [&](qint64 id) {
        Q_EMIT screen->list()->tapped(screen->model()->index(screen->model()->indexOf(id)));
    };
    screen->findChild<QToolButton*>(u"history-select"_s)->click();
    ASSERT_TRUE(screen->selection().active());
    // Tapped in the order 3, 0, 1 on purpose: copying in tap order would give a different text
    // from the list order expected below.
    tapId(ids.at(3));
    tapId(ids.at(0));
    tapId(ids.at(1));
    EXPECT_EQ(screen->model()->items().at(screen->model()->indexOf(ids.at(3))).row.trailing, HistoryTrailing::Ticked);
    screen->findChild<QToolButton*>(u"history-copy-text"_s)->click();
    // The expected text is built from ids 0, 1 and 3 in list order, each entry's own copy text
    // parted from the next by a blank line.
    QStringList texts;
    for (const qint64 id : {ids.at(0), ids.at(1), ids.at(3)})
        for (const HistoryEntry& entry : screen->pager()->items())
            if (entry.id == id)
                texts.append(historyCopyText(historyLookups(*m_state), entry));
    EXPECT_EQ(QApplication::clipboard()->text(), texts.join(u"\n\n"_s));

    // Esc leaves select mode first, then clears the filter.
    type(screen, u"john"_s);
    QTest::keyClick(screen->filterBox(), Qt::Key_Escape);
    EXPECT_FALSE(screen->selection().active());
    EXPECT_EQ(screen->filterBox()->text(), u"john"_s);
    QTest::keyClick(screen->filterBox(), Qt::Key_Escape);
    EXPECT_TRUE(screen->filterBox()->text().isEmpty());
}

TEST_F(HistoryScreenTest, ShownWideAndNarrowLightAndDark)
{
    start();
    addLines(40, now.toMSecsSinceEpoch() - 60'000);
    m_state->user()->addOther(HistoryKind::Search, u"en"_s, u"so loved"_s, u"all"_s);
    const qint64 end = now.toMSecsSinceEpoch() - 30'000;
    m_state->user()->addTrail(u"en"_s, {43, 3, 2}, {43, 3, 17}, {43, 3, 2}, {43, 3, 17}, end - 600'000, end, 600);
    // The pictures go to the folder named by QF_SHOT_DIR, or into the fixture's own folder if it
    // is not set.
    const QString folder = qEnvironmentVariable("QF_SHOT_DIR", m_dir.path(u"shots"_s));
    QDir().mkpath(folder);
    for (const bool dark : {false, true})
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            // Each round replaces the window of the round before, so the four pictures come from
            // four new screens. The test checks that a picture can be saved, not what it shows.
            HistoryScreen* screen = open(size, dark);
            type(screen, u"john 3"_s);
            settle(screen);
            QTest::qWait(50);
            EXPECT_TRUE(window->grab().save(
                folder + u"/history-tab-%1-%2.png"_s.arg(size.width()).arg(dark ? u"dark"_s : u"light"_s)));
        }
}

// A narrow tab whose list gains a scroll bar while the link button shows: the button never stays
// where the wider rows had their link column, neither over a row made again nor over one hovered.
TEST_F(HistoryScreenTest, TheLinkButtonKeepsToTheLinkColumnWhenTheScrollBarAppears)
{
    start();
    addLines(3, now.toMSecsSinceEpoch() - 60'000);
    // Three lines in a window 800 pixels high need no scroll bar, which is the state the test has
    // to start from.
    HistoryScreen* screen = open({480, 800});
    settle(screen);
    HistoryRowView* list = screen->list();
    QToolButton* link = list->linkButton();
    list->setFocus();
    // Row 0 is the day heading, so row 1 is the first one that can have a link.
    list->setCurrentIndex(screen->model()->index(1));
    QCoreApplication::processEvents();
    ASSERT_TRUE(link->isVisible());
    ASSERT_FALSE(list->verticalScrollBar()->isVisible());
    // Measured from the right edge of the viewport, because the scroll bar narrows the viewport.
    // If the width went from 480 to 465, a button at 440 would have to move to 425 to stay 40 from
    // the edge; its plain x would say nothing.
    const auto fromEnd = [&] { return list->viewport()->width() - link->geometry().x(); };
    const int column = fromEnd();

    // Forty more rows, each with its own text, are enough to overflow the window and bring up the
    // scroll bar.
    for (int i = 0; i < 40; ++i)
        m_state->user()->addOther(HistoryKind::Search, u"en"_s, u"query %1"_s.arg(i), u"all"_s);
    m_state->history().announceLineMoves();
    settle(screen);
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    // After the reload the button may be hidden or shown. Only a shown one has to belong to a row
    // and stand in the right column.
    if (link->isVisible()) {
        EXPECT_TRUE(list->linkRow().isValid()) << "a shown button belongs to a row";
        EXPECT_EQ(fromEnd(), column);
    }

    // Hovering is the second way to bring up the button, here on a row laid out at the narrower
    // width. It may appear with a delay, so the test waits up to a second.
    QTest::mouseMove(list->viewport(), list->visualRect(screen->model()->index(2)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return link->isVisible(); }, 1000));
    EXPECT_EQ(list->linkRow().row(), 2);
    EXPECT_EQ(fromEnd(), column);
}

} // namespace
} // namespace qf::test
