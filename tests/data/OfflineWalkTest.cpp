// Every operation of the data layer that fetches from a site, run with Offline on and again with no
// site set, against a local server that counts what reaches it: nothing may reach it, and each
// operation ends with the Offline failure that the screens turn into the Offline text (or ends
// quietly with nothing, where it has no failure to give).

#include <functional>
#include <optional>

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include "data/audio/reading/FetchRange.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/audio/words/HeShards.h"
#include "data/audio/words/IoAudioStore.h"
#include "data/audio/words/LemmaAudioController.h"
#include "data/audio/words/LemmaClip.h"
#include "data/audio/words/ReaderIndex.h"
#include "data/packs/DatasetInfo.h"
#include "data/packs/Library.h"
#include "platform/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "support/FakePlatform.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/audio/FakeAudioBackend.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// How an operation ended: its failure's kind, or nothing when it ended without one.
using Ending = std::optional<ErrorKind>;

// Runs the event loop until the callback has filled the answer, for at most 5 seconds. A time-out
// is recorded as a failure but does not stop the test, so the result may be empty and callers test
// it before looking inside.
template <typename T> std::optional<T> waitFor(std::optional<T>& answer)
{
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 5000));
    return answer;
}

// Fixture that holds the local server and one method per fetching operation. Each method takes the
// site, runs its operation until the callback answers and reduces the outcome to an Ending, so the
// test can drive them all from one table. The callbacks write into local variables, which is why a
// method waits before it returns.
class OfflineWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The gate and the request list are shared by the whole process, so what earlier tests
        // left there is cleared before anything is counted.
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
        ASSERT_TRUE(server.start());
        // Everything the operations would ask for is there, so a request that slipped through succeeds.
        server.route(u"/appdata/v1/manifest.json"_s, 200, "{}");
        server.route(u"/appdata/v1/lang_en.sqlite.gz"_s, 200, "x");
        server.route(u"/assets/audio/lemma/strongs/G25.m4a"_s, 200, QByteArray(100, 'c'));
        server.route(u"/r.mp3"_s, 200, QByteArray(5000, 'r'));
    }
    void TearDown() override
    {
        // These shared instances outlive the fixture, and the operations pointed them at this
        // server's address and at a temporary directory.
        HeShards::instance().resetForTests({}, {});
        ReaderIndex::instance().resetForTests({});
        NetGate::instance().resetForTests();
    }

public:
    // The operations, each run to its end (public: the table takes their addresses).
    Ending catalogue(const QString& site)
    {
        // An empty site has to stay empty. Adding the path would give "/appdata/v1", which no
        // longer counts as having no site.
        Library library(platform, site.isEmpty() ? QString() : site + u"/appdata/v1"_s);
        std::optional<Result<QList<DatasetInfo>>> answer;
        library.fetchManifest(&context, [&](Result<QList<DatasetInfo>> r) { answer = std::move(r); });
        const auto got = waitFor(answer);
        // Success and a missing answer both become an empty Ending. A missing answer has already
        // been recorded as a failure by waitFor.
        return got && !got->isOk() ? Ending(got->error().kind) : std::nullopt;
    }

    Ending pack(const QString& site)
    {
        Library library(platform, site.isEmpty() ? QString() : site + u"/appdata/v1"_s);
        // A hand-written catalogue entry lets the installation start without fetching the
        // catalogue first, so the pack's own download is what gets tested.
        Json entry = Json::object();
        entry["name"] = "lang_en.sqlite";
        entry["kind"] = "lang";
        entry["built_at"] = "2026-01-31T08:15:00Z";
        entry["gz"] = "lang_en.sqlite.gz";
        // Has the length of a SHA-256 in hex, and its value is not meant to match the served
        // bytes.
        entry["gz_sha256"] = std::string(64, 'a');
        std::optional<Status> answer;
        library.install(DatasetInfo::fromJson(entry).value(), {}, {}, &context, [&](Status s) { answer = s; });
        const auto got = waitFor(answer);
        return got && !got->isOk() ? Ending(got->error().kind) : std::nullopt;
    }

    // A King James book, whose download begins with the publisher's message.
    Ending readingBook(const QString& site)
    {
        IoReadingAudioStore store(dir.path(u"reading"_s));
        BookDownloadRequest request;
        request.site = site;
        request.set = u"kjv"_s;
        request.book = u"mat"_s;
        request.sizes = {1000, 2000};
        std::optional<Result<BookDownloadEnd>> answer;
        store.downloadBook(request, [&](Result<BookDownloadEnd> r) { answer = std::move(r); });
        const auto got = waitFor(answer);
        return got && !got->isOk() ? Ending(got->error().kind) : std::nullopt;
    }

    Ending slice(const QString& site)
    {
        auto client = std::make_unique<HttpClient>();
        std::optional<AudioResult<QByteArray>> answer;
        // Bytes 1000 to 1500 lie well inside the 5000 bytes that the server offers, so the range
        // itself gives no cause for failure.
        fetchRange(*client, QUrl(site + u"/r.mp3"_s), 1000, 1500,
                   [&](AudioResult<QByteArray> r) { answer = std::move(r); });
        const auto got = waitFor(answer);
        client->close();
        if (!got || got->isOk())
            return std::nullopt;
        // Refused by the Offline switch: an offline failure without a detail (a time-out has one).
        const AudioFetchError& error = got->error();
        // Audio failures have their own kinds, so they are translated for the table. Whatever is
        // not a plain refusal becomes Other, which matches no row and therefore shows up as a
        // mismatch.
        return error.kind == AudioFetchFailure::Offline && error.detail.isEmpty() ? Ending(ErrorKind::Offline)
                                                                                  : Ending(ErrorKind::Other);
    }

    Ending wordClip(const QString& site)
    {
        LemmaAudioController::Options options;
        options.site = site;
        // The fake backend keeps the test independent of a real audio device.
        options.makeBackend = [] { return std::make_unique<test::FakeAudioBackend>(); };
        LemmaAudioController controller(options);
        std::optional<Status> answer;
        controller.play(ClipSource{false, lemmaClipUrl(site, u"G25"_s, LemmaClip::Strongs)}, u"G25/strongs"_s,
                        [&](Status s) { answer = s; });
        const auto got = waitFor(answer);
        return got && !got->isOk() ? Ending(got->error().kind) : std::nullopt;
    }

    Ending formShard(const QString& site)
    {
        // Points the shared instance at the site of this run, since the same operation runs first
        // with the server's address and then with none.
        HeShards::instance().resetForTests(site, dir.path(u"carried"_s));
        // The outer optional tells whether the callback ran, the inner one whether there was a
        // text. An answer without a text is the expected end here.
        std::optional<std::optional<QString>> answer;
        HeShards::instance().load(u"H430"_s, &context, [&](const std::optional<QString>& text) { answer = text; });
        const auto got = waitFor(answer);
        EXPECT_TRUE(got && !*got) << "a shard while nothing may be fetched";
        // This operation reports no failure kind, so the real check is the expectation above and
        // the table only sees an empty Ending.
        return std::nullopt;
    }

    Ending readerIndex(const QString& site)
    {
        ReaderIndex::instance().resetForTests(site);
        IoAudioStore store(dir.path(u"words"_s));
        // An empty set is an answer, while an empty optional means that the callback never ran.
        std::optional<QSet<QString>> answer;
        ReaderIndex::instance().load(store, &context, [&](const QSet<QString>& ids) { answer = ids; });
        const auto got = waitFor(answer);
        EXPECT_TRUE(got && got->isEmpty()) << "reader forms while nothing may be fetched";
        return std::nullopt;
    }

protected:
    // Must stay above platform, which is built from this directory's path: members are initialised
    // in the order of their declaration.
    test::TempDir dir;
    test::FakePlatform platform{dir.path()};
    test::LocalHttpServer server;
    // Handed to the asynchronous calls along with their callbacks. Declared last, it is destroyed
    // before the server, the platform and the directory.
    QObject context;
};

TEST_F(OfflineWalkTest, NoFetchReachesTheSiteWhileOfflineOrWithoutASite)
{
    platform.init();
    // In the last column std::nullopt and Ending() differ: the first skips the run without a site,
    // the second runs it and expects an end without a failure. The slice is skipped because its
    // address is built directly from the site and would have no host.
    const struct
    {
        const char* name;
        Ending (OfflineWalkTest::*run)(const QString& site);
        Ending offline;
        std::optional<Ending> noSite; // nothing: the operation is never asked without a site
    } operations[] = {
        {"the data catalogue", &OfflineWalkTest::catalogue, ErrorKind::Offline, Ending(ErrorKind::NoSite)},
        {"a data pack", &OfflineWalkTest::pack, ErrorKind::Offline, Ending(ErrorKind::NoSite)},
        {"a recorded book with its publisher message", &OfflineWalkTest::readingBook, ErrorKind::Offline,
         Ending(ErrorKind::NoSite)},
        {"a slice of a recording", &OfflineWalkTest::slice, ErrorKind::Offline, std::nullopt},
        {"a word clip", &OfflineWalkTest::wordClip, ErrorKind::Offline, Ending(ErrorKind::NoSite)},
        {"a Hebrew form shard", &OfflineWalkTest::formShard, std::nullopt, Ending()},
        {"the reader's word index", &OfflineWalkTest::readerIndex, std::nullopt, Ending()},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.name);
        NetGate::instance().setOffline(true);
        EXPECT_EQ((this->*operation.run)(server.baseUrl()), operation.offline);
        // The switch is off again for the run without a site, so that NoSite can only come from
        // the missing site and not be hidden by Offline.
        NetGate::instance().setOffline(false);
        // Counted after each operation, so the trace names the one that reached the server.
        EXPECT_EQ(server.totalRequests(), 0);
        if (operation.noSite) {
            EXPECT_EQ((this->*operation.run)(QString()), *operation.noSite);
            EXPECT_EQ(server.totalRequests(), 0);
        }
    }
    // Attempts may be listed, but each listed one must be marked as refused. The list was cleared
    // in SetUp, so it holds this test's attempts alone.
    for (const auto& line : RequestList::instance().lines())
        EXPECT_TRUE(line.refused) << line.url.toStdString();
}

} // namespace
