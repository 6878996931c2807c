/*
 * Checks which fragment is taken from the program's arguments and whether that fragment counts as
 * a link to start from.
 */
#include "state/reading/StartLink.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(StartLink, OnlyAQfFragmentMakesALinkStart)
{
    struct Case
    {
        const char* name;
        QStringList arguments;
        QString fragment;
        bool link;
    };
    // The first argument is skipped as the program name, even if it looks like a code. A later one
    // gives the text after its hash, or itself when it is a bare code. The settings row shows that
    // a fragment can be found and still not be a link, because it lacks the qf: prefix.
    const Case cases[] = {
        {"no argument", {u"quillfold"_s}, {}, false},
        {"a bare code", {u"quillfold"_s, u"qf:en/john/3"_s}, u"qf:en/john/3"_s, true},
        {"an address with a code",
         {u"quillfold"_s, u"https://example.org/app/#qf:de/john/3/16"_s},
         u"qf:de/john/3/16"_s,
         true},
        {"a fragment that is not a code", {u"quillfold"_s, u"#settings"_s}, u"settings"_s, false},
        {"a hash and nothing after it", {u"quillfold"_s, u"#"_s}, {}, false},
        {"the program name is not read", {u"qf:en/john/3"_s}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(startFragment(c.arguments), c.fragment);
        EXPECT_EQ(isLinkStart(startFragment(c.arguments)), c.link);
    }
}
