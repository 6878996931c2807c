/*
 * Checks how verses in KJV numbering map to places in the Hebrew numbering, including shifted
 * chapters, psalm titles and split verses. An empty list means that the verse has no Hebrew
 * target.
 */
#include "data/records/Versification.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(Versification, TargetsTitlesAndSplits)
{
    EXPECT_EQ(heTargetsOfKjv(u"gen"_s, 31, 55), (QList<HePlace>{{32, 1}}));
    EXPECT_EQ(heTargetsOfKjv(u"gen"_s, 32, 32), (QList<HePlace>{{32, 33}}));
    // Exodus 8:1-4 are 7:26-29 in the Hebrew; the verse right after that shift is 8:1 again.
    EXPECT_EQ(heTargetsOfKjv(u"exo"_s, 8, 4), (QList<HePlace>{{7, 29}}));
    EXPECT_EQ(heTargetsOfKjv(u"exo"_s, 8, 5), (QList<HePlace>{{8, 1}}));
    // One verse can map to two places, even across a chapter boundary.
    EXPECT_EQ(heTargetsOfKjv(u"num"_s, 26, 1), (QList<HePlace>{{25, 19}, {26, 1}}));
    EXPECT_TRUE(heTargetsOfKjv(u"neh"_s, 7, 68).isEmpty());
    // Without a shift the same numbers come back.
    EXPECT_EQ(heTargetsOfKjv(u"rut"_s, 1, 1), (QList<HePlace>{{1, 1}}));
    EXPECT_EQ(heTargetsOfTitle(u"psa"_s, 60), (QList<HePlace>{{60, 1}, {60, 2}}));
    EXPECT_EQ(heTargetsOfTitle(u"psa"_s, 23), (QList<HePlace>{{23, 1}}));
    EXPECT_EQ(heSplitCounts(u"1sa"_s, 20, 42), (QList<int>{22, 5}));
    EXPECT_EQ(heSplitCounts(u"1sa"_s, 20, 41), std::nullopt);
}
