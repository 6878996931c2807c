/*
 * Checks how a share ends: shareOutcomeOf maps an answer string to an outcome, and shareText
 * reports an outcome through its callback. The channel lives in the ShareSheet singleton, so the
 * fixture resets it before and after each test. With no channel, or one that throws, the outcome
 * must be Copy.
 */
#include "platform/host/ShareSheet.h"

#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

class ShareSheetTest : public ::testing::Test
{
protected:
    void SetUp() override { ShareSheet::resetInstance(); }
    void TearDown() override { ShareSheet::resetInstance(); }
};

TEST_F(ShareSheetTest, OnlyAShareOrADismissalEndsItEverythingElseCopies)
{
    // Shared and Dismissed each need their exact word, while an answer such as "copied" or an
    // empty one gives Copy.
    const std::pair<QString, ShareOutcome> answers[] = {
        {u"shared"_s, ShareOutcome::Shared}, {u"dismissed"_s, ShareOutcome::Dismissed}, {u"copy"_s, ShareOutcome::Copy},
        {u"copied"_s, ShareOutcome::Copy},   {QString(), ShareOutcome::Copy},
    };
    for (const auto& [answer, outcome] : answers)
        EXPECT_EQ(shareOutcomeOf(answer), outcome) << answer.toStdString();
}

TEST_F(ShareSheetTest, WithoutAHostOrWhenItThrowsTheTextIsCopiedAtOnce)
{
    std::optional<ShareOutcome> got;
    shareText({u"text"_s, u"ref"_s, {}, {}, {}}, [&](ShareOutcome outcome) { got = outcome; });
    // Read straight after the call without turning the event loop, so the callback must run inside
    // shareText.
    EXPECT_EQ(got, ShareOutcome::Copy);

    ShareSheet::instance().setChannel([](const ShareRequest&, ShareAnswer) { throw std::runtime_error("gone"); });
    // Cleared, or the Copy left from the call before would satisfy the next check.
    got.reset();
    shareText({u"text"_s, u"ref"_s, {}, {}, {}}, [&](ShareOutcome outcome) { got = outcome; });
    EXPECT_EQ(got, ShareOutcome::Copy);

    ShareRequest seen;
    ShareSheet::instance().setChannel([&](const ShareRequest& request, ShareAnswer answer) {
        seen = request;
        answer(ShareOutcome::Shared);
    });
    got.reset();
    shareText({u"text"_s, u"John 3:16"_s, u"Copy"_s, u"Mail"_s, u"Save"_s},
              [&](ShareOutcome outcome) { got = outcome; });
    EXPECT_EQ(got, ShareOutcome::Shared);
    EXPECT_EQ(seen.subject, u"John 3:16"_s);
    EXPECT_EQ(seen.saveLabel, u"Save"_s);
}

} // namespace
} // namespace qf
