/*
 * Follows how time spent on a view becomes rows in reading_trail. The trail gets its store and
 * clock as functions, so tests move time by adding milliseconds to now, while rows hold whole
 * seconds. Time is settled when another view is shown or the trail is left; neighbouring views
 * then join into one span or start a new one. Leaving with true parks the view, and back() takes
 * it up again.
 */
#include "state/reading/ReadingTrail.h"

#include <gtest/gtest.h>

#include "state/UserStateFixture.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// A unit of John 3 whose sequence number is its verse.
Unit unit(int verse)
{
    Unit u;
    u.ref = Ref{43, 3, verse};
    u.seq = verse;
    u.kjv = {Ref{43, 3, verse}};
    return u;
}

class ReadingTrailTest : public test::UserStateFixture
{
protected:
    TrailView view(int first, int last, const QString& lang = u"en"_s)
    {
        return TrailView::of(lang, unit(first), unit(last)).value();
    }
    // Shows the view for `ms` and then replaces it with a far one.
    void showFor(const TrailView& v, qint64 ms)
    {
        // Showing this view also ends the one before it. The time added below is not counted until
        // the next show or leave.
        trail.show(v);
        now += ms;
    }
    struct Span
    {
        qint64 secs;
        int from;
        int to;
        friend bool operator==(const Span&, const Span&) = default;
    };
    std::vector<Span> spans()
    {
        std::vector<Span> out;
        SqlStatement row = store->db().prepare(u"SELECT secs, nverse, nverse_to FROM reading_trail ORDER BY id"_s);
        while (row.next())
            out.push_back({row.integer(0), int(row.integer(1)), int(row.integer(2))});
        return out;
    }

    // Both functions look up the member at each call, so the trail sees every later change to now.
    ReadingTrail trail{[this] { return store.get(); }, [this] { return now; }};
};

} // namespace

TEST_F(ReadingTrailTest, ViewOfOrdersUnitsAndNeedsKingJamesVerses)
{
    // The units are passed last first; the view sorts them by seq.
    const TrailView v = TrailView::of(u"en"_s, unit(20), unit(16)).value();
    EXPECT_EQ(v.firstSeq, 16);
    EXPECT_EQ(v.lastSeq, 20);
    EXPECT_EQ(v.fromKjv, (Ref{43, 3, 16}));
    EXPECT_EQ(v.toNative, (Ref{43, 3, 20}));
    Unit title = unit(0);
    title.kjv.clear();
    // A title covers no King James verse, so a range that starts with one gives no view.
    EXPECT_FALSE(TrailView::of(u"en"_s, title, unit(3)).has_value());
}

TEST_F(ReadingTrailTest, ViewCountsFromFourSeconds)
{
    // 3.9 seconds write nothing at all, while exactly 4 seconds count in full.
    showFor(view(1, 5), 3900);
    trail.leave();
    EXPECT_TRUE(spans().empty());

    showFor(view(1, 5), 4000);
    trail.leave();
    EXPECT_EQ(spans(), (std::vector<Span>{{4, 1, 5}}));
}

TEST_F(ReadingTrailTest, AnHourCountsAsThreeMinutesAndClosesTheSpan)
{
    // One view counts for at most 180 seconds. Verses 4-8 overlap 1-5 and would normally extend
    // the span, but reaching the cap closes it, so they start a second one.
    showFor(view(1, 5), 3'600'000);
    showFor(view(4, 8), 10'000);
    trail.leave();
    EXPECT_EQ(spans(), (std::vector<Span>{{180, 1, 5}, {10, 4, 8}}));
}

TEST_F(ReadingTrailTest, ScrollingOnExtendsOneSpanAndAGapStartsAnother)
{
    showFor(view(1, 5), 10'000);
    showFor(view(4, 8), 10'000);
    showFor(view(9, 12), 10'000); // touches the span's last unit
    // Verse 20 leaves a gap after 12, so the three views before it stay one span of 30 seconds and
    // this one begins another.
    showFor(view(20, 24), 10'000);
    trail.leave();
    EXPECT_EQ(spans(), (std::vector<Span>{{30, 1, 12}, {10, 20, 24}}));
}

TEST_F(ReadingTrailTest, ReturnAfterTenMinutesStartsANewSpan)
{
    showFor(view(1, 5), 10'000);
    trail.leave(true);
    // The view is the same before and after, so it is the ten minutes away that split the span;
    // the 100 seconds in the next test do not.
    now += 600'000;
    trail.back();
    now += 10'000;
    trail.leave();
    EXPECT_EQ(spans(), (std::vector<Span>{{10, 1, 5}, {10, 1, 5}}));
}

TEST_F(ReadingTrailTest, TimeAwayIsNotCountedAndTheSameViewKeepsItsStart)
{
    trail.show(view(1, 5));
    now += 3000;
    // Showing an equal view must not restart its clock: two separate stretches of 3 seconds would
    // each fall below the 4 second limit and write nothing.
    trail.show(view(1, 5));
    now += 3000;
    trail.leave(true);
    EXPECT_EQ(trail.parked(), view(1, 5));
    now += 100'000;
    trail.back();
    now += 5000;
    trail.leave();
    // 6 s before leaving, then 5 s after coming back, joined into one span.
    EXPECT_EQ(spans(), (std::vector<Span>{{11, 1, 5}}));
    EXPECT_FALSE(trail.parked().has_value());
}

TEST_F(ReadingTrailTest, GoneSpanOrHistoryOffStartsAnewOrWritesNothing)
{
    showFor(view(1, 5), 10'000);
    // Showing 4-8 writes the 10 seconds of 1-5, and clearing the history then deletes that row.
    // The open span has nothing left to extend, so the next write starts a new row from verse 4
    // instead of 1.
    showFor(view(4, 8), 1);
    store->clearHistory();
    now += 10'000;
    trail.leave();
    EXPECT_EQ(spans(), (std::vector<Span>{{10, 4, 8}}));

    store->clearHistory();
    store->setSetting(u"history_on"_s, u"off"_s);
    showFor(view(1, 5), 10'000);
    trail.leave();
    EXPECT_TRUE(spans().empty());
}
