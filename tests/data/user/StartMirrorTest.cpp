/*
 * Checks the compact JSON that StartMirror builds and the result of its setter.
 */
#include "data/user/StartMirror.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(StartMirror, EncodesTheStartKeysInOrder)
{
    StartMirror mirror;
    EXPECT_EQ(mirror.encode(), u"{\"v\":1,\"s\":{}}"_s);
    EXPECT_FALSE(mirror.set(u"offline"_s, u"on"_s));
    EXPECT_TRUE(mirror.set(u"char_forms"_s, u"simple"_s));
    EXPECT_TRUE(mirror.set(u"primary"_s, u"en"_s));
    // Setting an unchanged value returns false, as an unaccepted key does.
    EXPECT_FALSE(mirror.set(u"primary"_s, u"en"_s));
    EXPECT_EQ(mirror.encode(), u"{\"v\":1,\"s\":{\"primary\":\"en\",\"char_forms\":\"simple\"}}"_s);
    EXPECT_EQ(StartMirror::keys().size(), 14);
}
