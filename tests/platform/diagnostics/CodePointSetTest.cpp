/*
 * Adds ranges out of order to one set and expects them sorted, joined where they touch and cut at
 * 0x10FFFF, with lookup and count agreeing.
 */
#include "platform/diagnostics/CodePointSet.h"

#include <vector>

#include <gtest/gtest.h>

using namespace qf;

TEST(CodePointSet, MergesAndAnswersMembership)
{
    CodePointSet set;
    set.add(10, 20);
    set.add(21, 30);
    set.add(5, 6);
    set.add(0x10FFFF, 0x7FFFFFFF);
    EXPECT_EQ(set.ranges(), (std::vector<CodePointSet::Range>{{5, 6}, {10, 30}, {0x10FFFF, 0x10FFFF}}));
    EXPECT_TRUE(set.contains(25));
    EXPECT_FALSE(set.contains(7));
    EXPECT_EQ(set.count(), 2u + 21u + 1u);
}
