/*
 * Checks a few small platform helpers that have little to do with one another, mostly by plain
 * calls and compared results. ScreenAwake is the exception: it is one shared instance, so its test
 * resets it before and after use. StartMirror and CodePointSet are built fresh in their tests and
 * carry nothing over.
 */
#include "platform/SmallServices.h"

#include <gtest/gtest.h>

#include "platform/Clipboard.h"
#include "platform/ScreenAwake.h"
#include "platform/StartMirror.h"
#include "platform/diagnostics/CodePointSet.h"

using namespace qf;
using namespace Qt::StringLiterals;

TEST(SmallServices, StorageMb)
{
    // Sizes below 10'000'000 bytes take one decimal and larger ones none, so 9'999'999 rounds to
    // "10.0 MB" while 10'000'000 gives "10 MB". A negative size reads as zero.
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
    // A fixed clock keeps the limits exact: the first time counts at 29 minutes but not at 31, the
    // last at 23 hours but not at a full 24. Times after now, made by a negative argument, do not
    // count.
    const QDateTime now(QDate(2026, 12, 2), QTime(12, 0), Qt::UTC);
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

TEST(SmallServices, ScreenAwakeAsksTheChannelOnlyOnChangeAndFailsQuietly)
{
    ScreenAwake::resetInstance();
    std::vector<std::tuple<QString, QString, bool>> calls;
    // The return is never reached, but it makes the lambda's result type bool.
    ScreenAwake::instance().setChannel([&](const QString& channel, const QString& method, const QVariant& arg) {
        calls.emplace_back(channel, method, arg.toBool());
        throw std::runtime_error("no native side");
        return false;
    });
    ScreenAwake::instance().set(true);
    ScreenAwake::instance().set(true);
    ScreenAwake::instance().set(false);
    // Three calls reach the channel twice: the repeated true is dropped even though the first call
    // threw.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_tuple(u"quillfold/screen_awake"_s, u"set"_s, true));
    EXPECT_FALSE(std::get<2>(calls[1]));
    // Also drops the channel, whose lambda refers to the local calls.
    ScreenAwake::resetInstance();
    EXPECT_NO_THROW(ScreenAwake::instance().set(true));
    ScreenAwake::resetInstance();
}

TEST(SmallServices, StartMirrorEncodesTheStartKeysInOrder)
{
    StartMirror mirror;
    EXPECT_EQ(mirror.encode(), u"{\"v\":1,\"s\":{}}"_s);
    // A key outside the mirrored ones is refused and stays out of the text below.
    EXPECT_FALSE(mirror.set(u"offline"_s, u"on"_s));
    EXPECT_TRUE(mirror.set(u"char_forms"_s, u"simple"_s));
    EXPECT_TRUE(mirror.set(u"primary"_s, u"en"_s));
    EXPECT_FALSE(mirror.set(u"primary"_s, u"en"_s));
    // The order is the mirror's own: char_forms was set first, yet primary is written first.
    EXPECT_EQ(mirror.encode(), u"{\"v\":1,\"s\":{\"primary\":\"en\",\"char_forms\":\"simple\"}}"_s);
    EXPECT_EQ(StartMirror::keys().size(), 14);
}

TEST(SmallServices, SelfUpdateAlwaysFailsAndNothingWasDropped)
{
    const Status status = selfUpdate();
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().key, u"this kind of computer does not update in place"_s);
    EXPECT_TRUE(droppedByBrowser().isEmpty());
}

TEST(SmallServices, CopyWithoutAGuiClipboardFails)
{
    EXPECT_FALSE(copyPlain(u"In the beginning"_s));
    EXPECT_EQ(copyVerses(u"In the beginning"_s, u"<p>In the beginning</p>"_s), CopyOutcome::failed);
}

TEST(CodePointSet, MergesAndAnswersMembership)
{
    CodePointSet set;
    set.add(10, 20);
    set.add(21, 30);
    set.add(5, 6);
    set.add(0x10FFFF, 0x7FFFFFFF);
    // 21 follows 20 directly, so both ranges join into 10 to 30, while the gap after 6 keeps 5 to
    // 6 apart. The last range is cut at 0x10FFFF, the highest Unicode code point.
    EXPECT_EQ(set.ranges(), (std::vector<CodePointSet::Range>{{5, 6}, {10, 30}, {0x10FFFF, 0x10FFFF}}));
    EXPECT_TRUE(set.contains(25));
    EXPECT_FALSE(set.contains(7));
    EXPECT_EQ(set.count(), 2u + 21u + 1u);
}
