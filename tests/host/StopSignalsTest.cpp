#include "StopSignals.h"

#include <csignal>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace qf::host;

namespace {

bool handled(int signal)
{
    struct sigaction now = {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
}

// A request to end reaches the interface thread once as stopAsked, and a second one would take
// the default way out.
TEST(StopSignals, ARequestToEndIsAskedOnceOnTheInterfaceThread)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        StopSignals stops;
        int asked = 0;
        QObject::connect(&stops, &StopSignals::stopAsked, [&asked] { ++asked; });
        ASSERT_TRUE(handled(signal));
        std::raise(signal);
        QElapsedTimer waited;
        waited.start();
        while (asked == 0 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(handled(signal));
    }
}

TEST(StopSignals, TheEarlierHandlersComeBackWhenItGoes)
{
    {
        StopSignals stops;
        EXPECT_TRUE(handled(SIGTERM));
    }
    EXPECT_FALSE(handled(SIGTERM));
}

} // namespace
