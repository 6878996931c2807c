/*
 * Drives Community against a local HTTP server and a database file, from a ticked note to the
 * status it ends with. A test ticks notes, starts a run or an entry operation, and lets the Qt
 * event loop turn until the callback has fired. It then compares up to three records: the report
 * or answer, the requests the server received, and the note's row in the outbox. NetGate is shared
 * by the whole process, so it is reset around each test.
 */
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "CommunityFixture.h"
#include "community/Community.h"
#include "platform/net/NetGate.h"
#include "support/LocalHttpServer.h"

using namespace qf;
using qf::test::CommunityFixture;
using qf::test::LocalHttpServer;

namespace {

// Together with status 200 this is enough for an answer to count as accepted.
const QByteArray okBody = R"({"ok":true})";

class CommunityPublishTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The gate outlives a test, and one test below sets it offline. Without the reset here and
        // in TearDown that state would leak into whichever test runs next.
        NetGate::instance().resetForTests();
        f.open();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server.start());
        server.route(QStringLiteral("/_c"), 200, okBody);
        // The two lookups translate between book number and site slug and know John alone. A note
        // for another book gets nullopt, which LocalRefusalsAreNeverSent uses to provoke a
        // refusal.
        community = std::make_unique<Community>(
            *f.user, *f.store,
            [](int book) -> std::optional<QString> {
                if (book == 43)
                    return QStringLiteral("john");
                return std::nullopt;
            },
            [](const QString& slug) -> std::optional<int> {
                if (slug == QLatin1String("john"))
                    return 43;
                return std::nullopt;
            },
            server.baseUrl());
    }

    void TearDown() override
    {
        // Released first, while the server it talks to and the stores it was built on still exist.
        community.reset();
        server.stop();
        NetGate::instance().resetForTests();
    }

    // Adds a note in chapter 3 and moves it to Ready, the ticked state; a note left as added is a
    // draft and stays at home. The text is stored as given, so padding or a too short text gets as
    // far as the publishing code.
    qint64 tickedNote(const QString& text, int book = 43, int verse = 16)
    {
        const qint64 id = f.user->addNote(Ref{book, 3, verse}, QStringLiteral("en"), text, QStringLiteral("notes"),
                                          QStringLiteral("verse"));
        NoteChange change;
        change.status = NoteStatus::Ready;
        f.user->updateNote(id, change);
        return id;
    }

    // Turns the callback into a return value by running the event loop for up to 10 seconds.
    // Without a set the run takes all waiting notes, and without signWith it uses the default
    // author ID. If no callback comes, the test is marked failed and the caller still gets a
    // failure result instead of an empty optional.
    Result<PublishReport> publish(std::optional<QSet<qint64>> only = std::nullopt,
                                  std::optional<qint64> signWith = std::nullopt)
    {
        std::optional<Result<PublishReport>> result;
        community->publishTicked(std::move(only), signWith, [&](Result<PublishReport> r) { result = std::move(r); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        return result.value_or(Result<PublishReport>::failure(ErrorKind::Other, QStringLiteral("no report")));
    }

    // Reads the row afresh, so it has to be called after the run whose effect is wanted. The id
    // must exist, as the result is dereferenced unchecked.
    OutboxNote note(qint64 id) { return *f.user->note(id); }

    // Requests count from 0 in order of arrival over the whole test. A body that is not a JSON
    // object gives an empty object, so a later value() yields an empty string.
    QJsonObject bodyOf(int request) const
    {
        return QJsonDocument::fromJson(server.requests().at(request).body).object();
    }

    CommunityFixture f;
    LocalHttpServer server;
    // A pointer, because the keyring test has to drop it and build another on reopened stores.
    std::unique_ptr<Community> community;
};

} // namespace

// Follows one note all the way. Text and author go out trimmed, the trimmed text also replaces the
// stored one, and the row keeps the signer, nid, site and answer.
TEST_F(CommunityPublishTest, SendsSignedNotesAndRecordsThem)
{
    const qint64 id = tickedNote(QStringLiteral("  For God so loved the world  "));
    community->setAuthor(QStringLiteral("  Ann  "));
    const auto report = publish();
    ASSERT_TRUE(report.isOk()) << report.error().toString().toStdString();
    // The fields are sent, refused, failed and the key of what stopped the run.
    EXPECT_EQ(*report, (PublishReport{1, 0, 0, std::nullopt}));

    ASSERT_EQ(server.totalRequests(), 1);
    const auto& request = server.requests().first();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.path, QStringLiteral("/_c"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(request.header("Referer"), (server.baseUrl() + QStringLiteral("/app")).toUtf8());
    EXPECT_EQ(request.header("User-Agent"), QByteArray("Quillfold-app"));
    const QJsonObject body = bodyOf(0);
    EXPECT_EQ(body.value(QStringLiteral("text")).toString(), QStringLiteral("For God so loved the world"));
    EXPECT_EQ(body.value(QStringLiteral("author")).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(body.value(QStringLiteral("verse")).toString(), QStringLiteral("john/3/16"));

    const OutboxNote sent = note(id);
    // Read after the run, because no ID existed before it: publishing made this one and set it as
    // the default.
    const AuthorId signer = *f.store->defaultId();
    EXPECT_EQ(sent.status, NoteStatus::Sent);
    EXPECT_EQ(sent.text, QStringLiteral("For God so loved the world"));
    EXPECT_EQ(sent.server, QStringLiteral("200 ok"));
    EXPECT_EQ(sent.keyFp, signer.fingerprint);
    EXPECT_EQ(sent.nid, body.value(QStringLiteral("nid")).toString());
    EXPECT_EQ(sent.nid.size(), 32);
    EXPECT_EQ(sent.site, server.baseUrl());
    EXPECT_TRUE(f.store->sentNid(sent.nid));

    // The backup export gets own tags through the user store.
    ASSERT_TRUE(f.user->ownTagOf);
    // The tag is derived from a private key, so a fingerprint that belongs to no ID here gives an
    // empty string.
    EXPECT_EQ(f.user->ownTagOf(signer.fingerprint, sent.nid), ownTag(signer.privateHex, sent.nid));
    EXPECT_EQ(f.user->ownTagOf(QStringLiteral("0000000000000000"), sent.nid), QString());
}

// An author ID is made when there is something to sign. A draft alone leads to neither an ID nor a
// request.
TEST_F(CommunityPublishTest, NothingTickedMakesNoId)
{
    f.user->addNote(Ref{43, 3, 16}, QStringLiteral("en"), QStringLiteral("a draft"), QStringLiteral("notes"),
                    QStringLiteral("verse"));
    const auto report = publish();
    ASSERT_TRUE(report.isOk());
    EXPECT_EQ(*report, PublishReport{});
    EXPECT_TRUE(f.store->authorIds(true).isEmpty());
    EXPECT_EQ(server.totalRequests(), 0);
}

// The second of five notes meets a 429. One is sent, one fails with the site's words, and the
// other three become Failed with the stop key as their message, without having been tried. The
// report counts 1 failed and not 4, so untried notes show in their rows but not in the total.
TEST_F(CommunityPublishTest, SlowDownStopsTheRunAndKeepsTheRestTicked)
{
    QList<qint64> ids;
    for (int i = 0; i < 5; ++i)
        ids.append(tickedNote(QStringLiteral("note number %1").arg(i + 1), 43, i + 1));
    // The route is read after requestReceived, so the second request gets 429.
    int seen = 0;
    QObject::connect(&server, &LocalHttpServer::requestReceived, &server, [&](const QString&) {
        if (++seen == 2)
            server.route(QStringLiteral("/_c"), 429, R"({"err":"slow"})");
    });
    const auto report = publish();
    ASSERT_TRUE(report.isOk());
    EXPECT_EQ(*report, (PublishReport{1, 0, 1, QStringLiteral("app.pub_slow_down")}));
    EXPECT_EQ(server.totalRequests(), 2);
    EXPECT_EQ(note(ids[0]).status, NoteStatus::Sent);
    EXPECT_EQ(note(ids[1]).status, NoteStatus::Failed);
    EXPECT_EQ(note(ids[1]).server, QStringLiteral("429 slow"));
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(note(ids[i]).status, NoteStatus::Failed);
        EXPECT_EQ(note(ids[i]).server, QStringLiteral("app.pub_slow_down"));
        EXPECT_EQ(note(ids[i]).nid.size(), 32); // pinned before anything went out
    }
}

// The first note takes the connection error and ends the run; the second gets the stop key without
// an attempt. As after a 429, just the note that was tried is counted as failed.
TEST_F(CommunityPublishTest, OfflineSendsNothing)
{
    const qint64 a = tickedNote(QStringLiteral("first note"));
    const qint64 b = tickedNote(QStringLiteral("second note"), 43, 17);
    NetGate::instance().setOffline(true);
    const auto report = publish();
    ASSERT_TRUE(report.isOk());
    EXPECT_EQ(*report, (PublishReport{0, 0, 1, QStringLiteral("app.pub_offline")}));
    EXPECT_EQ(server.totalRequests(), 0);
    EXPECT_EQ(note(a).status, NoteStatus::Failed);
    // The prefix is what is fixed; the detail in the brackets is left open.
    EXPECT_TRUE(note(a).server.startsWith(QStringLiteral("no connection ("))) << note(a).server.toStdString();
    EXPECT_EQ(note(b).status, NoteStatus::Failed);
    EXPECT_EQ(note(b).server, QStringLiteral("app.pub_offline"));
}

// Genesis has no slug in this fixture and " x " trims to one letter, so both are refused before a
// request is made. Unlike a 429, a local refusal does not end the run, and the third note still
// goes out.
TEST_F(CommunityPublishTest, LocalRefusalsAreNeverSent)
{
    const qint64 noSlug = tickedNote(QStringLiteral("genesis has no slug here"), 1);
    const qint64 tooShort = tickedNote(QStringLiteral(" x "));
    const qint64 good = tickedNote(QStringLiteral("a proper note"), 43, 17);
    const auto report = publish();
    ASSERT_TRUE(report.isOk());
    EXPECT_EQ(*report, (PublishReport{1, 2, 0, std::nullopt}));
    EXPECT_EQ(server.totalRequests(), 1);
    EXPECT_EQ(note(noSlug).status, NoteStatus::Refused);
    EXPECT_EQ(note(noSlug).server, QStringLiteral("app.pub_err_place"));
    EXPECT_EQ(note(tooShort).status, NoteStatus::Refused);
    EXPECT_EQ(note(tooShort).server, QStringLiteral("app.note_too_short"));
    EXPECT_EQ(note(good).status, NoteStatus::Sent);
}

// 4xx answers end as Refused here even with ok true or an unreadable body, while a 500, a 201 or a
// 200 without valid JSON ends as Failed. This goes beyond readAnswer, which by itself rates a 400
// with ok false and no err as Failed.
TEST_F(CommunityPublishTest, SiteAnswersAreJudged)
{
    struct Case
    {
        int status;
        QByteArray body;
        NoteStatus outcome;
        QString server;
    };
    const QList<Case> cases = {
        {403, R"({"ok":true})", NoteStatus::Refused, QStringLiteral("403")},
        {400, "<html>bad</html>", NoteStatus::Refused, QStringLiteral("400")},
        {404, R"({"ok":false,"err":"no such page"})", NoteStatus::Refused, QStringLiteral("404 no such page")},
        {500, "oops", NoteStatus::Failed, QStringLiteral("500")},
        {200, "\xff\xfe not json", NoteStatus::Failed, QStringLiteral("200")},
        {201, R"({"ok":true})", NoteStatus::Failed, QStringLiteral("201")},
    };
    for (const Case& c : cases) {
        server.route(QStringLiteral("/_c"), c.status, c.body);
        const qint64 id = tickedNote(QStringLiteral("note for %1").arg(c.status));
        // A second note in the same run gets the same answer. That it has a judged status at all
        // shows that the run went on.
        const qint64 next = tickedNote(QStringLiteral("the run goes on"), 43, 17);
        const auto report = publish(QSet<qint64>{id, next});
        ASSERT_TRUE(report.isOk());
        EXPECT_FALSE(report->stopKey.has_value()) << c.status;
        EXPECT_EQ(report->sent, 0) << c.status;
        EXPECT_EQ(note(id).status, c.outcome) << c.status;
        EXPECT_EQ(note(id).server, c.server) << c.status;
        EXPECT_EQ(note(next).status, c.outcome) << c.status; // not stopped
        // Empties the outbox, so that notes of one round cannot turn up in the next.
        for (qint64 done : {id, next})
            f.user->deleteNote(done);
    }
}

TEST_F(CommunityPublishTest, TwoRunsAtOnceRunOneAfterTheOther)
{
    LocalHttpServer::Reply slow;
    slow.body = okBody;
    // Holds the first answer back. If the second run did not wait, its request would appear in
    // events before "first done".
    slow.delayMs = 150;
    server.route(QStringLiteral("/_c"), slow);
    const qint64 a = tickedNote(QStringLiteral("first run"));
    const qint64 b = tickedNote(QStringLiteral("second run"), 43, 17);
    QStringList events;
    QObject::connect(&server, &LocalHttpServer::requestReceived, &server,
                     [&](const QString&) { events << QStringLiteral("request"); });
    std::optional<Result<PublishReport>> first;
    std::optional<Result<PublishReport>> second;
    community->publishTicked(QSet<qint64>{a}, std::nullopt, [&](Result<PublishReport> r) {
        events << QStringLiteral("first done");
        first = std::move(r);
    });
    community->publishTicked(QSet<qint64>{b}, std::nullopt, [&](Result<PublishReport> r) {
        events << QStringLiteral("second done");
        second = std::move(r);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.has_value(); }, 10000));
    EXPECT_EQ(events, (QStringList{"request", "first done", "request", "second done"}));
    EXPECT_EQ(first->value().sent, 1);
    EXPECT_EQ(second->value().sent, 1);
    // Both went out under the one ID the first run made.
    EXPECT_EQ(f.store->authorIds().size(), 1);
    // Overlapping runs could each have found no ID and made their own; one shared fingerprint
    // rules that out.
    EXPECT_EQ(note(a).keyFp, note(b).keyFp);
}

// Signer and nid stay with a note once it has been published: asking for another signer changes
// nothing as long as the first one exists.
TEST_F(CommunityPublishTest, ANoteKeepsItsFirstSignerAndNid)
{
    const AuthorId first = f.store->newAuthorId();
    const AuthorId other = f.store->newAuthorId();
    const qint64 id = tickedNote(QStringLiteral("sent twice"));
    ASSERT_TRUE(publish(std::nullopt, first.id).isOk());
    const QString nid = note(id).nid;
    // Ticks the sent note again through its status alone. The nid and keyFp stay on the row, which
    // is how the next run comes to reuse them.
    NoteChange again;
    again.status = NoteStatus::Ready;
    f.user->updateNote(id, again);
    // Reports the notes that would not go out under the chosen ID; this one is bound to first.
    EXPECT_EQ(community->notesKeepingTheirId(other.id).size(), 1);
    ASSERT_TRUE(publish(std::nullopt, other.id).isOk());
    EXPECT_EQ(note(id).nid, nid);
    EXPECT_EQ(note(id).keyFp, first.fingerprint);
    EXPECT_EQ(bodyOf(1).value(QStringLiteral("nid")).toString(), nid);

    // Its signer deleted: a failed note is refused, the same note ticked again goes under another.
    f.store->deleteAuthorId(first.id);
    NoteChange failed;
    failed.status = NoteStatus::Failed;
    f.user->updateNote(id, failed);
    // The note is Failed and not ticked again, yet the run takes it up, so a run covers Failed
    // notes as well as Ready ones.
    auto report = publish(std::nullopt, other.id);
    ASSERT_TRUE(report.isOk());
    EXPECT_EQ(report->refused, 1);
    EXPECT_EQ(note(id).server, QStringLiteral("app.sig_gone_send"));
    // Still the two requests from before, as this refusal is decided locally.
    EXPECT_EQ(server.totalRequests(), 2);
    f.user->updateNote(id, again);
    report = publish(std::nullopt, other.id);
    ASSERT_TRUE(report.isOk());
    EXPECT_EQ(report->sent, 1);
    EXPECT_EQ(note(id).keyFp, other.fingerprint);
    // The nid changes along with the signer, so the old nid is not sent under a different key.
    EXPECT_NE(note(id).nid, nid);
}

// When the credential storage cannot be reached, the run as a whole fails: the callback gets an
// error and no report. The note stays Ready, unlike in the offline case, where it becomes Failed.
TEST_F(CommunityPublishTest, NoKeyringFailsTheRunVisiblyAndKeepsTicks)
{
    const qint64 id = tickedNote(QStringLiteral("waiting for the keyring"));
    // Has to go before open() resets the stores this object was built on.
    community.reset();
    f.credentials.reachable = false;
    // Leaves the vault locked, because the unlock check inside open() could not pass with the
    // storage unreachable. The database file is the same one, so the ticked note is still in it.
    f.open(false);
    community = std::make_unique<Community>(
        *f.user, *f.store, [](int) { return std::optional<QString>("john"); },
        [](const QString&) { return std::optional<int>(43); }, server.baseUrl());
    const auto report = publish();
    ASSERT_FALSE(report.isOk());
    EXPECT_EQ(report.error().kind, ErrorKind::Keychain);
    EXPECT_EQ(report.error().key, QStringLiteral("app.keyring_unavailable"));
    EXPECT_EQ(note(id).status, NoteStatus::Ready);
    EXPECT_TRUE(f.store->authorIds(true).isEmpty());
    EXPECT_EQ(server.totalRequests(), 0);
}

// Running out of time ends the run with the same stop key as a missing connection, but the note
// that was tried gets its own message.
TEST_F(CommunityPublishTest, TimeOutIsNoAnswer)
{
    LocalHttpServer::Reply stalled;
    stalled.delayMs = 3000;
    stalled.body = okBody;
    server.route(QStringLiteral("/_c"), stalled);
    // 200 ms against an answer due after 3000 ms leaves no doubt about which comes first.
    community->setSendTimeoutMs(200);
    const qint64 a = tickedNote(QStringLiteral("too slow"));
    const qint64 b = tickedNote(QStringLiteral("not tried"), 43, 17);
    const auto report = publish();
    ASSERT_TRUE(report.isOk());
    EXPECT_EQ(*report, (PublishReport{0, 0, 1, QStringLiteral("app.pub_offline")}));
    EXPECT_EQ(note(a).server, QStringLiteral("no answer from the site"));
    EXPECT_EQ(note(b).server, QStringLiteral("app.pub_offline"));
}

TEST_F(CommunityPublishTest, AnAnswerJustInsideTheLimitGetsThrough)
{
    // A coarse timer fires up to 5 % early, well before this answer.
    LocalHttpServer::Reply late;
    // Firing 5 % early, a 4000 ms timer would go off at 3800 ms, 80 ms before this answer, and the
    // note would fail. A precise timer leaves 120 ms for the answer to arrive.
    late.delayMs = 3880;
    late.body = okBody;
    server.route(QStringLiteral("/_c"), late);
    community->setSendTimeoutMs(4000);
    const qint64 id = tickedNote(QStringLiteral("just in time"));
    const auto report = publish();
    ASSERT_TRUE(report.isOk());
    EXPECT_EQ(*report, (PublishReport{1, 0, 0, std::nullopt}));
    EXPECT_EQ(note(id).status, NoteStatus::Sent);
}

// The steps build on each other: the edit creates the outbox note that the deletion later turns
// back into a draft. bodyOf(0) and bodyOf(1) rely on each of the two making exactly one request.
TEST_F(CommunityPublishTest, EditAndDeleteOwnEntries)
{
    const AuthorId me = f.store->newAuthorId();
    const QString key = QStringLiteral("Bible/john/3/16#notes");
    Comment entry;
    // Sixteen lower-case hex digits, the form buildRequest accepts as prev; edits and deletions
    // name their target by this hash.
    entry.hash = QStringLiteral("0123456789abcdef");
    entry.author = QStringLiteral("Ann");
    entry.lang = QStringLiteral("en");
    // The match with an ID on this device is what makes the entry one's own.
    entry.keyFp = me.fingerprint;
    entry.orig = QStringLiteral("old text");

    // Hands a callback to the operation and waits for its answer, whether that is a local refusal
    // or comes from the server. It is generic so that it serves both editEntry and deleteEntry.
    const auto run = [&](auto call) {
        std::optional<Answer> answer;
        call([&](Answer a) { answer = a; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        return answer.value_or(Answer{});
    };

    // Trimmed, the new text equals orig, so the edit is refused without a request.
    Answer answer = run(
        [&](auto done) { community->editEntry(key, entry, QStringLiteral(" old text "), QStringLiteral("en"), done); });
    EXPECT_EQ(answer.outcome, Outcome::Refused);
    EXPECT_EQ(answer.message, QStringLiteral("nothing changed"));
    EXPECT_EQ(server.totalRequests(), 0);

    Comment stranger = entry;
    stranger.keyFp = QStringLiteral("ffffffffffffffff");
    answer =
        run([&](auto done) { community->editEntry(key, stranger, QStringLiteral("new"), QStringLiteral("en"), done); });
    EXPECT_EQ(answer.message, QStringLiteral("app.sig_not_mine"));
    // The key has no # and no section, so it names no pool; the answer is the same as for a
    // stranger's entry.
    answer = run(
        [&](auto done) { community->deleteEntry(QStringLiteral("Bible/john"), entry, QStringLiteral("en"), done); });
    EXPECT_EQ(answer.message, QStringLiteral("app.sig_not_mine"));
    EXPECT_EQ(server.totalRequests(), 0);

    // Edited from another device's entry: a new outbox note appears, marked sent.
    answer = run(
        [&](auto done) { community->editEntry(key, entry, QStringLiteral("new text"), QStringLiteral("en"), done); });
    EXPECT_EQ(answer.outcome, Outcome::Accepted);
    ASSERT_EQ(server.totalRequests(), 1);
    EXPECT_EQ(bodyOf(0).value(QStringLiteral("op")).toString(), QStringLiteral("edit"));
    EXPECT_EQ(bodyOf(0).value(QStringLiteral("prev")).toString(), entry.hash);
    // Kept under the hash of the entry; the later deletion replaces this edit.
    EXPECT_EQ(f.store->opFor(entry.hash)->op, QStringLiteral("edit"));
    const QList<OutboxNote> notes = f.user->notes();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].status, NoteStatus::Sent);
    // Worked out from the pool key: john goes through the slug lookup to 43, 3/16 gives chapter
    // and verse, and the section becomes the anchor.
    EXPECT_EQ(notes[0].kjv, (Ref{43, 3, 16}));
    EXPECT_EQ(notes[0].anchor, QStringLiteral("notes"));
    EXPECT_EQ(notes[0].text, QStringLiteral("new text"));
    EXPECT_EQ(notes[0].keyFp, me.fingerprint);

    // Deleting the published entry sends the note back to draft.
    NoteChange published;
    // Ties the note to the entry by its hash, so that the deletion has a published note to send
    // back.
    published.status = NoteStatus::Published;
    published.entryHash = entry.hash;
    f.user->updateNote(notes[0].id, published);
    answer = run([&](auto done) { community->deleteEntry(key, entry, QStringLiteral("en"), done); });
    EXPECT_EQ(answer.outcome, Outcome::Accepted);
    EXPECT_EQ(bodyOf(1).value(QStringLiteral("op")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(f.store->opFor(entry.hash)->op, QStringLiteral("delete"));
    const OutboxNote back = note(notes[0].id);
    // Hash and nid are cleared as well, so the draft no longer points at the deleted entry.
    EXPECT_EQ(back.status, NoteStatus::Draft);
    EXPECT_TRUE(back.entryHash.isEmpty());
    EXPECT_TRUE(back.nid.isEmpty());

    // Its signer gone from this device: it cannot be changed from here.
    f.store->deleteAuthorId(me.id);
    // The answer is app.sig_gone and not app.sig_not_mine: the fingerprint of a deleted ID is
    // still recognised as one's own.
    answer = run([&](auto done) { community->deleteEntry(key, entry, QStringLiteral("en"), done); });
    EXPECT_EQ(answer.message, QStringLiteral("app.sig_gone"));
    EXPECT_EQ(server.totalRequests(), 2);
}

// Cached pools belong to one site, so a real change of address must drop them, while another
// spelling of the same address must not.
TEST_F(CommunityPublishTest, SiteChangesEmptyTheCache)
{
    f.store->putPools(QStringLiteral("en"), {{QStringLiteral("Bible/john#notes"), QStringLiteral("x")}});
    // Outer spaces and trailing slashes are removed before the comparison, so this is still the
    // current site and the cached book stays.
    community->setSite(QStringLiteral("  ") + server.baseUrl() + QStringLiteral("// "));
    EXPECT_EQ(f.store->pooledBooks().size(), 1);
    community->setSite(QStringLiteral(" https://example.org/// "));
    EXPECT_EQ(community->site(), QStringLiteral("https://example.org"));
    EXPECT_EQ(f.user->setting(QStringLiteral("community_site")), QStringLiteral("https://example.org"));
    EXPECT_TRUE(f.store->pooledBooks().isEmpty());
    // Blank input leaves the site as it was.
    community->setSite(QStringLiteral("   "));
    EXPECT_EQ(community->site(), QStringLiteral("https://example.org"));

    EXPECT_FALSE(community->termsAgreed());
    community->agreeTerms();
    EXPECT_TRUE(community->termsAgreed());
}
