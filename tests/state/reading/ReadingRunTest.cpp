#include "state/reading/ReadingRun.h"

#include <gtest/gtest.h>

#include "state/UserStateFixture.h"
#include "state/reading/ReadingMark.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

Unit unitAtSeq(qint64 seq, const Ref& kjv)
{
    Unit u;
    u.ref = kjv;
    u.seq = seq;
    u.kjv = {kjv};
    return u;
}

class ReadingMarkTest : public test::UserStateFixture
{
protected:
    std::optional<QString> stored() { return store->setting(u"reading_mark"_s); }

    ReadingRun run;
    ReadingMark mark{*store};
};

} // namespace

TEST(ReadingRun, MovesAfterMoreThanTenUnitsAndStaysMovedInItsVersion)
{
    ReadingRun run;
    run.seen(1, 100);
    run.seen(1, 105); // the same version keeps its start
    EXPECT_FALSE(run.rest(1, 110));
    EXPECT_FALSE(run.rest(1, 90));
    EXPECT_TRUE(run.rest(1, 111));
    EXPECT_TRUE(run.rest(1, 100));
    EXPECT_FALSE(run.rest(2, 100)); // a new arrival restarts at its first unit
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

TEST_F(ReadingMarkTest, MarkMovesAfterElevenUnitsNotTen)
{
    run.seen(1, 6);
    mark.rest(run, 1, unitAtSeq(16, Ref{43, 3, 10}));
    EXPECT_FALSE(stored().has_value());
    mark.rest(run, 1, unitAtSeq(17, Ref{43, 3, 16}));
    EXPECT_EQ(stored(), u"43.3.16"_s);
    EXPECT_EQ(mark.mark(), (Ref{43, 3, 16}));
    // From then on every rest of this arrival moves it.
    mark.rest(run, 1, unitAtSeq(7, Ref{43, 3, 17}));
    EXPECT_EQ(stored(), u"43.3.17"_s);
}

TEST_F(ReadingMarkTest, GoToAnswersNoneAbsentOrOk)
{
    std::vector<Ref> opened;
    const auto open = [&opened](const Ref& ref) { opened.push_back(ref); };
    EXPECT_EQ(mark.goTo(en.get(), open), u"none"_s);
    store->setSetting(u"reading_mark"_s, u"2.1.1"_s);
    EXPECT_EQ(mark.goTo(en.get(), open), u"absent"_s);
    EXPECT_TRUE(opened.empty());
    store->setSetting(u"reading_mark"_s, u"43.3.16"_s);
    EXPECT_EQ(mark.goTo(en.get(), open), u"ok"_s);
    EXPECT_EQ(opened, (std::vector<Ref>{{43, 3, 16}}));
    store->setSetting(u"reading_mark"_s, u"43.3"_s);
    EXPECT_EQ(mark.goTo(en.get(), open), u"none"_s);
}
