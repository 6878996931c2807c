#include "platform/net/TimeLimit.h"

#include <QList>
#include <QTest>

#include <gtest/gtest.h>

namespace qf {
namespace {

TEST(TimeLimit, WaitsOutTheRestWhenTheTimerFiresBeforeTheClockSaysSo)
{
    // The clock reads 0 at the start, then says only 20 of the 50 ms have passed when the timer
    // first fires, then 60: the limit must wait once more before it expires.
    QList<qint64> readings{0, 20, 60};
    int reads = 0;
    TimeLimit limit(nullptr, [&] { return readings.at(std::min<qsizetype>(reads++, readings.size() - 1)); });
    int expired = 0;
    limit.start(50, [&] { ++expired; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return expired > 0; }, 5000));
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(reads, 3);
    EXPECT_FALSE(limit.running());
}

TEST(TimeLimit, AStoppedLimitDoesNotExpire)
{
    TimeLimit limit;
    int expired = 0;
    limit.start(30, [&] { ++expired; });
    limit.stop();
    TimeLimit second;
    int secondExpired = 0;
    second.start(60, [&] { ++secondExpired; });
    // The second limit ending shows that the first, stopped and shorter, had its chance.
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondExpired > 0; }, 5000));
    EXPECT_EQ(expired, 0);
}

TEST(TimeLimit, MayBeDestroyedByItsOwnCallback)
{
    auto* limit = new TimeLimit;
    bool expired = false;
    limit->start(1, [&] {
        expired = true;
        delete limit;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return expired; }, 5000));
}

} // namespace
} // namespace qf
