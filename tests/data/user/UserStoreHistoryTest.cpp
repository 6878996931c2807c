/*
 * Checks how a UserStore keeps its history: the lines for places read, searches, topics, originals
 * and words, the trail spans beside them, and the visit counts drawn from the lines. The fixture
 * opens a store in memory with a hand-set clock and counts the calls of the saver and of two line
 * hooks. Rows arrive either through the store's own writers, which merge, gate and raise the
 * version, or by plain inserts with a chosen time, which go past those rules but still reach the
 * counts. The tests then compare listings, page cursors, counts, or a dump of the database taken
 * before and after a call.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "data/user/UserStoreTestSupport.h"
#include "data/user/UserTransaction.h"
#include "data/user/VisitCounts.h"
#include "platform/Errors.h"
#include "support/TempDir.h"

using namespace qf;
using namespace qf::test;

namespace {

const QString kEn = QStringLiteral("en");
const QString kDe = QStringLiteral("de");
const QString kRead = QStringLiteral("read");

Ref gen(int chapter, int verse)
{
    return Ref{1, chapter, verse};
}

// A fresh store in memory for each test. The lambdas given to the store write into the counters
// below, so a test can tell a refused call from a saved one without looking at the rows.
class UserStoreHistory : public ::testing::Test
{
protected:
    UserStoreHistory()
        : store(std::make_unique<UserStore>(
              SqlDatabase::openMemory(), [this] { ++changes; }, clock.function()))
    {
        // Printed times count from this moment. Moving the clock leaves it alone, so a test that
        // starts over with another store has to take it again.
        base = clock.now;
        // This hook runs ahead of a write even when that write just refreshes a line, while the
        // next one runs for new lines alone. Two counters keep the cases apart.
        store->beforeLine = [this] { ++before; };
        store->afterNewLine = [this] { ++after; };
    }

    SqlDatabase& db() { return store->db(); }

    // Moves the clock one second on before each write, so lines tell their order by time.
    void tick() { clock.now += 1000; }

    // The lines newest first as "kind lang place extra [scope] @seconds".
    QStringList lines()
    {
        // One string for each line lets a whole listing be compared at once, so a wrong order, a
        // missing merge and a wrong time all show in the same check.
        QStringList out;
        for (const HistoryEntry& entry : store->history(1000)) {
            // A read without the v mark has an empty extra, which leaves two blanks before the
            // time, as in "read en 1.1.1  @2". The expected strings must keep both.
            QString line = historyKindText(entry.kind) + QLatin1Char(' ') + entry.lang + QLatin1Char(' ') +
                           (entry.kjv ? entry.kjv->toString() : QStringLiteral("-")) + QLatin1Char(' ') + entry.extra;
            if (!entry.scope.isEmpty())
                line += QStringLiteral(" [") + entry.scope + QLatin1Char(']');
            // Whole seconds since base: a line written after one tick lies 1000 ms on and prints
            // @1, one refreshed after the third tick prints @3.
            line += QStringLiteral(" @") + QString::number((entry.time.toMSecsSinceEpoch() - base) / 1000);
            out << line;
        }
        return out;
    }

    // Inserts a read line straight into the table at a chosen time, so it is never folded into the
    // newest line and runs neither hook. Without a book the chapter and verse are left null too.
    qint64 lineAt(qint64 ts, std::optional<int> book = 1)
    {
        return insertLine(db(), ts, kRead, book, book ? std::optional<int>(1) : std::nullopt,
                          book ? std::optional<int>(1) : std::nullopt, QStringLiteral("v"));
    }

    // Goes through the store, unlike lineAt, so it needs history to be on. The times are in
    // milliseconds and 30 is the number of seconds that comes back as secs.
    void spanAt(qint64 start, qint64 end)
    {
        store->addTrail(kEn, gen(1, 1), gen(1, 5), gen(1, 1), gen(1, 5), start, end, 30);
    }

    ManualClock clock;
    qint64 base = 0;
    int changes = 0;
    int before = 0;
    int after = 0;
    // Declared last on purpose: members are built in this order and destroyed in reverse, so the
    // clock and counters its callbacks use exist before the store and outlive it.
    std::unique_ptr<UserStore> store;
};

// One row of the merge table. The steps receive the store as an argument because every case runs
// on a new one, and call tick themselves so each write has its own second.
struct MergeCase
{
    const char* name;
    std::function<void(UserStore&, const std::function<void()>& tick)> steps;
    QStringList expected; // newest first
};

} // namespace

TEST_F(UserStoreHistory, RepeatsRefreshTheNewestLineByTheMergeRules)
{
    const HistoryKind search = HistoryKind::Search;
    const HistoryKind topic = HistoryKind::Topic;
    const MergeCase cases[] = {
        {"the same place twice in one language refreshes one read line",
         [](UserStore& s, auto& t) {
             t();
             s.addRead(kEn, gen(1, 1), gen(1, 1), false, false);
             t();
             // The second place differs from the first write's, yet the line is refreshed: the
             // first place, the King James one, is what gets compared. The time moves on to the
             // second write.
             s.addRead(kEn, gen(1, 1), gen(1, 3), false, false);
         },
         {"read en 1.1.1  @2"}},
        {"the same place in another language adds a line",
         [](UserStore& s, auto& t) {
             t();
             s.addRead(kEn, gen(1, 1), gen(1, 1), false, false);
             t();
             s.addRead(kDe, gen(1, 1), gen(1, 1), false, false);
         },
         {"read de 1.1.1  @2", "read en 1.1.1  @1"}},
        {"a repeat at a verse marks v, and a later repeat without one keeps it",
         [](UserStore& s, auto& t) {
             t();
             s.addRead(kEn, gen(1, 1), gen(1, 1), false, false);
             t();
             s.addRead(kEn, gen(1, 1), gen(1, 1), true, false);
             t();
             // The mark is sticky: the middle write set v, and this one, which passes false, moves
             // the time to @3 but does not take the mark away.
             s.addRead(kEn, gen(1, 1), gen(1, 1), false, false);
         },
         {"read en 1.1.1 v @3"}},
        {"another King James verse is another line",
         [](UserStore& s, auto& t) {
             t();
             s.addRead(kEn, gen(1, 1), gen(1, 1), false, false);
             t();
             s.addRead(kEn, gen(1, 2), gen(1, 2), true, false);
         },
         {"read en 1.1.2 v @2", "read en 1.1.1  @1"}},
        {"only the newest line is folded into: a topic between makes a new read line",
         [&](UserStore& s, auto& t) {
             t();
             s.addRead(kEn, gen(1, 1), gen(1, 1), false, false);
             t();
             s.addOther(topic, kEn, QStringLiteral("nave|Love"));
             t();
             // Same place and language as the first read, but the topic is now the newest line.
             // Comparing with the newest read instead would give two lines here, not three.
             s.addRead(kEn, gen(1, 1), gen(1, 1), false, false);
         },
         {"read en 1.1.1  @3", "topic en - nave|Love @2", "read en 1.1.1  @1"}},
        {"a repeated search with the same query, scope and language refreshes",
         [&](UserStore& s, auto& t) {
             t();
             s.addOther(search, kEn, QStringLiteral("love"), QStringLiteral("all;b=43"));
             t();
             s.addOther(search, kEn, QStringLiteral("love"), QStringLiteral("all;b=43"));
         },
         {"search en - love [all;b=43] @2"}},
        {"the same query in another language, or with another scope, adds a line",
         [&](UserStore& s, auto& t) {
             t();
             s.addOther(search, kEn, QStringLiteral("love"));
             t();
             s.addOther(search, kDe, QStringLiteral("love"));
             t();
             // Differs from the line before it in the scope alone, which is enough for a line of
             // its own.
             s.addOther(search, kDe, QStringLiteral("love"), QStringLiteral("red"));
         },
         {"search de - love [red] @3", "search de - love @2", "search en - love @1"}},
        {"a repeated topic in another language refreshes the old line and keeps its language",
         [&](UserStore& s, auto& t) {
             t();
             s.addOther(topic, kEn, QStringLiteral("nave|Love"));
             t();
             // Topics are compared without the language, unlike reads and searches. The line takes
             // the new time and still says en.
             s.addOther(topic, kDe, QStringLiteral("nave|Love"));
         },
         {"topic en - nave|Love @2"}},
        {"a studied word refreshes only with the same place, language and word",
         [](UserStore& s, auto& t) {
             t();
             s.addWord(kEn, Ref{43, 3, 16}, QStringLiteral("G26|3|love"));
             t();
             s.addWord(kEn, Ref{43, 3, 16}, QStringLiteral("G26|3|love"));
             t();
             // The first two writes fold into one line at @2. The word differs here, so a second
             // line appears although place and language are the same.
             s.addWord(kEn, Ref{43, 3, 16}, QStringLiteral("G2889|5|world"));
         },
         {"strongs en 43.3.16 G2889|5|world @3", "strongs en 43.3.16 G26|3|love @2"}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store drops the lines of the case before. It has an empty saver and no hooks, so
        // the fixture's counters stay untouched while the table runs.
        store = std::make_unique<UserStore>(
            SqlDatabase::openMemory(), [] {}, clock.function());
        // The clock is shared by the cases and has moved on by the ticks of the earlier ones.
        // Without a new base the second case would not start at @1.
        base = clock.now;
        c.steps(*store, [this] { tick(); });
        EXPECT_EQ(lines(), c.expected);
    }
}

// Follows one line through its creation and several refreshes. A refresh is still a write: it runs
// the first hook and raises the version, but keeps the id and does not run the second hook.
TEST_F(UserStoreHistory, WritersCallTheHooksAndRaiseTheVersion)
{
    const auto first = store->addRead(kEn, gen(1, 1), gen(1, 1), false, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(store->historyVersion(), 1);
    tick();
    EXPECT_EQ(store->addRead(kEn, gen(1, 1), gen(1, 1), true, false), first) << "a refresh gives the line's id";
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1) << "a refresh makes no new line";
    EXPECT_EQ(store->historyVersion(), 2);

    // A refresh with a new page clears the left place; without one it stays.
    store->setHistoryLeft(*first, gen(1, 9), gen(1, 8));
    store->addRead(kEn, gen(1, 1), gen(1, 1), false, false);
    EXPECT_EQ(store->historyEntry(*first)->leftKjv, gen(1, 9));
    EXPECT_EQ(store->historyEntry(*first)->leftNative, gen(1, 8));
    // The last argument tells a new page from a repeat on the same one. The call above passed
    // false and kept the left place; true empties it, as it belonged to the earlier page.
    store->addRead(kEn, gen(1, 1), gen(1, 1), false, true);
    EXPECT_FALSE(store->historyEntry(*first)->leftKjv);
}

// Two switches stop the writers, and they differ in reach: history off also stops the trail,
// recording off lets spans through. The three rows made first give the later calls something to
// change.
TEST_F(UserStoreHistory, HistoryOffAndRecordingOffGateTheWriters)
{
    const qint64 read = *store->addRead(kEn, gen(1, 1), gen(1, 1), false, false);
    const qint64 original = *store->addOther(HistoryKind::Original, kEn, QStringLiteral("1.1.1"));
    const TrailId span = *store->addTrail(kEn, gen(1, 1), gen(1, 2), gen(1, 1), gen(1, 2), 1, 2, 3);

    store->setSetting(QStringLiteral("history_on"), QStringLiteral("off"));
    // Taken after the setting is stored, because that is a write of its own and would otherwise
    // show up as a difference.
    const QString dump = fullDump(db());
    const qint64 version = store->historyVersion();
    // One sum is enough, since neither hook may run while the writers are off.
    const int hooks = before + after;
    EXPECT_FALSE(store->addRead(kEn, gen(2, 1), gen(2, 1), true, false));
    EXPECT_FALSE(store->addOther(HistoryKind::Topic, kEn, QStringLiteral("nave|Hope")));
    store->addWord(kEn, gen(2, 2), QStringLiteral("H430|0|God"));
    EXPECT_FALSE(store->addTrail(kEn, gen(2, 1), gen(2, 2), gen(2, 1), gen(2, 2), 5, 6, 7));
    // True although nothing is written, so the result says that the line is there and not that it
    // moved. The equal dump below shows that its text and time stayed; updateTrail behaves the
    // same way.
    EXPECT_TRUE(store->moveOther(original, QStringLiteral("1.2.1")));
    EXPECT_TRUE(store->updateTrail(span, gen(3, 1), gen(3, 2), gen(3, 1), gen(3, 2), 9, 9));
    EXPECT_TRUE(fullDump(db()) == dump) << "history off writes nothing";
    EXPECT_EQ(store->historyVersion(), version);
    EXPECT_EQ(before + after, hooks);
    // The left place of an existing read line is still stored while history is off. It changes the
    // file, which is why the next part needs a dump of its own.
    store->setHistoryLeft(read, gen(1, 4), gen(1, 4));
    EXPECT_EQ(store->historyEntry(read)->leftKjv, gen(1, 4));

    // History goes back on first, so that the refusals below come from the recording switch alone.
    store->setSetting(QStringLiteral("history_on"), QStringLiteral("on"));
    store->setRecording(false);
    const QString recordingOff = fullDump(db());
    EXPECT_FALSE(store->addRead(kEn, gen(2, 1), gen(2, 1), true, false));
    EXPECT_FALSE(store->addOther(HistoryKind::Topic, kEn, QStringLiteral("nave|Hope")));
    store->addWord(kEn, gen(2, 2), QStringLiteral("H430|0|God"));
    EXPECT_TRUE(store->moveOther(original, QStringLiteral("1.2.1")));
    EXPECT_TRUE(fullDump(db()) == recordingOff);
    EXPECT_TRUE(store->addTrail(kEn, gen(2, 1), gen(2, 2), gen(2, 1), gen(2, 2), 5, 6, 7)) << "spans still written";
    EXPECT_EQ(store->trailCount(), 2);
}

// moveOther changes original lines and setHistoryLeft changes read lines. A call for another kind,
// or for an id that does not exist, leaves the rows alone.
TEST_F(UserStoreHistory, MovingLinesAndLeftPlacesChangeOnlyTheirOwnKind)
{
    const qint64 topic = *store->addOther(HistoryKind::Topic, kEn, QStringLiteral("nave|Love"));
    const qint64 original = *store->addOther(HistoryKind::Original, kEn, QStringLiteral("1.1.1"));
    EXPECT_FALSE(store->moveOther(topic, QStringLiteral("1.2.1")));
    EXPECT_FALSE(store->moveOther(999, QStringLiteral("1.2.1")));
    tick();
    EXPECT_TRUE(store->moveOther(original, QStringLiteral("1.2.1")));
    EXPECT_EQ(store->historyEntry(original)->extra, QStringLiteral("1.2.1"));
    // A move also renews the time: the clock went on one second since the line was made, and the
    // line now carries the later value.
    EXPECT_EQ(store->historyEntry(original)->time.toMSecsSinceEpoch(), clock.now);

    const int saves = changes;
    store->setHistoryLeft(topic, gen(1, 1), gen(1, 1));
    EXPECT_FALSE(store->historyEntry(topic)->leftKjv) << "only read lines have a left place";
    const qint64 read = *store->addRead(kEn, gen(5, 1), gen(5, 1), false, false);
    store->setHistoryLeft(read, gen(5, 7), gen(5, 6));
    const int afterFirst = changes;
    store->setHistoryLeft(read, gen(5, 7), gen(5, 9));
    EXPECT_EQ(store->historyEntry(read)->leftNative, gen(5, 6)) << "same King James place: nothing changes";
    EXPECT_EQ(changes, afterFirst);
    // The two saves are the new read line and its first left place. The call for the topic added
    // none, so a refused left place does not reach the saver.
    EXPECT_EQ(afterFirst, saves + 2);
}

// Walks the pages by their cursors and compares the ids with one plain query, so a line that is
// lost, repeated or out of order shows up.
TEST_F(UserStoreHistory, PagesOf120InOrderEvenForEqualTimes)
{
    // 250 lines, every five sharing one time, written in an order that is not the order of time.
    db().exec(QStringLiteral("BEGIN"));
    // Since 7 and 50 share no factor, i * 7 % 50 passes through all 50 values before repeating: i
    // = 1 gives 7 s, i = 8 gives 6 s, and 250 lines put five on each second.
    for (int i = 0; i < 250; ++i)
        lineAt(1000 * ((i * 7) % 50));
    db().exec(QStringLiteral("COMMIT"));
    QList<qint64> seen;
    QList<int> sizes;
    QList<bool> ends;
    std::optional<qint64> id;
    std::optional<qint64> time;
    // Three pages are expected. The limit of five ends the loop even if the cursor stopped moving
    // and the end never came.
    for (int pages = 0; pages < 5; ++pages) {
        const HistoryPageOf page = store->historyPage(id, time, std::nullopt, std::nullopt);
        sizes << int(page.entries.size());
        ends << page.atEnd;
        for (const HistoryEntry& entry : page.entries)
            seen << entry.id;
        if (page.atEnd)
            break;
        // Both halves of the cursor go into the next call. The time alone could not tell which of
        // five lines with the same time was the last one given.
        id = page.cursorId;
        time = page.cursorTime;
    }
    EXPECT_EQ(sizes, (QList<int>{120, 120, 10}));
    EXPECT_EQ(ends, (QList<bool>{false, false, true}));
    QList<qint64> expected;
    {
        // The block ends the statement before the store runs its next queries on the same
        // connection.
        SqlStatement rows = db().prepare(QStringLiteral("SELECT id FROM history ORDER BY ts DESC, id DESC"));
        while (rows.next())
            expected << rows.integer(0);
    }
    EXPECT_EQ(seen, expected) << "newest first, higher id first on equal times, none lost at a boundary";

    // A time range, and a page past the end.
    const HistoryPageOf ranged = store->historyPage(std::nullopt, std::nullopt, 10'000, 12'000);
    // Both ends of the range belong to it: the seconds 10, 11 and 12 with five lines each make 15.
    EXPECT_EQ(ranged.entries.size(), 15);
    EXPECT_TRUE(ranged.atEnd);
    // No line is older than time 0, so a cursor at -1 has nothing after it. An empty page counts
    // as the end and has no cursor to go on from.
    const HistoryPageOf empty = store->historyPage(id, qint64(-1), std::nullopt, std::nullopt);
    EXPECT_TRUE(empty.entries.isEmpty());
    EXPECT_TRUE(empty.atEnd);
    EXPECT_FALSE(empty.cursorId);
    EXPECT_FALSE(empty.cursorTime);
}

// Spans share the page form of the lines but sort differently on equal times: by rising id, where
// lines go by falling id. Their entry ids are the negated span ids.
TEST_F(UserStoreHistory, TrailPagesGoByEndNewestFirstThenRisingId)
{
    for (int i = 0; i < 130; ++i)
        spanAt(0, 100 * (i / 4)); // four spans share each end time
    const HistoryPageOf first = store->trailPage(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(first.entries.size(), 120);
    EXPECT_FALSE(first.atEnd);
    // The last group holds i = 128 and 129, so spans 129 and 130 share the end 3200 and the lower
    // one comes first. The group before it starts at span 125.
    EXPECT_EQ(first.entries[0].id, -129);
    EXPECT_EQ(first.entries[1].id, -130);
    EXPECT_EQ(first.entries[2].id, -125);
    EXPECT_TRUE(first.entries[0].isTrail());
    EXPECT_EQ(first.cursorId, first.entries.last().id);
    // The first page takes 2 spans of the last group, 29 full groups and 2 more, 120 in all. It
    // therefore stops between spans 10 and 11, which both end at 200, and the cursor has to resume
    // inside that group.
    const HistoryPageOf second = store->trailPage(first.cursorId, first.cursorTime, std::nullopt, std::nullopt);
    EXPECT_EQ(second.entries.size(), 10);
    EXPECT_TRUE(second.atEnd);
    QSet<qint64> ids;
    for (const auto& page : {first, second})
        for (const HistoryEntry& entry : page.entries)
            ids.insert(entry.id);
    EXPECT_EQ(ids.size(), 130);

    const HistoryEntry& span = first.entries[0];
    EXPECT_EQ(span.kjv, gen(1, 1));
    EXPECT_EQ(span.kjvTo, gen(1, 5));
    EXPECT_EQ(span.nativeTo, gen(1, 5));
    EXPECT_EQ(span.secs, 30);
    EXPECT_TRUE(span.isRange());
}

// A row that cannot be read must not end a listing or a page early. It is left out of the entries,
// but still uses up its place in the page and moves the cursor.
TEST_F(UserStoreHistory, MalformedRowsAreSkippedButMoveTheCursor)
{
    const qint64 good = lineAt(1000);
    const qint64 bad = lineAt(2000);
    const qint64 newest = lineAt(3000);
    // SQLite keeps text in a number column when it cannot be converted, so this row stays in the
    // table and spoils just the reading.
    db().run(QStringLiteral("UPDATE history SET kchapter='one' WHERE id=?"), bad);
    EXPECT_FALSE(store->historyEntry(bad));
    EXPECT_EQ(store->history(10).size(), 2);
    // True steps to older lines, false to newer ones. The step below crosses the same malformed
    // line in the other direction.
    EXPECT_EQ(store->historyNext(newest, true)->id, good) << "steps over the malformed line";
    EXPECT_EQ(store->historyNext(good, false)->id, newest);
    EXPECT_FALSE(store->historyNext(newest, false));
    EXPECT_FALSE(store->historyNext(12345, true)) << "a gone line gives nothing";

    db().exec(QStringLiteral("BEGIN"));
    // These rows are all newer than the three lines. With the newest good line they fill a page of
    // 120 exactly, which leaves a single entry in it.
    for (int i = 0; i < 119; ++i)
        db().run(QStringLiteral("INSERT INTO history(ts, kind, lang, book) VALUES (?, 'read', 'en', 'x')"),
                 qint64(5000 + i));
    db().exec(QStringLiteral("COMMIT"));
    const HistoryPageOf page = store->historyPage(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(page.entries.size(), 1) << "the newest line; 119 malformed rows left out";
    // The end is judged by the rows fetched and not by the entries kept. Judged by entries, one
    // out of 120 would look like the last page and the older line would never be shown.
    EXPECT_FALSE(page.atEnd) << "120 rows came back";
    EXPECT_EQ(page.cursorTime, 3000);
    // Goes on from the line at 3000 and meets the malformed one at 2000 and the good one at 1000,
    // so one entry is left.
    const HistoryPageOf rest = store->historyPage(page.cursorId, page.cursorTime, std::nullopt, std::nullopt);
    ASSERT_EQ(rest.entries.size(), 1);
    EXPECT_EQ(rest.entries[0].id, good);
}

// The order from newest to oldest is c, b, d, a: b and c share a time and the higher id counts as
// newer, while d was written last but belongs between b and a.
TEST_F(UserStoreHistory, StepsFollowTimeThenId)
{
    const qint64 a = lineAt(1000);
    const qint64 b = lineAt(2000);
    const qint64 c = lineAt(2000);
    const qint64 d = lineAt(1500); // written later, but older
    EXPECT_EQ(store->historyNext(c, true)->id, b);
    EXPECT_EQ(store->historyNext(b, true)->id, d);
    EXPECT_EQ(store->historyNext(d, true)->id, a);
    EXPECT_FALSE(store->historyNext(a, true));
    EXPECT_EQ(store->historyNext(b, false)->id, c);
    EXPECT_EQ(store->historyNext(d, false)->id, b);

    // Beyond 16 malformed lines there is no answer.
    for (int i = 0; i < 16; ++i)
        db().run(QStringLiteral("INSERT INTO history(ts, kind, lang, book) VALUES (900, 'read', 'en', 'x')"));
    EXPECT_FALSE(store->historyNext(a, true));
}

// A cut takes a time edge, a number of lines to keep, or both, and returns how many lines and
// spans went. Unlike deleting a line, it leaves the visit counts as they are.
TEST_F(UserStoreHistory, CutKeepsTheNewestLinesAndTheVisitCounts)
{
    db().exec(QStringLiteral("BEGIN"));
    // Line i has id i and lies at i seconds, so an id and its time can be read from each other
    // below. The remainders spread the lines over several places, and every other line has the v
    // mark.
    for (int i = 1; i <= 150; ++i)
        insertLine(db(), 1000 * i, kRead, 1 + i % 3, 1 + i % 4, 1 + i % 5, i % 2 ? QStringLiteral("v") : QString());
    db().exec(QStringLiteral("COMMIT"));
    // The 100th newest line (id 51) was written at 51 s: spans ending before then go.
    spanAt(0, 50'000);
    spanAt(0, 50'999);
    spanAt(0, 51'000);
    const auto heat = heatRows(db());
    EXPECT_EQ(store->countCut(std::nullopt, 100), 52);
    EXPECT_EQ(store->historyCount(), 150) << "counting removes nothing";
    const qint64 version = store->historyVersion();
    EXPECT_EQ(store->cutHistory(std::nullopt, 100), 52);
    EXPECT_EQ(store->historyCount(), 100);
    EXPECT_EQ(store->history(1000).last().id, 51);
    // The span that ends at 51'000, exactly on the edge, stays. An edge removes what lies before
    // it and not what lies on it.
    EXPECT_EQ(store->trailCount(), 1);
    EXPECT_EQ(heatRows(db()), heat) << "cutting never changes the visit counts";
    EXPECT_GT(store->historyVersion(), version);

    // By time, and both limits together (the earlier edge wins for lines: either removes).
    EXPECT_EQ(store->cutHistory(qint64(61'000), std::nullopt), 11) << "ten lines and the last span";
    EXPECT_EQ(store->cutHistory(qint64(62'000), 85), 5);
    EXPECT_EQ(store->historyCount(), 85);
    EXPECT_EQ(heatRows(db()), heat);
    EXPECT_EQ(store->cutHistory(std::nullopt, 500), 0);
    EXPECT_EQ(store->cutHistory(std::nullopt, std::nullopt), 0);

    // While counts are owed nothing goes, but the count says what will go.
    store->recountHeat();
    // Here the two calls part: countCut looks at the edge alone, while cutHistory removes nothing
    // as long as a recount is owed, because the lines are still needed for it.
    EXPECT_EQ(store->countCut(qint64(200'000), std::nullopt), 85);
    EXPECT_EQ(store->cutHistory(qint64(200'000), std::nullopt), 0);
    EXPECT_EQ(store->historyCount(), 85);
}

TEST_F(UserStoreHistory, CutIsOneTransactionWithTheTrail)
{
    for (int i = 1; i <= 20; ++i)
        lineAt(1000 * i);
    spanAt(0, 500);
    db().exec(QStringLiteral("CREATE TEMP TRIGGER boom BEFORE DELETE ON history WHEN OLD.id=3 BEGIN "
                             "SELECT RAISE(ABORT, 'boom'); END"));
    const QString dump = fullDump(db());
    const int saves = changes;
    EXPECT_THROW(store->cutHistory(qint64(5000), std::nullopt), SqlError);
    EXPECT_TRUE(fullDump(db()) == dump) << "the spans, lines and counts stay as they were";
    // A cut that failed must not ask for a save, and the connection must be out of the transaction
    // again, or the next write would run inside it.
    EXPECT_EQ(changes, saves);
    EXPECT_FALSE(UserTransaction::inTransaction(db()));
}

// Deleting one entry, unlike a cut, takes its visit back out of the counts. Clearing empties
// lines, spans and counts together.
TEST_F(UserStoreHistory, DeletingSpansLinesAndEverything)
{
    const qint64 line = lineAt(1000);
    for (int i = 0; i < 7; ++i)
        spanAt(0, 2000 + i);
    EXPECT_EQ(store->oldestHistoryTime()->toMSecsSinceEpoch(), 1000);
    // Span 7 and a line could have the same number, so the entry id of a span is negative and
    // deleteHistory can tell from it which table is meant.
    store->deleteHistory(TrailId{7}.entryId());
    EXPECT_EQ(store->trailCount(), 6);
    EXPECT_EQ(store->historyCount(), 1) << "a span's entry id deletes the span, never a line";
    const qint64 version = store->historyVersion();
    store->deleteHistory(TrailId{7}.entryId());
    EXPECT_EQ(store->historyVersion(), version + 1) << "raised also for a gone row";
    store->deleteHistory(line);
    EXPECT_TRUE(heatRows(db()).isEmpty());
    EXPECT_EQ(store->oldestHistoryTime()->toMSecsSinceEpoch(), 2000) << "the oldest span end";
    EXPECT_FALSE(store->historyEmpty());

    lineAt(5000);
    store->clearHistory();
    // Three more than before: the gone span, the line and the clearing raised it once each. The
    // line inserted in between went past the store and raised nothing.
    EXPECT_EQ(store->historyVersion(), version + 3);
    EXPECT_TRUE(store->historyEmpty());
    EXPECT_FALSE(store->oldestHistoryTime());
    EXPECT_EQ(store->highestHistoryId(), 0);
    EXPECT_TRUE(heatRows(db()).isEmpty());
    EXPECT_FALSE(store->heatOwed());
    EXPECT_TRUE(store->addRead(kEn, gen(1, 1), gen(1, 1), false, false));
    // A new line counts at once after the clearing, with no recount in between.
    EXPECT_EQ(store->heatBooks(), (QMap<int, int>{{1, 1}}));
}

// Some lines are in the history but were never counted. Removing or changing one of them must not
// take a visit from a newer line that was counted for the same place.
TEST_F(UserStoreHistory, LinesLeftUncountedOnPurposeNeverTakeFromNewerCounts)
{
    const qint64 old1 = lineAt(1000);
    const qint64 old2 = lineAt(2000);
    lineAt(3000);
    // Counting starts from nothing here: the three lines so far stay in the history without being
    // counted, and the next one is the first that counts.
    store->startHeatFresh();
    lineAt(4000);
    EXPECT_EQ(store->heatBooks(), (QMap<int, int>{{1, 1}}));
    store->deleteHistory(old1);
    EXPECT_EQ(store->heatBooks(), (QMap<int, int>{{1, 1}})) << "the old line never counted";
    db().run(QStringLiteral("UPDATE history SET extra='' WHERE id=?"), old2);
    EXPECT_EQ(store->heatVerses(1, 1), (QMap<int, int>{{1, 1}}));
    const auto heat = heatRows(db());
    EXPECT_EQ(store->cutHistory(qint64(3500), std::nullopt), 2);
    EXPECT_EQ(heatRows(db()), heat) << "a cut of uncounted lines adds nothing either";

    // The newest lines were uncounted: a new line that gets one of their ids counts, once.
    store->clearHistory();
    lineAt(1000);
    lineAt(2000);
    const qint64 top = lineAt(3000);
    store->startHeatFresh();
    // Deleting the highest row frees its id, and SQLite gives a new row the highest id plus one.
    // If that id were still taken for uncounted, the new line would be missed.
    store->deleteHistory(top);
    EXPECT_EQ(lineAt(5000), top) << "SQLite hands the id out again";
    EXPECT_EQ(store->heatBooks(), (QMap<int, int>{{1, 1}}));
    store->deleteHistory(top);
    EXPECT_TRUE(store->heatBooks().isEmpty());
    store->deleteHistory(1);
    EXPECT_TRUE(heatRows(db()).isEmpty());

    // A recount from a date: the lines before it stay uncounted after the catch-up.
    store->clearHistory();
    const qint64 early = lineAt(1000);
    lineAt(9000);
    store->recountHeatFrom(5000);
    // A step returns true as long as more is left, so the loop runs until the owed counts are
    // complete.
    while (store->heatFillStep()) {
    }
    EXPECT_EQ(store->heatBooks(), (QMap<int, int>{{1, 1}}));
    // The line at 1000 lies before the date of the recount, so the one visit belongs to the line
    // at 9000 and stays.
    store->deleteHistory(early);
    EXPECT_EQ(store->heatBooks(), (QMap<int, int>{{1, 1}}));
}

// The ids of a new database start at 1, so line i has id i and time i seconds, and 0 stands for no
// line at all.
TEST_F(UserStoreHistory, CountsAndSince)
{
    EXPECT_TRUE(store->historyEmpty());
    EXPECT_EQ(store->highestHistoryId(), 0);
    for (int i = 1; i <= 210; ++i)
        lineAt(1000 * i);
    EXPECT_EQ(store->historyCount(), 210);
    EXPECT_EQ(store->highestHistoryId(), 210);
    // Without a start time the list stops at 200 of the 210 lines.
    EXPECT_EQ(store->historySince(std::nullopt).size(), 200);
    const QList<HistoryEntry> recent = store->historySince(QDateTime::fromMSecsSinceEpoch(205'000));
    // The start itself belongs to the range: the seconds 205 to 210 make six lines, the newest
    // first.
    ASSERT_EQ(recent.size(), 6);
    EXPECT_EQ(recent.first().id, 210);
    EXPECT_EQ(store->history(3).size(), 3);
}

// Needs a real file, since a database in memory would be gone once the first store closes.
TEST_F(UserStoreHistory, CountsWithoutTheUncountedMarkAreMadeAnewAtStart)
{
    TempDir dir;
    const QString path = dir.path(QStringLiteral("user.sqlite"));
    {
        // Lives in its own block, so the connection is closed before the file is opened again
        // below.
        UserStore first(SqlDatabase::openReadWrite(path), [] {});
        insertLine(first.db(), 1000, kRead, 1, 1, 1, QStringLiteral("v"));
        // The counts table of three columns, before the mark, under the present triggers.
        SqlDatabase& db = first.db();
        // SQLite refuses to drop a column that a trigger still names, so the triggers go first and
        // are made again after the change.
        for (const char* trigger : {"history_heat_ins", "history_heat_del", "history_heat_upd"})
            db.exec(QStringLiteral("DROP TRIGGER ") + QString::fromLatin1(trigger));
        db.exec(QStringLiteral("ALTER TABLE heat_meta DROP COLUMN counted_from"));
        for (const QString& statement : VisitCounts::triggerStatements())
            db.exec(statement);
    }
    UserStore again(SqlDatabase::openReadWrite(path), [] {});
    EXPECT_TRUE(columnsOf(again.db(), QStringLiteral("heat_meta")).contains(QStringLiteral("counted_from")));
    EXPECT_TRUE(again.heatOwed()) << "the whole history is counted again in steps";
    // With a single line to count, the first step also finishes the work and returns false. The
    // counts are then compared with ones worked out from the history itself.
    EXPECT_FALSE(again.heatFillStep());
    EXPECT_EQ(heatRows(again.db()), expectedHeat(again.db()));
}
