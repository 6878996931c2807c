#pragma once
// A test against the local HTTP server, with the network gate and the request list reset before
// and after, so that no test sees another's offline switch or requests.

#include <gtest/gtest.h>

#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "support/LocalHttpServer.h"

namespace qf::test {

class ServedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
        ASSERT_TRUE(server.start());
    }
    void TearDown() override
    {
        server.stop();
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
    }

    LocalHttpServer server;
};

} // namespace qf::test
