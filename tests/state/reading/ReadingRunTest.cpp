/*
 * Checks when a run of reading has gone far enough for the mark to move, and which stored texts
 * parse back into a mark.
 */
#include "state/reading/ReadingRun.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(ReadingRun, MovesAfterMoreThanTenUnitsAndStaysMovedInItsVersion)
{
    ReadingRun run;
    // The run starts at 100. Distance counts both ways, so 110 and 90 are each 10 away and
    // refused, while 111 is 11 away. After that even 100, at distance 0, is accepted.
    run.seen(1, 100);
    run.seen(1, 105); // the same version keeps its start
    EXPECT_FALSE(run.rest(1, 110));
    EXPECT_FALSE(run.rest(1, 90));
    EXPECT_TRUE(run.rest(1, 111));
    EXPECT_TRUE(run.rest(1, 100));
    EXPECT_FALSE(run.rest(2, 100)); // a new arrival restarts at its first unit
    // Version 2 began at 100 with the rest above, so 89 is 11 units back.
    EXPECT_TRUE(run.rest(2, 89));
}

TEST(ReadingRun, MarkTextAndParsing)
{
    EXPECT_EQ(readingMarkValue(Ref{43, 3, 16}), u"43.3.16"_s);
    struct Case
    {
        const char* name;
        std::optional<QString> text;
        std::optional<Ref> expected;
    };
    // Chapter and verse may be 0, but a book above 66, a negative number or any count of parts
    // other than three is refused.
    const Case cases[] = {
        {"plain", u"43.3.16"_s, Ref{43, 3, 16}},      {"zeros", u"1.0.0"_s, Ref{1, 0, 0}},
        {"book 67", u"67.1.1"_s, std::nullopt},       {"two parts", u"43.3"_s, std::nullopt},
        {"four parts", u"43.3.16.1"_s, std::nullopt}, {"negative verse", u"43.3.-1"_s, std::nullopt},
        {"not a number", u"43.x.1"_s, std::nullopt},  {"none", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseReadingMark(c.text), c.expected);
    }
}
