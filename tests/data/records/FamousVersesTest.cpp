/*
 * Checks that a listed verse yields its zero-based place in the built-in list and another verse
 * yields nullopt.
 */
#include "data/records/FamousVerses.h"

#include <gtest/gtest.h>

using namespace qf;

TEST(FamousVerses, PlacesOfTheBuiltInList)
{
    EXPECT_EQ(famousPlace(Ref{43, 3, 16}), 0);
    EXPECT_EQ(famousPlace(Ref{45, 8, 28}), 3);
    EXPECT_EQ(famousPlace(Ref{19, 119, 105}), 12);
    EXPECT_EQ(famousPlace(Ref{1, 1, 27}), 45);
    EXPECT_EQ(famousPlace(Ref{44, 2, 1}), std::nullopt);
}
