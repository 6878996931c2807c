/*
 * Tests the box of messages a server keeps for each author fingerprint: parsing the JSON, fetching
 * several boxes, and counting unread ones. Fetches go to a local test server whose routes are set
 * per box, and the results land in an in-memory user store. The store calls back on each write, so
 * tests can also prove that nothing was written. A box that answers replaces its own messages,
 * while one that fails leaves them alone.
 */
#include "community/MessageBox.h"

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

const QString kFirst = u"0123456789abcdef"_s;
const QString kSecond = u"fedcba9876543210"_s;

QString boxPath(const QString& fingerprint)
{
    return u"/appdata/v1/messages/"_s + messageBoxId(fingerprint) + u".json"_s;
}

QByteArray file(const QByteArray& items)
{
    return "{\"messages\":[" + items + "]}";
}

class MessageBoxTest : public test::ServedTest
{
protected:
    // Waits in the event loop until the callback has run and returns its answer. A timeout fails
    // the test and counts as false.
    bool fetch(const QStringList& fingerprints)
    {
        std::optional<bool> answered;
        box.fetch(fingerprints, server.baseUrl(), {}, [&](bool ok) { answered = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }, 20000));
        return answered.value_or(false);
    }

    QStringList ids()
    {
        QStringList out;
        for (const NoteMessage& message : box.all())
            out << message.id;
        return out;
    }

    // The order matters: the store's callback uses writes, and box refers to the store, so both
    // must be built after what they depend on.
    int writes = 0;
    std::unique_ptr<UserStore> store = std::make_unique<UserStore>(SqlDatabase::openMemory(), [this] { ++writes; });
    MessageBox box{*store};
};

TEST(ParseMessages, FieldsAreTrimmedCutAndChecked)
{
    // The ID arrives as a space, 100 letters and a space. Trimming comes before the cut to 80; the
    // other way round would leave a space and 79 letters.
    const QByteArray longId(100, 'i');
    const QList<NoteMessage> messages =
        parseMessages(file(R"({"id":" )" + longId +
                           R"( ","at":"2026-01-02","kind":"Request","decision":"kept","reason":5},)"
                           R"({"id":"b","decision":"deleted"},{"decision":"kept"},7,)"
                           R"({"id":"c","kind":"request","decision":"not_translated","page":"p"})"));
    // Dropped are the entry with an unknown decision, the one without an ID and the bare number.
    // "Request" with a capital is no known kind and falls back to "note", and a reason that is a
    // number reads as empty.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].id, QString(80, u'i'));
    EXPECT_EQ(messages[0].kind, u"note"_s);
    EXPECT_EQ(messages[0].reason, QString());
    EXPECT_EQ(messages[1].kind, u"request"_s);
    EXPECT_EQ(messages[1].page, u"p"_s);

    for (const QByteArray& bad : {QByteArray("not json"), QByteArray("[]"), QByteArray(R"({"messages":{}})"),
                                  QByteArray("\xff\xfe{"), QByteArray()})
        EXPECT_TRUE(parseMessages(bad).isEmpty()) << bad.toStdString();
}

TEST(ParseMessages, BoxIdIsSixteenLowerHexDigits)
{
    const QString id = messageBoxId(kFirst);
    EXPECT_EQ(id.size(), 16);
    EXPECT_EQ(id, id.toLower());
    EXPECT_NE(id, messageBoxId(kSecond));
}

TEST_F(MessageBoxTest, NoIdSendsNothing)
{
    EXPECT_FALSE(fetch({}));
    // An empty fingerprint is skipped like a missing one, so no request goes out.
    EXPECT_FALSE(fetch({QString()}));
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(MessageBoxTest, AnsweredBoxesReplaceTheirMessagesAndAFailedBoxKeepsItsOwn)
{
    server.route(boxPath(kFirst), 200, file(R"({"id":"a1","at":"2026-01-01","decision":"kept"})"));
    server.route(boxPath(kSecond), 200, file(R"({"id":"b1","at":"2026-03-01","decision":"removed"})"));
    EXPECT_TRUE(fetch({kFirst, kSecond, kFirst}));
    // The first fingerprint was given twice but is asked for once.
    EXPECT_EQ(server.totalRequests(), 2);
    EXPECT_EQ(ids(), (QStringList{u"b1"_s, u"a1"_s})); // later day first

    // The second box fails: its message stays, the first box's file now says something else.
    server.route(boxPath(kFirst), 200, file(R"({"id":"a2","at":"2026-02-01","decision":"restored"})"));
    server.route(boxPath(kSecond), 500, {});
    // One answered box is enough for true, even though the other failed.
    EXPECT_TRUE(fetch({kFirst, kSecond}));
    EXPECT_EQ(ids(), (QStringList{u"b1"_s, u"a2"_s}));

    // A 404 counts as answered with no messages.
    server.route(boxPath(kFirst), 404, {});
    // An unreadable body with status 200 also counts as answered, so b1 goes away as well.
    server.route(boxPath(kSecond), 200, "broken");
    EXPECT_TRUE(fetch({kFirst, kSecond}));
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(MessageBoxTest, NoAnswerWritesNothing)
{
    box.keep(parseMessages(file(R"({"id":"a1","decision":"kept"})")));
    // Taken after keep(), whose own write must not count.
    const int before = writes;
    server.route(boxPath(kFirst), 503, {});
    EXPECT_FALSE(fetch({kFirst}));
    NetGate::instance().setOffline(true);
    // Cleared so that the two lines checked below belong to the offline fetch alone, one per box.
    RequestList::instance().clear();
    EXPECT_FALSE(fetch({kFirst, kSecond}));
    EXPECT_EQ(writes, before);
    EXPECT_EQ(ids(), QStringList{u"a1"_s});
    const QList<RequestLine> lines = RequestList::instance().lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].refused && lines[1].refused);
}

TEST_F(MessageBoxTest, MarkingAllSeenTwiceWritesOnce)
{
    box.keep(parseMessages(file(R"({"id":"a","at":"1","decision":"kept"},{"id":"b","at":"2","decision":"kept"})")));
    EXPECT_EQ(box.unread(), 2);
    const int before = writes;
    box.markAllSeen();
    EXPECT_EQ(writes, before + 1);
    EXPECT_EQ(box.unread(), 0);
    // Nothing is unread any more, so this call must not write.
    box.markAllSeen();
    EXPECT_EQ(writes, before + 1);
    // Stored in the order of the box, newest first: "b" is dated 2 and "a" is dated 1.
    EXPECT_EQ(store->setting(u"note_messages_seen"_s), uR"(["b","a"])"_s);

    // A broken list counts as nothing seen, so both messages are unread again.
    store->setSetting(u"note_messages_seen"_s, u"{broken"_s);
    EXPECT_EQ(box.unread(), 2);
}

} // namespace
} // namespace qf
