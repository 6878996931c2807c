/*
 * Checks that ScreenAwake calls its channel only when the wanted state changes, and that an
 * exception from the channel does not reach the caller.
 */
#include "platform/host/ScreenAwake.h"

#include <stdexcept>
#include <tuple>
#include <vector>

#include <QVariant>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(ScreenAwake, AsksTheChannelOnlyOnChangeAndFailsQuietly)
{
    ScreenAwake::resetInstance();
    std::vector<std::tuple<QString, QString, bool>> calls;
    ScreenAwake::instance().setChannel([&](const QString& channel, const QString& method, const QVariant& arg) {
        calls.emplace_back(channel, method, arg.toBool());
        throw std::runtime_error("no native side");
        return false;
    });
    ScreenAwake::instance().set(true);
    ScreenAwake::instance().set(true);
    ScreenAwake::instance().set(false);
    // Three sets make two calls. The repeated true is skipped even though the first call threw, so
    // a failed request is not tried again for the same state.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_tuple(u"quillfold/screen_awake"_s, u"set"_s, true));
    EXPECT_FALSE(std::get<2>(calls[1]));
    ScreenAwake::resetInstance();
    EXPECT_NO_THROW(ScreenAwake::instance().set(true));
    ScreenAwake::resetInstance();
}
