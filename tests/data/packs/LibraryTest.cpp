/*
 * Drives Library against a local HTTP server, a local folder and a reader for carried packs, from
 * fetching the catalogue through digest check and unpacking to the install on a fake platform. The
 * fixture turns asynchronous calls into blocking ones by running the event loop until the callback
 * has stored its answer, so the tests read from top to bottom. Many of them also count server
 * hits, request lines or installs, which shows how far a refused operation got. The plan and label
 * tests at the end call static functions and need no fixture.
 */
#include "data/packs/Library.h"

#include <atomic>

#include <QElapsedTimer>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "platform/sql/SqlDatabase.h"
#include "support/EventDrain.h"
#include "support/FakePlatform.h"
#include "support/ServedTest.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::FakePlatform;
using test::LocalHttpServer;

// One row to read back and one table to try a write on, enough to show that an installed pack
// really opens.
constexpr auto kPackSql = R"(CREATE TABLE meta(k TEXT PRIMARY KEY, v TEXT);
INSERT INTO meta VALUES('lang','en');)";

// Holds the answer of one asynchronous call. The callback captures this, so the Waiter must stay
// in place until the call has answered. The value is not cleared, so use a new Waiter for each
// call; a second wait would return at once with the old answer.
template <class T> struct Waiter
{
    std::optional<T> value;
    std::function<void(T)> callback()
    {
        return [this](T v) { value = std::move(v); };
    }
    // Runs the event loop while waiting, because the callback needs it; a plain sleep would block
    // the very answer it waits for. Gives false when ms run out.
    bool wait(int ms = 8000)
    {
        return QTest::qWaitFor([this] { return value.has_value(); }, ms);
    }
};

// An empty argument leaves its key out instead of writing an empty text, which is how tests get an
// entry without gz or digest. The kind follows from the name: core.sqlite is core, anything else
// is lang.
Json entryJson(const QString& name, const QString& gz, const QString& gzSha, const QString& sha = {})
{
    Json entry = Json::object();
    entry["name"] = toStd(name);
    entry["kind"] = name == u"core.sqlite"_s ? "core" : "lang";
    entry["built_at"] = "2026-01-31T08:15:00Z";
    if (!gz.isEmpty())
        entry["gz"] = toStd(gz);
    if (!gzSha.isEmpty())
        entry["gz_sha256"] = toStd(gzSha);
    if (!sha.isEmpty())
        entry["sha256"] = toStd(sha);
    return entry;
}

class LibraryTest : public test::ServedTest
{
protected:
    void SetUp() override
    {
        // The inherited set-up goes first, so that what ServedTest provides is ready before this
        // fixture adds its own parts.
        ServedTest::SetUp();
        platform.init();
        pack = buildPack();
    }

    // SQLite builds the database as a file, so it is written to scratch and read back as the bytes
    // that tests pack and serve.
    QByteArray buildPack()
    {
        test::buildSqlite(scratch.path(u"pack.sqlite"_s), QString::fromUtf8(kPackSql));
        return scratch.read(u"pack.sqlite"_s);
    }
    QString remoteBase() const { return server.baseUrl() + u"/appdata/v1/"_s; }
    // Uses the same path as remoteBase(), so a Library on that base finds the file. Serving a name
    // again replaces the earlier reply.
    void serve(const QString& name, const QByteArray& bytes) { server.route(u"/appdata/v1/"_s + name, 200, bytes); }
    // The digest covers the packed bytes, not the database inside them. Nothing is served here:
    // the caller pairs this with serve() for the name plus .gz.
    DatasetInfo packedEntry(const QString& name, const QByteArray& packed)
    {
        return DatasetInfo::fromJson(entryJson(name, name + u".gz"_s, test::sha256Hex(packed))).value();
    }

    // Blocks until the install has answered. With no reader given, the library reads from its own
    // base. A timeout fails the test and yields a "no answer" status, so callers can inspect the
    // result without touching an empty optional.
    Status install(Library& library, const DatasetInfo& entry, Library::PackReader from = {},
                   QList<double>* progress = nullptr)
    {
        Waiter<Status> done;
        library.install(
            entry,
            [progress](double fraction) {
                if (progress)
                    progress->append(fraction);
            },
            std::move(from), &context, done.callback());
        EXPECT_TRUE(done.wait());
        return done.value.value_or(Status::failure(ErrorKind::Other, u"no answer"_s));
    }
    // Blocks like install() and returns the packs only. The audio packs of the same catalogue stay
    // in the library, where audioPacks() gives them out.
    Result<QList<DatasetInfo>> manifest(Library& library)
    {
        Waiter<Result<QList<DatasetInfo>>> done;
        library.fetchManifest(&context, done.callback());
        EXPECT_TRUE(done.wait());
        return done.value.value_or(Result<QList<DatasetInfo>>::failure(ErrorKind::Other, u"no answer"_s));
    }

    test::TempDir scratch;
    test::TempDir root;
    // Members are built in the order they are declared, so root has to stand above platform, which
    // takes its path.
    FakePlatform platform{root.path()};
    QObject context;
    QByteArray pack;
};

TEST_F(LibraryTest, SiteBasesJoinTheBuiltInDataSiteOrStayUnsetWithoutOne)
{
    // Whether a data site is built in depends on the build, so both outcomes are accepted. The two
    // checks after the branch hold either way.
    if (Library::defaultSite().isEmpty()) {
        EXPECT_EQ(Library::defaultBase(), QString());
        EXPECT_EQ(Library::baseFromSetting(u"/appdata/v2/"_s), QString());
    } else {
        EXPECT_EQ(Library::defaultBase(), Library::defaultSite() + u"/appdata/v1/"_s);
        EXPECT_EQ(Library::baseFromSetting(u"/appdata/v2/"_s), Library::defaultSite() + u"/appdata/v2/"_s);
    }
    EXPECT_EQ(Library::baseFromSetting(std::nullopt), Library::defaultBase());
    // This starts with a slash just as /appdata/v2/ does, yet it is kept as a local folder, so the
    // leading slash alone does not decide.
    EXPECT_EQ(Library::baseFromSetting(u"/Users/x/packs"_s), u"/Users/x/packs"_s);

    // The file scheme is stripped to a plain path, and a missing final slash is supplied: a base
    // ending in v1 and one ending in v1/ both give v1/manifest.json.
    const struct
    {
        const char* base;
        const char* joined;
        bool local;
    } cases[] = {
        {"/Users/x/packs", "/Users/x/packs/manifest.json", true},
        {"file:///Users/x/packs/", "/Users/x/packs/manifest.json", true},
        {"https://h.invalid/appdata/v1/", "https://h.invalid/appdata/v1/manifest.json", false},
        {"https://h.invalid/appdata/v1", "https://h.invalid/appdata/v1/manifest.json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        Library library(platform, QString::fromUtf8(c.base));
        EXPECT_EQ(library.joined(u"manifest.json"_s), QString::fromUtf8(c.joined));
        EXPECT_EQ(library.isLocal(), c.local);
    }
}

// Reads local files slowly and tells when a read has ended.
class SlowReadPlatform : public FakePlatform
{
public:
    using FakePlatform::FakePlatform;
    std::optional<QByteArray> readLocalFile(const QString& path) override
    {
        // Long enough for the test to let go of the library while the read is still running.
        QThread::msleep(150);
        std::optional<QByteArray> bytes = FakePlatform::readLocalFile(path);
        // Set after the bytes are in hand, so true means that the read ran to its end.
        ended = true;
        return bytes;
    }
    // Atomic because a worker thread sets it and the test's thread reads it.
    std::atomic<bool> ended = false;
};

TEST_F(LibraryTest, GoingAwayWaitsForALocalReadStillRunning)
{
    scratch.write(u"packs/manifest.json"_s, dumpJson({{"schema", 1}, {"files", Json::array()}}));
    test::TempDir home;
    // Declared outside the inner block, so the platform outlives the library and its flag can
    // still be read.
    SlowReadPlatform slow(home.path());
    slow.init();
    {
        Library local(slow, scratch.path(u"packs"_s));
        // Nothing waits for the answer. The library is destroyed at the brace below, which is the
        // moment under test, so the callback has nothing to do.
        local.fetchManifest(&local, [](const Result<QList<DatasetInfo>>&) {});
    }
    // The worker used the platform after the library had gone; now the library waits for it.
    EXPECT_TRUE(slow.ended);
}

TEST_F(LibraryTest, ReadsTheCatalogueFromALocalFolderAndFromTheServer)
{
    // Neither entry has a digest, and lang_en names no packed file. Both are still listed, since
    // the digest matters only when a pack is installed.
    Json catalogue = {
        {"schema", 1},
        {"files",
         Json::array({entryJson(u"core.sqlite"_s, u"core.sqlite.gz"_s, {}), entryJson(u"lang_en.sqlite"_s, {}, {})})},
        {"audio", Json::array({{{"name", "g.zip"}, {"kind", "audio"}, {"set", "g"}, {"format", "m4a"}}})}};
    const QByteArray text = dumpJson(catalogue);
    scratch.write(u"packs/manifest.json"_s, text);
    serve(u"manifest.json"_s, text);

    for (const QString& base :
         {scratch.path(u"packs"_s), u"file://"_s + scratch.path(u"packs"_s) + u"/"_s, remoteBase()}) {
        SCOPED_TRACE(base.toStdString());
        Library library(platform, base);
        const auto packs = manifest(library);
        ASSERT_TRUE(packs.isOk()) << packs.error().toString().toStdString();
        ASSERT_EQ(packs->size(), 2);
        EXPECT_EQ(packs->at(0).name, u"core.sqlite"_s);
        EXPECT_EQ(packs->at(0).kind, DatasetKind::Core);
        ASSERT_EQ(library.audioPacks().size(), 1);
        EXPECT_EQ(library.audioPacks()[0].set, u"g"_s);
    }
    // Three libraries ran, but two of them read the folder, so one request is all the server may
    // have seen.
    EXPECT_EQ(server.requestCount(u"/appdata/v1/manifest.json"_s), 1);
}

TEST_F(LibraryTest, CatalogueFailuresHaveTheirOwnTexts)
{
    Library library(platform, remoteBase());
    // Nothing is served yet, so the server has no such route. The remote message names just the
    // file, while the local one further down gives the full path.
    const auto missing = manifest(library);
    ASSERT_FALSE(missing.isOk());
    EXPECT_EQ(missing.error().key, u"404 for manifest.json"_s);

    Library local(platform, scratch.path(u"none"_s));
    const auto absent = manifest(local);
    ASSERT_FALSE(absent.isOk());
    EXPECT_EQ(absent.error().key, u"Not found: "_s + scratch.path(u"none/manifest.json"_s));

    // A catalogue with neither schema nor files is accepted. It fills the audio list that the
    // refused catalogue below must leave alone.
    serve(u"manifest.json"_s,
          dumpJson(
              Json{{"audio", Json::array({{{"name", "a.zip"}, {"kind", "audio"}, {"set", "s"}, {"format", "m4a"}}})}}));
    ASSERT_TRUE(manifest(library).isOk());
    ASSERT_EQ(library.audioPacks().size(), 1);

    // This catalogue has no audio key, so if it were applied in spite of its schema, the audio
    // list would drop from one to none.
    serve(u"manifest.json"_s, dumpJson(Json{{"schema", 2}, {"files", Json::array()}}));
    const auto tooNew = manifest(library);
    ASSERT_FALSE(tooNew.isOk());
    EXPECT_EQ(tooNew.error().kind, ErrorKind::AppTooOld);
    EXPECT_EQ(tooNew.error().key, u"the data is schema 2, this app reads schema 1"_s);
    EXPECT_EQ(library.audioPacks().size(), 1) << "a refused catalogue leaves the audio packs";

    // The third text shows that one entry of the wrong type fails the whole catalogue, whereas a
    // readable entry with an unsuitable name is merely skipped.
    for (const QByteArray& bad :
         {QByteArray("[1,2]"), QByteArray("not json"), QByteArray(R"({"files":[{"name":5}]})")}) {
        SCOPED_TRACE(bad.toStdString());
        serve(u"manifest.json"_s, bad);
        const auto result = manifest(library);
        ASSERT_FALSE(result.isOk());
        EXPECT_EQ(result.error().kind, ErrorKind::Format);
    }
}

TEST_F(LibraryTest, CatalogueSkipsNamesThatAreNotPacks)
{
    const Json catalogue = Json::parse(R"({
      "files": [
        {"name": "user.sqlite"},
        {"name": "lang_en.db"},
        {"name": "lang_en.sqlite", "gz": "../x.gz"},
        {"name": "lang_de.sqlite", "gz": ".hidden.gz"},
        {"name": "lang_fr.sqlite", "gz": "lang_fr.sqlite.gz"},
        {"name": "clips.zip", "kind": "audio"}
      ],
      "audio": [
        {"name": "a.zip", "kind": "audio", "set": "s"},
        {"name": "b.zip", "kind": "audio", "set": "s", "format": "m4a"},
        {"name": "c.zip", "kind": "lang", "set": "s", "format": "m4a"}
      ]})");
    const auto manifest = Library::parseManifest(catalogue);
    ASSERT_TRUE(manifest.isOk());
    // Of the six files only lang_fr.sqlite is left as a pack: the others have a name that is no
    // pack name, a gz that leaves the folder or starts with a dot, or the audio kind.
    ASSERT_EQ(manifest->packs.size(), 1);
    EXPECT_EQ(manifest->packs[0].name, u"lang_fr.sqlite"_s);
    // The audio kind moves clips.zip here from files, ahead of the audio array and without needing
    // a set or format. In the array itself a.zip falls out for want of a format and c.zip for its
    // kind.
    ASSERT_EQ(manifest->audio.size(), 2);
    EXPECT_EQ(manifest->audio[0].name, u"clips.zip"_s);
    EXPECT_EQ(manifest->audio[1].name, u"b.zip"_s);
}

TEST_F(LibraryTest, InstallsAPackedPackFromTheServerAndOpensItDefensively)
{
    const QByteArray packed = test::gzip(pack);
    serve(u"lang_en.sqlite.gz"_s, packed);
    Library library(platform, remoteBase());
    QList<double> progress;
    const Status status = install(library, packedEntry(u"lang_en.sqlite"_s, packed), {}, &progress);
    ASSERT_TRUE(status.isOk()) << status.toString().toStdString();
    EXPECT_EQ(QFile(platform.datasetPath(u"lang_en.sqlite"_s)).size(), pack.size());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    // Equal neighbours pass, so a fraction may repeat, but it must not fall.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    const auto lines = RequestList::instance().lines();
    ASSERT_EQ(lines.size(), 1);
    // The file fetched was lang_en.sqlite.gz; the line names the pack, without the .gz.
    EXPECT_EQ(requestSentenceKey(lines[0]).name, u"lang_en.sqlite"_s);

    SqlDatabase db = platform.openDataset(u"lang_en.sqlite"_s);
    // Starts at -1, which is neither on nor off, so a query that wrote nothing would fail the
    // checks below.
    int defensive = -1;
    int trusted = -1;
    // A negative argument makes SQLite report the setting without changing it, so this reads what
    // openDataset chose.
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, -1, &trusted);
    EXPECT_EQ(defensive, 1);
    EXPECT_EQ(trusted, 0);
    SqlStatement row = db.prepare(u"SELECT v FROM meta WHERE k = ?1"_s, u"lang"_s);
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), u"en"_s);
    // Defensive mode does not stop an ordinary INSERT, so this checks a separate rule: an opened
    // pack cannot be written.
    EXPECT_ANY_THROW(db.exec(u"INSERT INTO meta VALUES('x','y')"_s));
}

TEST_F(LibraryTest, DamagedDownloadsLeaveTheInstalledPackUntouched)
{
    // A different database goes in first, so a replaced file would show in its bytes and not just
    // in the install count.
    test::buildSqlite(scratch.path(u"old.sqlite"_s), u"CREATE TABLE old(x);"_s);
    const QByteArray old = scratch.read(u"old.sqlite"_s);
    Waiter<Status> first;
    platform.installDataset(u"lang_en.sqlite"_s, old, &context, first.callback());
    ASSERT_TRUE(first.wait());
    // Taken after the set-up install, so the loop notices only installs that a damaged download
    // led to.
    const int installs = platform.installCount();

    const QByteArray packed = test::gzip(pack);
    const QByteArray notGzip = "these bytes are not gzip at all";
    // The cases fail at different steps but share one error. With 63 digits the bytes are right,
    // yet a digest that is nearly complete is no match. With notGzip the digest agrees, so only
    // the unpacking can fail.
    const struct
    {
        const char* name;
        QByteArray served;
        QString digest;
    } cases[] = {
        {"wrong digest", packed, test::sha256Hex("other")},
        {"digest of 63 digits", packed, test::sha256Hex(packed).left(63)},
        {"flipped byte", test::flipped(packed, packed.size() / 2), test::sha256Hex(packed)},
        {"truncated", test::truncated(packed, 10), test::sha256Hex(packed)},
        {"matching digest but no gzip", notGzip, test::sha256Hex(notGzip)},
        {"no digest over the network", packed, {}},
    };
    // One library serves all the cases, so a failed install must also leave it fit for the next
    // one.
    Library library(platform, remoteBase());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve(u"lang_en.sqlite.gz"_s, c.served);
        DatasetInfo entry = packedEntry(u"lang_en.sqlite"_s, packed);
        entry.gzSha256 = c.digest;
        const Status status = install(library, entry);
        ASSERT_FALSE(status.isOk());
        EXPECT_EQ(status.error().kind, ErrorKind::DamagedDownload);
        EXPECT_EQ(status.error().key, u"the download is damaged (checksum)"_s);
        EXPECT_EQ(platform.installCount(), installs);
        QFile installed(platform.datasetPath(u"lang_en.sqlite"_s));
        ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
        EXPECT_EQ(installed.readAll(), old);
    }
}

TEST_F(LibraryTest, DigestRulesDependOnWhereThePackComesFrom)
{
    const QByteArray packed = test::gzip(pack);
    scratch.write(u"packs/lang_en.sqlite"_s, pack);
    scratch.write(u"packs/lang_en.sqlite.gz"_s, packed);
    serve(u"lang_en.sqlite"_s, pack);
    // Names no packed file, so the library reads lang_en.sqlite itself, which is why the plain
    // file is both written and served.
    DatasetInfo plain = DatasetInfo::fromJson(entryJson(u"lang_en.sqlite"_s, {}, {})).value();

    Library local(platform, scratch.path(u"packs"_s));
    EXPECT_TRUE(install(local, plain).isOk()) << "a local pack without a digest installs";

    Library remote(platform, remoteBase());
    // The file is there on the server, so this is not a 404: the absent digest is what refuses it.
    EXPECT_EQ(install(remote, plain).error().kind, ErrorKind::DamagedDownload);

    DatasetInfo unchecked = packedEntry(u"lang_en.sqlite"_s, packed);
    unchecked.gzSha256.clear();
    // Stands in for a bundle's reader. It is given to the local library, which accepts a pack
    // without a digest from its own folder, so the refusals below come from the reader being used.
    auto carried = [&](const QString& name) -> Result<QByteArray> { return scratch.read(u"packs/"_s + name); };
    EXPECT_EQ(install(local, unchecked, carried).error().kind, ErrorKind::DamagedDownload)
        << "carried packs always need their digest";
    EXPECT_EQ(install(local, plain, carried).error().kind, ErrorKind::DamagedDownload)
        << "carried packs are always packed";

    DatasetInfo upper = packedEntry(u"lang_en.sqlite"_s, packed);
    upper.gzSha256 = upper.gzSha256.toUpper();
    EXPECT_TRUE(install(local, upper, carried).isOk()) << "the digest is lower-cased first";
}

TEST_F(LibraryTest, OfflineRefusesEveryRemoteReadOnceAndNeverRetries)
{
    const QByteArray packed = test::gzip(pack);
    // Both files are served, so the refusals and the zero hits can be put down to the offline
    // switch and not to a missing route.
    serve(u"manifest.json"_s, "{}");
    serve(u"lang_en.sqlite.gz"_s, packed);
    NetGate::instance().setOffline(true);
    Library library(platform, remoteBase());

    const auto catalogue = manifest(library);
    ASSERT_FALSE(catalogue.isOk());
    EXPECT_EQ(catalogue.error().kind, ErrorKind::Offline);
    const Status status = install(library, packedEntry(u"lang_en.sqlite"_s, packed));
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().kind, ErrorKind::Offline);
    // Lets work that is already queued run before the counts are taken; otherwise a retry waiting
    // there would go unseen.
    test::drainEvents();

    EXPECT_EQ(server.totalRequests(), 0);
    const auto lines = RequestList::instance().lines();
    ASSERT_EQ(lines.size(), 2) << "one line for each refused request, no retries";
    EXPECT_TRUE(lines[0].refused);
    EXPECT_TRUE(lines[1].refused);
    EXPECT_EQ(platform.installCount(), 0);
}

TEST_F(LibraryTest, OfflineDuringADownloadStopsItBeforeInstalling)
{
    const QByteArray packed = test::gzip(pack);
    LocalHttpServer::Reply trickle;
    // The pack goes out in pieces of 256 bytes, 30 ms apart, so the download is still under way
    // when the switch is thrown.
    trickle.body = packed;
    trickle.chunkSize = 256;
    trickle.chunkIntervalMs = 30;
    server.route(u"/appdata/v1/lang_en.sqlite.gz"_s, trickle);
    Library library(platform, remoteBase());
    Waiter<Status> done;
    bool cut = false;
    library.install(
        packedEntry(u"lang_en.sqlite"_s, packed),
        [&](double) {
            // Progress may be reported many times, but only the first report throws the switch.
            if (!cut) {
                cut = true;
                // The zero timer fires after this callback has returned, so the transfer is not
                // stopped from inside its own progress report.
                QTimer::singleShot(0, [] { NetGate::instance().setOffline(true); });
            }
        },
        {}, &context, done.callback());
    ASSERT_TRUE(done.wait());
    ASSERT_FALSE(done.value->isOk());
    EXPECT_EQ(done.value->error().kind, ErrorKind::Offline);
    EXPECT_EQ(platform.installCount(), 0);
    // The one request is the download that was cut short, so it was not tried again.
    EXPECT_EQ(server.totalRequests(), 1);
}

TEST_F(LibraryTest, EachTransferGetsItsOwnClientClosedAfterwards)
{
    const QByteArray packed = test::gzip(pack);
    serve(u"manifest.json"_s, "{}");
    serve(u"lang_en.sqlite.gz"_s, packed);
    // A QPointer becomes null when its object is destroyed, so the list watches the clients
    // without owning them.
    QList<QPointer<HttpClient>> made;
    // The library calls this factory for each client it needs and takes ownership, while the test
    // keeps only the watching pointer.
    Library library(platform, remoteBase(), [&made] {
        auto client = std::make_unique<HttpClient>();
        made.append(client.get());
        return client;
    });
    ASSERT_TRUE(manifest(library).isOk());
    ASSERT_TRUE(install(library, packedEntry(u"lang_en.sqlite"_s, packed)).isOk());
    ASSERT_EQ(made.size(), 2);
    // A client may be deleted through the event loop after the answer has arrived, so the check
    // waits instead of looking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !made[0] && !made[1]; }, 2000)) << "both clients are gone";
}

TEST_F(LibraryTest, NamesThatBreakThePackRulesNeverReachAPath)
{
    Library library(platform, remoteBase());
    // These entries do not pass through parseManifest, so install has to check the names by
    // itself. The first has a bad pack name, the second a good name with a bad gz path.
    DatasetInfo escape;
    escape.name = u"../user.sqlite"_s;
    DatasetInfo sneaky =
        DatasetInfo::fromJson(entryJson(u"lang_en.sqlite"_s, u"../../x.gz"_s, test::sha256Hex("x"))).value();
    for (const DatasetInfo& entry : {escape, sneaky}) {
        SCOPED_TRACE(entry.name.toStdString());
        const Status status = install(library, entry);
        ASSERT_FALSE(status.isOk());
        EXPECT_EQ(status.error().kind, ErrorKind::Argument);
    }
    // The refusal comes before any transfer, so a bad name is not even sent to the server.
    EXPECT_EQ(server.totalRequests(), 0);
    EXPECT_EQ(platform.installCount(), 0);
}

TEST_F(LibraryTest, InstallingA20MbPackKeepsTheEventLoopTurning)
{
    QByteArray big(20 * 1024 * 1024, '\0');
    QRandomGenerator generator(7);
    // Random bytes hardly shrink, so download, hashing and unpacking all handle about 20 MB, where
    // zeros would pack to very little. The fixed seed gives the same bytes on each run. The count
    // is in 32-bit words, hence the size divided by 4.
    generator.fillRange(reinterpret_cast<quint32*>(big.data()), big.size() / 4);
    const QByteArray packed = test::gzip(big);
    serve(u"lang_big.sqlite.gz"_s, packed);
    Library library(platform, remoteBase());
    const DatasetInfo entry = packedEntry(u"lang_big.sqlite"_s, packed);

    int ticks = 0;
    qint64 longestGapMs = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QElapsedTimer total;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        // Returns the time since the last tick and starts the next measurement in one step.
        const qint64 gap = sinceTick.restart();
        longestGapMs = std::max(longestGapMs, gap);
    });
    total.start();
    // Started before install is called, so the first gap also includes the time that call takes to
    // return.
    sinceTick.start();
    Waiter<Status> done;
    library.install(entry, {}, {}, &context, done.callback());
    ticker.start();
    // The default wait of 8 seconds is meant for small packs, so this one gets a minute.
    ASSERT_TRUE(done.wait(60000));
    ticker.stop();
    // Figures for the report, never asserted: speed lives in benchmarks.
    RecordProperty("install_ms", std::to_string(total.elapsed()));
    RecordProperty("longest_tick_gap_ms", std::to_string(longestGapMs));
    ASSERT_TRUE(done.value->isOk()) << done.value->toString().toStdString();
    EXPECT_GT(ticks, 0) << "the timer fired while gunzip and SHA-256 ran";
    EXPECT_EQ(platform.datasetBytes(u"lang_big.sqlite"_s), big.size());
}

TEST(LibraryPlan, PutsTheCoreFirstWhenItIsMissingOrOlder)
{
    DatasetInfo core;
    core.name = u"core.sqlite"_s;
    core.kind = DatasetKind::Core;
    core.builtAt = u"2026-02-01T00:00:00Z"_s;
    DatasetInfo en;
    en.name = u"lang_en.sqlite"_s;
    // The core is listed last, so its place at the front of a plan comes from the plan and not
    // from the catalogue.
    const QList<DatasetInfo> packs{en, core};

    // The last argument is the build time of the installed core. The same time gives just lang_en;
    // a January time, older than the catalogue's February one, or no time at all puts the core in
    // front.
    EXPECT_EQ(Library::installPlan(en, packs, core.builtAt), QList<DatasetInfo>{en});
    EXPECT_EQ(Library::installPlan(en, packs, u"2026-01-01T00:00:00Z"_s), (QList<DatasetInfo>{core, en}));
    EXPECT_EQ(Library::installPlan(en, packs, std::nullopt), (QList<DatasetInfo>{core, en}));
    // Asking for the core itself lists it once, not once as the request and again as the missing
    // core.
    EXPECT_EQ(Library::installPlan(core, packs, std::nullopt), QList<DatasetInfo>{core});
    // Without a core in the catalogue there is nothing to put first, and the plan still holds the
    // requested pack.
    EXPECT_EQ(Library::installPlan(en, {en}, std::nullopt), QList<DatasetInfo>{en});
}

TEST(LibraryLabels, AudioPackForAndBuiltLabel)
{
    DatasetInfo ogg;
    ogg.name = u"a.zip"_s;
    ogg.set = u"greek"_s;
    ogg.format = u"ogg"_s;
    DatasetInfo m4a = ogg;
    m4a.name = u"b.zip"_s;
    m4a.format = u"m4a"_s;
    // Both packs belong to the set greek and ogg comes first, so the choice of b.zip rests on its
    // m4a format.
    EXPECT_EQ(Library::audioPackFor({ogg, m4a}, u"greek"_s), m4a);
    EXPECT_EQ(Library::audioPackFor({ogg, m4a}, u"hebrew"_s), std::nullopt);

    // The T becomes a space, and the seconds and the Z are dropped. A bare date or other text
    // comes back unchanged.
    EXPECT_EQ(Library::builtLabel(u"2026-01-31T08:15:00Z"_s), u"2026-01-31 08:15"_s);
    EXPECT_EQ(Library::builtLabel(u"2026-01-31"_s), u"2026-01-31"_s);
    EXPECT_EQ(Library::builtLabel(u"soon"_s), u"soon"_s);
}

} // namespace
} // namespace qf
