/*
 * Runs PackInstaller against a local HTTP server to check batches of downloads and the removal of
 * packs. A batch first stores its queue in the settings, then takes the packs one after another:
 * download, close the open datasets, put the file in place, reload, and take the name off the
 * queue. DatasetDownloads shows the progress meanwhile, and callbacks tell of each finished or
 * failed pack and of the end. The tests set up the site and its base address before make() builds
 * the installer, then turn the event loop until the batch ends.
 */
#include "state/packs/PackInstaller.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/net/NetGate.h"
#include "state/packs/PackSiteFixture.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

class PackInstallerTest : public test::PackSiteFixture
{
protected:
    // Builds the installer with hooks that count or record their calls. coreReady and
    // reloadDatasets go on at once, so a batch here waits only for the downloads and the file
    // work.
    void make()
    {
        PackInstaller::Hooks h;
        h.coreReady = [](std::function<void()> go) { go(); };
        h.coreBuiltAt = [this] { return coreBuiltAt; };
        h.closeDatasets = [this] { ++closes; };
        h.reloadDatasets = [this](std::function<void()> done) {
            ++reloads;
            done();
        };
        // Reads the platform anew at each call, so a pack counts as readable as soon as its file
        // is installed.
        h.readableFiles = [this] {
            QStringList langs;
            for (const QString& name : platform.listDatasets())
                if (name.startsWith(u"lang_"_s))
                    langs << name;
            return langs;
        };
        h.languageRemoved = [this](const QString& code) { removedCodes << code; };
        makeInstaller(h);
    }
    // Puts a file in place without the installer, so closes, reloads, the records and the settings
    // stay untouched. mid(5, 2) takes de from lang_de.sqlite and sq from core.sqlite; it only
    // varies the content.
    void installLocally(const QString& name)
    {
        bool done = false;
        platform.installDataset(name, test::packBytes(scratch, name.mid(5, 2)), &context, [&](Status s) {
            EXPECT_TRUE(s.isOk());
            done = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    }
    QStringList queue() { return packSettings.unfinishedDownloads(); }

    // The hook reads this when called, so it gives the value a test has set by then.
    std::optional<QString> coreBuiltAt;
    int closes = 0;
    int reloads = 0;
    QStringList removedCodes;
    QObject context;
};

TEST_F(PackInstallerTest, ABatchWithAnOutdatedCoreFetchesTheCoreOnce)
{
    // Older than the core on the site, so the batch must bring the core along although only de and
    // fr are asked for.
    coreBuiltAt = u"2025-01-01T00:00:00Z"_s;
    const DatasetInfo core = site.add(u"core.sqlite"_s, test::packBytes(scratch, u"core"_s));
    const DatasetInfo de = site.add(u"lang_de.sqlite"_s, test::packBytes(scratch, u"de"_s));
    const DatasetInfo fr = site.add(u"lang_fr.sqlite"_s, test::packBytes(scratch, u"fr"_s));
    library.setBase(site.base());
    make();
    QStringList done;
    bool finished = false;
    ASSERT_TRUE(installer->installDatasets(
        {de, fr}, {core, de, fr}, [&](const DatasetInfo& e) { done << e.name; }, {}, [&] { finished = true; }));
    // The stored queue holds what was asked for; the added core is not part of it.
    EXPECT_EQ(queue(), (QStringList{de.name, fr.name}));
    // Either is right here, since the batch may still run or have ended within the call.
    EXPECT_TRUE(downloads.busy() || finished);
    // While one runs, a second batch is refused and changes nothing.
    EXPECT_FALSE(installer->installDatasets({core}, {core}, {}, {}));
    EXPECT_EQ(queue(), (QStringList{de.name, fr.name}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));

    // The core is installed too, but the callback tells only of the packs that were asked for.
    EXPECT_EQ(done, (QStringList{de.name, fr.name}));
    EXPECT_EQ(server.requestCount(u"/appdata/v1/core.sqlite.gz"_s), 1);
    EXPECT_EQ(platform.listDatasets(), (QStringList{u"core.sqlite"_s, de.name, fr.name}));
    EXPECT_EQ(records.installedBuilds().value(u"core.sqlite"_s), core.builtAt);
    // One close and one reload for each installed file: core, de and fr.
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(reloads, 3);
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(settings.values.value(u"download_queue"_s), QString());
    EXPECT_FALSE(downloads.busy());
    EXPECT_TRUE(downloads.queued().isEmpty());
    EXPECT_DOUBLE_EQ(downloads.overall(), 1.0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(PackInstallerTest, AQuitDuringTheSecondPackLeavesItAndTheThirdQueued)
{
    coreBuiltAt = u"2026-02-01T00:00:00Z"_s; // the site's core: nothing to add
    const DatasetInfo core = site.add(u"core.sqlite"_s, test::packBytes(scratch, u"core"_s));
    const DatasetInfo a = site.add(u"lang_de.sqlite"_s, test::packBytes(scratch, u"de"_s));
    const DatasetInfo b = site.add(u"lang_fr.sqlite"_s, test::packBytes(scratch, u"fr"_s));
    const DatasetInfo c = site.add(u"lang_es.sqlite"_s, test::packBytes(scratch, u"es"_s));
    // Sends 100 of 4096 bytes and then hangs, so the second pack stays the current one for as long
    // as the test needs.
    test::LocalHttpServer::Reply stall;
    stall.body = QByteArray(4096, 'x');
    stall.stallAfter = 100;
    server.route(u"/appdata/v1/lang_fr.sqlite.gz"_s, stall);
    library.setBase(site.base());
    make();
    ASSERT_TRUE(installer->installDatasets({a, b, c}, {core, a, b, c}, {}, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads.current() == b.name; }, 10000));
    EXPECT_EQ(downloads.name(), b.name);
    // The running pack is no longer in queued(), but the stored queue below still names it,
    // because it is not installed yet.
    EXPECT_EQ(downloads.queued(), (QSet<QString>{c.name}));
    installer.reset(); // the program quits here
    EXPECT_EQ(settings.values.value(u"download_queue"_s), uR"(["lang_fr.sqlite","lang_es.sqlite"])"_s);
    // A new PackSettings over the same store reads what the next start of the program would find.
    EXPECT_EQ(PackSettings(settings.access()).unfinishedDownloads(), (QStringList{b.name, c.name}));
}

TEST_F(PackInstallerTest, AFailedPackIsToldAndTheBatchGoesOn)
{
    coreBuiltAt = u"2026-02-01T00:00:00Z"_s;
    const DatasetInfo core = site.add(u"core.sqlite"_s, test::packBytes(scratch, u"core"_s));
    const DatasetInfo de = site.add(u"lang_de.sqlite"_s, test::packBytes(scratch, u"de"_s));
    const DatasetInfo fr = site.add(u"lang_fr.sqlite"_s, test::packBytes(scratch, u"fr"_s));
    server.route(u"/appdata/v1/lang_de.sqlite.gz"_s, 503, "busy");
    library.setBase(site.base());
    make();
    QStringList failed;
    QStringList done;
    bool finished = false;
    ASSERT_TRUE(installer->installDatasets(
        {de, fr}, {core, de, fr},
        [&](const DatasetInfo& e) {
            // The name is noted before the throw, so the test can see that the callback ran for
            // French. The exception must end up in the reports, and the finished callback must
            // still come.
            done << e.name;
            throw std::runtime_error("the screen is gone"); // must not break the batch
        },
        [&](const DatasetInfo& e, const Error& error) { failed << e.name + u": "_s + error.key; },
        [&] { finished = true; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
    EXPECT_EQ(failed, (QStringList{u"lang_de.sqlite: 503 for lang_de.sqlite.gz"_s}));
    EXPECT_EQ(done, (QStringList{fr.name}));
    // The first report is the failed download, the second the exception from the callback.
    EXPECT_EQ(reports, (QStringList{u"net library download lang_de.sqlite"_s, u"net library download message"_s}));
    // A failed pack leaves the queue as well, so it does not count as unfinished at the next
    // start.
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(PackInstallerTest, ProgressArrivesWhileTheEventLoopTurns)
{
    coreBuiltAt = u"2026-02-01T00:00:00Z"_s;
    QByteArray big(256 * 1024, Qt::Uninitialized);
    // Random bytes keep the packed file near 256 KB. In chunks of 16 KB that makes at least 16
    // pieces, 5 ms apart, enough for several progress steps.
    for (char& byte : big)
        byte = char(QRandomGenerator::global()->bounded(256)); // does not pack smaller
    const DatasetInfo core = site.add(u"core.sqlite"_s, test::packBytes(scratch, u"core"_s));
    const DatasetInfo de = site.add(u"lang_de.sqlite"_s, big);
    test::LocalHttpServer::Reply slow;
    // Packed from the same bytes that were given to site.add, so the slow reply still matches the
    // entry's size and checksum.
    slow.body = test::gzip(big);
    slow.chunkSize = 16 * 1024;
    slow.chunkIntervalMs = 5;
    server.route(u"/appdata/v1/lang_de.sqlite.gz"_s, slow);
    library.setBase(site.base());
    make();
    QList<double> overall;
    QObject::connect(&downloads, &DatasetDownloads::changed, &context, [&] {
        // Values outside a running batch are left out, as they would disturb the check for a
        // rising order.
        if (downloads.busy())
            overall << downloads.overall();
    });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &context, [&] { ++ticks; });
    ticker.start(1);
    bool finished = false;
    ASSERT_TRUE(installer->installDatasets({de}, {core, de}, {}, {}, [&] { finished = true; }));
    // Taken after installDatasets has returned. The timer can fire only while the event loop
    // turns, so a higher number at the end shows that the download did not block it.
    const int ticksAtStart = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
    EXPECT_GT(ticks, ticksAtStart);
    // Only values strictly between 0 and 1 count, so the start and the end cannot pass for
    // progress.
    const auto between = std::count_if(overall.begin(), overall.end(), [](double f) { return f > 0 && f < 1; });
    EXPECT_GE(between, 3);
    EXPECT_TRUE(std::is_sorted(overall.begin(), overall.end()));
    EXPECT_EQ(platform.datasetBytes(de.name), big.size());
}

TEST_F(PackInstallerTest, RemovingTheLastLanguageOrTheCoreAnswersFalseAndTouchesNothing)
{
    installLocally(u"core.sqlite"_s);
    installLocally(u"lang_de.sqlite"_s);
    records.markInstalled(u"core.sqlite"_s, u"a"_s, 1);
    records.markInstalled(u"lang_de.sqlite"_s, u"b"_s, 1);
    make();
    // German is the only language, the core is needed by all of them, and the last two names are
    // no packs: one lacks the lang_ prefix, the other ends in .part.
    for (const QString& name : {u"lang_de.sqlite"_s, u"core.sqlite"_s, u"user.sqlite"_s, u"lang_de.sqlite.part"_s}) {
        SCOPED_TRACE(name.toStdString());
        std::optional<bool> ok;
        installer->removeDataset(name, [&](bool answer) { ok = answer; });
        // Checked without turning the event loop: a refusal answers before removeDataset returns.
        ASSERT_TRUE(ok.has_value());
        EXPECT_FALSE(*ok);
    }
    EXPECT_EQ(platform.listDatasets(), (QStringList{u"core.sqlite"_s, u"lang_de.sqlite"_s}));
    // A refusal comes before the datasets are closed, so the reader is not interrupted.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(records.installedBuilds().size(), 2);
    EXPECT_TRUE(settings.values.isEmpty());

    // With a second language in place the same call for German succeeds. This install bypasses the
    // hooks, so the single close and reload below belong to the removal.
    installLocally(u"lang_fr.sqlite"_s);
    std::optional<bool> ok;
    installer->removeDataset(u"lang_de.sqlite"_s, [&](bool answer) { ok = answer; });
    ASSERT_EQ(ok, true);
    EXPECT_EQ(platform.listDatasets(), (QStringList{u"core.sqlite"_s, u"lang_fr.sqlite"_s}));
    EXPECT_FALSE(records.installedBuilds().contains(u"lang_de.sqlite"_s));
    // The removal is also kept in the settings, apart from the install records, which just lose
    // their entry.
    EXPECT_EQ(settings.values.value(u"removed_on_purpose"_s), u"lang_de.sqlite"_s);
    EXPECT_EQ(removedCodes, (QStringList{u"de"_s}));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(reloads, 1);
}

} // namespace
} // namespace qf
