// The merged, lazily read history list over fake page readers that behave as the store's: pages of
// 120 rows after a cursor, some rows failing to convert, trail ids negated.

#include "ui/history/find/HistoryPager.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Rows in one page of the fake readers. Several expected numbers rest on it: 300 lines arrive as
// pages of 120, 120 and 60, and the short page is the one that reports the end.
constexpr int kPage = 120;

struct Row
{
    qint64 ms = 0;
    qint64 id = 0; // as the entry carries it (negated for spans)
    // When false, the row is read and moves the cursor but yields no entry, as a row that fails to
    // convert does.
    bool good = true;
};

// Serves rows newest first in the store's order and cursor rule; counts its fetches.
struct FakeStream
{
    QList<Row> rows;
    bool trail = false;
    int fetches = 0;

    // Newest first, and within one millisecond the larger carried id first. For spans the ids are
    // negated, so this means the smaller stored id leads: -3 comes before -9.
    void sort()
    {
        std::sort(rows.begin(), rows.end(), [this](const Row& a, const Row& b) {
            if (a.ms != b.ms)
                return a.ms > b.ms;
            return trail ? -a.id < -b.id : a.id > b.id;
        });
    }

    // The rows are sorted once, here, so they have to be filled in before this call. The returned
    // function holds a pointer to this object, which therefore must stay in place and outlive the
    // pager that uses it.
    HistoryPager::PageFetch fetch()
    {
        sort();
        return [this](std::optional<qint64> time, std::optional<qint64> id) {
            ++fetches;
            HistoryPageOf page;
            int read = 0;
            for (const Row& row : std::as_const(rows)) {
                // The first page is asked for without a cursor and starts at the newest row.
                if (time && id) {
                    // Only rows strictly after the cursor count. After a cursor at 5000 and -3,
                    // the row at 5000 with -9 is served and the cursor's own row is not, so rows
                    // sharing a millisecond are neither repeated nor lost at a page break.
                    const bool after = row.ms < *time || (row.ms == *time && row.id < *id);
                    if (!after)
                        continue;
                }
                // Stops before the 121st row touches the cursor, which so rests on the last row
                // served.
                if (read == kPage)
                    break;
                // Rows that fail to convert are counted and move the cursor too. Otherwise a page
                // with bad rows would look short and end the list early.
                ++read;
                page.cursorTime = row.ms;
                page.cursorId = row.id;
                if (row.good) {
                    HistoryEntry entry;
                    entry.id = row.id;
                    entry.time = QDateTime::fromMSecsSinceEpoch(row.ms, Qt::UTC);
                    entry.kind = trail ? HistoryKind::Trail : HistoryKind::Read;
                    page.entries.append(entry);
                }
            }
            // A stream of exactly 120 rows does not report its end on the first page; it takes one
            // more, empty page to learn it.
            page.atEnd = read < kPage;
            return page;
        };
    }
};

// `count` lines, one second apart, newest at `from` (ids from `count` down to 1).
QList<Row> lines(int count, qint64 from = 10'000'000)
{
    QList<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append({from - i * 1000, qint64(count - i)});
    return rows;
}

QList<qint64> idsOf(const QList<HistoryEntry>& entries)
{
    QList<qint64> ids;
    for (const HistoryEntry& entry : entries)
        ids.append(entry.id);
    return ids;
}

TEST(HistoryPager, ReadsAndMergesAsTheEdgeCasesAsk)
{
    // One pager run: the two streams, the filter and the limits, then what more() and the pager
    // must report. An empty firstIds or an unset lastSeenMs means that the value is not checked.
    struct Case
    {
        const char* name;
        QList<Row> lines;
        QList<Row> spans;
        bool trail = true;
        HistoryPager::Keep keep;
        int scanCap = 1000;
        int wanted = 24;
        int added = 0;
        bool done = false;
        QList<qint64> firstIds; // the head of items(), when given
        std::optional<qint64> lastSeenMs;
    };
    // The last seen times count from the newest line at 10,000,000 ms, one second a line. A cap of
    // 600 tests 600 lines, so the last lies 599 seconds back; a wanted count of 24 stops 23
    // seconds back.
    const Case cases[] = {
        {"empty history and trail", {}, {}, true, {}, 1000, 24, 0, true, {}, std::nullopt},
        {"a wanted count of 0 reads nothing", lines(5), {}, true, {}, 1000, 0, 0, false, {}, std::nullopt},
        {"a line and a span of one millisecond: the line first",
         {{5000, 7}},
         {{5000, -3}, {5000, -9}},
         true,
         {},
         1000,
         24,
         3,
         true,
         {7, -3, -9},
         5000},
        {"trail off shows only lines",
         lines(3),
         {{20'000'000, -1}},
         false,
         {},
         1000,
         24,
         3,
         true,
         {3, 2, 1},
         std::nullopt},
        {"merged by time", {{3000, 1}, {1000, 2}}, {{2000, -1}}, true, {}, 1000, 24, 3, true, {1, -1, 2}, 1000},
        {"a filter keeping nothing stops at the scan cap",
         lines(1000),
         {},
         true,
         [](const HistoryEntry&) { return false; },
         600,
         24,
         0,
         false,
         {},
         10'000'000 - 599 * 1000},
        {"a short last batch ends the list though all was kept",
         lines(150),
         {},
         true,
         [](const HistoryEntry&) { return true; },
         1000,
         200,
         150,
         true,
         {150, 149},
         10'000'000 - 149 * 1000},
        {"without a filter exactly the wanted count",
         lines(500),
         {},
         true,
         {},
         24,
         24,
         24,
         false,
         {500, 499},
         10'000'000 - 23 * 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStream history{c.lines};
        FakeStream trail{c.spans, true};
        // With the trail off the pager gets an empty function in place of a reader, so the span in
        // that case must not show although it is the newest row.
        HistoryPager pager(history.fetch(), c.trail ? trail.fetch() : HistoryPager::PageFetch(), {}, c.keep);
        EXPECT_EQ(pager.more(c.scanCap, c.wanted), c.added);
        EXPECT_EQ(pager.done(), c.done);
        EXPECT_EQ(pager.items().size(), c.added);
        if (!c.firstIds.isEmpty()) {
            EXPECT_EQ(idsOf(pager.items()).mid(0, c.firstIds.size()), c.firstIds);
        }
        if (c.lastSeenMs) {
            // Fatal, because the next line reads through the optional.
            ASSERT_TRUE(pager.lastSeen());
            EXPECT_EQ(pager.lastSeen()->toMSecsSinceEpoch(), *c.lastSeenMs);
        }
        // Nothing wanted must cost no read at all, and not merely add no rows.
        if (c.wanted == 0) {
            EXPECT_EQ(history.fetches, 0);
        }
    }
}

TEST(HistoryPager, ReadsOnAcrossPagesUntilTheEndAndStaysDone)
{
    FakeStream history{lines(300)};
    FakeStream trail{{{10'000'000 - 500, -4}, {1, -2}}, true};
    HistoryPager pager(history.fetch(), trail.fetch());
    EXPECT_EQ(pager.more(24, 24), 24);
    EXPECT_EQ(history.fetches, 1) << "one page serves the first load";
    EXPECT_EQ(idsOf(pager.items()).mid(0, 2), (QList<qint64>{300, -4}));
    int total = 24;
    while (!pager.done())
        total += pager.more(300, 300);
    // 300 lines and 2 spans, the 24 rows of the first load included.
    EXPECT_EQ(total, 302);
    EXPECT_EQ(pager.items().constLast().id, -2);
    EXPECT_EQ(pager.more(10, 10), 0);
    // Ids fall strictly in merged order apart from the spans.
    for (qsizetype i = 1; i < pager.items().size(); ++i)
        EXPECT_TRUE(HistoryPager::newer(pager.items().at(i - 1), pager.items().at(i))) << i;
}

TEST(HistoryPager, SkipsRowsThatFailToConvertWithoutEndingTheList)
{
    QList<Row> rows = lines(300);
    // The whole second page fails to convert.
    for (int i = kPage; i < 2 * kPage; ++i)
        rows[i].good = false;
    FakeStream history{rows};
    HistoryPager pager(history.fetch(), {});
    int total = 0;
    while (!pager.done())
        total += pager.more(1000, 1000);
    // The bad page costs its 120 rows and no more, leaving 180. Had it been taken for the end,
    // only the first 120 would be here.
    EXPECT_EQ(total, 300 - kPage);
    // The first page fills the places 0 to 119 with the ids 300 to 181, and the ids 180 to 61
    // fail, so place 120 holds id 60.
    EXPECT_EQ(pager.items().at(kPage).id, 300 - 2 * kPage);
}

TEST(HistoryPager, PrepareSeesEachWholeBatchBeforeTheFilter)
{
    FakeStream history{lines(250)};
    QList<int> batches;
    int keptBeforePrepare = 0;
    bool prepared = false;
    // The first callback receives a whole batch before the second one, the filter, is asked about
    // its entries; the filter keeps the even ids.
    HistoryPager pager(
        history.fetch(), {},
        [&](const QList<HistoryEntry>& batch) {
            batches.append(int(batch.size()));
            prepared = true;
        },
        [&](const HistoryEntry& entry) {
            if (!prepared)
                ++keptBeforePrepare;
            return entry.id % 2 == 0;
        });
    // The first batch holds the ids 250 to 151, of which 50 are even. All of them are kept though
    // only 10 were wanted.
    EXPECT_EQ(pager.more(1000, 10), 50) << "the first batch is tested whole";
    EXPECT_EQ(batches, (QList<int>{100}));
    EXPECT_EQ(keptBeforePrepare, 0);
    pager.more(1000, 1000);
    // 250 lines make batches of 100, 100 and 50, whatever the page size of the reader.
    EXPECT_EQ(batches, (QList<int>{100, 100, 50}));
    EXPECT_TRUE(pager.done());
}

TEST(HistoryPager, DropRemovesOnlyTheGivenId)
{
    FakeStream history{lines(5)};
    FakeStream trail{{{9'999'000, -5}}, true};
    HistoryPager pager(history.fetch(), trail.fetch());
    pager.more(100, 100);
    // No row has this id, so the five lines and the span all stay.
    pager.drop(42);
    EXPECT_EQ(pager.items().size(), 6);
    pager.drop(-5);
    EXPECT_EQ(idsOf(pager.items()), (QList<qint64>{5, 4, 3, 2, 1}));
}

} // namespace
} // namespace qf
