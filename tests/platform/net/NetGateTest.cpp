/*
 * Checks the Offline switch: which callbacks run when it is turned on, and how requests are
 * refused and listed meanwhile. NetGate and RequestList are process-wide singletons, so the
 * fixture resets both before and after each test to keep callbacks, switch and lines from leaking
 * into the next.
 */
#include "platform/net/NetGate.h"

#include <gtest/gtest.h>

#include "platform/net/RequestList.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

class NetGateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(NetGateTest, RunsCallbacksInOrderOnlyWhenTurnedOn)
{
    auto& gate = NetGate::instance();
    QStringList calls;
    gate.whenTurnedOn([&] { calls << u"a"_s; });
    // Captured by reference, because the id is known only once the registration has returned.
    int selfId = 0;
    selfId = gate.whenTurnedOn([&] {
        calls << u"self"_s;
        // Removing itself while the callbacks are running must not make the gate skip the next
        // one: c still runs in the first round, and the second round has only a and c.
        gate.remove(selfId);
    });
    gate.whenTurnedOn([&] { calls << u"c"_s; });

    gate.setOffline(false);
    EXPECT_TRUE(calls.isEmpty());
    gate.setOffline(true);
    EXPECT_EQ(calls, (QStringList{u"a"_s, u"self"_s, u"c"_s}));
    // Already on, so nothing runs. Only the step from off to on calls them.
    gate.setOffline(true);
    EXPECT_EQ(calls.size(), 3);
    gate.setOffline(false);
    EXPECT_EQ(calls.size(), 3);
    gate.setOffline(true);
    EXPECT_EQ(calls, (QStringList{u"a"_s, u"self"_s, u"c"_s, u"a"_s, u"c"_s}));
}

TEST_F(NetGateTest, RefuseIfOfflineGivesTheOfflineError)
{
    EXPECT_TRUE(refuseIfOffline().isOk());
    NetGate::instance().setOffline(true);
    const Status status = refuseIfOffline();
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().kind, ErrorKind::Offline);
    EXPECT_EQ(status.error().key, u"offline: the Offline setting is on"_s);
}

TEST_F(NetGateTest, NetAllowedListsSentOrRefusedLines)
{
    EXPECT_TRUE(netAllowed(u"https://h.invalid/page"_s, u"download page"_s));
    NetGate::instance().setOffline(true);
    EXPECT_FALSE(netAllowed(u"https://h.invalid/clip.mp3"_s, u"audio"_s));
    const auto lines = RequestList::instance().lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines[0].refused);
    EXPECT_EQ(lines[0].status, std::nullopt);
    EXPECT_TRUE(lines[1].refused);
    EXPECT_EQ(lines[1].method, u"GET"_s);
}

} // namespace
} // namespace qf
