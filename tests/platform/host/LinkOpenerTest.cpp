/*
 * Checks which addresses openLink passes to the host and what its callback is told. A
 * FakeLinkOpener acts as the host while it is in scope and records what it was asked to open, and
 * openAndWait turns the callback into a return value by draining the event loop.
 */
#include "platform/host/LinkOpener.h"

#include <optional>

#include <gtest/gtest.h>

#include "support/EventDrain.h"
#include "support/FakeLinkOpener.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

std::optional<bool> openAndWait(const QString& url)
{
    std::optional<bool> outcome;
    openLink(url, [&](bool opened) { outcome = opened; });
    test::drainEvents();
    // Still nullopt if the callback never ran, so the comparisons with optional<bool>(false) tell
    // a false answer from a missing one.
    return outcome;
}

} // namespace

TEST(LinkOpener, HandsOnlyWebAndMailAddressesToTheHost)
{
    test::FakeLinkOpener host;
    const struct
    {
        const char* name;
        QString url;
        bool handed;
    } cases[] = {
        {"https", u"https://example.org/a?b=c"_s, true},
        {"http", u"http://example.org/"_s, true},
        {"mail", u"mailto:someone@example.org?subject=Hi"_s, true},
        {"upper-case scheme", u"HTTPS://example.org/"_s, true},
        {"file", u"file:///etc/passwd"_s, false},
        {"program scheme", u"javascript:alert(1)"_s, false},
        {"no host", u"https:///path"_s, false},
        {"not an address", u"not a link"_s, false},
        {"empty", QString(), false},
        {"blank in host", u"https://exa mple.org/"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake lives through all the cases, so each is measured by growth: one more entry for
        // a handed address, none otherwise.
        const qsizetype before = host.opened().size();
        EXPECT_EQ(openAndWait(c.url), std::optional<bool>(c.handed));
        EXPECT_EQ(host.opened().size(), before + (c.handed ? 1 : 0));
    }
}

TEST(LinkOpener, AnswersFalseWhenTheHostRefusesFailsOrIsMissing)
{
    {
        test::FakeLinkOpener host;
        host.answer(test::FakeLinkOpener::Answer::Refused);
        EXPECT_EQ(openAndWait(u"https://example.org/"_s), std::optional<bool>(false));
        host.answer(test::FakeLinkOpener::Answer::Throws);
        EXPECT_EQ(openAndWait(u"https://example.org/"_s), std::optional<bool>(false));
        // Both attempts are recorded, so the two false answers came from the host and not from the
        // address check.
        EXPECT_EQ(host.opened().size(), 2);
        // No answer wanted: still no throw.
        EXPECT_NO_THROW(openLink(u"https://example.org/"_s));
    }
    // The fake is gone: no channel.
    EXPECT_EQ(openAndWait(u"https://example.org/"_s), std::optional<bool>(false));
}
