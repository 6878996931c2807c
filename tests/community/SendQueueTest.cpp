/*
 * Runs a send queue against a local HTTP server and an in-memory store. JSON bodies are built,
 * queued and posted to /_fb, then leave the queue or stay in it depending on the answer. The tests
 * read the outcome from the number left that the send callback reports, from the bodies still
 * waiting, and from the last try kept for a body. Answers arrive through the Qt event loop, so a
 * test has to let that loop run before it checks what the server's answer changed.
 */
#include "community/SendQueue.h"

#include <QTest>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "platform/sql/SqlDatabase.h"
#include "support/ServedTest.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::LocalHttpServer;

// Fills in one text part with its other fields empty, and the fixed author Ann that the expected
// report texts quote. An empty who is a case of its own: the message then leaves out the who part.
Comment comment(const QString& hash, const QString& who, const QString& text)
{
    Comment c;
    c.hash = hash;
    c.author = u"Ann"_s;
    c.who = who;
    c.parts = {CommentPart{text, std::nullopt, std::nullopt, std::nullopt}};
    return c;
}

class SendQueueTest : public test::ServedTest
{
protected:
    void SetUp() override
    {
        ServedTest::SetUp();
        sendQueue = std::make_unique<SendQueue>(
            *store, [this] { return server.baseUrl(); }, u"1.2 (abc)"_s);
    }
    void TearDown() override
    {
        // The queue goes before the base class is torn down, because its address function reads
        // server through this fixture.
        sendQueue.reset();
        ServedTest::TearDown();
    }

    // Turns the callback into a return value by running the event loop until it fires, for at most
    // 20 seconds. On a timeout the result is -99, which can't be mistaken for a count of bodies.
    int sendAndWait(std::optional<Json> only = std::nullopt)
    {
        std::optional<int> left;
        sendQueue->send(std::move(only), [&](int n) { left = n; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return left.has_value(); }, 20000));
        return left.value_or(-99);
    }

    QStringList messages()
    {
        QStringList out;
        for (const Json& body : sendQueue->waiting())
            out << jsonString(body, "msg");
        return out;
    }

    // Declared before sendQueue, so it is destroyed after the queue built on it. GoogleTest makes
    // a new fixture for each test, so every test starts with its own in-memory store.
    std::unique_ptr<UserStore> store = std::make_unique<UserStore>(SqlDatabase::openMemory(), [] {});
    std::unique_ptr<SendQueue> sendQueue;
};

TEST_F(SendQueueTest, BodiesCarryTheirFieldsInOrder)
{
    // The whole text is compared, so field order counts as well as values. The page john/3 gains a
    // leading slash, while /john below keeps its single one.
    EXPECT_EQ(dumpJson(sendQueue->noteBody(u"idea"_s, u"en"_s, u"john/3"_s, u"Hi"_s)),
              R"x({"msg":"APP NOTE [idea] Hi","page":"/john/3","lang":"en","env":"app","ver":"1.2 (abc)"})x");
    EXPECT_EQ(jsonString(sendQueue->noteBody(u"idea"_s, u"en"_s, u"/john"_s, u"Hi"_s), "page"), u"/john"_s);

    const Comment c = comment(u"0123456789abcdef"_s, u"ab12cd34"_s, u"Text"_s);
    // A report keeps the page as given, without adding a slash, and has no ver field. The reason
    // is trimmed, so "  spam " becomes "spam".
    EXPECT_EQ(dumpJson(SendQueue::reportBody(c, u"Bible/john/3/16"_s, u"en"_s, u"  spam "_s)),
              "{\"msg\":\"REPORTED COMMENT 0123456789abcdef who ab12cd34 by \\\"Ann\\\"\\nReason: spam\\n"
              "The comment: Text\",\"page\":\"Bible/john/3/16\",\"lang\":\"en\",\"env\":\"app\"}");
    // A reason of blanks only drops the whole Reason line instead of leaving an empty one.
    const QString noReason =
        jsonString(SendQueue::reportBody(comment(u"0123456789abcdef"_s, {}, u"T"_s), {}, {}, u"   "_s), "msg");
    EXPECT_EQ(noReason, u"REPORTED COMMENT 0123456789abcdef by \"Ann\"\nThe comment: T"_s);
    EXPECT_EQ(jsonString(SendQueue::blockBody(c, u"p"_s, u"en"_s), "msg"),
              u"BLOCKED AUTHOR who ab12cd34 (note 0123456789abcdef)"_s);
    EXPECT_EQ(jsonString(SendQueue::blockBody(comment(u"0123456789abcdef"_s, {}, {}), {}, {}), "msg"),
              u"BLOCKED AUTHOR (note 0123456789abcdef)"_s);
}

TEST_F(SendQueueTest, ReportTextIsCutAfterSixHundredCharacters)
{
    // Returns what follows "The comment: " in the message; 13 is the length of that marker.
    const auto tail = [](int length) {
        const QString msg = jsonString(
            SendQueue::reportBody(comment(u"0123456789abcdef"_s, {}, QString(length, u'x')), {}, {}, {}), "msg");
        return msg.mid(msg.indexOf(u"The comment: "_s) + 13);
    };
    EXPECT_EQ(tail(600), QString(600, u'x'));
    // One character over the limit gives 600 characters plus the ellipsis, so the result is 601
    // long.
    EXPECT_EQ(tail(601), QString(600, u'x') + u"…"_s);
}

TEST_F(SendQueueTest, OldQueueFormsAreCleanedAndStoredAgain)
{
    // Five stored entries become three. The diagnostics note and the bare number 5 are dropped,
    // the "key ..." part is cut out of the first message, and the key field disappears.
    store->setSetting(u"reports_waiting"_s,
                      uR"([{"msg":"REPORTED COMMENT 0123456789abcdef key fedcba9876543210 by \"A\"","page":"p"},
                          {"msg":"APP NOTE [diagnostics] x"},
                          {"msg":"APP NOTE [idea] y","key":"k","build":""},
                          {"msg":"m","build":"7","n":3},
                          5])"_s);
    const QList<Json> bodies = sendQueue->waiting();
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_EQ(dumpJson(bodies[0]), R"({"msg":"REPORTED COMMENT 0123456789abcdef by \"A\"","page":"p"})");
    // An empty build turns into ver "dev". In the next body build "7" becomes ver "7" at the end,
    // and the number 3 becomes the string "3".
    EXPECT_EQ(dumpJson(bodies[1]), R"({"msg":"APP NOTE [idea] y","ver":"dev"})");
    EXPECT_EQ(dumpJson(bodies[2]), R"({"msg":"m","n":"3","ver":"7"})");
    // Reading also writes the cleaned list back, so the setting now holds three entries.
    EXPECT_EQ(parseJson(store->setting(u"reports_waiting"_s).value())->size(), 3u);

    // Text that can't be parsed gives an empty list but is left in the setting untouched.
    store->setSetting(u"reports_waiting"_s, u"not json"_s);
    EXPECT_TRUE(sendQueue->waiting().isEmpty());
    EXPECT_EQ(store->setting(u"reports_waiting"_s), u"not json"_s);
}

TEST_F(SendQueueTest, TakenAndRefusedBodiesLeaveOthersStay)
{
    // The answer follows the text of the body just received.
    QObject::connect(&server, &LocalHttpServer::requestReceived, &server, [&](const QString&) {
        // The route is set while the request is being reported, so each body picks its own answer
        // by the ending of its message; "later" matches no ending and gets a 500.
        const LocalHttpServer::Request& request = server.requests().last();
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        const QString msg = jsonString(parseJson(request.body).value_or(Json::object()), "msg");
        if (msg.endsWith(u"bad"_s))
            server.route(u"/_fb"_s, 400, R"({"ok":false,"err":"not a feedback note"})");
        else if (msg.endsWith(u"proxy"_s))
            server.route(u"/_fb"_s, 400, "<html>Bad Request</html>");
        else
            server.route(u"/_fb"_s, msg.endsWith(u"ok"_s) ? 200 : 500, {});
    });
    const auto posts = [&] { return server.requestCount(u"/_fb"_s); };
    const Json ok = sendQueue->noteBody(u"k"_s, u"en"_s, u"/"_s, u"ok"_s);
    const Json bad = sendQueue->noteBody(u"k"_s, u"en"_s, u"/"_s, u"bad"_s);
    const Json later = sendQueue->noteBody(u"k"_s, u"en"_s, u"/"_s, u"later"_s);
    const Json proxy = sendQueue->noteBody(u"k"_s, u"en"_s, u"/"_s, u"proxy"_s);
    // A body that was never sent has no last try at all, which differs from one that is waiting.
    EXPECT_FALSE(sendQueue->lastTry(ok).has_value());
    sendQueue->queue(later);
    sendQueue->queue(ok);
    sendQueue->queue(bad);
    sendQueue->queue(proxy);
    // Of four posts, "ok" is taken and "bad" is turned down, so "later" and "proxy" are left.
    EXPECT_EQ(sendAndWait(), 2);
    EXPECT_EQ(posts(), 4);
    EXPECT_TRUE(sendQueue->isWaiting(later));
    EXPECT_FALSE(sendQueue->isWaiting(bad));
    // A 400 that is not the site's own answer is no judgement: the body waits with a reason.
    EXPECT_TRUE(sendQueue->isWaiting(proxy));
    EXPECT_EQ(sendQueue->lastTry(ok), (SendTry{SendTry::Fate::Taken, {}}));
    EXPECT_EQ(sendQueue->lastTry(bad), (SendTry{SendTry::Fate::NotAccepted, u"not a feedback note"_s}));
    EXPECT_EQ(sendQueue->lastTry(proxy), (SendTry{SendTry::Fate::Waiting, u"app.comm_answer_unreadable"_s}));
    EXPECT_EQ(sendQueue->lastTry(later), (SendTry{SendTry::Fate::Waiting, {}}));
    // The turned-down body is gone, and its fate says so rather than "sent".
    EXPECT_EQ(sendQueue->fateOf(bad, 0), (QueuedFate{false, true, u"not a feedback note"_s}));
    EXPECT_EQ(sendQueue->fateOf(proxy, 2), (QueuedFate{true, false, u"app.comm_answer_unreadable"_s}));

    // A new body sends all three again.
    sendQueue->queue(ok);
    // "ok" joins "later" and "proxy", so three more posts bring the total from 4 to 7.
    EXPECT_EQ(sendAndWait(), 2);
    EXPECT_EQ(posts(), 7);

    // `only` that is no longer waiting sends nothing.
    EXPECT_EQ(sendAndWait(ok), 2);
    EXPECT_EQ(posts(), 7);
    EXPECT_EQ(sendAndWait(later), 2);
    // Naming one body posts just that one, though the reported count still covers both that wait.
    EXPECT_EQ(posts(), 8);
}

TEST_F(SendQueueTest, WithoutASiteBodiesWaitAndSaySo)
{
    SendQueue siteless(
        *store, [] { return QString(); }, u"1"_s);
    const Json body = siteless.noteBody(u"k"_s, u"en"_s, u"/"_s, u"x"_s);
    siteless.queue(body);
    std::optional<int> left;
    siteless.send(std::nullopt, [&](int n) { left = n; });
    // No event loop runs here: without an address the callback fires before send returns.
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(*left, 1);
    EXPECT_EQ(siteless.fateOf(body, *left), (QueuedFate{true, false, u"app.no_community_site"_s}));
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(SendQueueTest, BodiesQueuedDuringASendSurviveItAndSendsChain)
{
    LocalHttpServer::Reply slow;
    // The delay holds each answer back, which keeps the first send open while the second is asked
    // for.
    slow.delayMs = 200;
    server.route(u"/_fb"_s, slow);
    const auto posts = [&] { return server.requestCount(u"/_fb"_s); };
    sendQueue->queue(sendQueue->noteBody(u"k"_s, u"en"_s, u"/"_s, u"one"_s));
    std::optional<int> first;
    std::optional<int> second;
    sendQueue->send(std::nullopt, [&](int n) {
        first = n;
        // Callbacks must come in the order of the sends.
        EXPECT_FALSE(second.has_value());
    });
    sendQueue->queue(sendQueue->noteBody(u"k"_s, u"en"_s, u"/"_s, u"two"_s));
    sendQueue->send(std::nullopt, [&](int n) { second = n; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.has_value(); }, 20000));
    EXPECT_EQ(first, 1); // "two" came in while "one" was on its way
    EXPECT_EQ(second, 0);
    // Each body is posted once: the first send handles "one" and the chained send handles "two".
    EXPECT_EQ(posts(), 2);
}

TEST_F(SendQueueTest, OfflineKeepsEveryBodyAndListsEachRefusalOnce)
{
    sendQueue->queue(sendQueue->noteBody(u"k"_s, u"en"_s, u"/"_s, u"one"_s));
    sendQueue->queue(sendQueue->noteBody(u"k"_s, u"en"_s, u"/"_s, u"two"_s));
    // The gate and the request list are shared instances, so the exact count of two lines below
    // relies on a list that was empty when this test began.
    NetGate::instance().setOffline(true);
    EXPECT_EQ(sendAndWait(), 2);
    EXPECT_EQ(server.totalRequests(), 0);
    const QList<RequestLine> lines = RequestList::instance().lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].refused && lines[1].refused);
}

} // namespace
} // namespace qf
