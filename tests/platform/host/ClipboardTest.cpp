/*
 * Checks that both copy functions report failure when the process has no GUI clipboard.
 */
#include "platform/host/Clipboard.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(Clipboard, CopyWithoutAGuiClipboardFails)
{
    EXPECT_FALSE(copyPlain(u"In the beginning"_s));
    EXPECT_EQ(copyVerses(u"In the beginning"_s, u"<p>In the beginning</p>"_s), CopyOutcome::Failed);
}
