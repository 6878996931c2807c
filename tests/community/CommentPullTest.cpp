/*
 * Runs the comment pull against a local test server and a fixture with its own stores and clock. A
 * typical test routes an index and book files, records notes as sent, pulls or reconciles, and
 * then looks at the note status, the stored pools and the number of requests. The clock matters
 * throughout, because a note is judged by copies fetched after it was sent. Helpers turn the
 * asynchronous calls into blocking ones by running the event loop until the callback arrives.
 */
#include "community/CommentPull.h"

#include <gtest/gtest.h>

#include "CommunityFixture.h"
#include "community/Community.h"
#include "community/Hiding.h"
#include "community/SendQueue.h"
#include "platform/ErrorReport.h"
#include "platform/Json.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "support/ServedTest.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::CommunityFixture;

const QString kIndex = u"/appdata/v1/comments/index.json"_s;
const QString kJohn = u"/appdata/v1/comments/en/john.json"_s;
const QString kActs = u"/appdata/v1/comments/en/acts.json"_s;
const QString kPoolKey = u"Bible/john/3/16#notes"_s;
const QString kFp = u"aaaaaaaaaaaaaaaa"_s;
constexpr qint64 kTen = 1'800'000'000'000; // "10:00"
constexpr qint64 kMinute = 60'000;

// Builds one comment entry as the site's markup. Mind the order: nid comes before fp in the
// parameters, but fp fills %2 and nid %3. The text goes in twice without escaping, so it must not
// contain markup or quotes. By default the signer is the one sentNote uses, which lets the two
// match.
QString entry(const QString& hash, const QString& text, const QString& nid = {}, const QString& fp = kFp)
{
    return u"<li class=\"ci-entry\" data-hash=\"%1\" data-kfp=\"%2\" data-nid=\"%3\" data-orig=\"%4\">"
           u"<span class=\"ci-text\">%4</span></li>"_s.arg(hash, fp, nid, text);
}

// Wraps the markup as the single pool of a book file, always under kPoolKey. The file carries no
// stamp of its own; in these tests the stamp comes from the index.
QByteArray bookFile(const QString& html)
{
    Json pools = Json::object();
    pools[toStd(kPoolKey)] = toStd(html);
    Json file = Json::object();
    file["pkeys"] = pools;
    return dumpJson(file);
}

class CommentPullTest : public test::ServedTest
{
protected:
    void SetUp() override
    {
        ServedTest::SetUp();
        // Collects reported errors as kind|error|where and drops the fourth argument, so tests can
        // compare the whole list.
        setErrorSink([this](const QString& kind, const QString& error, const QString& where, const QString&) {
            problems << kind + u'|' + error + u'|' + where;
        });
        f.open();
        // Two books are known here, 43 as john and 44 as acts; other numbers and slugs give no
        // value.
        const auto slugs = QHash<int, QString>{{43, u"john"_s}, {44, u"acts"_s}};
        community = std::make_unique<Community>(
            *f.user, *f.store,
            [slugs](int book) -> std::optional<QString> {
                if (slugs.contains(book))
                    return slugs.value(book);
                return std::nullopt;
            },
            [slugs](const QString& slug) -> std::optional<int> {
                // QHash::key returns the fallback 0 for an unknown slug, so 0 means not found and
                // cannot be a book number.
                const int book = slugs.key(slug, 0);
                if (book)
                    return book;
                return std::nullopt;
            },
            server.baseUrl());
        // The lambda reads the member at each call, so a test can switch others off after SetUp.
        pull = std::make_unique<CommentPull>(*f.user, *f.store, *community, [this] { return others; });
    }
    void TearDown() override
    {
        // The pull was given a reference to the community object, so it has to go first. The error
        // sink captures this fixture and is cleared before the fixture disappears.
        pull.reset();
        community.reset();
        setErrorSink({});
        ServedTest::TearDown();
    }

    // Pulls English comments and waits up to 20 seconds. The entries of force are language/slug
    // keys such as en/john, and mine asks for the user's own comments even when others are off. A
    // failed pull marks the test as failed and returns an empty report, so the caller can carry on
    // without reading a missing value.
    PullReport pullNow(const QSet<QString>& force = {}, bool mine = false)
    {
        std::optional<Result<PullReport>> result;
        pull->pull({u"en"_s}, force, mine, [&](Result<PullReport> r) { result = std::move(r); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        EXPECT_TRUE(result && result->isOk());
        return result && *result ? **result : PullReport{};
    }

    // Unlike pullNow, this does not require the check to succeed; an error simply gives an empty
    // report.
    PullReport checkNow()
    {
        std::optional<Result<PullReport>> result;
        pull->check({u"en"_s}, [&](Result<PullReport> r) { result = std::move(r); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        return result && *result ? **result : PullReport{};
    }

    // Adds a note at John 3 and marks it sent at the given time under kFp. The default verse 16
    // puts it in the pool kPoolKey names, so tests that reconcile against that pool leave it
    // unchanged.
    qint64 sentNote(const QString& text, qint64 sentAt, const QString& nid = {}, int verse = 16)
    {
        const qint64 id = f.user->addNote(Ref{43, 3, verse}, u"en"_s, text, u"notes"_s, u"verse"_s);
        NoteChange change;
        change.status = NoteStatus::Sent;
        change.sentAt = QDateTime::fromMSecsSinceEpoch(sentAt);
        change.nid = nid;
        change.keyFp = kFp;
        f.user->updateNote(id, change);
        return id;
    }

    void storeCopy(const QString& html, qint64 at)
    {
        // The clock is set before storing because the copy's time is what reconcile compares with
        // the send time. It stays at that value afterwards.
        f.now = at;
        f.store->putPools(u"en"_s, {{kPoolKey, html}});
    }

    // The note must exist, as the optional is dereferenced unchecked.
    OutboxNote note(qint64 id) { return *f.user->note(id); }

    CommunityFixture f;
    std::unique_ptr<Community> community;
    std::unique_ptr<CommentPull> pull;
    bool others = true;
    QStringList problems;
};

// Four index entries cover four cases: john is served, acts has no route and fails, fr/john is in
// a language not asked for, and bare names no language. Hence one file and one failure.
TEST_F(CommentPullTest, FetchesChangedBooksAndAFailedBookDoesNotStopTheOthers)
{
    server.route(kIndex, 200,
                 R"({"at":"x","books":{"en/acts":{"at":"1"},"en/john":{"at":"1"},"fr/john":{"at":"1"},"bare":{}}})");
    server.route(kJohn, 200, bookFile(entry(u"1111111111111111"_s, u"Hello"_s, u"n1"_s)));
    f.now = kTen;
    const qint64 id = sentNote(u"Hello"_s, kTen - kMinute, u"n1"_s);
    f.now = kTen;

    PullReport report = pullNow();
    EXPECT_EQ(report.files, 1);
    EXPECT_EQ(report.failed, QSet<QString>{u"en/acts"_s});
    EXPECT_TRUE(report.indexOk);
    EXPECT_EQ(f.store->fileAt(u"en"_s, u"john"_s), u"1"_s);
    // The reconcile ran although acts failed.
    EXPECT_EQ(note(id).status, NoteStatus::Published);
    EXPECT_EQ(note(id).entryHash, u"1111111111111111"_s);
    EXPECT_EQ(server.requestCount(u"/appdata/v1/comments/fr/john.json"_s), 0);

    // Unchanged stamp: no download unless forced; the failed book is tried again.
    report = pullNow();
    EXPECT_EQ(server.requestCount(kJohn), 1);
    EXPECT_EQ(server.requestCount(kActs), 2);
    report = pullNow({u"en/john"_s});
    EXPECT_EQ(server.requestCount(kJohn), 2);
    EXPECT_EQ(report.files, 1);
}

// With others off the pull ends before any request. Asking for one's own comments lifts that, and
// the single request is the index, which lists no books.
TEST_F(CommentPullTest, OthersOffSkipsUnlessOwnAreAsked)
{
    others = false;
    EXPECT_TRUE(pullNow().skipped);
    EXPECT_EQ(server.totalRequests(), 0);
    server.route(kIndex, 200, R"({"books":{}})");
    EXPECT_FALSE(pullNow({}, true).skipped);
    EXPECT_EQ(server.totalRequests(), 1);
}

// Both books count as failed, for different reasons: john arrives but does not parse, and the
// other key is rejected before a request is made. The two requests are the index and john. No
// stamp is stored for john, so the broken file does not pass as fetched.
TEST_F(CommentPullTest, BadFilesAreRecordedOnceAndNeverCrash)
{
    server.route(kIndex, 200, R"({"books":{"en/john":{"at":"2"},"en/../x":{"at":"1"}}})");
    server.route(kJohn, 200, "\xff\xfe not json");
    const PullReport report = pullNow();
    EXPECT_EQ(report.failed, (QSet<QString>{u"en/john"_s, u"en/../x"_s}));
    EXPECT_EQ(problems, QStringList{u"data|comments file will not parse|comments en/john"_s});
    EXPECT_EQ(f.store->fileAt(u"en"_s, u"john"_s), QString());
    EXPECT_EQ(server.totalRequests(), 2); // the bad key never became a request
}

// An index that does not parse is reported through indexOk and the error sink, while the report's
// error stays empty. Reconciling is left out as well, so the note stays Sent although the cached
// copy contains its entry.
TEST_F(CommentPullTest, UnreadableIndexLeavesOneEntryNoReconcileAndCheckFallsBackToCappedPages)
{
    server.route(kIndex, 200, "<html>not json</html>");
    storeCopy(entry(u"1111111111111111"_s, u"Hello"_s, u"n1"_s), kTen + kMinute);
    QList<qint64> ids;
    // Makes 14 notes on different verses, 1 to 13 and 16, which is more than the 12 pages one
    // check may request.
    for (int verse = 1; verse <= 14; ++verse)
        ids << sentNote(u"Hello"_s, kTen, u"n1"_s, verse == 14 ? 16 : verse);
    // The note at 3:16 has its entry in the cache; a reconcile would publish it.
    const PullReport report = pullNow();
    EXPECT_FALSE(report.indexOk);
    EXPECT_FALSE(report.error);
    EXPECT_EQ(problems, QStringList{u"data|comments index will not parse|comments index"_s});
    EXPECT_EQ(note(ids.last()).status, NoteStatus::Sent);

    // One verse page is served, so pages is 1 even though 12 were tried. The unreadable index also
    // keeps the repair from counting as done.
    server.route(u"/john/3/1/"_s, 200,
                 ("<div class=\"community-layer\" data-page=\"Bible/john/3/1#notes\">" +
                  entry(u"2222222222222222"_s, u"x"_s) + "</div>")
                     .toUtf8());
    const PullReport checked = checkNow();
    EXPECT_EQ(checked.pages, 1);
    int pageRequests = 0;
    for (const auto& request : server.requests())
        pageRequests += request.path.startsWith(u"/john/"_s) ? 1 : 0;
    EXPECT_EQ(pageRequests, 12);
    EXPECT_FALSE(pull->repairDone());
}

// The refusal happens before the network: the server sees nothing, yet the request list holds one
// line marked as refused.
TEST_F(CommentPullTest, OfflineStopsThePullAndListsTheRefusalOnce)
{
    NetGate::instance().setOffline(true);
    const PullReport report = pullNow();
    EXPECT_EQ(report.error, u"no connection"_s);
    EXPECT_EQ(server.totalRequests(), 0);
    const QList<RequestLine> lines = RequestList::instance().lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].refused);
}

// The note is sent at 10:00. A copy from 9:55 proves nothing, even with the matching entry in it,
// so the note stays Sent. The 10:05 copy publishes it, the 10:10 copy lacks the entry and makes it
// Removed, and the 10:15 copy brings it back.
TEST_F(CommentPullTest, OnlyCopiesFetchedAfterTheSendCount)
{
    f.now = kTen;
    const qint64 id = sentNote(u"Hello"_s, kTen, u"n1"_s);
    storeCopy(entry(u"1111111111111111"_s, u"Hello"_s, u"n1"_s), kTen - 5 * kMinute);
    pull->reconcile();
    EXPECT_EQ(note(id).status, NoteStatus::Sent);
    storeCopy(entry(u"1111111111111111"_s, u"Hello"_s, u"n1"_s), kTen + 5 * kMinute);
    pull->reconcile();
    EXPECT_EQ(note(id).status, NoteStatus::Published);
    EXPECT_EQ(note(id).entryHash, u"1111111111111111"_s);

    // Gone from a later copy: removed; back again: published.
    storeCopy(entry(u"3333333333333333"_s, u"Other"_s, {}, u"bbbbbbbbbbbbbbbb"_s), kTen + 10 * kMinute);
    pull->reconcile();
    EXPECT_EQ(note(id).status, NoteStatus::Removed);
    storeCopy(entry(u"1111111111111111"_s, u"Hello"_s, u"n1"_s), kTen + 15 * kMinute);
    pull->reconcile();
    EXPECT_EQ(note(id).status, NoteStatus::Published);
}

// Without ids the signer alone cannot tell the notes apart, so the text decides. The entries stand
// in the opposite order to the notes, which rules out matching by position, and the double space
// in the first note must not prevent a match. The third entry has the same signer but fits neither
// text, so neither note may take it.
TEST_F(CommentPullTest, TwoNotesOfOneSignerWithoutIdsMatchTheirOwnText)
{
    f.now = kTen;
    const qint64 first = sentNote(u"First  note"_s, kTen);
    const qint64 second = sentNote(u"Second note"_s, kTen);
    storeCopy(entry(u"1111111111111111"_s, u"Second note"_s) + entry(u"2222222222222222"_s, u"First note"_s) +
                  entry(u"4444444444444444"_s, u"Edited on the site"_s),
              kTen + kMinute);
    pull->reconcile();
    EXPECT_EQ(note(first).entryHash, u"2222222222222222"_s);
    EXPECT_EQ(note(second).entryHash, u"1111111111111111"_s);
}

// The edit is recorded at 10:02, after the 10:01 copy, so the first reconcile has no evidence
// about it and keeps the operation. In the 10:03 copy the old hash is gone and the entry has a new
// one; the operation is dropped, and the note stays Published instead of turning Removed.
TEST_F(CommentPullTest, PendingOperationKeepsANoteFromRemovedUntilTheSiteAppliesIt)
{
    f.now = kTen;
    const qint64 id = sentNote(u"Hello"_s, kTen, u"n1"_s);
    storeCopy(entry(u"1111111111111111"_s, u"Hello"_s, u"n1"_s), kTen + kMinute);
    pull->reconcile();
    ASSERT_EQ(note(id).status, NoteStatus::Published);

    f.now = kTen + 2 * kMinute;
    f.store->setOp(u"1111111111111111"_s, kPoolKey, u"edit"_s);
    pull->reconcile(); // no copy since the edit: it stays
    EXPECT_EQ(f.store->ops().size(), 1);

    storeCopy(entry(u"5555555555555555"_s, u"Hello again"_s, u"n1"_s), kTen + 3 * kMinute);
    pull->reconcile();
    EXPECT_EQ(note(id).status, NoteStatus::Published); // the map of pending operations held for this pass
    EXPECT_TRUE(f.store->ops().isEmpty());
}

// The cached entry carries both the fingerprint and the mark, so the two separate settings are
// joined into one value with a plus sign. The fingerprint of c's has no entry in the cache and
// stays bare.
TEST_F(CommentPullTest, BareHiddenFingerprintsGetTheirPersonMark)
{
    f.user->setSetting(u"hidden_people"_s, uR"(["aaaaaaaaaaaaaaaa","m1m1m1m1","cccccccccccccccc"])"_s);
    storeCopy(u"<li class=\"ci-entry\" data-hash=\"1111111111111111\" data-kfp=\"aaaaaaaaaaaaaaaa\" "
              u"data-who=\"m1m1m1m1\"><span class=\"ci-text\">a</span></li>"_s,
              kTen);
    pull->reconcile();
    EXPECT_EQ(f.user->setting(u"hidden_people"_s), uR"(["aaaaaaaaaaaaaaaa+m1m1m1m1","cccccccccccccccc"])"_s);
}

} // namespace
} // namespace qf

namespace qf {
namespace {

// The old acts pool has no book in the index, so refreshing that place must drop it, while the
// john pool remains. Requests for john are 2: one from the first pull and one forced by the
// refresh.
TEST_F(CommentPullTest, RefreshPlaceForcesItsBooksAndDropsPoolsWithoutAFile)
{
    server.route(kIndex, 200, R"({"books":{"en/john":{"at":"1"}}})");
    server.route(kJohn, 200, bookFile(entry(u"1111111111111111"_s, u"Hello"_s)));
    pullNow();
    f.store->putPools(u"en"_s, {{u"Bible/acts/1/1#notes"_s, entry(u"2222222222222222"_s, u"Old"_s)}});

    std::optional<Result<bool>> result;
    community->comments().refreshPlace(u"en"_s, u"john/3/16"_s, {u"john"_s, u"acts"_s}, {}, false,
                                       [&](Result<bool> r) { result = std::move(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    ASSERT_TRUE(result->isOk());
    EXPECT_TRUE(**result);
    // The stamp did not change, yet the asked book was fetched again.
    EXPECT_EQ(server.requestCount(kJohn), 2);
    const QList<std::pair<QString, QString>> books = f.store->pooledBooks();
    EXPECT_FALSE(books.contains(std::pair{u"en"_s, u"acts"_s}));
    EXPECT_TRUE(books.contains(std::pair{u"en"_s, u"john"_s}));
}

// The first check removes the stale acts pool and records the repair in the user's settings. The
// second finds the same stamp for john, so the count stays at the single download made by the
// first.
TEST_F(CommentPullTest, RepairSucceedsOnceAndIsNotTriedAgain)
{
    server.route(kIndex, 200, R"({"books":{"en/john":{"at":"1"}}})");
    server.route(kJohn, 200, bookFile(entry(u"1111111111111111"_s, u"Hello"_s)));
    f.store->putPools(u"en"_s, {{u"Bible/acts/1/1#notes"_s, entry(u"2222222222222222"_s, u"Old"_s)}});
    EXPECT_FALSE(pull->repairDone());
    checkNow();
    EXPECT_TRUE(pull->repairDone());
    EXPECT_EQ(f.user->setting(u"comments_repair_20261120"_s), u"done"_s);
    EXPECT_FALSE(f.store->pooledBooks().contains(std::pair{u"en"_s, u"acts"_s}));
    checkNow();
    EXPECT_EQ(server.requestCount(kJohn), 1); // no forced refetch after the repair
}

} // namespace
} // namespace qf

namespace qf {
namespace {

// The server answers 500, so the report cannot be delivered and has to wait in the queue. Hiding
// must not depend on delivery: the comment is hidden although the one attempt failed.
TEST_F(CommentPullTest, CommunityReportHidesQueuesAndSends)
{
    server.route(u"/_fb"_s, 500, {});
    Comment comment;
    comment.hash = u"3333333333333333"_s;
    std::optional<bool> done;
    // done is false when the report is still waiting, so the expectation below means queued, not
    // lost.
    community->reportComment(comment, kPoolKey, u"en"_s, {}, [&](QueuedFate fate) { done = !fate.waiting; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, 20000));
    EXPECT_FALSE(*done);
    EXPECT_TRUE(community->hiding().isHidden(comment, kPoolKey));
    EXPECT_EQ(community->queue().waitingCount(), 1);
    EXPECT_EQ(server.requestCount(u"/_fb"_s), 1);
}

} // namespace
} // namespace qf
