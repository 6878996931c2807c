/*
 * Tests how a second start of the program finds the first one through a local socket, hands over
 * its arguments and ends. The first instance lives on the test's thread and answers through its
 * event loop, while later starts run on threads of their own and block there until they have an
 * outcome. The message format is tested on its own, by encoding an argument list and decoding
 * whole, cut and altered copies of it.
 */
#include "RunningInstance.h"

#include <future>
#include <thread>

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf::host {
namespace {

// A name no other test or program uses.
QString freshName()
{
    // The process id separates test programs running at the same time, and the counter separates
    // tests within one program.
    static int count = 0;
    return RunningInstance::serverName(u"test"_s,
                                       u"/nowhere/%1/%2"_s.arg(QCoreApplication::applicationPid()).arg(++count));
}

// A later start, in a thread of its own so that the serving side's event loop can answer it.
std::future<RunningInstance::Outcome> startLater(const QString& name, const QStringList& arguments)
{
    // The instance is created, used and destroyed inside the worker thread. The arguments are
    // captured by value, so the caller's temporaries may be gone by then.
    return std::async(std::launch::async, [name, arguments] {
        RunningInstance later(name);
        const RunningInstance::Outcome outcome = later.claim(arguments, 2000);
        return outcome;
    });
}

RunningInstance::Outcome waitFor(std::future<RunningInstance::Outcome>& pending)
{
    // Asking with a zero timeout keeps this thread's event loop turning, which the serving
    // instance needs to answer. Calling get at once would block that loop and leave the later
    // start waiting for its reply.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
    return pending.get();
}

TEST(RunningInstance, TheNameFollowsTheUserAndTheDataRoot)
{
    // A trailing slash on the data root must not change the name, or two starts on the same data
    // would miss each other. A different root or a different user must change it.
    EXPECT_EQ(RunningInstance::serverName(u"1000"_s, u"/home/a/.local/share/quillfold"_s),
              RunningInstance::serverName(u"1000"_s, u"/home/a/.local/share/quillfold/"_s));
    EXPECT_NE(RunningInstance::serverName(u"1000"_s, u"/tmp/one/quillfold"_s),
              RunningInstance::serverName(u"1000"_s, u"/tmp/two/quillfold"_s));
    EXPECT_NE(RunningInstance::serverName(u"1000"_s, u"/tmp/one/quillfold"_s),
              RunningInstance::serverName(u"1001"_s, u"/tmp/one/quillfold"_s));
}

TEST(RunningInstance, ALaterStartHandsItsArgumentsToTheRunningOneAndEnds)
{
    const QString name = freshName();
    RunningInstance first(name);
    ASSERT_EQ(first.claim({u"quillfold"_s}), RunningInstance::Outcome::Serving);
    // The spy has to be attached before the later start runs, since it records only signals sent
    // after its creation.
    QSignalSpy arrived(&first, &RunningInstance::arrived);

    auto later = startLater(name, {u"quillfold"_s, u"qf:en/john/3/16"_s});
    EXPECT_EQ(waitFor(later), RunningInstance::Outcome::Handed);
    ASSERT_EQ(arrived.count(), 1);
    EXPECT_EQ(arrived.at(0).at(0).toStringList(), (QStringList{u"quillfold"_s, u"qf:en/john/3/16"_s}));

    // And the next one too: the running program keeps answering.
    auto again = startLater(name, {u"quillfold"_s, u"qf:q/en/love"_s});
    EXPECT_EQ(waitFor(again), RunningInstance::Outcome::Handed);
    ASSERT_EQ(arrived.count(), 2);
    // value(1) gives an empty string when the list is too short, so a bad hand-over fails the
    // check and does not crash the test.
    EXPECT_EQ(arrived.at(1).at(0).toStringList().value(1), u"qf:q/en/love"_s);
}

TEST(RunningInstance, ASocketLeftByAKilledRunIsTakenOver)
{
    const QString name = freshName();
    // What a killed run leaves: the name's file, with nobody listening.
    QFile left(RunningInstance::socketPath(name));
    // Opening for writing creates an ordinary file at the socket's path, so the name is occupied
    // but nothing can be connected to.
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();

    RunningInstance next(name);
    EXPECT_EQ(next.claim({u"quillfold"_s}, 500), RunningInstance::Outcome::Serving);
    auto later = startLater(name, {u"quillfold"_s});
    // Taking over is not enough: the new instance must also be reachable under the same name.
    EXPECT_EQ(waitFor(later), RunningInstance::Outcome::Handed);
}

TEST(RunningInstance, APeerSendingSomethingElseIsDroppedAndTheNextStartStillAnswered)
{
    const QString name = freshName();
    RunningInstance first(name);
    ASSERT_EQ(first.claim({u"quillfold"_s}), RunningInstance::Outcome::Serving);
    QSignalSpy arrived(&first, &RunningInstance::arrived);

    QLocalSocket stranger;
    stranger.connectToServer(first.path());
    ASSERT_TRUE(stranger.waitForConnected(2000));
    // Sixty-four bytes of x do not begin like a real message, so the serving side should hang up
    // and not wait for more.
    stranger.write(QByteArray(64, 'x'));
    stranger.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stranger.state() == QLocalSocket::UnconnectedState; }, 3000));
    // The stranger's bytes must not surface as arguments, and the count of one further down
    // confirms that only the real start was reported.
    EXPECT_EQ(arrived.count(), 0);

    auto later = startLater(name, {u"quillfold"_s, u"qf:en/john/1"_s});
    EXPECT_EQ(waitFor(later), RunningInstance::Outcome::Handed);
    EXPECT_EQ(arrived.count(), 1);
}

TEST(RunningInstance, MessagesAreReadWholeAndOnlyWhenTheyAreOurs)
{
    const QStringList arguments{u"quillfold"_s, u"qf:en/john/3/16"_s, u"ünïcödé"_s};
    const QByteArray whole = encodeArrival(arguments);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool refused;
        bool complete;
    };
    // The size sits in bytes 4 to 7, highest byte first, so a 1 in byte 4 makes it at least
    // 16,777,216.
    QByteArray tooLarge = whole;
    tooLarge[4] = '\x01'; // a size far past the limit
    QByteArray otherMagic = whole;
    otherMagic[0] = 'X';
    // Refused and incomplete are separate outcomes: a cut message is neither refused nor complete,
    // because the rest may still arrive, while wrong leading bytes or an excessive size are
    // refused at once. Bytes after a whole message do not spoil it.
    const Case cases[] = {
        {"the whole message", whole, false, true},
        {"a message and the start of the next", whole + whole.left(5), false, true},
        {"only its head", whole.left(6), false, false},
        {"all but its last byte", whole.chopped(1), false, false},
        {"another program's bytes", otherMagic, true, false},
        {"a size past the limit", tooLarge, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decoding gets a copy it may change, as the table's entries are const.
        QByteArray buffer = c.bytes;
        bool refused = false;
        const std::optional<QStringList> read = decodeArrival(buffer, refused);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(read.has_value(), c.complete);
        if (read) {
            EXPECT_EQ(*read, arguments);
        }
    }
    // A body that does not end where its size says is refused.
    QByteArray padded = whole;
    // Raising the size's lowest byte by one and appending one byte keeps the message complete by
    // its size, but leaves a byte over after the last argument.
    padded[7] = char(padded[7] + 1);
    padded.append('\0');
    bool refused = false;
    EXPECT_FALSE(decodeArrival(padded, refused));
    EXPECT_TRUE(refused);
}

} // namespace
} // namespace qf::host
