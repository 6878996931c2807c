/*
 * Drives the reading mark through the fixture's store. The ReadingRun passed to each rest decides
 * whether the mark may move, and a mark that moves is stored as dotted text under one setting key.
 * The second test writes that key by hand and checks which answer goTo gives and whether its
 * callback runs.
 */
#include "state/reading/ReadingMark.h"

#include <gtest/gtest.h>

#include "state/UserStateFixture.h"
#include "state/reading/ReadingRun.h"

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

TEST_F(ReadingMarkTest, MarkMovesAfterElevenUnitsNotTen)
{
    // The run starts at seq 6, so seq 16 is 10 units away and leaves the mark unset, while 17 is
    // 11 away and moves it.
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
    EXPECT_EQ(mark.goTo(en.get(), open), ReadingMarkAnswer::None);
    // This text parses as a reference, so the answer is Absent rather than None, and the callback
    // must not run.
    store->setSetting(u"reading_mark"_s, u"2.1.1"_s);
    EXPECT_EQ(mark.goTo(en.get(), open), ReadingMarkAnswer::Absent);
    EXPECT_TRUE(opened.empty());
    store->setSetting(u"reading_mark"_s, u"43.3.16"_s);
    EXPECT_EQ(mark.goTo(en.get(), open), ReadingMarkAnswer::Ok);
    EXPECT_EQ(opened, (std::vector<Ref>{{43, 3, 16}}));
    // Two parts do not parse as a mark, so the answer is the same as with nothing stored.
    store->setSetting(u"reading_mark"_s, u"43.3"_s);
    EXPECT_EQ(mark.goTo(en.get(), open), ReadingMarkAnswer::None);
}
