/*
 * Tests the on-disk store of reading audio: downloading a book, resuming it, checking digests,
 * reading ranges back and removing books. For each chapter the store asks for the timing file,
 * brings the recording in under a ".part" name and ends with an .mp3 and a .json, where the .json
 * is what marks the chapter as present. The fixture serves a two-chapter book and download() waits
 * for the result, so tests can compare the server's request list with the files left behind. Tests
 * that need a clean start make their own folder and store.
 */
#include "data/audio/reading/IoReadingAudioStore.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/net/NetGate.h"
#include "support/FakePlatform.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/audio/AudioFixtures.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// A recorded book of two chapters on the local server, with a digest in each timing file.
class ReadingStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        // The chapters differ in verse count and in fill byte, so neither their sizes nor their
        // bytes can be mistaken for one another.
        for (int c = 1; c <= 2; ++c) {
            test::TimingShape shape;
            shape.chapter = c;
            shape.verses = c + 1;
            const QByteArray mp3 = test::recordingBytes(test::recordingLength(shape), char('a' + c));
            // The digest is taken from the finished recording and must be set before timingFile()
            // writes the shape out.
            shape.sha256 = test::sha256Hex(mp3);
            recordings.append(mp3);
            // Doubles as the size table that each download request carries, one entry per chapter
            // in order.
            sizes.append(mp3.size());
            routeChapter(c, test::timingFile(shape), mp3);
        }
    }

    // Also used by tests to replace what SetUp routed, for example with a timing file that carries
    // a wrong digest.
    void routeChapter(int c, const QByteArray& timing, const QByteArray& mp3)
    {
        server.route(u"/assets/audio/reader/el/ch/mat_%1.json"_s.arg(c), 200, timing);
        server.route(mp3Path(c), 200, mp3);
    }
    static QString mp3Path(int c) { return u"/assets/audio/reader/el/raw/mat_%1.mp3"_s.arg(c); }
    QString file(const QString& name) const { return dir.path(u"reading/el/"_s + name); }

    // Runs one download to its end and returns its result. The progress list is shared by all
    // downloads of a test.
    Result<BookDownloadEnd> download(IoReadingAudioStore& target, const QString& set = u"el"_s,
                                     const QString& book = u"mat"_s)
    {
        BookDownloadRequest request;
        request.site = server.baseUrl();
        request.set = set;
        request.book = book;
        request.sizes = sizes;
        request.progress = [this](qint64 done, qint64 total) {
            progress.append({done, total});
            // While the first recording arrives it grows under its ".part" name, without a timing file.
            if (done > 0 && !firstChunkSeen) {
                firstChunkSeen = true;
                partWhileRunning = QFile::exists(file(u"mat_1.mp3.part"_s)) && !QFile::exists(file(u"mat_1.mp3"_s)) &&
                                   !QFile::exists(file(u"mat_1.json"_s));
            }
        };
        std::optional<Result<BookDownloadEnd>> result;
        target.downloadBook(request, [&](Result<BookDownloadEnd> r) { result = std::move(r); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        // A timeout becomes an ordinary failure, so callers never read an empty result.
        return result.value_or(Result<BookDownloadEnd>::failure(ErrorKind::Other, u"no answer"_s));
    }

    // Paths in the order the server received them, for checks on the order of fetching.
    QStringList requestedPaths() const
    {
        QStringList paths;
        for (const auto& request : server.requests())
            paths.append(request.path);
        return paths;
    }

    test::TempDir dir;
    test::LocalHttpServer server;
    // Needs dir to be constructed before it. The root is a subfolder that does not exist yet,
    // which lets a test see whether the store touched the disk.
    IoReadingAudioStore store{dir.path(u"reading"_s)};
    QList<QByteArray> recordings;
    QList<qint64> sizes;
    QList<QPair<qint64, qint64>> progress;
    bool firstChunkSeen = false;
    bool partWhileRunning = false;
};

} // namespace

TEST_F(ReadingStoreTest, DownloadsChapterByChapterTimingThenRecording)
{
    const Result<BookDownloadEnd> result = download(store);
    ASSERT_TRUE(result.isOk()) << result.error().toString().toStdString();
    EXPECT_EQ(result.value(), BookDownloadEnd::Complete);
    // The order also shows that chapter 2 is not started until both files of chapter 1 were asked
    // for.
    EXPECT_EQ(requestedPaths(), (QStringList{u"/assets/audio/reader/el/ch/mat_1.json"_s, mp3Path(1),
                                             u"/assets/audio/reader/el/ch/mat_2.json"_s, mp3Path(2)}));
    for (int c = 1; c <= 2; ++c) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(QFile::exists(file(u"mat_%1.json"_s.arg(c))));
        EXPECT_FALSE(QFile::exists(file(u"mat_%1.mp3.part"_s.arg(c))));
        // Chapters count from 1 and the lists from 0. The end of the range is exclusive, so the
        // size itself reads the whole file.
        EXPECT_EQ(store.range(u"el"_s, u"mat"_s, c, 0, sizes[c - 1]), recordings[c - 1]);
    }
    EXPECT_TRUE(partWhileRunning);
    const qint64 total = sizes[0] + sizes[1];
    ASSERT_FALSE(progress.isEmpty());
    // The total covers both chapters from the first report on, so progress does not start again at
    // the second.
    EXPECT_EQ(progress.first(), (QPair<qint64, qint64>{0, total}));
    EXPECT_EQ(progress.last(), (QPair<qint64, qint64>{total, total}));
    // Two chapters in the book, two on the device, and their bytes together.
    EXPECT_EQ(store.bookState(u"el"_s, u"mat"_s, sizes), (ReadingBookState{2, 2, total}));
    EXPECT_TRUE(store.bookState(u"el"_s, u"mat"_s, sizes).complete());

    // A second download finds everything there and asks nothing.
    const int asked = server.totalRequests();
    ASSERT_TRUE(download(store).isOk());
    EXPECT_EQ(server.totalRequests(), asked);
}

TEST_F(ReadingStoreTest, ResumesAPartFileByRangeAndRestartsWhenTheRangeIsIgnored)
{
    const qint64 have = 700;
    // Runs the same resume twice: once with a server that sends the rest, once with one that
    // answers 200 with the whole file.
    for (const bool honoured : {true, false}) {
        SCOPED_TRACE(honoured ? "206" : "200");
        // A folder of its own for each pass, so the chapter finished in the first is not found by
        // the second.
        test::TempDir root;
        IoReadingAudioStore fresh(root.path(u"reading"_s));
        // Stale bytes where a server ignoring the range must overwrite them.
        root.write(u"reading/el/mat_1.mp3.part"_s, honoured ? recordings[0].left(have) : QByteArray(have, 'x'));
        test::LocalHttpServer::Reply reply;
        reply.body = recordings[0];
        reply.ranges = honoured;
        server.route(mp3Path(1), reply);
        const int before = int(server.requests().size());

        ASSERT_TRUE(download(fresh).isOk());
        // The first request of this download is the timing file, so the recording is the one after
        // it.
        const auto& recordingAsk = server.requests()[before + 1];
        EXPECT_EQ(recordingAsk.path, mp3Path(1));
        EXPECT_EQ(recordingAsk.header("Range"), "bytes=700-");
        // Equal in both cases: with 206 the rest is added to the 700 bytes, with 200 the stale
        // bytes are replaced from the start.
        EXPECT_EQ(root.read(u"reading/el/mat_1.mp3"_s), recordings[0]);
    }
}

TEST_F(ReadingStoreTest, DeletesAnOverLongPartAndFetchesFromTheStart)
{
    // Ten bytes longer than the size table allows, so it cannot be the start of the right
    // recording.
    dir.write(u"reading/el/mat_1.mp3.part"_s, QByteArray(sizes[0] + 10, 'x'));
    ASSERT_TRUE(download(store).isOk());
    // No Range header: the recording, second after the timing file, is asked for whole.
    EXPECT_EQ(server.requests()[1].header("Range"), QByteArray());
    EXPECT_EQ(dir.read(u"reading/el/mat_1.mp3"_s), recordings[0]);
}

TEST_F(ReadingStoreTest, TakesAWholePartLeftByAnEarlierRunWithoutFetchingItAgain)
{
    dir.write(u"reading/el/mat_1.mp3.part"_s, recordings[0]);
    // An .mp3 without its .json does not count as downloaded, and the finished part must take its
    // place.
    dir.write(u"reading/el/mat_1.mp3"_s, "a recording cut before its timing file was written");
    ASSERT_TRUE(download(store).isOk());
    EXPECT_EQ(server.requestCount(mp3Path(1)), 0);
    // The timing file is still fetched, since the part alone cannot complete the chapter.
    EXPECT_EQ(server.requestCount(u"/assets/audio/reader/el/ch/mat_1.json"_s), 1);
    EXPECT_EQ(dir.read(u"reading/el/mat_1.mp3"_s), recordings[0]);
}

TEST_F(ReadingStoreTest, ChecksEveryChapterAgainstItsDigest)
{
    // A valid digest is 64 hex digits in either case; the cases below cut it to 63 or end it with
    // a "g".
    const QString good = test::sha256Hex(recordings[0]);
    const struct
    {
        const char* name;
        std::optional<QString> digest;
        QString damage; // empty: the chapter is taken
    } cases[] = {
        {"lower-case digest", good, {}},
        {"upper-case digest", good.toUpper(), {}},
        {"another file's digest", test::sha256Hex("other"), u"el/mat_1: the checksum does not match"_s},
        {"no digest", std::nullopt, u"el/mat_1: the timing file names no valid checksum"_s},
        {"a digest too short", good.left(63), u"el/mat_1: the timing file names no valid checksum"_s},
        {"a digest with a non-hex letter", good.left(63) + u'g',
         u"el/mat_1: the timing file names no valid checksum"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir root;
        // An empty store for each case, so a chapter taken earlier cannot hide a failure.
        IoReadingAudioStore fresh(root.path(u"reading"_s));
        test::TimingShape shape;
        // The same shape as chapter 1 in SetUp, so only the digest differs from a good timing
        // file.
        shape.verses = 2;
        shape.sha256 = c.digest;
        // Only chapter 1 is replaced; chapter 2 stays good, so the cases with a valid digest can
        // complete the book.
        routeChapter(1, test::timingFile(shape), recordings[0]);
        const Result<BookDownloadEnd> result = download(fresh);
        if (c.damage.isEmpty()) {
            ASSERT_TRUE(result.isOk()) << result.error().toString().toStdString();
            EXPECT_TRUE(root.exists(u"reading/el/mat_1.json"_s));
            continue;
        }
        ASSERT_FALSE(result.isOk());
        EXPECT_EQ(result.error().kind, ErrorKind::DamagedDownload);
        EXPECT_EQ(result.error().key, u"ReadingDownloadDamaged("_s + c.damage + u')');
        // A failed check leaves neither timing, recording nor part behind. A kept part would have
        // the full size and be taken up again by the next attempt.
        EXPECT_FALSE(root.exists(u"reading/el/mat_1.json"_s));
        EXPECT_FALSE(root.exists(u"reading/el/mat_1.mp3"_s));
        EXPECT_FALSE(root.exists(u"reading/el/mat_1.mp3.part"_s)) << "a part that failed its digest is deleted";
    }
}

TEST_F(ReadingStoreTest, RefusesATimingWhoseSizeDiffersFromTheTable)
{
    test::TimingShape shape;
    shape.verses = 2;
    // One byte less than the size table says, while the digest is right, so the size alone causes
    // the refusal.
    shape.bytes = sizes[0] - 1;
    shape.sha256 = test::sha256Hex(recordings[0]);
    routeChapter(1, test::timingFile(shape), recordings[0]);
    const Result<BookDownloadEnd> result = download(store);
    ASSERT_FALSE(result.isOk());
    EXPECT_EQ(result.error().key,
              u"ReadingDownloadDamaged(el/mat_1 timing file (%1 bytes, the app expects %2))"_s.arg(sizes[0] - 1)
                  .arg(sizes[0]));
    // The mismatch is found in the timing file, before any of the recording is asked for.
    EXPECT_EQ(server.requestCount(mp3Path(1)), 0);
    EXPECT_FALSE(QFile::exists(file(u"mat_1.mp3.part"_s)));
    EXPECT_FALSE(QFile::exists(file(u"mat_1.json"_s)));
}

TEST_F(ReadingStoreTest, FailsWithTheStatusOrOfflineAndWritesNothing)
{
    server.route(u"/assets/audio/reader/el/ch/mat_1.json"_s, 503, "busy");
    Result<BookDownloadEnd> result = download(store);
    ASSERT_FALSE(result.isOk());
    EXPECT_EQ(result.error().kind, ErrorKind::Network);
    // An HTTP error keeps its status in the key.
    EXPECT_EQ(result.error().key, u"HTTP 503"_s);

    const int asked = server.totalRequests();
    NetGate::instance().setOffline(true);
    result = download(store);
    // Switched back before the assertions, which may leave the test early.
    NetGate::instance().setOffline(false);
    ASSERT_FALSE(result.isOk());
    EXPECT_EQ(result.error().kind, ErrorKind::Offline);
    EXPECT_EQ(server.totalRequests(), asked);
    EXPECT_FALSE(QFile::exists(file(u"mat_1.json"_s)));
}

TEST_F(ReadingStoreTest, RefusesBadNamesBeforeTouchingTheDisk)
{
    // Each pair has one good name and one bad: a set in upper case, then a book code that is not
    // known.
    for (const auto& [set, book] : {std::pair{u"EL"_s, u"mat"_s}, std::pair{u"el"_s, u"matt"_s}}) {
        const Result<BookDownloadEnd> result = download(store, set, book);
        ASSERT_FALSE(result.isOk());
        EXPECT_EQ(result.error().kind, ErrorKind::Argument);
        EXPECT_EQ(result.error().key, set + u'/' + book);
    }
    // Not even the root folder was made, so the names are checked before any path is built on
    // disk.
    EXPECT_FALSE(QFile::exists(dir.path(u"reading"_s)));
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(ReadingStoreTest, FetchesTheMessageFirstAndRemovesItWithTheLastBook)
{
    const QByteArray message = test::recordingBytes(900, 'm');
    // The digest is given in upper case, so the message check must ignore case as the chapter
    // check does.
    const PublisherMessage descriptor{u"/assets/audio/reader/kjv/raw/_asi_copyright_message.mp3"_s, 900,
                                      test::sha256Hex(message).toUpper(), 3.0};
    // Tells the store which sets have a message; the other sets get none.
    IoReadingAudioStore kjv(dir.path(u"reading"_s), [descriptor](const QString& set) {
        return set == u"kjv"_s ? std::optional(descriptor) : std::nullopt;
    });
    server.route(descriptor.path, 200, message);
    for (const QString& book : {u"gen"_s, u"exo"_s}) {
        for (int c = 1; c <= 2; ++c) {
            // Chapter c has c + 1 verses as in SetUp, so the recordings and size table made there
            // fit both books.
            test::TimingShape shape{u"kjv"_s, book, c, c + 1, 2.0, 0.5, {}, {}};
            shape.sha256 = test::sha256Hex(recordings[c - 1]);
            server.route(u"/assets/audio/reader/kjv/ch/%1_%2.json"_s.arg(book).arg(c), 200, test::timingFile(shape));
            server.route(u"/assets/audio/reader/kjv/raw/%1_%2.mp3"_s.arg(book).arg(c), 200, recordings[c - 1]);
        }
        ASSERT_TRUE(download(kjv, u"kjv"_s, book).isOk());
    }
    EXPECT_EQ(requestedPaths().first(), descriptor.path);
    // Two books were downloaded but the message was fetched once, as it belongs to the set and not
    // to a book.
    EXPECT_EQ(server.requestCount(descriptor.path), 1);
    EXPECT_EQ(kjv.messageBytes(u"kjv"_s), message);

    // Another book of the set is still there, so the message stays.
    kjv.removeBook(u"kjv"_s, u"gen"_s);
    EXPECT_FALSE(dir.exists(u"reading/kjv/gen_1.mp3"_s));
    EXPECT_TRUE(dir.exists(u"reading/kjv/exo_1.mp3"_s));
    EXPECT_EQ(kjv.messageBytes(u"kjv"_s), message);
    // With the last book gone the message goes too.
    kjv.removeBook(u"kjv"_s, u"exo"_s);
    EXPECT_EQ(kjv.messageBytes(u"kjv"_s), std::nullopt);
    // The 2 comes from the size table, not from the disk, where nothing is left.
    EXPECT_EQ(kjv.bookState(u"kjv"_s, u"exo"_s, sizes), (ReadingBookState{2, 0, 0}));
}

TEST_F(ReadingStoreTest, ReadsOnlyWholeChaptersAndRanges)
{
    dir.write(u"reading/el/mat_1.mp3"_s, recordings[0]);
    // Without its timing file the recording is not on the device.
    EXPECT_EQ(store.range(u"el"_s, u"mat"_s, 1, 0, 10), std::nullopt);
    EXPECT_EQ(store.timingText(u"el"_s, u"mat"_s, 1), std::nullopt);
    // The presence of the timing file is enough for reading; its content is not checked here.
    dir.write(u"reading/el/mat_1.json"_s, "{}");
    // An unfinished chapter: its 50 bytes count towards the size in the last check, but the
    // chapter is not counted as present.
    dir.write(u"reading/el/mat_2.mp3.part"_s, QByteArray(50, 'p'));
    EXPECT_EQ(store.range(u"el"_s, u"mat"_s, 1, 10, 20), recordings[0].mid(10, 10));
    EXPECT_EQ(store.timingText(u"el"_s, u"mat"_s, 1), u"{}"_s);
    // A negative start, an empty range, a reversed one and an end one byte past the file. Each
    // gives nothing rather than a shortened piece.
    const struct
    {
        qint64 start;
        qint64 end;
    } bad[] = {{-1, 5}, {5, 5}, {6, 5}, {0, sizes[0] + 1}};
    for (const auto& b : bad)
        EXPECT_EQ(store.range(u"el"_s, u"mat"_s, 1, b.start, b.end), std::nullopt) << b.start << "-" << b.end;
    // A bad set name reads as nothing found, not as another spelling of "el".
    EXPECT_EQ(store.range(u"EL"_s, u"mat"_s, 1, 0, 5), std::nullopt);
    // One of two chapters is whole, and the bytes are its size plus the 50 of the part.
    EXPECT_EQ(store.bookState(u"el"_s, u"mat"_s, sizes), (ReadingBookState{2, 1, sizes[0] + 50}));
}
