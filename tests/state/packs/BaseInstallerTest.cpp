/*
 * Checks the installation of data packs that come with the build, without network use. A test
 * writes gzipped packs and a manifest into an assets folder, runs an installer and waits for its
 * callback. It then compares the platform's files, the install records, the session log notes and
 * the error reports. Installed packs are checked for damage in the same run, and a damaged one is
 * replaced from the assets or set aside. The network gate, request list, session log and error
 * sink are shared by the whole process, so each test resets them.
 */
#include "state/packs/BaseInstaller.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "data/packs/Library.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "state/StateFixtures.h"
#include "state/packs/PackSettings.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

class BaseInstallerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
        resetSessionLog();
        platform.init();
        // The sink keeps only the kind and the place of a report, joined by a space, so tests do
        // not depend on message texts.
        setErrorSink([this](const QString& kind, const QString&, const QString& where, const QString&) {
            reports << kind + u' ' + where;
        });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        setErrorSink({});
        resetSessionLog();
        NetGate::instance().resetForTests();
    }
    // Carries the packs with the build stamp; the manifest lists them.
    void carry(const QStringList& names, const QString& builtAt = u"2026-02-01T00:00:00Z"_s)
    {
        Json files = Json::array();
        for (const QString& name : names) {
            // Takes the name up to its first dot, so "lang_en.sqlite" builds the pack "lang_en".
            const QByteArray packed = test::gzip(test::packBytes(scratch, name.section(u'.', 0, 0)));
            assets.write(u"base/"_s + name + u".gz"_s, packed);
            files.push_back(test::packEntry(name, packed, builtAt, 1000));
        }
        // The export name turns up again in the installer's notes as "of set-1".
        Json manifest = {{"export", "set-1"}, {"files", files}};
        assets.write(u"base/base_manifest.json"_s, dumpJson(manifest));
    }
    // Returns once the start may go on, which is not always the end of the work: with behind set,
    // the core may still be installing. It returns void because ASSERT_TRUE can only be used in
    // such functions.
    void run(BaseInstaller& installer, bool behind)
    {
        bool done = false;
        installer.run(behind, [&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    }
    // Keeps only the installer's own lines, so that other entries in the session log cannot upset
    // the counts.
    QStringList notes()
    {
        QStringList out;
        const Json record = sessionLog().current();
        for (const Json& event : record["events"])
            if (const QString text = fromStd(event[1].get<std::string>()); text.startsWith(u"base data"_s))
                out << text;
        return out;
    }

    test::TempDir assets;
    test::TempDir root;
    test::TempDir scratch;
    test::FakePlatform platform{root.path()};
    // The address is on the local machine, so a mistaken request would not leave it.
    Library library{platform, u"https://127.0.0.1:9/appdata/v1/"_s};
    test::MemorySettings settings;
    UserStore records{SqlDatabase::openMemory(), {}};
    PackSettings packSettings{settings.access()};
    QStringList reports;
};

TEST_F(BaseInstallerTest, ABuildWithoutCarriedPacksOnlyNotesIt)
{
    BaseInstaller installer(assets.path(), platform, library, records, packSettings);
    QSignalSpy changed(&installer, &BaseInstaller::changed);
    // Without a manifest the run still has to call back, or the start would wait for ever.
    run(installer, true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(notes(), (QStringList{u"base data: none in this build"_s}));
}

TEST_F(BaseInstallerTest, CarriedPacksInstallWithANoteOfHowLongItTook)
{
    carry({u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_de.sqlite"_s});
    QStringList remembered;
    BaseInstaller installer(assets.path(), platform, library, records, packSettings,
                            [&](const DatasetInfo& e) { remembered << e.name; });
    // Progress is read only while installing, because the total falls back to 0 afterwards and
    // would spoil the last comparison.
    QList<qint64> done;
    qint64 total = 0;
    QObject::connect(&installer, &BaseInstaller::changed, &installer, [&] {
        if (installer.baseInstalling()) {
            done << installer.baseBytesDone();
            total = installer.baseBytesTotal();
        }
    });
    run(installer, false); // a link start: the core comes with the languages
    EXPECT_EQ(platform.listDatasets(), (QStringList{u"core.sqlite"_s, u"lang_de.sqlite"_s, u"lang_en.sqlite"_s}));
    // The languages are installed before the core, although the manifest lists the core first.
    EXPECT_EQ(remembered, (QStringList{u"lang_de.sqlite"_s, u"lang_en.sqlite"_s, u"core.sqlite"_s}));
    EXPECT_EQ(records.installedBuilds().value(u"lang_en.sqlite"_s), u"2026-02-01T00:00:00Z"_s);
    EXPECT_FALSE(installer.baseInstalling());
    EXPECT_EQ(installer.baseBytesTotal(), 0);
    EXPECT_EQ(done.size(), 4); // 0, then after each of the three
    EXPECT_EQ(done.last(), total);
    ASSERT_EQ(notes().size(), 1);
    // The elapsed time differs from run to run, so only its form is checked.
    EXPECT_TRUE(
        QRegularExpression(u"^base data: installed lang_de.sqlite lang_en.sqlite core.sqlite of set-1 in \\d+ ms$"_s)
            .match(notes()[0])
            .hasMatch())
        << notes()[0].toStdString();
    EXPECT_FALSE(installer.baseFailure().has_value());
    // Everything came from the carried packs, so no request may be listed.
    EXPECT_TRUE(RequestList::instance().lines().isEmpty());

    // Again with the same builds: nothing to do, no notification.
    BaseInstaller again(assets.path(), platform, library, records, packSettings);
    QSignalSpy changed(&again, &BaseInstaller::changed);
    run(again, false);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(BaseInstallerTest, ADamagedPackIsSetAsideAndACarriedOneInstalledAgain)
{
    carry({u"core.sqlite"_s, u"lang_en.sqlite"_s});
    // This run also records the builds. Later runs find them current, so only the damage check can
    // lead to another install.
    BaseInstaller first(assets.path(), platform, library, records, packSettings);
    run(first, false);
    const QString en = platform.datasetPath(u"lang_en.sqlite"_s);
    const QByteArray whole = root.read(u"datasets/lang_en.sqlite"_s);
    ASSERT_FALSE(whole.isEmpty());

    // Overwriting keeps the length, so a comparison of sizes alone would miss it. The other two
    // rows change the length.
    const struct
    {
        const char* name;
        std::function<void(QFile&)> damage;
    } cases[] = {
        {"first bytes overwritten", [](QFile& file) { file.write(QByteArray(64, 'x')); }},
        {"truncated", [](QFile& file) { ASSERT_TRUE(file.resize(file.size() / 2)); }},
        {"emptied", [](QFile& file) { ASSERT_TRUE(file.resize(0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        {
            QFile file(en);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            c.damage(file);
        }
        BaseInstaller again(assets.path(), platform, library, records, packSettings);
        run(again, false);
        EXPECT_EQ(again.restored(), QStringList{u"lang_en.sqlite"_s});
        // restored and setAside exclude each other here: a pack that could be replaced from the
        // assets is not listed as set aside.
        EXPECT_TRUE(again.setAside().isEmpty());
        EXPECT_EQ(root.read(u"datasets/lang_en.sqlite"_s), whole);
        // The damaged file is moved to another name rather than deleted.
        EXPECT_TRUE(QFile::exists(en + u".damaged"_s));
        EXPECT_FALSE(again.baseFailure().has_value());
        EXPECT_EQ(reports, QStringList{u"data pack check"_s});
    }

    // A pack the build does not carry is set aside and its record dropped, so it is offered again.
    const QByteArray sv = test::packBytes(scratch, u"sv"_s);
    // The start of the file is intact and only the last 100 bytes are missing, while the record
    // below names the full size.
    root.write(u"datasets/lang_sv.sqlite"_s, sv.left(sv.size() - 100));
    records.markInstalled(u"lang_sv.sqlite"_s, u"2026-02-01T00:00:00Z"_s, sv.size());
    BaseInstaller third(assets.path(), platform, library, records, packSettings);
    run(third, false);
    EXPECT_EQ(third.setAside(), QStringList{u"lang_sv.sqlite"_s});
    EXPECT_TRUE(third.restored().isEmpty());
    EXPECT_FALSE(QFile::exists(platform.datasetPath(u"lang_sv.sqlite"_s)));
    // Were the record kept, the pack would count as installed although its file is gone.
    EXPECT_FALSE(records.installedBuilds().contains(u"lang_sv.sqlite"_s));
    EXPECT_EQ(platform.listDatasets(), (QStringList{u"core.sqlite"_s, u"lang_en.sqlite"_s}));
}

TEST_F(BaseInstallerTest, WholePacksPassTheCheckWithOrWithoutARecordedSize)
{
    const QByteArray pack = test::packBytes(scratch, u"en"_s);
    root.write(u"datasets/lang_en.sqlite"_s, pack);
    // A size of 0 means that none is recorded, so only the file itself is judged.
    EXPECT_TRUE(BaseInstaller::looksWhole(platform, u"lang_en.sqlite"_s, 0));
    EXPECT_TRUE(BaseInstaller::looksWhole(platform, u"lang_en.sqlite"_s, pack.size()));
    // A recorded size must match exactly; one byte of difference is enough to refuse the pack.
    EXPECT_FALSE(BaseInstaller::looksWhole(platform, u"lang_en.sqlite"_s, pack.size() + 1));
    EXPECT_FALSE(BaseInstaller::looksWhole(platform, u"lang_xx.sqlite"_s, 0)) << "no such file";
    root.write(u"datasets/lang_yy.sqlite"_s, QByteArray());
    EXPECT_FALSE(BaseInstaller::looksWhole(platform, u"lang_yy.sqlite"_s, 0)) << "an empty file";
    // The first 16 bytes of an SQLite file are its fixed signature, so a look at the signature
    // alone would accept this one.
    root.write(u"datasets/lang_zz.sqlite"_s, pack.left(16));
    EXPECT_FALSE(BaseInstaller::looksWhole(platform, u"lang_zz.sqlite"_s, 0)) << "a header alone";
}

// With behind requested, the language must be in place when the run calls back, and the core may
// follow. With no language there is nothing to show first, so the core is installed before the
// callback.
TEST_F(BaseInstallerTest, TheCoreGoesBehindTheFirstPageOnlyWhenALanguageIsThere)
{
    const struct
    {
        const char* name;
        QStringList carried;
        bool behind;
    } cases[] = {
        {"a language carried along", {u"core.sqlite"_s, u"lang_en.sqlite"_s}, true},
        {"no language carried or installed", {u"core.sqlite"_s}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A device of its own for each case.
        resetSessionLog();
        test::TempDir device;
        test::FakePlatform fresh{device.path()};
        fresh.init();
        Library freshLibrary{fresh, u"https://127.0.0.1:9/appdata/v1/"_s};
        UserStore freshRecords{SqlDatabase::openMemory(), {}};
        // Rewrites the manifest. The second case lists only the core, even though the language
        // file of the first still lies in the assets.
        carry(c.carried);
        BaseInstaller installer(assets.path(), fresh, freshLibrary, freshRecords, packSettings);
        // Has to watch before the run starts, since the core may be finished by the time run
        // returns.
        QSignalSpy behind(&installer, &BaseInstaller::behindFinished);
        run(installer, true);
        if (!c.behind) {
            // Nothing to read without the core: it is in place before the start goes on.
            EXPECT_TRUE(fresh.listDatasets().contains(u"core.sqlite"_s));
            EXPECT_FALSE(installer.behindRunning());
            EXPECT_EQ(behind.count(), 0);
            ASSERT_EQ(notes().size(), 1);
            EXPECT_TRUE(notes()[0].startsWith(u"base data: installed core.sqlite of set-1 in "_s));
            continue;
        }
        EXPECT_TRUE(fresh.listDatasets().contains(u"lang_en.sqlite"_s));
        // The count is looked at first because wait() only sees later signals and would time out
        // on one that has already come.
        ASSERT_TRUE(behind.count() == 1 || behind.wait(10000));
        EXPECT_FALSE(installer.behindRunning());
        EXPECT_TRUE(fresh.listDatasets().contains(u"core.sqlite"_s));
        // The two parts are noted separately, first the language and then the core behind it.
        ASSERT_EQ(notes().size(), 2);
        EXPECT_TRUE(notes()[0].startsWith(u"base data: installed lang_en.sqlite of set-1 in "_s));
        EXPECT_TRUE(notes()[1].startsWith(u"base data: installed core.sqlite behind the first page, "_s));
    }
}

TEST_F(BaseInstallerTest, AFullDiskGivesNoRoomAndLeavesTheInstalledPacks)
{
    // An older carried core is installed; the newer one does not fit.
    const QByteArray oldCore = test::packBytes(scratch, u"old"_s);
    bool put = false;
    QObject context;
    platform.installDataset(u"core.sqlite"_s, oldCore, &context, [&](Status) { put = true; });
    // The install reports back later, so the record and the installer must wait until the old core
    // is really there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return put; }, 5000));
    // Recorded a month older than the carried build, so the installer has a reason to replace the
    // core.
    records.markInstalled(u"core.sqlite"_s, u"2026-01-01T00:00:00Z"_s, oldCore.size());
    carry({u"core.sqlite"_s, u"lang_en.sqlite"_s});
    // Only the next install fails. Languages go first, so that is lang_en.sqlite, and a second
    // attempt would succeed and show up in the list below.
    platform.failNextInstall(Error{ErrorKind::Io, u"No space left on device"_s, {}});
    BaseInstaller installer(assets.path(), platform, library, records, packSettings);
    run(installer, false);
    // This Io error about missing space is given as its own reason, "no_room".
    EXPECT_EQ(installer.baseFailure(), u"no_room"_s);
    EXPECT_EQ(reports, (QStringList{u"data base bundle install"_s}));
    // The first pack failed: nothing else was tried, the old core is as it was.
    EXPECT_EQ(platform.listDatasets(), (QStringList{u"core.sqlite"_s}));
    EXPECT_EQ(platform.datasetBytes(u"core.sqlite"_s), oldCore.size());
    // The record has to keep matching the file on disk, so the old build stays noted and the newer
    // one can still be told apart.
    EXPECT_EQ(records.installedBuilds().value(u"core.sqlite"_s), u"2026-01-01T00:00:00Z"_s);
    // A failure must end the installing state too, or the progress would seem to run on.
    EXPECT_FALSE(installer.baseInstalling());
}

} // namespace
} // namespace qf
