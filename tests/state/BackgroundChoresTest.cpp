/*
 * Runs BackgroundChores against a fixed clock, settings held in memory and a catalogue served by
 * the local test server. Hooks given at construction count their calls or throw, which shows what
 * side work a chore asked for and how it copes with failure. Chores that depend on time are either
 * waited for in the event loop or stepped by calling their tick methods directly. The daily limits
 * live in the settings as time stamps, so clearing the settings makes a chore due again. The
 * network gate, the error sink and the problem record are process-wide state shared with the code
 * under test.
 */
#include "state/BackgroundChores.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "StateFixtures.h"
#include "data/packs/Library.h"
#include "platform/ErrorReport.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "support/FakePlatform.h"
#include "support/ServedTest.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Kept in UTC so that the stamp expected below, 2026-03-10T12:00:00.000Z, does not depend on the
// time zone of the machine.
const QDateTime kNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

class BackgroundChoresTest : public test::ServedTest
{
protected:
    void SetUp() override
    {
        ServedTest::SetUp();
        platform.init();
    }
    void TearDown() override
    {
        // The clock and the sink that tests install refer to their own local variables, so both
        // must be gone before the next test runs.
        uninstallProblemRecord();
        setErrorSink({});
        ServedTest::TearDown();
    }
    // The release hook answers inside the call, so a release question needs no waiting; the count
    // tells whether it was asked at all. The other hooks stay empty.
    BackgroundChores::Hooks hooks()
    {
        BackgroundChores::Hooks h;
        h.askLatestApp = [this](std::function<void(std::optional<QString>, QString)> done) {
            ++releaseAsks;
            done(u"202603010000"_s, u"https://example.org/app"_s);
        };
        return h;
    }

    test::MemorySettings settings;
    test::TempDir root;
    // Members are initialised in declaration order, and this one needs root.path(), so it must
    // stay below root.
    test::FakePlatform platform{root.path()};
    int releaseAsks = 0;
};

// A stamp ahead of the clock counts as due; otherwise a clock set back by a month would hold up
// the check for that month.
TEST_F(BackgroundChoresTest, DailyCheckIsDueOncePerDayAndAfterAClockSetBack)
{
    const struct
    {
        const char* name;
        std::optional<qint64> stampAgoHours; // negative: in the future
        bool due;
    } cases[] = {
        {"never checked", std::nullopt, true},
        {"23 h ago", 23, false},
        {"25 h ago", 25, true},
        {"tomorrow", -24, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have stored a stamp, which would decide this one.
        settings.values.clear();
        // The minus sign turns hours ago into an offset: 23 gives 13:00 on 9 March, and -24 gives
        // noon on 11 March.
        if (c.stampAgoHours)
            settings.values[u"update_check_last"_s] = settingTime(kNow.addSecs(-*c.stampAgoHours * 3600));
        // Read before the call, so a case that is not due can show that its old stamp was left
        // alone.
        const QString before = settings.values.value(u"update_check_last"_s);
        BackgroundChores chores(settings.access(), {}, [] { return kNow; });
        EXPECT_EQ(chores.takeDailyCheck({}), c.due);
        if (c.due)
            EXPECT_EQ(settings.values.value(u"update_check_last"_s), u"2026-03-10T12:00:00.000Z"_s);
        else
            EXPECT_EQ(settings.values.value(u"update_check_last"_s), before);
        // Taken once: a second ask at the same moment is not due.
        EXPECT_FALSE(chores.takeDailyCheck({}));
    }
}

// The stored stamp is what limits the check to once a day, so a stamp that cannot be written means
// no check rather than one at every ask.
TEST_F(BackgroundChoresTest, NoDailyCheckWhenOfflineNotAllowedOrTheStampCannotBeStored)
{
    BackgroundChores chores(settings.access(), {}, [] { return kNow; });
    // Each call changes one option and leaves the others at their defaults, so a refusal has a
    // single cause.
    EXPECT_FALSE(chores.takeDailyCheck({.checkOnStart = false}));
    EXPECT_FALSE(chores.takeDailyCheck({.hasData = false}));
    EXPECT_FALSE(chores.takeDailyNotes({.dailyNotesPull = false}));
    NetGate::instance().setOffline(true);
    EXPECT_FALSE(chores.takeDailyCheck({}));
    EXPECT_FALSE(chores.takeDailyNotes({.dailyNotesPull = true}));
    // A refusal must not use up the day, so none of the calls above may leave a stamp.
    EXPECT_TRUE(settings.values.isEmpty());
    NetGate::instance().setOffline(false);
    settings.failWrites = true;
    EXPECT_FALSE(chores.takeDailyCheck({}));
    settings.failWrites = false;
    // The notes have a stamp of their own. It is still unset after the refusals, so the first
    // allowed ask is due.
    EXPECT_TRUE(chores.takeDailyNotes({.dailyNotesPull = true}));
    EXPECT_TRUE(settings.values.contains(u"notes_daily_last"_s));
}

TEST_F(BackgroundChoresTest, OfflineCheckWritesNoStampAndSendsNothing)
{
    test::Site site{server};
    site.publish();
    Library library(platform, site.base());
    BackgroundChores chores(settings.access(), hooks(), [] { return kNow; });
    NetGate::instance().setOffline(true);
    bool done = false;
    chores.checkUpdatesNow({}, library, [&] { done = true; });
    // No event loop has run since the call, so the callback came before checkUpdatesNow returned.
    EXPECT_TRUE(done);
    EXPECT_TRUE(settings.values.isEmpty());
    EXPECT_EQ(server.totalRequests(), 0);
    EXPECT_EQ(releaseAsks, 0);
    EXPECT_FALSE(chores.contactAt().has_value());
}

TEST_F(BackgroundChoresTest, CheckKeepsTheCatalogueAndAsksForTheRelease)
{
    test::TempDir scratch;
    test::Site site{server};
    const DatasetInfo de = site.add(u"lang_de.sqlite"_s, test::packBytes(scratch, u"de"_s), u"2026-03-01T00:00:00Z"_s);
    site.add(u"lang_fr.sqlite"_s, test::packBytes(scratch, u"fr"_s), u"2026-03-01T00:00:00Z"_s);
    site.publish();
    Library library(platform, site.base());
    BackgroundChores chores(settings.access(), hooks(), [] { return kNow; });
    QSignalSpy changed(&chores, &BackgroundChores::changed);
    bool done = false;
    chores.checkUpdatesNow({}, library, [&] { done = true; });
    // The catalogue comes over HTTP, so the check is still open here and finishes only while
    // qWaitFor handles events.
    EXPECT_TRUE(chores.checkingUpdates());
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 8000));
    EXPECT_FALSE(chores.checkingUpdates());
    ASSERT_TRUE(chores.siteDatasets().has_value());
    EXPECT_EQ(chores.siteDatasets()->size(), 2);
    EXPECT_FALSE(chores.updateError().has_value());
    EXPECT_TRUE(chores.contactOk());
    EXPECT_EQ(chores.latestAppBuild(), u"202603010000"_s);
    EXPECT_EQ(chores.latestAppUrl(), u"https://example.org/app"_s);
    // A lower bound, so that extra signals do not break the test.
    EXPECT_GE(changed.count(), 2);
    // German installed with an older build, French not installed, English not on the site.
    EXPECT_EQ(chores.updatesWaiting({{de.name, u"2026-01-01T00:00:00Z"_s}, {u"lang_en.sqlite"_s, u"x"_s}}), 1);
    // The installed build stamp equals the one on the site, so nothing waits.
    EXPECT_EQ(chores.updatesWaiting({{de.name, de.builtAt}}), 0);

    // Within the day nothing more is fetched.
    const int requests = server.totalRequests();
    done = false;
    // The clock has not moved since the first check stored its stamp, so this one is not due, yet
    // it must still call done.
    chores.checkUpdatesNow({}, library, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(server.totalRequests(), requests);
}

// The catalogue and the release question are independent: neither an unusable catalogue nor a
// server error may keep the app from learning of a newer release.
TEST_F(BackgroundChoresTest, ATooNewCatalogueAndAFailedOneStillAskForTheRelease)
{
    std::vector<QString> reports;
    setErrorSink([&](const QString& kind, const QString&, const QString& where, const QString&) {
        reports.push_back(kind + u' ' + where);
    });
    test::Site site{server};
    // Schema 2 instead of the default 1 gives a readable manifest the app does not support. The
    // site did answer, so contact counts as good and nothing goes to the error sink.
    site.publish(2);
    Library library(platform, site.base());
    BackgroundChores chores(settings.access(), hooks(), [] { return kNow; });
    bool done = false;
    chores.checkUpdatesNow({}, library, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 8000));
    EXPECT_EQ(chores.updateError(), u"app.app_too_old"_s);
    EXPECT_TRUE(chores.contactOk());
    EXPECT_EQ(releaseAsks, 1);
    EXPECT_TRUE(reports.empty());

    server.route(u"/appdata/v1/manifest.json"_s, 500, "down");
    // Without this the stamp of the first check, taken at the same fixed time, would stop the
    // second.
    settings.values.clear();
    done = false;
    chores.checkUpdatesNow({}, library, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 8000));
    EXPECT_EQ(chores.updateError(), u"500 for manifest.json"_s);
    EXPECT_FALSE(chores.contactOk());
    EXPECT_EQ(releaseAsks, 2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], u"net daily update check"_s);
}

// An address is kept only together with a build.
TEST_F(BackgroundChoresTest, ReleaseWithoutBuildHasNoAddress)
{
    BackgroundChores chores(settings.access(), {}, [] { return kNow; });
    chores.noteLatestApp(std::nullopt, u"https://example.org"_s);
    EXPECT_FALSE(chores.latestAppBuild().has_value());
    EXPECT_FALSE(chores.latestAppUrl().has_value());
    chores.noteLatestApp(u"202601010000"_s, QString());
    // With a build given, the optional holds an empty string. That differs from the missing value
    // above, since an empty optional does not compare equal to QString().
    EXPECT_EQ(chores.latestAppUrl(), QString());
}

TEST_F(BackgroundChoresTest, TidyingDeletesObsoleteSettingsPrunesAndGoesHourly)
{
    resetSessionLog([] { return kNow; });
    settings.values = {{u"errors_waiting"_s, u"1"_s}, {u"diag_range"_s, u"x"_s}, {u"primary"_s, u"en"_s}};
    int communityTidies = 0;
    int keepDays = 1;
    BackgroundChores::Hooks h;
    h.problemKeepDays = [&] { return keepDays; };
    h.tidyCommunityQueue = [&] {
        ++communityTidies;
        // The throw must stay inside the tidying: the obsolete settings still go and the timer
        // still runs afterwards.
        throw std::runtime_error("queue unreadable");
    };
    BackgroundChores chores(settings.access(), h, [] { return kNow; });
    chores.tidyProblemRecordLater();
    EXPECT_TRUE(chores.tidyRunning());
    // Runs the tidying directly instead of waiting for the timer just started.
    chores.tidyNow();
    EXPECT_EQ(settings.values, (QMap<QString, QString>{{u"primary"_s, u"en"_s}}));
    EXPECT_EQ(communityTidies, 1);
    EXPECT_TRUE(chores.tidyRunning()); // hourly from now on
}

TEST_F(BackgroundChoresTest, ANewTidyCallReplacesTheRunningTimer)
{
    BackgroundChores chores(settings.access(), {}, [] { return kNow; });
    chores.tidyNow();
    // 3000 * 1000 ms is 50 minutes, which leaves ten minutes of slack below a full hour.
    EXPECT_GT(chores.tidyRemainingMs(), 3000 * 1000); // hourly
    chores.tidyProblemRecordLater();
    EXPECT_TRUE(chores.tidyRunning());
    EXPECT_LT(chores.tidyRemainingMs(), 60 * 1000); // the 5 s wait again (coarse), not the hourly one
}

TEST_F(BackgroundChoresTest, PruneStepsRunUntilNothingIsLeftAndKeepDaysZeroKeepsAll)
{
    QDateTime recordNow = kNow;
    // The record reads its time through this reference, so moving recordNow ages the errors
    // already stored.
    auto& record = installProblemRecord({}, {}, [&] { return recordNow; });
    record.setOn(true);
    for (int i = 0; i < 25; ++i)
        record.report(u"data"_s, u"old error %1"_s.arg(i));
    ASSERT_EQ(record.errors().size(), 25u);
    // Two days on, all 25 errors are older than a limit of one day.
    recordNow = kNow.addDays(2);

    int keepDays = 0;
    BackgroundChores::Hooks h;
    h.problemKeepDays = [&] { return keepDays; };
    BackgroundChores chores(settings.access(), h, [&] { return recordNow; });
    // The limit is held in two places, the record's own setting and the hook read by the chores,
    // so the test changes both together.
    record.setKeepDays(0);
    chores.prune();
    EXPECT_FALSE(chores.pruneRunning());
    EXPECT_EQ(record.errors().size(), 25u);

    keepDays = 1;
    record.setKeepDays(1);
    chores.prune();
    EXPECT_TRUE(chores.pruneRunning()); // ten keys per step: more remain
    int ticks = 0;
    // The bound of ten makes a prune that never ends fail the test instead of hanging it.
    while (chores.pruneRunning() && ticks < 10) {
        chores.pruneTick();
        ++ticks;
    }
    EXPECT_FALSE(chores.pruneRunning());
    EXPECT_TRUE(record.errors().empty());
    // Twenty-five errors at ten a step take at least three steps; with the first taken by prune(),
    // two or more ticks remain.
    EXPECT_GE(ticks, 2);
}

TEST_F(BackgroundChoresTest, VisitCountsFillInStepsAndStopOnFailure)
{
    std::vector<QString> reports;
    setErrorSink([&](const QString& kind, const QString&, const QString& where, const QString&) {
        reports.push_back(kind + u' ' + where);
    });
    int owedSteps = 3;
    int steps = 0;
    bool failNext = false;
    BackgroundChores::Hooks h;
    // Asked before a timer is started, so with nothing owed there is no timer at all.
    h.heatOwed = [&] { return owedSteps > 0; };
    h.heatFillStep = [&] {
        ++steps;
        if (failNext)
            throw std::runtime_error("database is locked");
        // The result says whether more is left: starting from 3 it gives true at 2 and 1 and false
        // at 0, hence three steps.
        return --owedSteps > 0;
    };
    BackgroundChores chores(settings.access(), h, [] { return kNow; });
    // Delays of 1 ms let the whole fill finish well within the wait below.
    chores.setIntervals({.heatDelayMs = 1, .heatStepMs = 1});
    chores.countHeatLater();
    EXPECT_TRUE(chores.heatRunning());
    chores.countHeatLater(); // one at a time
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chores.heatRunning(); }, 2000));
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(reports.empty());

    chores.countHeatLater(); // nothing owed: no timer
    EXPECT_FALSE(chores.heatRunning());

    owedSteps = 5;
    failNext = true;
    chores.countHeatLater();
    // The step throws before it lowers owedSteps, so five are still owed. The timer therefore
    // stops because of the failure, not for lack of work.
    chores.heatTick();
    EXPECT_FALSE(chores.heatRunning());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], u"data count history for the picker"_s);
}

} // namespace
} // namespace qf
