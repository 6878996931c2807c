/*
 * Fixes the behaviour of a few unrelated helpers by example: the text for a byte count, the rule
 * for a return start, and the platform answers that are constant here.
 */
#include "platform/host/SmallServices.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(SmallServices, StorageMb)
{
    // A megabyte is 1,000,000 bytes. The decimal is dropped by byte count and not by the rounded
    // text, so 9,999,999 gives "10.0 MB" but 10,000,000 gives "10 MB". Negative counts show as
    // zero.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0.0 MB"},         {-5, "0.0 MB"},        {1'234'567, "1.2 MB"},   {9'999'999, "10.0 MB"},
        {10'000'000, "10 MB"}, {10'500'000, "11 MB"}, {123'456'789, "123 MB"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(storageMb(bytes), QString::fromLatin1(text));
    }
}

TEST(SmallServices, IsReturnStart)
{
    const QDateTime now(QDate(2026, 12, 2), QTime(12, 0), Qt::UTC);
    // Either time is enough by itself: the first passes at 29 minutes and not at 31, the last at
    // 23 hours and not at exactly 24. A negative count gives a time in the future, which does not
    // count, while zero minutes does.
    const auto ago = [&](int minutes) { return std::optional<QDateTime>(now.addSecs(-60 * minutes)); };
    EXPECT_TRUE(isReturnStart(std::nullopt, now, ago(23 * 60)));
    EXPECT_TRUE(isReturnStart(ago(29), now, ago(25 * 60)));
    EXPECT_FALSE(isReturnStart(ago(31), now, ago(25 * 60)));
    EXPECT_FALSE(isReturnStart(ago(31), now, std::nullopt));
    EXPECT_FALSE(isReturnStart(std::nullopt, now, ago(-60)));
    EXPECT_FALSE(isReturnStart(ago(-5), now, std::nullopt));
    EXPECT_TRUE(isReturnStart(ago(0), now, std::nullopt));
    EXPECT_FALSE(isReturnStart(std::nullopt, now, ago(24 * 60)));
}

TEST(SmallServices, SelfUpdateAlwaysFailsAndNothingWasDropped)
{
    const Status status = selfUpdate();
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().key, u"this kind of computer does not update in place"_s);
    EXPECT_TRUE(droppedByBrowser().isEmpty());
}
