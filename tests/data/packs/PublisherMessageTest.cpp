/*
 * Pins the lookup of a publisher message by set id: kjv yields a path, byte size, length in
 * seconds and file name, while KJV and web yield nothing.
 */
#include "data/packs/PublisherMessage.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(PublisherMessage, OnlyTheKingJamesSetHasOne)
{
    const auto kjv = publisherMessageOf(u"kjv"_s);
    ASSERT_TRUE(kjv.has_value());
    EXPECT_EQ(kjv->path, u"/assets/audio/reader/kjv/raw/_asi_copyright_message.mp3"_s);
    EXPECT_EQ(kjv->bytes, 169067);
    EXPECT_DOUBLE_EQ(kjv->seconds, 41.979);
    EXPECT_EQ(kjv->fileName(), u"_asi_copyright_message.mp3"_s);
    EXPECT_FALSE(publisherMessageOf(u"KJV"_s).has_value());
    EXPECT_FALSE(publisherMessageOf(u"web"_s).has_value());
}
