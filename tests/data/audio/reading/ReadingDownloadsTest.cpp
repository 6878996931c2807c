/*
 * Checks a run that downloads recorded books one after another: queue order, progress, retries,
 * stopping, and the states and picks kept beside it. A test opens a run with start(), which puts a
 * request into the fake store, and then plays the network itself by ending that request with
 * store.finishDownload() or failWith(). A failure that the run reports comes back through the
 * callback given to download() and lands in the fixture's failures list. The last test stands
 * apart and covers how byte sizes are written.
 */
#include "data/audio/reading/ReadingDownloads.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "data/audio/reading/ReadingDownloadQueue.h"
#include "support/audio/FakeReadingAudioStore.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

class ReadingDownloadsTest : public ::testing::Test
{
protected:
    // The queue is one instance for the whole process, so state left by an earlier test has to go
    // first.
    void SetUp() override { ReadingDownloadQueue::instance().resetForTests(); }

    static ReadingDownloads::Options options()
    {
        ReadingDownloads::Options options;
        options.site = u"http://127.0.0.1:9"_s;
        // Items have three chapters of 100, 200 and 300 bytes, 600 in all, except el/nosizes,
        // which has no table. The totals expected below rest on these numbers.
        options.sizesOf = [](const QString& item) -> std::optional<QList<qint64>> {
            if (item == u"el/nosizes"_s)
                return std::nullopt;
            return QList<qint64>{100, 200, 300};
        };
        // Three delays mean three retries, so four attempts in all.
        options.retryDelaysMs = {5, 10, 15};
        return options;
    }

    bool start(const QStringList& items)
    {
        return downloads.download(items, store, {}, [this](const QString& item, const Error& error) {
            failures.append(item + u' ' + error.key);
        });
    }
    // attempts counts downloads already failed and store.downloads those still waiting, so the sum
    // reaches count once that attempt is with the store. Waiting runs the event loop, which the
    // retry pause needs.
    bool waitForAttempt(int count)
    {
        return QTest::qWaitFor([&] { return attempts + int(store.downloads.size()) >= count; }, 2000);
    }
    // Fails the waiting download with a network error and counts it.
    void failWith(ErrorKind kind, const QString& key)
    {
        ++attempts;
        store.finishDownload(Result<BookDownloadEnd>::failure(kind, key));
    }

    test::FakeReadingAudioStore store;
    ReadingDownloads downloads{options()};
    QStringList failures;
    int attempts = 0;
};

} // namespace

TEST_F(ReadingDownloadsTest, RunsTheBooksInTurnAndRefusesASecondRun)
{
    EXPECT_FALSE(start({}));
    ASSERT_TRUE(start({u"el/mat"_s, u"el/mrk"_s}));
    EXPECT_FALSE(start({u"el/luk"_s})) << "one run at a time";
    EXPECT_EQ(downloads.current(), u"el/mat"_s);
    EXPECT_EQ(downloads.queue(), QStringList{u"el/mrk"_s});
    EXPECT_EQ(downloads.chapters(), 3);
    ASSERT_EQ(store.downloads.size(), 1);
    EXPECT_EQ(store.downloads[0].request.book, u"mat"_s);
    EXPECT_EQ(store.downloads[0].request.sizes, (QList<qint64>{100, 200, 300}));

    store.downloads[0].request.progress(50, 600);
    store.chapterHook(2);
    EXPECT_EQ(downloads.done(), 50);
    EXPECT_EQ(downloads.total(), 600);
    EXPECT_EQ(downloads.chapter(), 2);

    // Picked first, so that the check after completion shows a pick being taken away.
    downloads.pick(u"el/mat"_s, true);
    store.finishDownload(BookDownloadEnd::Complete);
    EXPECT_TRUE(downloads.complete(u"el/mat"_s));
    EXPECT_FALSE(downloads.picks().contains(u"el/mat"_s)) << "a complete book is no longer picked";
    EXPECT_EQ(downloads.remaining(u"el/mat"_s), 0);
    EXPECT_EQ(downloads.current(), u"el/mrk"_s);
    // Progress starts again with the next book; the 50 bytes of el/mat do not carry over.
    EXPECT_EQ(downloads.done(), 0);

    store.finishDownload(BookDownloadEnd::Complete);
    EXPECT_EQ(downloads.current(), std::nullopt);
    EXPECT_EQ(downloads.chapters(), 0);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_FALSE(ReadingDownloadQueue::instance().busy());
}

TEST_F(ReadingDownloadsTest, RetriesNetworkFailuresThreeTimesThenReportsOnce)
{
    ASSERT_TRUE(start({u"el/mat"_s, u"el/mrk"_s}));
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SCOPED_TRACE(attempt);
        // A retry reaches the store only after its pause, so there is nothing to fail before this
        // wait ends.
        ASSERT_TRUE(waitForAttempt(attempt));
        failWith(ErrorKind::Network, u"HTTP 500"_s);
    }
    EXPECT_EQ(attempts, 4);
    EXPECT_EQ(failures, QStringList{u"el/mat HTTP 500"_s});
    EXPECT_EQ(downloads.lastFailed(), u"el/mat"_s);
    EXPECT_EQ(downloads.current(), std::nullopt);
    EXPECT_TRUE(store.downloads.isEmpty()) << "the rest of the queue is dropped";
}

TEST_F(ReadingDownloadsTest, DamageAndOfflineAreNotRetried)
{
    // The second pass also shows that a failed run makes room for a new one, since start() would
    // refuse otherwise.
    for (const ErrorKind kind : {ErrorKind::DamagedDownload, ErrorKind::Offline}) {
        failures.clear();
        ASSERT_TRUE(start({u"el/mat"_s}));
        failWith(kind, u"no"_s);
        EXPECT_EQ(failures, QStringList{u"el/mat no"_s});
        EXPECT_TRUE(store.downloads.isEmpty());
    }
}

TEST_F(ReadingDownloadsTest, AStopDuringARetryPauseEndsWithoutAFailure)
{
    ASSERT_TRUE(start({u"el/mat"_s, u"el/mrk"_s}));
    // The store now has no waiting download and the run is in its retry pause, so stop() must end
    // it without an answer from the store.
    failWith(ErrorKind::Network, u"timed out waiting for the answer"_s);
    downloads.stop();
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(downloads.lastFailed(), std::nullopt);
    EXPECT_EQ(downloads.current(), std::nullopt);
    // No retry comes after the stop, and the next run starts normally.
    ASSERT_TRUE(start({u"el/luk"_s}));
    ASSERT_EQ(store.downloads.size(), 1);
    EXPECT_EQ(store.downloads[0].request.book, u"luk"_s);
}

TEST_F(ReadingDownloadsTest, AStopSeenByTheStoreEndsTheBookQuietlyAndDropsTheRest)
{
    ASSERT_TRUE(start({u"el/mat"_s, u"el/mrk"_s, u"el/luk"_s}));
    store.finishDownload(BookDownloadEnd::Complete);
    ASSERT_EQ(store.downloads.size(), 1);
    downloads.stop();
    EXPECT_TRUE(downloads.queue().isEmpty());
    // The running book sees the stop through cancelled() and ends when the store answers
    // Cancelled, which is not reported as a failure.
    EXPECT_TRUE(store.downloads[0].request.cancelled());
    store.finishDownload(BookDownloadEnd::Cancelled);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(downloads.current(), std::nullopt);
    EXPECT_TRUE(store.downloads.isEmpty());
}

TEST_F(ReadingDownloadsTest, KeepsStatesPicksAndRemovals)
{
    store.complete[u"el/mat"_s] = 1;
    downloads.refresh(store, QStringList{u"el/mat"_s, u"el/nosizes"_s});
    // One of three chapters is held, 100 bytes, so 600 - 100 = 500 remain.
    EXPECT_EQ(downloads.states().at(u"el/mat"_s), (ReadingBookState{3, 1, 100}));
    EXPECT_EQ(downloads.states().count(u"el/nosizes"_s), 0u);
    EXPECT_EQ(downloads.remaining(u"el/mat"_s), 500);
    EXPECT_EQ(downloads.remaining(u"el/mrk"_s), 600) << "no state: the whole table";

    downloads.pickAll({u"el/mat"_s, u"el/mrk"_s}, true);
    downloads.pickAll({u"el/mat"_s}, false);
    EXPECT_EQ(downloads.picks(), QSet<QString>{u"el/mrk"_s});
    downloads.remove(store, u"el/mat"_s);
    EXPECT_EQ(store.removed, QStringList{u"el/mat"_s});
    EXPECT_EQ(downloads.states().at(u"el/mat"_s).have, 0);
    downloads.clearPicks();
    EXPECT_TRUE(downloads.picks().isEmpty());
}

TEST(ReadingSize, ShowsMegabytesAndGigabytes)
{
    // The unit is chosen before rounding, so 999999999 reads 1000 MB and not 1.00 GB. Megabytes
    // lose their decimal from 10000000 on: one byte less still reads 10.0 MB.
    const struct
    {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {1200000, "1.2 MB"},     {9999999, "10.0 MB"},    {10000000, "10 MB"},    {38400000, "38 MB"},
        {1410000000, "1.41 GB"}, {1500000000, "1.50 GB"}, {999999999, "1000 MB"}, {1000000000, "1.00 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readingSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}
