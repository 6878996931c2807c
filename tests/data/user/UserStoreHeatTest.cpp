/*
 * Checks the counts of visited books, chapters and verses kept next to the history. Plain SQL
 * writes to history adjust them at once, while lines present before the store first opened the
 * file form an owed range that heatFillStep() works off in portions. Comparing the kept rows with
 * a full count of the history reveals a line counted twice or missed. Recounts, failed steps,
 * clearing and the affinity queries over tags and notes are covered as well.
 */
#include <memory>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "data/user/UserStoreTestSupport.h"
#include "data/user/VisitCounts.h"
#include "platform/Errors.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"

using namespace qf;
using namespace qf::test;

namespace {

const QString kRead = QStringLiteral("read");
const QString kAtVerse = QStringLiteral("v");

class UserStoreHeat : public ::testing::Test
{
protected:
    // Has to run first in a test, since store is null until then. A fixture is written to the file
    // before the store opens it, so the store meets a history it has not counted yet.
    void open(const QString& fixture = {})
    {
        const QString path = dir.path(QStringLiteral("user.sqlite"));
        if (!fixture.isEmpty())
            buildSqlite(path, fixtureText(fixture));
        store = std::make_unique<UserStore>(
            SqlDatabase::openReadWrite(path), [this] { ++changes; }, clock.function());
    }

    SqlDatabase& db() { return store->db(); }
    // Compares the kept counts with those worked out anew from the history lines.
    void expectFullCount() { EXPECT_EQ(heatRows(db()), expectedHeat(db())); }
    void run(const QString& sql) { db().exec(sql); }

    TempDir dir;
    ManualClock clock;
    int changes = 0;
    std::unique_ptr<UserStore> store;
};

} // namespace

TEST_F(UserStoreHeat, ReadLineCountsItsVerseOnlyWhenOpenedAtIt)
{
    open();
    const qint64 line = insertLine(db(), 1, kRead, 1, 1, 5);
    // A key is level, book, chapter, verse, with 0 for the parts a level leaves out. A read line
    // without 'v' in extra counts for book 1 and chapter 1 but not for verse 5.
    EXPECT_EQ(heatRows(db()), (QMap<HeatKey, int>{{{0, 1, 0, 0}, 1}, {{1, 1, 1, 0}, 1}}));
    run(QStringLiteral("UPDATE history SET ts=2, extra='v' WHERE id=%1").arg(line));
    EXPECT_EQ(heatRows(db()), (QMap<HeatKey, int>{{{0, 1, 0, 0}, 1}, {{1, 1, 1, 0}, 1}, {{2, 1, 1, 5}, 1}}));
    EXPECT_EQ(store->heatVerses(1, 1), (QMap<int, int>{{5, 1}}));
    run(QStringLiteral("UPDATE history SET ts=3 WHERE id=%1").arg(line));
    expectFullCount();
    run(QStringLiteral("DELETE FROM history WHERE id=%1").arg(line));
    EXPECT_TRUE(heatRows(db()).isEmpty()) << "a count that reaches 0 loses its row";

    insertLine(db(), 4, kRead, 1, 2, 1);
    const qint64 second = insertLine(db(), 5, kRead, 1, 2, 7);
    run(QStringLiteral("DELETE FROM history WHERE id=%1").arg(second));
    EXPECT_EQ(store->heatChapters(1), (QMap<int, int>{{2, 1}}));
    EXPECT_EQ(store->heatBooks(), (QMap<int, int>{{1, 1}}));
}

TEST_F(UserStoreHeat, LinesWithoutAPlaceCountNowhere)
{
    open();
    insertLine(db(), 1, QStringLiteral("topic"), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("nave|Love"));
    insertLine(db(), 2, QStringLiteral("search"), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("love"));
    insertLine(db(), 3, QStringLiteral("original"), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("1.1.1"));
    EXPECT_TRUE(heatRows(db()).isEmpty());
    // A strongs line counts for its verse without 'v' in extra, unlike a read line.
    insertLine(db(), 4, QStringLiteral("strongs"), 43, 3, 16, QStringLiteral("G26|3|love"));
    EXPECT_EQ(store->heatVerses(43, 3), (QMap<int, int>{{16, 1}}));
    EXPECT_TRUE(store->heatVerses(43, 4).isEmpty());
}

TEST_F(UserStoreHeat, CountsFollowEveryInsertDeleteAndUpdate)
{
    open();
    // The fixed seed makes a failure repeatable. The unsigned product wraps by definition, and the
    // high half is used because the low bits of such a generator repeat after few steps.
    quint32 seed = 12345;
    const auto next = [&](quint32 bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int round = 0; round < 400; ++round) {
        const quint32 what = next(10);
        // Of ten values, five insert, two delete, two move a line and one turns it into a topic
        // without a verse. Places run only from 1 to 3, so lines pile up on the same keys and
        // counts rise above 1 and fall again.
        if (what < 5) {
            const bool placeless = next(6) == 0;
            insertLine(db(), round, next(4) == 0 ? QStringLiteral("strongs") : kRead,
                       placeless ? std::nullopt : std::optional<int>(1 + int(next(3))),
                       placeless ? std::nullopt : std::optional<int>(1 + int(next(3))),
                       next(5) == 0 ? std::nullopt : std::optional<int>(1 + int(next(3))),
                       next(2) ? kAtVerse : QString());
        } else if (what < 7) {
            run(QStringLiteral("DELETE FROM history WHERE id=%1").arg(1 + next(round + 1)));
        } else if (what < 9) {
            run(QStringLiteral("UPDATE history SET book=%1, nchapter=%2, extra='%3' WHERE id=%4")
                    .arg(1 + next(3))
                    .arg(1 + next(3))
                    .arg(next(2) ? QStringLiteral("v") : QString())
                    .arg(1 + next(round + 1)));
        } else {
            run(QStringLiteral("UPDATE history SET nverse=NULL, kind='topic' WHERE id=%1").arg(1 + next(round + 1)));
        }
        if (round % 50 == 0)
            expectFullCount();
    }
    expectFullCount();
}

TEST_F(UserStoreHeat, CatchUpOfTwelveThousandLinesRunsInThreeSteps)
{
    open(QStringLiteral("user_legacy_history_12000.sql"));
    // The fixture's 12000 lines are owed when the store opens. Steps end at 5000, 10000 and 12000
    // and return true while lines remain, so the third call is the first to return false.
    EXPECT_TRUE(store->heatOwed());
    EXPECT_TRUE(heatRows(db()).isEmpty()) << "nothing counted at start";
    {
        SqlStatement meta = db().prepare(QStringLiteral("SELECT pending_from, pending_upto FROM heat_meta"));
        ASSERT_TRUE(meta.next());
        EXPECT_EQ(meta.integer(0), 0);
        EXPECT_EQ(meta.integer(1), 12000);
    }
    // Lines written between the steps are counted once.
    insertLine(db(), 1, kRead, 40, 1, 1, kAtVerse);
    EXPECT_TRUE(store->heatFillStep());
    // New lines get ids above 12000, outside the owed range, and are counted as they are written.
    // If a step took them as well, verse 1 would show more than 3.
    insertLine(db(), 2, kRead, 40, 1, 1, kAtVerse);
    EXPECT_TRUE(store->heatFillStep());
    insertLine(db(), 3, kRead, 40, 1, 1, kAtVerse);
    EXPECT_FALSE(store->heatFillStep());
    EXPECT_FALSE(store->heatOwed());
    expectFullCount();
    EXPECT_EQ(store->heatVerses(40, 1), (QMap<int, int>{{1, 3}}));
    const int before = changes;
    EXPECT_FALSE(store->heatFillStep()) << "nothing owed";
    EXPECT_EQ(changes, before);
}

TEST_F(UserStoreHeat, LinesDeletedOrChangedWhileOwedAreCountedExactly)
{
    open(QStringLiteral("user_legacy_history_12000.sql"));
    // The top owed line goes before any step and its id comes back for a new line.
    run(QStringLiteral("DELETE FROM history WHERE id=12000"));
    // The new line's id lies within the range owed at the start. If both its insert and a later
    // step counted it, book 60 would show 2.
    EXPECT_EQ(insertLine(db(), 5, kRead, 60, 1, 1, kAtVerse), 12000);
    EXPECT_TRUE(store->heatFillStep()); // counts 1..5000
    // Inside the owed range: deletes and updates of every counted column.
    run(QStringLiteral("DELETE FROM history WHERE id IN (5001, 8000, 11999)"));
    // Lines in the owed range have no counts yet. Subtracting their old place would make the
    // counts too low, so a change here may only affect what a later step finds.
    run(QStringLiteral("UPDATE history SET book=50, nchapter=2 WHERE id=9001"));
    run(QStringLiteral("UPDATE history SET extra='v' WHERE id=9002"));
    run(QStringLiteral("UPDATE history SET kind='strongs' WHERE id=9003"));
    run(QStringLiteral("UPDATE history SET nverse=9 WHERE id=9004"));
    run(QStringLiteral("UPDATE history SET book=NULL WHERE id=9005"));
    // In the counted range, and new lines above it.
    run(QStringLiteral("DELETE FROM history WHERE id IN (1, 4999)"));
    // This line is already counted and no later step comes back to it, so its old place has to
    // lose one and its new place gain one right away.
    run(QStringLiteral("UPDATE history SET book=51, nchapter=1, nverse=1, extra='v' WHERE id=2"));
    const qint64 fresh = insertLine(db(), 6, kRead, 61, 1, 1, kAtVerse);
    run(QStringLiteral("UPDATE history SET book=62 WHERE id=%1").arg(fresh));
    // A line moved across the edge of the owed range.
    run(QStringLiteral("UPDATE history SET id=20000 WHERE id=7000"));
    run(QStringLiteral("UPDATE history SET id=3000000 WHERE id=3"));
    EXPECT_TRUE(store->heatFillStep());
    run(QStringLiteral("DELETE FROM history WHERE id IN (10001, 20000)"));
    EXPECT_FALSE(store->heatFillStep());
    expectFullCount();
    run(QStringLiteral("DELETE FROM history WHERE id > 11000"));
    expectFullCount();
}

TEST_F(UserStoreHeat, RecountsAndFreshStart)
{
    open(QStringLiteral("user_legacy_history_12000.sql"));
    while (store->heatFillStep()) {
    }
    expectFullCount();

    store->recountHeat();
    EXPECT_TRUE(store->heatOwed());
    EXPECT_TRUE(store->heatBooks().isEmpty());
    int steps = 0;
    // The first two calls return true and raise steps; the third counts the last 2000 lines and
    // returns false.
    while (store->heatFillStep())
        ++steps;
    EXPECT_EQ(steps, 2);
    expectFullCount();

    // No line is new enough to be owed, yet the old counts are still dropped.
    store->recountHeatFrom(1000 * 12001);
    EXPECT_FALSE(store->heatOwed()) << "a day after the newest line";
    EXPECT_TRUE(store->heatBooks().isEmpty());

    // From the line written at 11001 s on: lines 11001..12000 are counted.
    store->recountHeatFrom(1000 * 11001);
    EXPECT_TRUE(store->heatOwed());
    EXPECT_FALSE(store->heatFillStep());
    // expectedHeat() counts a whole history table, so the lines from 11001 on are copied into a
    // table of their own. Columns not copied stay NULL.
    SqlDatabase copy = SqlDatabase::openMemory();
    copy.exec(QStringLiteral("CREATE TABLE history(id INTEGER PRIMARY KEY, ts, kind, lang, book, kchapter, kverse, "
                             "nchapter, nverse, extra)"));
    {
        SqlStatement lines = db().prepare(
            QStringLiteral("SELECT id, book, nchapter, nverse, kind, extra FROM history WHERE id >= 11001"));
        while (lines.next())
            copy.run(
                QStringLiteral("INSERT INTO history(id, book, nchapter, nverse, kind, extra) VALUES (?,?,?,?,?,?)"),
                lines.integer(0), lines.maybeInteger(1), lines.maybeInteger(2), lines.maybeInteger(3), lines.text(4),
                lines.text(5));
    }
    EXPECT_EQ(heatRows(db()), expectedHeat(copy));

    // The old lines stay in the history but are neither counted nor owed, so the one line added
    // next gives book 1 a count of 1.
    store->startHeatFresh();
    EXPECT_FALSE(store->heatOwed());
    EXPECT_TRUE(heatRows(db()).isEmpty());
    insertLine(db(), 1, kRead, 1, 1, 1);
    EXPECT_EQ(store->heatBooks(), (QMap<int, int>{{1, 1}}));
}

TEST_F(UserStoreHeat, FailedStepOrRebuildLeavesTheCountsAsTheyWere)
{
    open(QStringLiteral("user_legacy_history_12000.sql"));
    EXPECT_TRUE(store->heatFillStep());
    // Refuses verse rows only, so the step may already have written book or chapter rows when it
    // fails, and those have to be rolled back too.
    run(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON heat WHEN NEW.level=2 BEGIN SELECT RAISE(ABORT, 'boom'); "
                       "END"));
    const QString before = fullDump(db());
    const int changesBefore = changes;
    EXPECT_THROW(store->heatFillStep(), SqlError);
    EXPECT_TRUE(fullDump(db()) == before);
    run(QStringLiteral("DROP TRIGGER boom"));

    // A rebuild that fails half way through clearing keeps the history, the old counts, the
    // triggers and the owed range.
    run(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON history WHEN OLD.id=6000 BEGIN SELECT RAISE(ABORT, "
                       "'boom'); END"));
    const QString beforeClear = fullDump(db());
    // This second object has its own hook that does nothing, so the check of changes below speaks
    // only for the store's failed step.
    VisitCounts counts(db(), [] {});
    EXPECT_THROW(counts.remake(true, false), SqlError);
    EXPECT_TRUE(fullDump(db()) == beforeClear);
    EXPECT_EQ(changes, changesBefore);
    run(QStringLiteral("DROP TRIGGER keep"));
    while (store->heatFillStep()) {
    }
    expectFullCount();
}

TEST_F(UserStoreHeat, RemakeCountsAtOnceOrClearsTheHistory)
{
    open(QStringLiteral("user_legacy_history_12000.sql"));
    VisitCounts counts(db(), [] {});
    // The first argument decides whether the history goes. With false, its lines are counted
    // within this one call and no steps are left over; with true, the history and the counts are
    // both emptied.
    counts.remake(false, false);
    EXPECT_FALSE(store->heatOwed());
    expectFullCount();
    counts.remake(true, false);
    EXPECT_FALSE(store->heatOwed());
    EXPECT_EQ(store->db().prepare(QStringLiteral("SELECT 1 FROM history")).next(), false);
    EXPECT_TRUE(heatRows(db()).isEmpty());
}

TEST_F(UserStoreHeat, AffinityOfABookAndOfEveryBook)
{
    open();
    qint64 tag = 0;
    for (const char* name : {"a", "b", "c", "d"})
        tag = store->createTag(QString::fromLatin1(name), 0);
    // The last of four new tags has id 5, so one id was taken before and the code below can write
    // tag ids as plain numbers.
    ASSERT_EQ(tag, 5);
    const QList<Ref> genesis1 = {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 1, 4}};
    store->setTaggedSpans(5, {{{1, 1, 1}, {1, 1, 3}}}, true);
    EXPECT_EQ(store->affinityOfBook(1, genesis1), (QList<VerseMark>{{{1, 1, 1}, 5}, {{1, 1, 2}, 5}, {{1, 1, 3}, 5}}));

    run(QStringLiteral("INSERT INTO outbox(ts, book, kchapter, kverse, lang, text, level) VALUES "
                       "(1, 1, 1, 2, 'en', 'note', 'verse'), (1, 1, 1, 4, 'en', 'gone', 'verse'), "
                       "(1, 1, 1, 0, 'en', 'chapter', 'chapter')"));
    run(QStringLiteral("UPDATE outbox SET status='removed' WHERE text='gone'"));
    store->setTagged(2, Ref{1, 1, 2}, true);
    // Marks are sorted by verse and then by tag id, with 0 standing for a note. Only the note on
    // verse 2 shows: the one on verse 4 is removed and the third belongs to the chapter.
    EXPECT_EQ(store->affinityOfBook(1, genesis1),
              (QList<VerseMark>{{{1, 1, 1}, 5}, {{1, 1, 2}, 0}, {{1, 1, 2}, 2}, {{1, 1, 2}, 5}, {{1, 1, 3}, 5}}));

    store->setTaggedSpans(5, {{{1, 50, 1}, {2, 2, 1}}}, true);
    const QMap<int, QMap<qint64, int>> books = store->affinityBooks();
    // Spans are counted, not verses. Tag 5 has 2 in book 1, one for verses 1 to 3 of chapter 1 and
    // one for the range starting in chapter 50, which reaches into book 2 and counts there too.
    EXPECT_EQ(books.value(1), (QMap<qint64, int>{{0, 1}, {2, 1}, {5, 2}}));
    EXPECT_EQ(books.value(2), (QMap<qint64, int>{{5, 1}}));
    // A range that starts in another book marks only the listed verses it covers.
    EXPECT_EQ(store->affinityOfBook(2, {{2, 1, 1}, {2, 2, 1}, {2, 2, 2}}),
              (QList<VerseMark>{{{2, 1, 1}, 5}, {{2, 2, 1}, 5}}));
}
