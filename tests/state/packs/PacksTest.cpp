// The packs facet on its own: a fake platform holding a core and two test editions, an in-memory user
// store attached by hand, and host functions that record what the facet asks of the rest.
#include "state/packs/Packs.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "data/packs/Library.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackFonts.h"
#include "support/CoreFixtures.h"
#include "support/FakePlatform.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The host functions capture the fixture and write to its counters and lists, so those must
// outlive the facet. Members are destroyed in reverse order of declaration: packs stands last,
// goes first, and still finds the keeper, the stores and the lists alive.
class PacksTest : public ::testing::Test
{
protected:
    PacksTest()
    {
        platform.init();
        QFile::copy(test::buildMinimalCoreDb(scratch.path()), platform.datasetPath(u"core.sqlite"_s));
        QFile::copy(test::buildEnglishEdition(scratch.path()), platform.datasetPath(u"lang_en.sqlite"_s));
        QFile::copy(test::buildRenumberedEdition(scratch.path()), platform.datasetPath(u"lang_sv.sqlite"_s));
        // English and the core open, Swedish installed and closed.
        keeper.openFirst(u"en"_s, {}, false);
        PacksHost host;
        host.notify = [this] { ++notified; };
        // An absent key answers nullopt and a stored empty string answers that string, so the
        // facet can tell "never set" from "set to nothing".
        host.setting = [this](Setting key) -> std::optional<QString> {
            if (const auto it = settings.find(key); it != settings.end())
                return it->second;
            return std::nullopt;
        };
        host.setSetting = [this](Setting key, const QString& value) { settings[key] = value; };
        host.clearSetting = [this](Setting key) { settings.erase(key); };
        host.choosePrimary = [this](const QString& code) { chosen << code; };
        host.reopened = [this] { ++reopened; };
        host.rememberListed = [this](const QString& lang, const QString&, const QString&) { listed << lang; };
        host.tellPackDamage = [this](const QString& name, bool restored) {
            told << name + (restored ? u" restored"_s : u" set aside"_s);
        };
        // The stores are not handed over here. A test attaches them when it needs them, which lets
        // the first test look at the facet before that.
        packs = std::make_unique<Packs>(platform, keeper, fonts, fields, downloads, options, QString(), host);
    }

    // The order matters: the user store goes first, since attaching the library without it throws
    // std::logic_error.
    void attachStores()
    {
        packs->attach(user);
        packs->attach(library);
    }

    test::TempDir root;
    test::TempDir scratch;
    test::FakePlatform platform{root.path()};
    DatabaseKeeper keeper{platform, {}};
    PackFonts fonts{[](const QByteArray&) { return true; }};
    MirrorFields fields;
    DatasetDownloads downloads;
    StateOptions options;
    UserStore user{SqlDatabase::openMemory(), [] {}};
    Library library{platform, QString()};
    std::map<Setting, QString> settings;
    int notified = 0;
    int reopened = 0;
    QStringList chosen;
    QStringList listed;
    QStringList told;
    std::unique_ptr<Packs> packs;
};

TEST_F(PacksTest, BeforeTheStoresAreAttachedEveryOperationAnswersPlainly)
{
    // Written straight to a store the facet has not been given, so the empty list of builds shows
    // that it reads only through an attached store.
    user.markInstalled(u"lang_en.sqlite"_s, u"2026-02-01T00:00:00Z"_s, 0);
    EXPECT_TRUE(packs->installedBuilds().isEmpty());
    packs->queueDownloads({u"lang_de.sqlite"_s});
    EXPECT_TRUE(packs->unfinishedDownloads().isEmpty());
    EXPECT_TRUE(packs->removedOnPurpose().isEmpty());
    EXPECT_FALSE(packs->installDatasets({DatasetInfo{}}, {}, {}, {}));
    EXPECT_FALSE(packs->carriedInstall().installing);
    EXPECT_FALSE(packs->firstRunRecord().has_value());

    std::optional<bool> removed;
    packs->removeDataset(u"lang_en.sqlite"_s, [&](bool ok) { removed = ok; });
    // An empty optional does not equal false, so this checks two things: the callback ran before
    // removeDataset returned, and it reported failure.
    EXPECT_EQ(removed, false);
    std::optional<Status> replaced;
    packs->replaceDataset(u"lang_en.sqlite"_s, QByteArray("x"), [&](Status status) { replaced = status; });
    // Asserted rather than expected, because the next line dereferences the optional.
    ASSERT_TRUE(replaced.has_value());
    EXPECT_FALSE(replaced->isOk());
    // Both refusals must leave the file alone: neither the removal nor the one-byte replacement
    // reached the disk.
    EXPECT_TRUE(platform.datasetBytes(u"lang_en.sqlite"_s).has_value());

    int calledBack = 0;
    packs->installCarried(false, [&] { ++calledBack; });
    packs->firstRunDownloads([&] { ++calledBack; });
    packs->showFirstRunPages([&] { ++calledBack; },
                             [](const std::function<void()>& step) {
                                 // This runner takes the step at once and reports success, so the
                                 // page callback can be counted without any interface.
                                 step();
                                 return true;
                             });
    // One call from each of the three operations, made before they return; a caller waiting for
    // its callback is not left hanging when there are no stores.
    EXPECT_EQ(calledBack, 3);
    EXPECT_FALSE(packs->inFirstRun());
    EXPECT_EQ(notified, 0);
}

TEST_F(PacksTest, OpeningALanguageAndReloadingTellTheHostOnce)
{
    QSignalSpy changed(packs.get(), &Packs::packsChanged);
    EXPECT_TRUE(packs->ensureOpen(u"sv"_s));
    EXPECT_NE(keeper.lang(u"sv"_s), nullptr);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(notified, 1);
    // Already open, or not installed: nothing moved.
    EXPECT_TRUE(packs->ensureOpen(u"sv"_s));
    // No German edition was copied to the platform, so there is nothing to open and neither the
    // signal nor the host may fire.
    EXPECT_FALSE(packs->ensureOpen(u"de"_s, false));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(notified, 1);

    // The reload brings back both open languages, yet the counts rise only from 1 to 2: one
    // announcement for the whole reload, not one per database.
    packs->reloadDatasets();
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(notified, 2);
    EXPECT_NE(keeper.lang(u"en"_s), nullptr);
    EXPECT_NE(keeper.lang(u"sv"_s), nullptr);
}

TEST_F(PacksTest, AttachedStoresHoldTheQueueAndTheBuilds)
{
    // The library is refused before the user store, and the refusal leaves the facet usable:
    // attaching both in the right order works right after.
    EXPECT_THROW(packs->attach(library), std::logic_error);
    attachStores();
    user.markInstalled(u"lang_en.sqlite"_s, u"2026-02-01T00:00:00Z"_s, 0);
    EXPECT_EQ(packs->installedBuilds().value(u"lang_en.sqlite"_s), u"2026-02-01T00:00:00Z"_s);

    packs->queueDownloads({u"lang_de.sqlite"_s, u"lang_fr.sqlite"_s});
    packs->unqueueDownload(u"lang_de.sqlite"_s);
    EXPECT_EQ(packs->unfinishedDownloads(), (QStringList{u"lang_fr.sqlite"_s}));
    packs->clearUnfinishedDownloads();
    EXPECT_TRUE(packs->unfinishedDownloads().isEmpty());

    // Forgetting the first run clears the chosen primary through the host.
    settings[Setting::Primary] = u"en"_s;
    // The setting goes through the host's clearSetting, which erases the key, so the map must no
    // longer contain it at all.
    packs->forgetFirstRun();
    EXPECT_FALSE(settings.contains(Setting::Primary));
}

TEST_F(PacksTest, ADamagedPackTheBuildDoesNotCarryIsSetAsideAndTheStartIsToldOnce)
{
    attachStores();
    // Makes the later null check meaningful: English has to be open before the damage is reported.
    ASSERT_NE(keeper.lang(u"en"_s), nullptr);
    QSignalSpy changed(packs.get(), &Packs::packsChanged);
    // Two reports for one file arrive before the event loop runs, as two failing reads could send
    // them; they must end in a single message.
    packs->packDamaged(u"lang_en.sqlite"_s);
    packs->packDamaged(u"lang_en.sqlite"_s);
    EXPECT_TRUE(told.isEmpty()) << "nothing is closed under the read that found it";
    // The closing and setting aside wait for the event loop, so the test has to turn it once
    // before looking at the results.
    QCoreApplication::processEvents();

    EXPECT_EQ(told, (QStringList{u"lang_en.sqlite set aside"_s}));
    EXPECT_EQ(keeper.lang(u"en"_s), nullptr);
    EXPECT_NE(keeper.lang(u"sv"_s), nullptr) << "the others reopen";
    EXPECT_FALSE(platform.datasetBytes(u"lang_en.sqlite"_s).has_value());
    // Only a lower bound, since the test does not fix how many announcements the repair makes.
    EXPECT_GE(changed.count(), 1);
    EXPECT_GE(reopened, 1);
}

} // namespace
} // namespace qf
