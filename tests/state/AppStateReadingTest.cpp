// The wiring of arrivals into the history visit, the reading trail and mark, the bookmarks and the
// tag walk, through AppState and counted on the user database. The components have their own tests.

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "StateFixtures.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "platform/Errors.h"
#include "platform/net/NetGate.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"
#include "state/AppState.h"
#include "state/Lifecycle.h"
#include "state/StartSequence.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/chores/Chores.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "support/FakePlatform.h"
#include "support/LangFixtures.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// John 3:19-36 at sequence numbers 11-28, so that a reader can go more than ten units on in one
// chapter; John 4:1 moves behind them.
const QString kLongerJohn = uR"sql(
UPDATE unit SET seq = 100 WHERE book = 43 AND chapter = 4;
INSERT INTO unit
  WITH RECURSIVE n(v) AS (SELECT 19 UNION ALL SELECT v + 1 FROM n WHERE v < 36)
  SELECT 43, 3, v, v - 8, 'v', NULL, 'Verse ' || v, NULL, NULL, NULL, NULL FROM n;
INSERT INTO cov SELECT book, chapter, verse, chapter, verse FROM unit WHERE book = 43 AND chapter = 3 AND verse >= 19;
)sql"_s;

// Runs one AppState over a temporary directory with a clock the test moves by hand. Tests lay down
// the files with installData or preset, call start, act through the components and then read the
// user database directly.
class AppStateReadingTest : public ::testing::Test
{
protected:
    QString root() const { return m_dir.path(u"root"_s); }
    QString datasets() const { return m_dir.path(u"root/datasets"_s); }

    void SetUp() override
    {
        QDir().mkpath(datasets());
        // The gate is a single object shared by the whole process, so what one test leaves in it
        // would reach the next.
        NetGate::instance().resetForTests();
    }

    // Separate from SetUp because a start without any packs is a case of its own; a test that
    // wants scripture calls this before start.
    void installData()
    {
        test::buildEdition(datasets(), u"en"_s, test::fixtureText(u"lang_en.sql"_s) + kLongerJohn);
        test::buildSqlite(datasets() + u"/core.sqlite"_s, test::coreSql());
    }

    // The user database as an earlier run left it.
    void preset(const std::function<void(UserStore&)>& fill)
    {
        // The store lives only for this call, so the prepared file is let go before start opens
        // it. Call it while no AppState is running on the same file.
        UserStore store(SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s), [] {});
        fill(store);
    }

    // Can be called repeatedly in one test: each call replaces the state but keeps the files, like
    // closing and reopening the app. References from the previous call dangle afterwards, while
    // count and text go through m_state and stay usable.
    AppState& start()
    {
        AppState::Options options;
        // The clock is read through the fixture, so time stands still until advance is called and
        // durations come out exact.
        options.clock = [this] { return m_now; };
        options.fontRegistrar = [](const QByteArray&) { return true; };
        // Work put off until a quiet moment runs at the next turn of the event loop instead. Qt
        // drops the call if the context object is destroyed first.
        options.lull = [](QObject* context, std::function<void()> then) {
            QTimer::singleShot(0, context, std::move(then));
        };
        // Without this reset the new AppState would be constructed while the old one still
        // existed, since assignment destroys the old object last.
        m_state.reset();
        m_state = std::make_unique<AppState>(std::make_unique<test::FakePlatform>(root()), m_dir.path(u"assets"_s),
                                             std::move(options));
        bool done = false;
        m_state->start().init(false, false, [&done] { done = true; });
        // Init reports back through a callback, so the event loop has to turn until it does.
        // EXPECT is used since gtest's ASSERT macros return without a value and do not compile in
        // a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 5000));
        EXPECT_FALSE(m_state->startError()) << m_state->startError().value_or(QString()).toStdString();
        return *m_state;
    }

    // Moves only the injected clock. Qt timers do not notice it, so anything that waits for a
    // timer still needs qWaitFor.
    void advance(qint64 ms) { m_now = m_now.addMSecs(ms); }
    qint64 nowMs() const { return m_now.toMSecsSinceEpoch(); }

    // Gives the first column of the first row, whatever the query selects, so ORDER BY id DESC
    // without a limit means the newest line. A query with no rows gives -1, which differs from a
    // count of 0.
    qint64 count(const QString& sql)
    {
        SqlStatement row = m_state->user()->db().prepare(sql);
        return row.next() ? row.integer(0) : -1;
    }
    // The marker for no rows keeps a missing line apart from a line whose text is empty, which
    // some tests expect.
    QString text(const QString& sql)
    {
        SqlStatement row = m_state->user()->db().prepare(sql);
        return row.next() ? row.text(0) : u"<none>"_s;
    }
    // The verse has to exist in the English edition; there is no fallback for one it lacks.
    Unit unit(int book, int chapter, int verse)
    {
        return m_state->databases().lang(u"en"_s)->unitAt(Ref{book, chapter, verse}).value();
    }
    QString bookmarkCode(qint64 id) { return m_state->user()->bookmarkRow(id).value().code; }

    // Members are destroyed in reverse order of declaration, so the state goes before the clock
    // value it reads and before the directory that holds its open files.
    test::TempDir m_dir;
    QDateTime m_now = QDateTime::fromMSecsSinceEpoch(1'790'000'000'000, Qt::UTC);
    std::unique_ptr<AppState> m_state;
};

TEST_F(AppStateReadingTest, ArrivalsWriteOneReadLinePerPlaceAndSelectingMarksIt)
{
    installData();
    AppState& state = start();
    // Taken after the start, so the differences below count only the arrivals made by the test.
    const qint64 before = state.reading().placeVersion();

    state.reading().open(43, 3, 16);
    advance(5000);
    state.reading().open(43, 3, 16);
    // The start's place (John 3 from its first verse) and John 3:16.
    EXPECT_EQ(count(u"SELECT count(*) FROM history WHERE kind = 'read'"_s), 2);
    EXPECT_EQ(count(u"SELECT ts FROM history ORDER BY id DESC"_s), nowMs()) << "the second arrival refreshes the line";
    // Both arrivals raise the version although the second wrote no line of its own: the version
    // counts arrivals, the history counts places.
    EXPECT_EQ(state.reading().placeVersion(), before + 2);
    EXPECT_EQ(state.history().visitId(), count(u"SELECT id FROM history ORDER BY id DESC"_s));

    // Another verse is another line; selecting the verse of that line refreshes it with "v".
    state.reading().open(43, 4);
    EXPECT_EQ(text(u"SELECT extra FROM history ORDER BY id DESC"_s), u""_s);
    state.reading().selectVerse(1);
    EXPECT_EQ(count(u"SELECT count(*) FROM history"_s), 3);
    EXPECT_EQ(text(u"SELECT extra FROM history ORDER BY id DESC"_s), u"v"_s);
    // Selecting the verse still stores it as the last location, so the place gains its verse even
    // though no visit is added.
    EXPECT_EQ(state.settings().setting(u"last_loc"_s), u"43.4.1"_s);
    EXPECT_EQ(state.reading().placeVersion(), before + 3) << "selecting a verse is no arrival";

    // The left-off place reaches the line when the user data is saved.
    state.history().notePlace(unit(43, 4, 1));
    // notePlace only holds the place in memory; the column stays empty until away saves it below.
    EXPECT_EQ(count(u"SELECT count(*) FROM history WHERE left_kverse IS NOT NULL"_s), 0);
    state.lifecycle().away();
    EXPECT_EQ(count(u"SELECT left_kchapter FROM history ORDER BY id DESC"_s), 4);
}

TEST_F(AppStateReadingTest, OnAFreshDeviceTheFirstMoveIsAHistoryStepLikeEveryOther)
{
    installData();
    AppState& state = start();
    // The start shows a place but writes no line for it. The line for that place comes with the
    // first move, which is what makes Back possible.
    ASSERT_EQ(count(u"SELECT count(*) FROM history"_s), 0);
    const int chapter = state.reading().chapter();
    state.history().notePlace(unit(43, 3, 17)); // the reader rests on a verse of the start's chapter

    state.reading().open(19, 23);
    const std::optional<HistoryEntry> back = state.history().histTarget(-1);
    ASSERT_TRUE(back) << "Back is possible after the first move";
    // The line opens at the place the start showed, which is verse 15 in this fixture, while the
    // verse noted before leaving is kept separately as 17.
    EXPECT_EQ(back->native, (Ref{43, chapter, 15}));
    EXPECT_EQ(back->leftNative, (Ref{43, 3, 17})) << "where the reader rested";
    // Stepping back opens it, and forward returns.
    state.history().replayRead(*back, u"en"_s);
    // Replaying opens the place and histMoved then records which line is being shown; the forward
    // step below is worked out from that position.
    state.history().histMoved(*back);
    EXPECT_EQ(state.reading().book(), 43);
    EXPECT_EQ(state.history().histTarget(1).value().native->book, 19);

    // Once a visit is current, an arrival writes only its own line.
    const qint64 lines = count(u"SELECT count(*) FROM history"_s);
    state.reading().open(1, 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM history"_s), lines + 1);
}

TEST_F(AppStateReadingTest, HistoryStepsFollowTheLinesAndANewLineEndsStepping)
{
    installData();
    AppState& state = start();
    state.reading().open(1, 1);
    state.reading().open(19, 23);
    state.reading().open(43, 3);
    // From newest to oldest the lines are John 3, Psalm 23, Genesis 1 and the start's John 3. The
    // first and last show the same chapter but stay two lines because other places lie between
    // them.
    const QList<HistoryEntry> lines = state.user()->history(4); // newest first; the last is the start's place
    ASSERT_EQ(lines.size(), 4);
    const qint64 genesis = lines.at(2).id, psalm = lines.at(1).id, john = lines.at(0).id;

    // The newest line is on screen, so one step back is the one before it.
    ASSERT_TRUE(state.history().viewIs(lines.at(0)));
    EXPECT_EQ(state.history().histTarget(-1).value().id, psalm);
    EXPECT_FALSE(state.history().histTarget(1));
    state.history().histMoved(lines.at(1));
    // With Psalm 23 as the position, its neighbours in the list are the targets: Genesis is the
    // older one, John the newer one.
    EXPECT_EQ(state.history().historyPos(), psalm);
    EXPECT_EQ(state.history().histTarget(-1).value().id, genesis);
    EXPECT_EQ(state.history().histTarget(1).value().id, john);
    state.history().histMoved(lines.at(2));
    EXPECT_EQ(state.history().histTarget(-1).value().id, lines.at(3).id);
    state.history().histMoved(lines.at(3));
    EXPECT_FALSE(state.history().histTarget(-1));

    // Off the reader tab the newest line is not on screen: back opens it.
    state.view().setTab(Tab::History);
    state.history().histMoved(lines.at(0));
    // Moving to the newest line leaves no stepping position. The same call to histTarget(-1) now
    // gives John itself instead of Psalm 23, because the tab shown is not the reader.
    EXPECT_EQ(state.history().historyPos(), std::nullopt);
    EXPECT_EQ(state.history().histTarget(-1).value().id, john);
    state.view().setTab(Tab::Reader);

    state.history().histMoved(lines.at(1));
    state.reading().open(43, 4);
    EXPECT_EQ(state.history().historyPos(), std::nullopt) << "a new line ends stepping";
    QSignalSpy spy(&state.history(), &History::deviceBackChanged);
    // The device's back state settles through the event loop, not at once, so both changes are
    // waited for. The spy is set up before the first wait to catch the signal.
    EXPECT_TRUE(QTest::qWaitFor([&state] { return state.history().deviceBack(); }, 2000));
    state.history().forgetBackSteps();
    EXPECT_TRUE(QTest::qWaitFor([&state] { return !state.history().deviceBack(); }, 2000));
    EXPECT_GE(spy.count(), 1);
}

TEST_F(AppStateReadingTest, TrailCountsAViewOnlyFromFourSecondsWhenTheTabChanges)
{
    installData();
    AppState& state = start();
    state.reading().open(43, 3);
    const QString spans = u"SELECT count(*) FROM reading_trail"_s;

    state.reading().trailShow(unit(43, 3, 15), unit(43, 3, 18));
    // 3.9 seconds is just below the limit of four, so leaving the tab writes no span.
    advance(3900);
    state.view().setTab(Tab::History);
    EXPECT_EQ(count(spans), 0);

    // Back on the reader the parked view counts from the return, not across the time away.
    advance(60'000);
    state.view().setTab(Tab::Reader);
    advance(4000);
    state.view().setTab(Tab::History);
    EXPECT_EQ(count(spans), 1);
    // The span is 4 seconds: neither the minute on the other tab nor the 3.9 seconds before it are
    // added.
    EXPECT_EQ(count(u"SELECT secs FROM reading_trail"_s), 4);
    EXPECT_EQ(count(u"SELECT nverse_to FROM reading_trail"_s), 18);

    // An arrival closes the view; going to the background parks it on any tab.
    state.view().setTab(Tab::Reader);
    state.reading().trailShow(unit(43, 3, 20), unit(43, 3, 22));
    advance(10'000);
    // The view had been shown for 10 seconds, so opening another place writes its span, just as a
    // tab change does.
    state.reading().open(1, 1);
    EXPECT_EQ(count(u"SELECT max(secs) FROM reading_trail"_s), 10);
    state.reading().trailShow(unit(1, 1, 1), unit(1, 1, 3));
    advance(6000);
    state.lifecycle().away();
    EXPECT_EQ(count(u"SELECT secs FROM reading_trail WHERE book = 1"_s), 6);
    // These six seconds pass in the background. Genesis ends at 6 + 5 = 11 seconds; if they
    // counted it would be 17.
    advance(6000);
    state.lifecycle().resume();
    advance(5000);
    state.lifecycle().away();
    EXPECT_EQ(count(u"SELECT secs FROM reading_trail WHERE book = 1"_s), 11) << "the parked view resumed";

    // With history off nothing is written.
    state.history().setHistoryKeep(state.history().historyKeep().copyWith(false));
    state.lifecycle().resume();
    // The sum is taken after history has been switched off, so the 20 seconds that follow would
    // show up as a difference if they were written.
    const qint64 before = count(u"SELECT sum(secs) FROM reading_trail"_s);
    state.reading().trailShow(unit(1, 1, 2), unit(1, 1, 3));
    advance(20'000);
    state.lifecycle().away();
    EXPECT_EQ(count(u"SELECT sum(secs) FROM reading_trail"_s), before);
}

TEST_F(AppStateReadingTest, TabChangesHandTheReaderPlaceToSearchAndOpenMoreOnSettings)
{
    installData();
    AppState& state = start();
    state.reading().open(43, 3);
    QSignalSpy changes(&state.view(), &ViewState::tabChanged);

    state.view().setTab(Tab::Reader);
    EXPECT_EQ(changes.count(), 0) << "the tab already shown notifies nobody";

    state.view().setTab(Tab::Search);
    EXPECT_TRUE(state.view().searchTabOpened());
    // Coming from the reader, the search receives the edition and chapter on screen as its origin.
    EXPECT_EQ(state.search().searchFrom, (SearchFrom{u"en"_s, 43, 3}));
    const int version = state.search().searchFromVersion;

    state.view().setTab(Tab::History);
    state.view().setTab(Tab::Search);
    EXPECT_FALSE(state.search().searchFrom) << "no origin from the history tab";
    // The version rises even though the origin is now empty, so a listener that compares versions
    // also learns that the origin went away.
    EXPECT_EQ(state.search().searchFromVersion, version + 1);

    state.view().setTab(Tab::More);
    // Choosing the More tab without naming a page lands on Settings. openLibrary and setMoreTab
    // name their page and bring the tab forward themselves.
    EXPECT_EQ(state.view().moreTab(), MorePage::Settings);
    state.view().openLibrary();
    EXPECT_EQ(state.view().tab(), Tab::More);
    EXPECT_EQ(state.view().moreTab(), MorePage::Library);
    state.view().setTab(Tab::Reader);
    state.view().setMoreTab(MorePage::Comments);
    EXPECT_EQ(state.view().tab(), Tab::More);
    EXPECT_EQ(state.view().moreTab(), MorePage::Comments);

    // The More tab's own strip: a new page is told, the same page is not.
    QSignalSpy told(&state.view(), &ViewState::tabChanged);
    state.view().noteMoreTab(MorePage::Comments);
    EXPECT_EQ(told.count(), 0);
    state.view().noteMoreTab(MorePage::Library);
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(state.view().moreTab(), MorePage::Library);
}

TEST_F(AppStateReadingTest, ReadingMarkMovesOnlyAfterElevenUnitsAndEngagedBookmarkFollowsTheRest)
{
    installData();
    AppState& state = start();
    state.reading().open(43, 3, 26);
    // No mark has been stored yet, which is a different answer from a mark whose verse the edition
    // lacks, checked at the end.
    EXPECT_EQ(state.reading().goToReadingMark(), ReadingMarkAnswer::None);
    // A new bookmark is engaged at once, so it follows the rests below without being opened first.
    const qint64 id = state.bookmarks().newBookmarkHere(Ref{43, 3, 26});

    struct Rest
    {
        int verse;
        std::optional<QString> mark;
    };
    // The rows build on each other and must run in this order. The distances in the row comments
    // are units, not verses: 26 back to 17 is nine verses but ten units. Once the eleventh unit is
    // reached, the later move to 20 updates the mark although it is close to the start of the run.
    const Rest rests[] = {
        {26, std::nullopt}, // the first rest starts the run
        {17, std::nullopt}, // ten units back
        {16, u"43.3.16"_s}, // eleven
        {20, u"43.3.20"_s}, // from then on every rest
    };
    for (const Rest& rest : rests) {
        SCOPED_TRACE(rest.verse);
        // restReading takes no place of its own, so the place has to be noted first.
        state.history().notePlace(unit(43, 3, rest.verse));
        state.reading().restReading();
        EXPECT_EQ(state.settings().setting(u"reading_mark"_s), rest.mark);
        // The bookmark moves with every rest, including the first two that leave the mark unset.
        EXPECT_EQ(bookmarkCode(id), u"qf:en/john/3/"_s + QString::number(rest.verse));
    }
    EXPECT_EQ(state.reading().readingMark(), (Ref{43, 3, 20}));

    // A new arrival starts a new run; the mark stays until the reader has gone on again.
    state.reading().open(43, 3, 30);
    state.history().notePlace(unit(43, 3, 30));
    state.reading().restReading();
    EXPECT_EQ(state.settings().setting(u"reading_mark"_s), u"43.3.20"_s);

    EXPECT_EQ(state.reading().goToReadingMark(), ReadingMarkAnswer::Ok);
    EXPECT_EQ(std::tuple(state.reading().book(), state.reading().chapter(), state.reading().verse()),
              std::tuple(43, 3, std::optional(20)));
    // Written straight to the store to plant a mark in Exodus, which this edition does not have.
    // The answer is Absent and the reader stays at verse 20.
    state.user()->setSetting(u"reading_mark"_s, u"2.1.1"_s);
    EXPECT_EQ(state.reading().goToReadingMark(), ReadingMarkAnswer::Absent);
    EXPECT_EQ(state.reading().verse(), 20);
}

TEST_F(AppStateReadingTest, StartReadsTheActiveBookmarkAndSettlesOlderState)
{
    // Each case fills a fresh user database and names what the start should make of it.
    struct Case
    {
        const char* name;
        std::function<void(UserStore&)> fill;
        qint64 bookmarks;
        QString code;  // of the active bookmark
        QString label; // of the active bookmark
        bool flow;
        bool engaged;
    };
    // The three rows are a bookmark already active and engaged, the older anchor, and only a last
    // location. The anchor turns into a bookmark labelled Anchor that does not follow; the last
    // location turns into one without a label that does.
    const Case cases[] = {
        {"active 12.on",
         [](UserStore& store) {
             store.setSetting(u"bm_v2"_s, u"1"_s);
             store.restoreBookmark(12, 1000, u"qf:en/psalms/23/2"_s, u"Rest"_s, 3, true, 1000);
             store.setSetting(u"active_bookmark"_s, u"12.on"_s);
         },
         1, u"qf:en/psalms/23/2"_s, u"Rest"_s, true, true},
        {"legacy anchor", [](UserStore& store) { store.setSetting(u"anchor"_s, u"19.23.1.auto"_s); }, 1,
         u"qf:en/psalms/23/1"_s, u"Anchor"_s, false, false},
        {"first start", [](UserStore& store) { store.setSetting(u"last_loc"_s, u"43.3.16"_s); }, 1,
         u"qf:en/john/3/16"_s, QString(), true, false},
    };
    installData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state has to be gone before its user database is deleted, and the new file has to be
        // filled before the next start reads it.
        m_state.reset();
        QFile::remove(root() + u"/user.sqlite"_s);
        preset(c.fill);
        AppState& state = start();
        EXPECT_EQ(count(u"SELECT count(*) FROM bookmark"_s), c.bookmarks);
        const std::optional<qint64> active = state.bookmarks().activeBookmark();
        ASSERT_TRUE(active);
        const BookmarkRow row = state.user()->bookmarkRow(*active).value();
        EXPECT_EQ(row.code, c.code);
        EXPECT_EQ(row.label, c.label);
        EXPECT_EQ(row.flow, c.flow);
        EXPECT_EQ(state.bookmarks().bookmarkEngaged(), c.engaged);
        // Every case ends with this flag set and the old anchor key gone, whatever the database
        // began with.
        EXPECT_EQ(state.settings().setting(u"bm_v2"_s), u"1"_s);
        EXPECT_EQ(state.settings().setting(u"anchor"_s), std::nullopt);

        // A second start settles nothing more.
        start();
        EXPECT_EQ(count(u"SELECT count(*) FROM bookmark"_s), c.bookmarks);
    }
    // Looks at the last case only, the one that began with a location and no anchor.
    EXPECT_EQ(m_state->settings().setting(u"anchor_moved"_s), std::nullopt) << "only the anchor case writes it";
}

TEST_F(AppStateReadingTest, LegacyAnchorIsKeptAsMovedAndAStartWithoutDataSettlesNothing)
{
    preset([](UserStore& store) { store.setSetting(u"anchor"_s, u"19.23.1.auto"_s); });
    AppState& empty = start();
    EXPECT_FALSE(empty.databases().hasData());
    EXPECT_EQ(count(u"SELECT count(*) FROM bookmark"_s), 0);
    // The anchor has to survive a start without scripture, because the next start still needs it
    // to make the bookmark.
    EXPECT_EQ(empty.settings().setting(u"anchor"_s), u"19.23.1.auto"_s);

    installData();
    AppState& state = start();
    // The old value is kept under a new key without its last part: 19.23.1.auto becomes 19.23.1.
    EXPECT_EQ(state.settings().setting(u"anchor_moved"_s), u"19.23.1"_s);
    EXPECT_EQ(count(u"SELECT count(*) FROM bookmark"_s), 1);
}

TEST_F(AppStateReadingTest, ChapterStepsKeepAnEngagedBookmarkFollowingAndJumpsDisengageIt)
{
    installData();
    AppState& state = start();
    state.reading().open(43, 3, 16);
    const qint64 id = state.bookmarks().newBookmarkHere(Ref{43, 3, 16});
    ASSERT_TRUE(state.bookmarks().bookmarkEngaged());
    EXPECT_EQ(bookmarkCode(id), u"qf:en/john/3/16"_s);

    state.reading().stepChapter(1);
    EXPECT_EQ(std::pair(state.reading().book(), state.reading().chapter()), std::pair(43, 4));
    // A chapter step arrives at no particular verse, so the bookmark's code ends with the chapter.
    EXPECT_EQ(bookmarkCode(id), u"qf:en/john/4"_s);
    EXPECT_TRUE(state.bookmarks().bookmarkEngaged());
    state.reading().readingAt(43, 3);
    EXPECT_EQ(bookmarkCode(id), u"qf:en/john/3"_s) << "scrolling to a chapter follows too";

    state.reading().open(19, 23);
    EXPECT_FALSE(state.bookmarks().bookmarkEngaged());
    // Engaged and active are two states: the jump ends the following but the bookmark remains the
    // active one. The stored value is then the bare id, without the ".on" that marks an engaged
    // one.
    EXPECT_EQ(state.bookmarks().activeBookmark(), id);
    EXPECT_EQ(state.settings().setting(u"active_bookmark"_s), QString::number(id));
    state.reading().stepChapter(-1);
    EXPECT_EQ(bookmarkCode(id), u"qf:en/john/3"_s) << "a disengaged bookmark stays";

    // Going to the bookmark engages it again; a flow that is off never moves it.
    ASSERT_TRUE(state.bookmarks().goToBookmark(id));
    EXPECT_TRUE(state.bookmarks().bookmarkEngaged());
    EXPECT_EQ(std::pair(state.reading().book(), state.reading().chapter()), std::pair(43, 3));
    state.bookmarks().setBookmarkFlow(id, false);
    state.reading().stepChapter(1);
    // The bookmark was engaged just before, so it is the switched-off flow alone that holds it at
    // John 3 while the reader moves on.
    EXPECT_EQ(bookmarkCode(id), u"qf:en/john/3"_s);
}

TEST_F(AppStateReadingTest, TagWalkPassesOverVersesTheEditionLacks)
{
    installData();
    AppState& state = start();
    UserStore& user = *state.user();
    const qint64 tag = user.createTag(u"Walk"_s, 0xFF336699);
    user.setTagged(tag, Ref{2, 20, 3}, true); // Exodus is not in this edition
    user.setTagged(tag, Ref{43, 3, 16}, true);
    user.setTagged(tag, Ref{2, 20, 4}, true);
    user.setTagged(tag, Ref{19, 23, 1}, true);

    const std::optional<TagWalk> walk = state.bookmarks().startWalk(tag);
    ASSERT_TRUE(walk);
    // Positions count from 0 over all tagged verses in the order they were tagged, including those
    // the edition lacks. Exodus 20:3 at 0 is passed over, so the walk begins at 1.
    EXPECT_EQ(walk->pos, 1);
    EXPECT_EQ(walk->skipped, 1);
    EXPECT_EQ(std::tuple(state.reading().book(), state.reading().chapter(), state.reading().verse()),
              std::tuple(43, 3, std::optional(16)));

    ASSERT_TRUE(state.bookmarks().walkStep(1));
    // From 1 the step passes over Exodus 20:4 at 2 and lands on 3. The skipped number belongs to
    // this step; it is 1 again, not a running total of 2.
    EXPECT_EQ(state.bookmarks().walk()->pos, 3);
    EXPECT_EQ(state.bookmarks().walk()->skipped, 1);
    EXPECT_EQ(std::pair(state.reading().book(), state.reading().chapter()), std::pair(19, 23));

    // At the last verse a further step returns false and leaves both the place and the walk as
    // they are.
    EXPECT_FALSE(state.bookmarks().walkStep(1));
    EXPECT_EQ(std::pair(state.reading().book(), state.reading().chapter()), std::pair(19, 23));
    state.reading().open(1, 1);
    EXPECT_TRUE(state.bookmarks().walk()) << "an arrival does not end the walk";
    state.bookmarks().stopWalk();
    EXPECT_FALSE(state.bookmarks().walk());
}

TEST_F(AppStateReadingTest, FailedStoreInOpenLeavesThePlaceAsItWas)
{
    installData();
    AppState& state = start();
    state.reading().open(43, 3, 16);
    const qint64 version = state.reading().placeVersion();
    const qint64 lines = count(u"SELECT count(*) FROM history"_s);
    // The trigger makes storing the last location fail while other writes still work. Being
    // temporary, it exists only on this connection. ABORT undoes just the failing statement, so a
    // history line written earlier in the same open would remain unless open itself took care of
    // it.
    state.user()->db().exec(u"CREATE TEMP TRIGGER full BEFORE INSERT ON setting WHEN NEW.key = 'last_loc' "
                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);

    EXPECT_THROW(state.reading().open(19, 23, 1), SqlError);
    EXPECT_EQ(std::tuple(state.reading().book(), state.reading().chapter(), state.reading().verse()),
              std::tuple(43, 3, std::optional(16)));
    // The version must not move either, or listeners would be told of an arrival that did not take
    // place.
    EXPECT_EQ(state.reading().placeVersion(), version);
    EXPECT_EQ(count(u"SELECT count(*) FROM history"_s), lines);
    EXPECT_EQ(state.settings().setting(u"last_loc"_s), u"43.3.16"_s);
}

TEST_F(AppStateReadingTest, KingJamesAndWordArrivalsSetTheAimAndTheWord)
{
    installData();
    AppState& state = start();
    state.reading().openKjv(Ref{43, 3, 16}, Ref{43, 4, 1});
    // With a second reference given, the reader lands in that reference's chapter with no verse
    // selected, and the reference is kept as the aim.
    EXPECT_EQ(std::tuple(state.reading().book(), state.reading().chapter(), state.reading().verse()),
              std::tuple(43, 4, std::optional<int>()));
    EXPECT_EQ(state.reading().aim(), (Ref{43, 4, 1}));
    const qint64 version = state.reading().placeVersion();
    state.reading().openKjv(Ref{2, 1, 1});
    EXPECT_EQ(state.reading().placeVersion(), version) << "a verse the edition lacks opens nothing";

    state.reading().openWord(u"xx"_s, Ref{43, 3, 16}, 3, {u"G2316"_s}, u"God"_s);
    EXPECT_EQ(std::tuple(state.reading().book(), state.reading().chapter(), state.reading().verse()),
              std::tuple(43, 3, std::optional(16)));
    EXPECT_EQ(state.reading().aim(), std::nullopt);
    ASSERT_TRUE(state.reading().selectedWord());
    // No edition exists for "xx", so the word is taken in the primary language instead.
    EXPECT_EQ(state.reading().selectedWord()->lang, u"en"_s);
    // Opening a word from elsewhere writes no word line in the history; selecting one in the
    // reader does.
    EXPECT_EQ(count(u"SELECT count(*) FROM history WHERE kind = 'strongs'"_s), 0);

    state.reading().selectWord(
        WordSelection{u"en"_s, Ref{43, 3, 16}, 3, {u"G2316"_s, u"G3588"_s}, u"God"_s, u"God,"_s});
    // The line holds the codes joined by semicolons, then the word's position, then its text as
    // printed, comma included.
    EXPECT_EQ(text(u"SELECT extra FROM history WHERE kind = 'strongs'"_s), u"G2316;G3588|3|God,"_s);
    state.reading().selectWord(std::nullopt);
    state.reading().selectWord(WordSelection{u"en"_s, Ref{43, 3, 16}, 5, {}, u"so"_s, u"so"_s});
    // Clearing the selection and selecting a word without codes both write nothing, so the single
    // line remains.
    EXPECT_EQ(count(u"SELECT count(*) FROM history WHERE kind = 'strongs'"_s), 1);
    state.reading().open(43, 3, 17);
    EXPECT_FALSE(state.reading().selectedWord()) << "an arrival clears the word";
}

TEST_F(AppStateReadingTest, ArrivalInAParallelLanguageSwapsItWithThePrimary)
{
    installData();
    test::buildRenumberedEdition(datasets());
    AppState& state = start();
    state.reading().toggleParallel(u"sv"_s);
    ASSERT_EQ(state.parallel(), QStringList{u"sv"_s});

    // King James John 3:18 is John 4:1 in this edition.
    state.reading().openKjv(Ref{43, 3, 18}, std::nullopt, u"sv"_s);
    EXPECT_EQ(state.primary(), u"sv"_s);
    EXPECT_EQ(state.parallel(), QStringList{u"en"_s});
    EXPECT_EQ(std::tuple(state.reading().book(), state.reading().chapter(), state.reading().verse()),
              std::tuple(43, 4, std::optional(1)));
    EXPECT_EQ(state.settings().setting(u"parallel"_s), u"en"_s);
    // The line keeps both numberings, King James 3:18 and the edition's own 4:1, so the place can
    // be found again in either.
    EXPECT_EQ(text(u"SELECT lang || ' ' || kchapter || ':' || kverse || ' ' || nchapter || ':' || nverse "
                   "FROM history ORDER BY id DESC"_s),
              u"sv 3:18 4:1"_s);

    // A primary switch is no visit but does start a new run of the reading place.
    const qint64 version = state.reading().placeVersion();
    const qint64 lines = count(u"SELECT count(*) FROM history"_s);
    ASSERT_TRUE(state.reading().setPrimary(u"en"_s, false));
    EXPECT_EQ(state.reading().placeVersion(), version + 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM history"_s), lines);
    // The place is carried over by verse, not by number: 4:1 in the Swedish edition becomes 3:18
    // again in English.
    EXPECT_EQ(std::tuple(state.reading().book(), state.reading().chapter(), state.reading().verse()),
              std::tuple(43, 3, std::optional(18)));
}

TEST_F(AppStateReadingTest, ChoosingAClosedLanguageShowsItOpeningThenSwitches)
{
    installData();
    test::buildRenumberedEdition(datasets());
    AppState& state = start();
    // The start leaves an installed edition closed when it is neither primary nor parallel;
    // without that there would be no opening to observe.
    ASSERT_TRUE(state.databases().closedLangs().contains(u"sv"_s));
    QStringList opening;
    // Records each change in order, with "-" standing for no language being opened. A single check
    // afterwards would see only the final state.
    QObject::connect(&state.reading(), &Reading::openingLangChanged, &state,
                     [&] { opening.append(state.reading().openingLang().value_or(u"-"_s)); });

    state.reading().choosePrimary(u"sv"_s);
    // No event loop runs between the choice and these checks, so the opening and the switch are
    // both complete when choosePrimary returns.
    EXPECT_EQ(opening.value(0), u"sv"_s) << "the shell can show the language opening";
    EXPECT_EQ(opening.last(), u"-"_s);
    EXPECT_EQ(state.primary(), u"sv"_s);
    // The language just left is the one offered next, which makes the way back a single choice.
    EXPECT_EQ(state.reading().offeredLanguage(), u"en"_s);

    opening.clear();
    state.reading().chooseParallel(u"en"_s);
    EXPECT_EQ(state.parallel(), QStringList{u"en"_s});
    EXPECT_FALSE(opening.contains(u"en"_s)) << "an open language needs no opening";
}

} // namespace
} // namespace qf
