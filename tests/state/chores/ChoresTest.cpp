// The chores facet on its own: a fake platform with a core and the English test edition, an in-memory user
// store attached by hand, and host functions that hold back the put-off core.
#include "state/chores/Chores.h"

#include <QFile>

#include <gtest/gtest.h>

#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/CoreFixtures.h"
#include "support/FakePlatform.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Members are built in declaration order and destroyed in reverse, so platform must follow root
// and keeper must follow platform. Chores comes last and goes first, while the keeper, the fields
// and the user store it was given still exist.
class ChoresTest : public ::testing::Test
{
protected:
    ChoresTest()
    {
        platform.init();
        QFile::copy(test::buildMinimalCoreDb(scratch.path()), platform.datasetPath(u"core.sqlite"_s));
        QFile::copy(test::buildEnglishEdition(scratch.path()), platform.datasetPath(u"lang_en.sqlite"_s));
        keeper.reloadAll();
        ChoresHost host;
        host.clock = [] { return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000); };
        host.tidyCommunityQueue = [] {};
        host.prepareCommunity = [] {};
        host.dailyNotesPull = [] { return false; };
        // Read through this on each call, so a test can flip returnStart after the facet is built.
        host.returnStart = [this] { return returnStart; };
        // Stores the continuation instead of running it. A test can then see that the check is
        // waiting, and release it by calling the stored function.
        host.afterCoreOpened = [this](std::function<void()> then) { coreWaiters.push_back(std::move(then)); };
        host.library = [] { return nullptr; };
        chores = std::make_unique<Chores>(keeper, fields, host);
    }

    test::TempDir root;
    test::TempDir scratch;
    test::FakePlatform platform{root.path()};
    DatabaseKeeper keeper{platform, {}};
    MirrorFields fields;
    UserStore user{SqlDatabase::openMemory(), [] {}};
    bool returnStart = false;
    std::vector<std::function<void()>> coreWaiters;
    std::unique_ptr<Chores> chores;
};

TEST_F(ChoresTest, TheDailyStampAndTheUpdateCountWaitForTheUserStore)
{
    DatasetInfo site;
    site.name = u"lang_en.sqlite"_s;
    site.builtAt = u"2026-03-01T00:00:00Z"_s;
    chores->setSiteDatasets({site});
    // The installed build is a month older than the site's, so exactly one update is waiting once
    // the store can be read.
    user.markInstalled(site.name, u"2026-02-01T00:00:00Z"_s, 0);

    // Before it the stamp cannot be stored, so the check is not due.
    EXPECT_FALSE(chores->takeDailyCheck());
    EXPECT_EQ(chores->updatesWaiting(), 0);

    chores->attach(user);
    // The clock stands still: the first call writes the stamp and answers true, and the second
    // finds the same day already taken.
    EXPECT_TRUE(chores->takeDailyCheck());
    EXPECT_TRUE(user.setting(u"update_check_last"_s).has_value());
    EXPECT_FALSE(chores->takeDailyCheck());
    EXPECT_EQ(chores->updatesWaiting(), 1);
}

TEST_F(ChoresTest, TheStartsCheckEndsAtOnceWhenNotWantedAndElseWaitsForTheCore)
{
    chores->attach(user);
    struct Case
    {
        const char* name;
        bool returning;
        bool checkOnStart;
        bool offline;
        bool data;
    };
    // Each row differs from the running case below in one condition only, so a row that fails
    // names the condition that was ignored.
    const Case skipped[] = {
        {"a return start", true, true, false, true},
        {"the daily check off", false, false, false, true},
        {"offline", false, true, true, true},
        {"no data", false, true, false, false},
    };
    for (const Case& c : skipped) {
        SCOPED_TRACE(c.name);
        returnStart = c.returning;
        fields.checkOnStart = c.checkOnStart;
        fields.offline = c.offline;
        if (!c.data)
            keeper.closeAll();
        // A counter rather than a flag, so that a callback run twice also fails.
        int done = 0;
        chores->keepDataFresh([&] { ++done; });
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(coreWaiters.empty());
        // Opens the packs again after the row without data, so closed databases do not carry over.
        keeper.reloadAll();
    }

    returnStart = false;
    fields.checkOnStart = true;
    fields.offline = false;
    int done = 0;
    chores->keepDataFresh([&] { ++done; });
    // Must stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(coreWaiters.size(), 1u);
    EXPECT_EQ(done, 0);
    coreWaiters.front()();
    EXPECT_EQ(done, 1) << "without a library the check ends at once";
}

} // namespace
} // namespace qf
