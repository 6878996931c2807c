// The background chores, daily checks, comments and notes as AppState runs them.
#include <algorithm>

#include "AppStateFixture.h"
#include "data/packs/Library.h"
#include "data/user/UserStore.h"
#include "platform/net/SiteAddresses.h"
#include "support/EventDrain.h"
#include "support/NotesAccess.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::AppStateWiring;

// Paths on the local server. The tests count the requests to them, and kIndex is also matched
// against the end of the recorded addresses.
const QString kManifest = u"/appdata/v1/manifest.json"_s;
const QString kLatest = u"/appdata/v1/app_latest.json"_s;
const QString kIndex = u"/appdata/v1/comments/index.json"_s;

// Counts lines of the request list and not arrivals at the server, so a request still under way is
// seen too. The list is reset in SetUp but not by restart(), so the count runs across both states
// of a test.
qsizetype indexRequestsSent()
{
    return std::ranges::count_if(RequestList::instance().lines(),
                                 [](const RequestLine& line) { return line.url.endsWith(kIndex); });
}

// A device with English and the core installed, and a server that answers for the manifest, the
// app version and an empty comments index.
class AppStateChoresTest : public AppStateWiring
{
protected:
    void SetUp() override
    {
        // The base goes first: it makes the folder that install() writes into and starts the
        // server.
        AppStateWiring::SetUp();
        install(u"lang_en.sqlite"_s, english());
        install(u"core.sqlite"_s, core());
        site.publish();
        server.route(kLatest, 200, R"({"linux":{"build":"202612020000","url":"https://example.org/get"}})");
        server.route(kIndex, 200, R"({"books":{}})");
    }

    // Runs a chore that reports its end through a callback and turns the event loop until it does,
    // so the lines after it see the chore's effects. A chore that calls back at once is fine,
    // because the condition is tested before waiting. On a timeout the ASSERT marks the test as
    // failed but returns only from this helper.
    void run(const std::function<void(std::function<void()>)>& chore)
    {
        bool done = false;
        chore([&done] { done = true; });
        ASSERT_TRUE(waitFor([&done] { return done; }));
    }
};

TEST_F(AppStateChoresTest, TheDailyCheckRunsOncePerDayAndAStampInTheFutureMakesItDue)
{
    struct Case
    {
        const char* name;
        QString stamp;
        bool due;
    };
    // The fixture's clock stands at 12:00 UTC on 19 December. 13:00 on the 18th is 23 hours back
    // and not due, although the calendar day has changed; 11:00 is 25 hours back and due. The
    // stamp of the 20th lies 24 hours ahead: if it were not due, a clock set back would hold off
    // the check until time caught up with it.
    const Case cases[] = {
        {"23 hours ago", u"2026-12-18T13:00:00.000Z"_s, false},
        {"25 hours ago", u"2026-12-18T11:00:00.000Z"_s, true},
        {"tomorrow (a clock set back)", u"2026-12-20T12:00:00.000Z"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: restart() drops the state and deletes user.sqlite, preset() writes
        // the stamp into a new one, and start() then reads it.
        restart();
        preset({{u"update_check_last"_s, c.stamp}});
        AppState& state = start(false);
        // The server keeps counting through the cases, so each one is measured from its own
        // starting count.
        const int before = server.requestCount(kManifest);
        run([&](auto done) { state.chores().checkUpdatesNow(done); });
        EXPECT_EQ(server.requestCount(kManifest) - before, c.due ? 1 : 0);
        // A check that ran replaces the stamp with the fixture's time; one that was not due leaves
        // the old stamp as it was.
        EXPECT_EQ(state.settings().setting(u"update_check_last"_s), c.due ? u"2026-12-19T12:00:00.000Z"_s : c.stamp);
        // These values come from the answers to this state's own check, so the case that asks
        // nothing leaves them empty or false.
        EXPECT_EQ(state.chores().siteDatasets().has_value(), c.due);
        EXPECT_EQ(state.chores().contactOk(), c.due);
        EXPECT_EQ(state.chores().latestAppBuild(), c.due ? std::optional(u"202612020000"_s) : std::nullopt);
        EXPECT_FALSE(state.chores().checkingUpdates());
        // Due or not, a second check the same day asks nothing.
        const int after = server.requestCount(kManifest);
        // By now the stamp is either 23 hours old or was just written as 12:00, so the check is
        // not due in any of the cases.
        EXPECT_FALSE(state.chores().takeDailyCheck());
        run([&](auto done) { state.chores().checkUpdatesNow(done); });
        EXPECT_EQ(server.requestCount(kManifest), after);
    }
}

TEST_F(AppStateChoresTest, OfflineWritesNoStampAndSendsNothing)
{
    // The daily notes pull is switched on so that the offline mode alone can hold it back.
    preset({{u"offline_mode"_s, u"on"_s}, {u"notes_daily_pull"_s, u"on"_s}});
    AppState& state = start(false);
    run([&](auto done) { state.chores().keepDataFresh(done); });
    run([&](auto done) { state.chores().checkUpdatesNow(done); });
    run([&](auto done) { state.notes().dailyNotesCheck(done); });
    state.lifecycle().resume();
    state.notes().pullNotesOnFirstOpen(u"en"_s);
    EXPECT_FALSE(state.chores().takeDailyCheck());
    EXPECT_FALSE(state.notes().takeDailyNotes());
    // resume() and pullNotesOnFirstOpen() are given no callback to wait for, so the loop is
    // drained to let out any request they might have queued.
    test::drainEvents();
    EXPECT_EQ(server.totalRequests(), 0);
    EXPECT_TRUE(RequestList::instance().lines().isEmpty() ||
                std::ranges::all_of(RequestList::instance().lines(), &RequestLine::refused))
        << "a request would stand in the list the moment it is sent";
    // Without a stamp the checks stay due. A stamp written here would use up the day although no
    // site had been asked.
    EXPECT_FALSE(state.settings().setting(u"update_check_last"_s));
    EXPECT_FALSE(state.settings().setting(u"notes_daily_last"_s));
    EXPECT_TRUE(state.notes().notesPulled().isEmpty());
}

TEST_F(AppStateChoresTest, WithoutSitesNothingIsAskedOrSentAndTheMessagesSayWhy)
{
    // With the site settings left unset the built-in addresses count, so a build that has them
    // would not be without sites.
    if (!builtInDataSite().isEmpty() || !builtInCommunitySite().isEmpty())
        GTEST_SKIP() << "this build names its own sites";
    // This has to be set before start(), because make() otherwise writes the local server into
    // both site settings.
    noSites = true;
    preset({{u"notes_daily_pull"_s, u"on"_s}, {u"show_others_notes"_s, u"on"_s}});
    AppState& state = start(false);
    ASSERT_TRUE(state.databases().hasData());
    ASSERT_NE(state.library(), nullptr);
    EXPECT_FALSE(state.library()->hasSite());

    // The start's background work and the daily checks.
    run([&](auto done) { state.chores().keepDataFresh(done); });
    run([&](auto done) { state.chores().checkUpdatesNow(done); });
    run([&](auto done) { state.notes().dailyNotesCheck(done); });
    state.lifecycle().resume();
    EXPECT_FALSE(state.settings().setting(u"update_check_last"_s));
    EXPECT_FALSE(state.settings().setting(u"notes_daily_last"_s));
    EXPECT_FALSE(state.chores().updateError());
    EXPECT_FALSE(state.chores().contactAt());

    // The library's catalogue.
    std::optional<Result<QList<DatasetInfo>>> listed;
    // The optional around the Result tells "no answer yet" from an answer that is an error, which
    // is what is expected here.
    state.library()->fetchManifest(&state, [&](Result<QList<DatasetInfo>> list) { listed = std::move(list); });
    ASSERT_TRUE(waitFor([&] { return listed.has_value(); }));
    ASSERT_FALSE(listed->isOk());
    EXPECT_EQ(listed->error().kind, ErrorKind::NoSite);
    EXPECT_EQ(state.t(listed->error().key), u"No data site is set"_s);

    // Publishing and pulling comments.
    const qint64 draft = state.user()->addNote(Ref{43, 3, 16}, u"en"_s, u"So loved"_s, u"overview"_s, u"verse"_s);
    // Three layers: the outer optional is empty until the callback comes, the Result holds a
    // failure, and the inner optional is empty when no sending was tried, as in offline mode. Here
    // it holds a report whose stopKey names the reason.
    std::optional<Result<std::optional<PublishReport>>> answer;
    state.notes().sendNotesNow({draft},
                               [&](Result<std::optional<PublishReport>> result) { answer = std::move(result); });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->isOk());
    ASSERT_TRUE(answer->value().has_value());
    EXPECT_EQ(answer->value()->stopKey, u"app.no_community_site"_s);
    EXPECT_EQ(state.t(u"app.no_community_site"_s), u"No community site is set"_s);
    EXPECT_EQ(state.user()->note(draft)->text, u"So loved"_s);
    // The draft survives with its text, and the reason is kept with the note as a text key, the
    // same one the report gives.
    EXPECT_EQ(state.user()->note(draft)->server, u"app.no_community_site"_s);
    bool pulled = false;
    state.notes().refreshComments([&](std::optional<PullReport>) { pulled = true; });
    ASSERT_TRUE(waitFor([&] { return pulled; }));

    EXPECT_TRUE(RequestList::instance().lines().isEmpty());
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(AppStateChoresTest, TheCheckAtStartWaitsForThePutOffCoreAndSkipsAReturnStart)
{
    // The argument puts the core off until afterFirstPage(), which the test calls itself, so it
    // can look at the state in between.
    AppState& state = start(true);
    ASSERT_TRUE(state.databases().coreDeferred());
    bool checked = false;
    state.chores().keepDataFresh([&checked] { checked = true; });
    // The check does not pull the core in front of the first page.
    test::drainEvents();
    EXPECT_TRUE(state.databases().coreDeferred());
    EXPECT_EQ(server.requestCount(kManifest), 0);
    state.start().afterFirstPage();
    ASSERT_TRUE(waitFor([&checked] { return checked; }));
    EXPECT_NE(state.databases().core(), nullptr);
    // The check was asked for before the core was open and ran once the core had arrived, without
    // a second call to keepDataFresh().
    EXPECT_EQ(server.requestCount(kManifest), 1);
    EXPECT_EQ(state.chores().lastUpdateCheck(), now);

    restart();
    // Ten minutes before the fixture's 12:00, recent enough for the next start to count as a
    // return to the app.
    preset({{u"last_alive"_s, u"2026-12-19T11:50:00.000Z"_s}});
    AppState& again = start(true);
    ASSERT_TRUE(again.returnStart());
    run([&](auto done) { again.chores().keepDataFresh(done); });
    // Still the one request of the first state: on a return start keepDataFresh() calls back
    // without asking, and it writes no stamp, which leaves the check due for resume() below.
    EXPECT_EQ(server.requestCount(kManifest), 1);
    EXPECT_FALSE(again.settings().setting(u"update_check_last"_s));
    // Coming to the front still runs the daily check.
    again.lifecycle().resume();
    ASSERT_TRUE(waitFor([&] { return again.chores().latestAppBuild().has_value(); }));
    EXPECT_EQ(server.requestCount(kManifest), 2);
}

TEST_F(AppStateChoresTest, TheReleaseEntryKeepsOnlyATwelveDigitBuildAndAnHttpsAddress)
{
    // build and url are what the state must hold afterwards. Both are nullopt when the entry
    // cannot be used, so thirteen digits drop a good address too. An empty url beside a build
    // means that the build was kept and the address turned down.
    struct Case
    {
        const char* name;
        int status;
        const char* body;
        std::optional<QString> build;
        std::optional<QString> url;
        bool baseWithoutSlash = false;
    };
    const Case cases[] = {
        {"this channel's entry", 200, R"({"linux":{"build":"202612020000","url":"https://example.org/get"}})",
         u"202612020000"_s, u"https://example.org/get"_s},
        {"a base without its final slash", 200, R"({"linux":{"build":"202612020000","url":"https://e.org/x"}})",
         u"202612020000"_s, u"https://e.org/x"_s, true},
        {"plain http keeps the build", 200, R"({"linux":{"build":"202612020000","url":"http://example.org/get"}})",
         u"202612020000"_s, u""_s},
        {"an address without a host", 200, R"({"linux":{"build":"202612020000","url":"https://"}})", u"202612020000"_s,
         u""_s},
        {"thirteen digits", 200, R"({"linux":{"build":"2026120200001","url":"https://example.org/get"}})", std::nullopt,
         std::nullopt},
        {"another channel only", 200, R"({"mac":{"build":"202612020000","url":"https://example.org/get"}})",
         std::nullopt, std::nullopt},
        {"not JSON", 200, "<html>", std::nullopt, std::nullopt},
        {"404", 404, "", std::nullopt, std::nullopt},
    };
    AppState& state = start(false);
    const QString base = state.library()->base();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts an old build and address in place before each case, so an expected nullopt shows
        // that they were cleared and not that none had been stored.
        state.chores().noteLatestApp(u"000000000000"_s, u"https://old.example/"_s);
        server.route(kLatest, c.status, QByteArray(c.body));
        // chopped(1) takes the final slash off the base; the request must still arrive at the same
        // route.
        state.library()->setBase(c.baseWithoutSlash ? base.chopped(1) : base);
        // Asked directly and not through the daily check, whose stamp would let only the first
        // case through.
        run([&](auto done) { state.chores().askAppVersion(done); });
        EXPECT_EQ(state.chores().latestAppBuild(), c.build);
        EXPECT_EQ(state.chores().latestAppUrl(), c.url);
    }
}

TEST_F(AppStateChoresTest, ACommentsRefreshRecordsTheContactItMade)
{
    struct Case
    {
        const char* name;
        int status; // 0: nobody listens
        bool contactOk;
    };
    const Case cases[] = {
        {"the index answers", 200, true},
        {"the index is refused and no page comes", 503, false},
        {"no connection", 0, false},
    };
    AppState& state = start(false);
    ASSERT_NE(test::NotesAccess::community(state.notes()), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.route(kIndex, c.status == 0 ? 200 : c.status, R"({"books":{}})");
        // For status 0 the server stays up and the community site is pointed at a local port where
        // nothing listens, so the connection itself fails.
        test::NotesAccess::community(state.notes())
            ->setSite(c.status == 0 ? u"http://127.0.0.1:1"_s : server.baseUrl());
        // The outer optional says whether the callback has come; the inner one is the report,
        // which must be there even when the site could not be reached.
        std::optional<std::optional<PullReport>> answer;
        state.notes().refreshComments([&](std::optional<PullReport> report) { answer = std::move(report); });
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        ASSERT_TRUE(answer->has_value());
        EXPECT_EQ(state.chores().contactOk(), c.contactOk);
        // The time of the contact is recorded for failures as well; contactOk() says how it went.
        EXPECT_EQ(state.chores().contactAt(), now.toLocalTime());
    }
    // One request each for the 200 and the 503, which shows that the refusal is not retried. The
    // third case did not reach this server.
    EXPECT_EQ(server.requestCount(kIndex), 2);
}

TEST_F(AppStateChoresTest, TheDailyNotesPullReachesTheCommunitySiteOncePerDay)
{
    preset({{u"notes_daily_pull"_s, u"on"_s}});
    AppState& state = start(false);
    EXPECT_TRUE(state.notes().dailyNotesPull());
    run([&](auto done) { state.notes().dailyNotesCheck(done); });
    EXPECT_EQ(server.requestCount(kIndex), 1);
    EXPECT_EQ(state.settings().setting(u"notes_daily_last"_s), u"2026-12-19T12:00:00.000Z"_s);
    EXPECT_TRUE(state.chores().contactOk());
    // The clock has not moved since the stamp was written, so this call must end through its
    // callback without a request.
    run([&](auto done) { state.notes().dailyNotesCheck(done); });
    EXPECT_EQ(server.requestCount(kIndex), 1);

    state.notes().setDailyNotesPull(false);
    EXPECT_EQ(state.settings().setting(u"notes_daily_pull"_s), u"off"_s);
    state.notes().setAutoPublishNotes(true);
    EXPECT_TRUE(state.notes().autoPublishNotes());
}

TEST_F(AppStateChoresTest, NotesOfALanguageArePulledOnceAndNotWhileOthersAreHidden)
{
    AppState& state = start(false);
    state.notes().pullNotesOnFirstOpen(u"en"_s);
    state.notes().pullNotesOnFirstOpen(u"en"_s);
    // Looked at before the event loop has turned: the language is marked when the pull is asked
    // for, not when it is answered, and that is what stops the second call.
    EXPECT_EQ(state.notes().notesPulled(), QSet<QString>{u"en"_s});
    ASSERT_TRUE(waitFor([&] { return server.requestCount(kIndex) == 1; }));
    test::drainEvents();
    EXPECT_EQ(server.requestCount(kIndex), 1);
    EXPECT_EQ(indexRequestsSent(), 1) << "a second pull would stand in the list the moment it is sent";

    restart();
    preset({{u"show_others_notes"_s, u"off"_s}});
    AppState& hidden = start(false);
    hidden.notes().pullNotesOnFirstOpen(u"en"_s);
    // A language that was not pulled is not marked either, so it does not count as done if the
    // notes of others are shown later.
    EXPECT_TRUE(hidden.notes().notesPulled().isEmpty());
    test::drainEvents();
    EXPECT_EQ(server.requestCount(kIndex), 1);
    EXPECT_EQ(indexRequestsSent(), 1) << "a second pull would stand in the list the moment it is sent";
}

TEST_F(AppStateChoresTest, SendingWhileOfflineMarksTheDraftsReadyAndGivesNothing)
{
    preset({{u"offline_mode"_s, u"on"_s}});
    AppState& state = start(false);
    const qint64 draft = state.user()->addNote(Ref{43, 3, 16}, u"en"_s, u"So loved"_s, u"overview"_s, u"verse"_s);
    const qint64 other = state.user()->addNote(Ref{43, 3, 17}, u"en"_s, u"Not chosen"_s, u"overview"_s, u"verse"_s);
    std::optional<Result<std::optional<PublishReport>>> answer;
    state.notes().sendNotesNow({draft},
                               [&](Result<std::optional<PublishReport>> result) { answer = std::move(result); });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->isOk());
    // The call succeeds but there is no report, because nothing was sent. The chosen draft is
    // marked Ready instead, and the other one keeps its status.
    EXPECT_FALSE(answer->value().has_value());
    EXPECT_EQ(state.user()->note(draft)->status, NoteStatus::Ready);
    EXPECT_EQ(state.user()->note(other)->status, NoteStatus::Draft);
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(AppStateChoresTest, TheTidyingDropsObsoleteSettingsAndPreparesTheCommunityStore)
{
    preset({{u"errors_waiting"_s, u"[]"_s}, {u"diag_range"_s, u"7"_s}});
    AppState& state = start(false);
    // This only arranges the tidying and marks it as running; tidyNow() does the work at once, so
    // the test has no delay to wait out.
    state.chores().tidyProblemRecordLater();
    EXPECT_TRUE(state.chores().tidyRunning());
    state.chores().tidyNow();
    EXPECT_FALSE(state.settings().setting(u"errors_waiting"_s));
    EXPECT_FALSE(state.settings().setting(u"diag_range"_s));
    // The table stands in the user database and shows that the community store was set up there.
    EXPECT_TRUE(state.user()->db().hasTable(u"author_id"_s));
}

TEST_F(AppStateChoresTest, VisitCountsOwedAtStartAreFilledInOnTheirOwnTimer)
{
    {
        // This store lives only in the inner block, so it is closed before the state opens the
        // same file.
        UserStore store(SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s), [] {});
        ASSERT_TRUE(store.addRead(u"en"_s, Ref{43, 3, 16}, Ref{43, 3, 16}, true, false));
        // As an older database left it: the line is not counted yet.
        store.db().exec(u"DELETE FROM heat; UPDATE heat_meta SET pending_from = 0, "
                        "pending_upto = (SELECT MAX(id) FROM history)"_s);
        ASSERT_TRUE(store.heatOwed());
    }
    // make() and not start(), because the intervals must be in place before the start can set the
    // timer. start() then goes on with this same state.
    AppState& state = make();
    state.chores().setIntervals({.heatDelayMs = 0, .heatStepMs = 0});
    start(false);
    ASSERT_TRUE(waitFor([&] { return !state.user()->heatOwed(); }));
    // The one read covers verse 16 alone, so the chapter holds a single count of 1. A line counted
    // twice would give 2.
    EXPECT_EQ(state.user()->heatVerses(43, 3), (QMap<int, int>{{16, 1}}));
    EXPECT_FALSE(state.chores().heatRunning());
}

} // namespace
} // namespace qf
