/*
 * Exercises the bookmark, anchor and pack record calls of a store on a fresh in-memory database,
 * reading results back through the store or, where the stored form matters, by plain SQL. Time
 * comes from a manual clock, so rows written between two clock moves have equal times and their
 * order rests on ids. The change hook only raises a counter, which shows that a write reports
 * itself even when it alters nothing.
 */
#include <memory>

#include <gtest/gtest.h>

#include "data/packs/BaseBundle.h"
#include "data/user/UserStore.h"
#include "data/user/UserStoreTestSupport.h"
#include "data/user/UserTransaction.h"
#include "platform/Errors.h"

using namespace qf;
using namespace qf::test;

namespace {

class UserStoreBookmarks : public ::testing::Test
{
protected:
    UserStoreBookmarks()
        : store(std::make_unique<UserStore>(
              SqlDatabase::openMemory(), [this] { ++changes; }, clock.function()))
    {
    }

    SqlDatabase& db() { return store->db(); }

    qint64 add(const QString& label = {}) { return store->addBookmark(QStringLiteral("qf:en/john/3/16"), label); }

    // clock and changes stand before store because members are built in this order and destroyed
    // in reverse, so the store's callbacks can use both for as long as it lives.
    ManualClock clock;
    int changes = 0;
    std::unique_ptr<UserStore> store;
};

} // namespace

// Slots run from 0 to 7. Ten bookmarks use each slot once and then 0 and 1 again, so 2 to 7 tie at
// one use and the lowest of them, 2, comes next.
TEST_F(UserStoreBookmarks, ColourSlotsGoToTheLeastUsedLowestFirst)
{
    EXPECT_EQ(store->nextBookmarkColor(), 0);
    QList<int> colours;
    for (int i = 0; i < 10; ++i)
        colours << store->bookmarkRow(add())->color;
    EXPECT_EQ(colours, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
    EXPECT_EQ(store->nextBookmarkColor(), 2);

    // Values outside the slots are not counted.
    db().exec(QStringLiteral("DELETE FROM bookmark"));
    // Slots 0 to 6 get one row each and slot 7 none, which makes 7 the next colour.
    for (int slot = 0; slot < 7; ++slot)
        db().run(QStringLiteral("INSERT INTO bookmark(ts, code, color) VALUES (1, 'c', ?)"), slot);
    db().exec(QStringLiteral("INSERT INTO bookmark(ts, code, color) VALUES (1, 'c', -1), (1, 'c', 9)"));
    EXPECT_EQ(store->nextBookmarkColor(), 7);
}

TEST_F(UserStoreBookmarks, RowsAreMadeUsedAndOrderedByUse)
{
    const qint64 first = add(QStringLiteral("Home"));
    const BookmarkRow made = *store->bookmarkRow(first);
    EXPECT_EQ(made.ts, clock.now);
    EXPECT_EQ(made.used, made.ts);
    EXPECT_TRUE(made.flow);
    EXPECT_EQ(made.label, QStringLiteral("Home"));
    const qint64 second = store->addBookmark(QStringLiteral("qf:en/gen/1"), {}, false);
    EXPECT_FALSE(store->bookmarkRow(second)->flow);
    const qint64 third = add();
    QList<qint64> order;
    for (const BookmarkRow& row : store->bookmarkRows())
        order << row.id;
    EXPECT_EQ(order, (QList<qint64>{third, second, first})) << "equal use times: higher id first";
    // Only the creation time moves. That puts third ahead in bookmarks() but gives it no lead in
    // bookmarkRows(), which sorts by used.
    db().run(QStringLiteral("UPDATE bookmark SET ts=ts+1 WHERE id=?"), third);

    // Without this step touchBookmark() would write the use time the row already has, and first
    // would stay last because of its low id.
    clock.now += 5000;
    store->touchBookmark(first);
    EXPECT_EQ(store->bookmarkRows().first().id, first);
    EXPECT_EQ(store->bookmarks().first().id, third) << "the older list goes by creation";

    clock.now += 5000;
    store->setBookmarkCode(second, QStringLiteral("qf:en/gen/2"));
    EXPECT_EQ(store->bookmarkRow(second)->used, made.ts) << "a follow leaves the use time alone";
    store->setBookmarkCode(second, QStringLiteral("qf:en/gen/3"), true);
    EXPECT_EQ(store->bookmarkRow(second)->used, clock.now);
    EXPECT_EQ(store->bookmarkRow(second)->code, QStringLiteral("qf:en/gen/3"));

    store->setBookmarkFlow(first, false);
    {
        // Read straight from the table, because bookmarkRow() shows flow as a bool and would not
        // reveal the stored number.
        SqlStatement flow = db().prepare(QStringLiteral("SELECT flow FROM bookmark WHERE id=?"), first);
        ASSERT_TRUE(flow.next());
        EXPECT_EQ(flow.integer(0), 0);
    }
    EXPECT_FALSE(store->bookmarkRow(first)->flow);
    db().run(QStringLiteral("UPDATE bookmark SET flow=2 WHERE id=?"), first);
    EXPECT_TRUE(store->bookmarkRow(first)->flow);
    store->renameBookmark(first, QStringLiteral("  Away "));
    EXPECT_EQ(store->bookmarkRow(first)->label, QStringLiteral("  Away "));

    // Writes to a missing id change nothing and still tell the saver.
    const int saves = changes;
    const QString dump = fullDump(db());
    store->renameBookmark(999, QStringLiteral("x"));
    store->touchBookmark(999);
    store->deleteBookmark(999);
    EXPECT_TRUE(fullDump(db()) == dump);
    EXPECT_EQ(changes, saves + 3);
    EXPECT_FALSE(store->bookmarkRow(999));

    // A blob where text is expected makes the row malformed. The list still returns first and
    // second instead of failing as a whole.
    db().run(QStringLiteral("UPDATE bookmark SET code=x'00' WHERE id=?"), third);
    EXPECT_EQ(store->bookmarkRows().size(), 2) << "a malformed row is skipped";
}

TEST_F(UserStoreBookmarks, RestoreBringsTheRowBackUnderItsOldIdOrANewOne)
{
    // This bookmark stays behind with a lower id. The one deleted below then had the highest id,
    // which SQLite gives out again on the next insert.
    add();
    const qint64 id = add(QStringLiteral("Gone"));
    // The second bookmark was given slot 1 and a use time equal to its creation time. Values set
    // by hand show whether a restore carries over what it is passed or works it out anew.
    db().run(QStringLiteral("UPDATE bookmark SET color=5, used=77 WHERE id=?"), id);
    const BookmarkRow row = *store->bookmarkRow(id);
    store->deleteBookmark(id);
    EXPECT_FALSE(store->bookmarkRow(id));
    EXPECT_EQ(store->restoreBookmark(row.id, row.ts, row.code, row.label, row.color, row.flow, row.used), id);
    EXPECT_EQ(store->bookmarkRow(id), row);

    store->deleteBookmark(id);
    const qint64 taker = add(); // takes the free id
    ASSERT_EQ(taker, id);
    // The old id now belongs to another bookmark, which must not be overwritten, so the row comes
    // back under a new id with its other fields unchanged.
    const qint64 restored = store->restoreBookmark(row.id, row.ts, row.code, row.label, row.color, row.flow, row.used);
    EXPECT_NE(restored, id);
    BookmarkRow expected = row;
    expected.id = restored;
    EXPECT_EQ(store->bookmarkRow(restored), expected);
}

// The form is book.chapter.verse with an optional lower case .auto. The book runs from 1 to 66;
// chapter and verse may be 0 but not negative.
TEST_F(UserStoreBookmarks, AnchorsParseOnlyInTheirOneForm)
{
    struct Good
    {
        const char* text;
        Ref ref;
        bool isAuto;
    };
    const Good good[] = {
        {"43.3.16", {43, 3, 16}, false}, {"43.3.16.auto", {43, 3, 16}, true}, {"43.0.0", {43, 0, 0}, false},
        {"1.1.1", {1, 1, 1}, false},     {"66.22.21", {66, 22, 21}, false},
    };
    for (const Good& c : good) {
        SCOPED_TRACE(c.text);
        const auto anchor = UserStore::parseAnchor(QString::fromLatin1(c.text));
        ASSERT_TRUE(anchor);
        EXPECT_EQ(anchor->ref, c.ref);
        EXPECT_EQ(anchor->isAuto, c.isAuto);
    }
    // Near misses: books just outside the range, parts missing, empty or extra, and numbers in
    // another notation. A lenient parser could read 1e1 as 10 or let 99999999999 wrap in 32 bits.
    const char* const bad[] = {"67.1.1", "0.1.1", "43.-1.1",  "43.3.-1", "43.3.16.x",    "43.3",     "43.3.16.auto.x",
                               "",       "a.b.c", "43.3.16.", "43..16",  "43.3.16.AUTO", "43.3.1e1", "99999999999.1.1"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(UserStore::parseAnchor(QString::fromLatin1(text)));
    }
    EXPECT_FALSE(UserStore::parseAnchor(std::nullopt));
}

TEST_F(UserStoreBookmarks, InstalledPackRecordsKeepOnePerNameAndForgetRemovedOnes)
{
    const QString core = QStringLiteral("core.sqlite");
    const QString german = QStringLiteral("lang_de.sqlite");
    const QString english = QStringLiteral("lang_en.sqlite");
    store->markInstalled(core, QStringLiteral("2026-01-01T00:00:00Z"), 100);
    store->markInstalled(core, QStringLiteral("2026-02-01T00:00:00Z"), 200);
    store->markInstalled(german, QStringLiteral("2026-01-01T00:00:00Z"), 10);
    store->markInstalled(english, QStringLiteral("2026-01-01T00:00:00Z"), 20);
    EXPECT_EQ(store->installedBuilds().value(core), QStringLiteral("2026-02-01T00:00:00Z"));
    {
        SqlStatement row = db().prepare(QStringLiteral("SELECT COUNT(*), MAX(bytes), MAX(source_commit) FROM dataset "
                                                       "WHERE name='core.sqlite'"));
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.integer(0), 1);
        EXPECT_EQ(row.integer(1), 200);
        EXPECT_EQ(row.text(2), QString());
    }
    // A NULL build time still makes a record. A missing key would return the fallback text, so the
    // empty result proves that the key is there.
    db().exec(QStringLiteral("INSERT INTO dataset(name, built_at) VALUES ('lang_fr.sqlite', NULL)"));
    EXPECT_EQ(store->installedBuilds().value(QStringLiteral("lang_fr.sqlite"), QStringLiteral("absent")), QString());

    const int saves = changes;
    store->markRemoved(german);
    store->markRemoved(QStringLiteral("lang_xx.sqlite"));
    EXPECT_EQ(changes, saves + 2);
    const QHash<QString, QString> builds = store->installedBuilds();
    EXPECT_FALSE(builds.contains(german));
    EXPECT_TRUE(builds.contains(english));
    EXPECT_TRUE(builds.contains(core));

    // A later install of a newer carried core leaves the removed edition out of the records and of
    // the carried plan.
    const auto entry = [](const QString& name, DatasetKind kind) {
        DatasetInfo info;
        info.name = name;
        info.kind = kind;
        info.builtAt = QStringLiteral("2026-03-01T00:00:00Z");
        info.bytes = 1;
        return info;
    };
    // The carried core, built 2026-03-01, is newer than the recorded 2026-02-01 and is planned.
    // The German pack has no record any more, and its name in removed keeps it out of the plan.
    const QList<DatasetInfo> carried = {entry(core, DatasetKind::Core), entry(german, DatasetKind::Lang)};
    const QSet<QString> removed = {german};
    const QList<DatasetInfo> plan =
        BaseBundle::plan(carried, store->installedBuilds().keys(), store->installedBuilds(), removed);
    ASSERT_EQ(plan.size(), 1);
    EXPECT_EQ(plan[0].name, core);
    store->markInstalled(core, plan[0].builtAt, plan[0].bytes);
    EXPECT_FALSE(store->installedBuilds().contains(german));
    EXPECT_TRUE(
        BaseBundle::plan(carried, store->installedBuilds().keys(), store->installedBuilds(), removed).isEmpty());
}

TEST_F(UserStoreBookmarks, ChangesOfSeveralStatementsAreOneTransactionOrJoinTheCallers)
{
    // A failing insert leaves no half-made row and no open transaction.
    db().exec(QStringLiteral("CREATE TEMP TRIGGER boom BEFORE INSERT ON bookmark BEGIN SELECT RAISE(ABORT, 'boom'); "
                             "END"));
    // The trigger is a TEMP one, so dropping it later leaves the main schema alone and this dump
    // can also serve the rollback check at the end.
    const QString dump = fullDump(db());
    EXPECT_THROW(add(), SqlError);
    EXPECT_THROW(store->restoreBookmark(1, 2, QStringLiteral("c"), {}, 0, true, 3), SqlError);
    EXPECT_TRUE(fullDump(db()) == dump);
    EXPECT_FALSE(UserTransaction::inTransaction(db()));
    db().exec(QStringLiteral("DROP TRIGGER boom"));

    // Inside a caller's transaction the store's work is undone with the caller's.
    db().exec(QStringLiteral("BEGIN"));
    // SQLite does not nest BEGIN, so these calls have to notice the open transaction and work
    // inside it. If one of them committed, inTransaction() would be false below and ROLLBACK would
    // have nothing to undo.
    add();
    store->restoreBookmark(7, 2, QStringLiteral("c"), {}, 0, true, 3);
    store->addRead(QStringLiteral("en"), Ref{1, 1, 1}, Ref{1, 1, 1}, false, false);
    EXPECT_TRUE(UserTransaction::inTransaction(db()));
    db().exec(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(fullDump(db()) == dump);
}
