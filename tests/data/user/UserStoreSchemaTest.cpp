/*
 * Checks what a UserStore does to its SQLite file when it opens: a new file gets the full layout,
 * files in older layouts are brought up to it, and a start that fails leaves the data as it was.
 * Most tests build a file from a SQL fixture or inline SQL, open a store on it with a manual
 * clock, and then compare columns, rows or a whole dump with the expected ones. The last test goes
 * through the platform layer instead and follows one file into write-ahead logging and back to an
 * empty log.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "data/user/Backup.h"
#include "data/user/UserSchema.h"
#include "data/user/UserStore.h"
#include "data/user/UserStoreTestSupport.h"
#include "platform/Errors.h"
#include "platform/IoPlatform.h"
#include "platform/sql/SqlTransaction.h"
#include "support/SqlFixture.h"
#include "support/TempDataRoot.h"
#include "support/TempDir.h"

using namespace qf;
using namespace qf::test;

namespace {

// The whole start, migration included, runs inside the constructor, so its SqlError leaves through
// this call and no store is handed back. The counter is captured as a pointer and must outlive the
// store; with null the change calls are simply not counted.
std::unique_ptr<UserStore> openStore(const QString& path, ManualClock& clock, int* changes = nullptr)
{
    return std::make_unique<UserStore>(
        SqlDatabase::openReadWrite(path), [changes] { changes ? ++*changes : 0; }, clock.function());
}

QString dumpOf(const QString& path)
{
    // A connection of its own, closed on return. Callers let go of their store before they dump,
    // so the text shows what the file holds and no second connection is in the way.
    SqlDatabase db = SqlDatabase::openReadWrite(path);
    return fullDump(db);
}

QStringList names(SqlDatabase& db, const QString& type)
{
    QStringList list;
    // SQLite's own objects, such as the automatic indexes behind a primary key, are filtered out,
    // so the lists hold just the names the schema declares. The underscore in a LIKE pattern
    // matches any one character. Sorting by name makes the result comparable with a fixed list
    // from words().
    SqlStatement rows = db.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type=? AND name NOT LIKE 'sqlite_%' ORDER BY name"), type);
    while (rows.next())
        list << rows.text(0);
    return list;
}

// Empty parts are kept, so a doubled or trailing space in a literal would turn into an empty name
// and fail the comparison. Lists split over several literals therefore need exactly one space at
// each seam.
QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

struct TableColumns
{
    const char* table;
    // Separated by single spaces, in the order of the table's columns.
    const char* columns;
};

// The present layout: created columns first, added ones after them in the order of adding.
const TableColumns kPresentColumns[] = {
    {"history", "id ts kind lang book kchapter kverse nchapter nverse extra left_book left_kchapter left_kverse "
                "left_nchapter left_nverse scope"},
    {"reading_trail", "id ts te secs lang book nchapter nverse book_to nchapter_to nverse_to kbook kchapter kverse "
                      "kbook_to kchapter_to kverse_to"},
    {"bookmark", "id ts code label color used flow"},
    {"tag", "id name color builtin created sort"},
    {"tagged", "id tag_id kind key lang label book kchapter kverse book_to kchapter_to kverse_to note ts position"},
    {"outbox", "id ts book kchapter kverse lang text status level anchor author sent_ts server entry_hash key_fp site "
               "nid own_tag"},
    {"setting", "key value"},
    {"favorite", "kind key lang label ts"},
    {"dataset", "name built_at source_commit bytes"},
    {"heat", "level book chapter verse n"},
    {"heat_meta", "version pending_from pending_upto counted_from"},
};

// The lists are compared with their order, so a migrated file passes only if its added columns
// come in the same sequence as in a new file. EXPECT goes on after a mismatch, and the trace names
// each table that is off.
void expectPresentLayout(SqlDatabase& db)
{
    for (const TableColumns& table : kPresentColumns) {
        SCOPED_TRACE(table.table);
        EXPECT_EQ(columnsOf(db, QString::fromLatin1(table.table)), words(table.columns));
    }
}

} // namespace

TEST(UserStoreSchema, FreshFileHoldsEveryTableIndexAndTrigger)
{
    TempDir dir;
    ManualClock clock;
    int changes = 0;
    auto store = openStore(dir.path(QStringLiteral("user.sqlite")), clock, &changes);
    SqlDatabase& db = store->db();

    EXPECT_EQ(names(db, QStringLiteral("table")),
              words("bookmark dataset favorite heat heat_meta history outbox reading_trail setting tag tagged"));
    EXPECT_EQ(names(db, QStringLiteral("index")), words("history_ts reading_trail_te tagged_addr"));
    EXPECT_EQ(names(db, QStringLiteral("trigger")), words("history_heat_del history_heat_ins history_heat_upd"));
    expectPresentLayout(db);

    SqlStatement star = db.prepare(QStringLiteral("SELECT id, name, color, builtin, created, sort FROM tag"));
    ASSERT_TRUE(star.next());
    EXPECT_EQ(star.integer(0), 1);
    EXPECT_EQ(star.text(1), QStringLiteral("\u2605"));
    // This value lies above 2147483647, the largest signed 32-bit number, so the colour has to be
    // stored and read as a 64-bit integer.
    EXPECT_EQ(star.integer(2), 4294551589);
    EXPECT_EQ(star.integer(3), 1);
    // The creation time comes from the injected clock, which is why it can be compared exactly.
    EXPECT_EQ(star.integer(4), clock.now);
    EXPECT_EQ(star.text(5), QStringLiteral("added"));
    EXPECT_FALSE(star.next());
    EXPECT_EQ(store->starId(), 1);

    SqlStatement meta = db.prepare(QStringLiteral("SELECT version, pending_from, pending_upto FROM heat_meta"));
    ASSERT_TRUE(meta.next());
    EXPECT_EQ(meta.integer(0), 2);
    // A new file has no history lines from before, so neither bound of the pending range is set
    // and heatOwed() answers false below.
    EXPECT_TRUE(meta.isNull(1));
    EXPECT_TRUE(meta.isNull(2));
    EXPECT_FALSE(meta.next());
    EXPECT_FALSE(store->heatOwed());
    // The mark is set on a new file as well, although there were no favourites to copy, with the
    // same value that a migrated file gets.
    EXPECT_EQ(store->setting(QStringLiteral("favorites_in_star")), QStringLiteral("1"));
    EXPECT_EQ(store->tags().size(), 1);
    EXPECT_EQ(changes, 1) << "one change call for the whole start";
    EXPECT_TRUE(store->recording());
    EXPECT_EQ(store->historyVersion(), 0);
}

TEST(UserStoreSchema, OpeningTwiceChangesNothing)
{
    struct Case
    {
        const char* name;
        const char* fixture; // nullptr: a new file
    };
    const Case cases[] = {
        {"new file", nullptr},
        {"oldest layout", "user_legacy_v1.sql"},
        {"partial outbox", "user_legacy_outbox_partial.sql"},
        {"old visit counts", "user_legacy_heat_v1.sql"},
    };
    // The first start may change the file as much as it needs; the second must find nothing left
    // to do. Each round gets its own directory, so no case sees the file of another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString path = dir.path(QStringLiteral("user.sqlite"));
        if (c.fixture)
            buildSqlite(path, fixtureText(QString::fromLatin1(c.fixture)));
        ManualClock clock;
        // Only the start matters here. Resetting at once closes the store, so the dump taken next
        // is the state that the first start left behind.
        openStore(path, clock).reset();
        const QString first = dumpOf(path);
        QString schemaFirst;
        {
            // The inner scope closes this connection before the store opens the file again.
            SqlDatabase db = SqlDatabase::openReadWrite(path);
            schemaFirst = schemaDump(db);
        }
        // One day in milliseconds, 24 * 60 * 60 * 1000 = 86,400,000. Without the step, a row
        // stamped anew by the second start would carry the old time and the dumps would still
        // agree.
        clock.now += 86'400'000;
        int changes = 0;
        auto again = openStore(path, clock, &changes);
        EXPECT_EQ(schemaDump(again->db()), schemaFirst);
        again.reset();
        EXPECT_EQ(dumpOf(path), first);
    }
}

TEST(UserStoreSchema, OldestLayoutMigratesWithItsRowsInOrder)
{
    TempDir dir;
    // The rows of the fixture are spelled out below as ids, times and texts, so a change to that
    // SQL file has to be matched here.
    const QString path =
        buildSqlite(dir.path(QStringLiteral("user.sqlite")), fixtureText(QStringLiteral("user_legacy_v1.sql")));
    ManualClock clock;
    auto store = openStore(path, clock);
    SqlDatabase& db = store->db();
    expectPresentLayout(db);

    // The star came after the reader's own tag.
    EXPECT_EQ(store->starId(), 2);
    // tags() lists the star first although its id, 2, is higher than that of the reader's own tag,
    // 1.
    const QList<UserTag> tags = store->tags();
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[0].name, QStringLiteral("\u2605"));
    // The 3 is the number of entries under the tag, the same three that taggedVerses(1) returns
    // next.
    EXPECT_EQ(tags[1], (UserTag{1, QStringLiteral("Prayer"), 4278190335, false, 3, QStringLiteral("added")}));

    // Old tagged verses become single-verse entries, new ids in the old order of time.
    const QList<TaggedVerse> prayer = store->taggedVerses(1);
    ASSERT_EQ(prayer.size(), 3);
    const Ref expected[] = {{1, 1, 1}, {19, 23, 1}, {43, 3, 16}};
    const char* notes[] = {"", "shepherd", "loved"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(prayer[i].id, i + 1);
        EXPECT_EQ(prayer[i].kind, QStringLiteral("verse"));
        EXPECT_EQ(prayer[i].key, QString());
        EXPECT_EQ(prayer[i].lang, QString());
        EXPECT_EQ(prayer[i].from, expected[i]);
        EXPECT_EQ(prayer[i].to, expected[i]);
        EXPECT_EQ(prayer[i].note, QString::fromLatin1(notes[i]));
        // The old rows carry the times 10, 20 and 30, so id 1 goes with 10 and id 3 with 30. A
        // copy in another order would break this pairing.
        EXPECT_EQ(prayer[i].time.toMSecsSinceEpoch(), 10 * (i + 1));
    }

    // Favourites join the star in their order of time, with every place column 0.
    const QList<TaggedVerse> star = store->taggedVerses(2);
    ASSERT_EQ(star.size(), 2);
    EXPECT_EQ(star[0].kind, QStringLiteral("strongs"));
    EXPECT_EQ(star[0].key, QStringLiteral("H430"));
    EXPECT_EQ(star[0].lang, QStringLiteral("he"));
    EXPECT_EQ(star[0].label, QStringLiteral("Elohim"));
    EXPECT_EQ(star[0].from, Ref{});
    EXPECT_EQ(star[0].to, Ref{});
    EXPECT_EQ(star[0].time.toMSecsSinceEpoch(), 50);
    EXPECT_EQ(star[1].key, QStringLiteral("nave|Love"));
    EXPECT_EQ(store->setting(QStringLiteral("favorites_in_star")), QStringLiteral("1"));
    // The entry nave|Love is under the star too, yet favoriteKeys() leaves it out and gives only
    // the Strong's key.
    EXPECT_EQ(store->favoriteKeys(), QSet<QString>{QStringLiteral("H430")});
    SqlStatement favourites = db.prepare(QStringLiteral("SELECT COUNT(*) FROM favorite"));
    ASSERT_TRUE(favourites.next());
    EXPECT_EQ(favourites.integer(0), 2) << "the old table keeps its rows";

    // Bookmarks get slots in order of creation time (id on equal times), used = ts, flow 1.
    SqlStatement bookmarks =
        db.prepare(QStringLiteral("SELECT id, ts, color, used, flow, code FROM bookmark ORDER BY ts, id"));
    // Ids in the order of ts, then id. Ten bookmarks share eight colours, so the slots wrap: id 2
    // at i = 0 gets 0, id 7 at i = 7 gets 7, id 5 at i = 8 gets 0 again and id 3 at i = 9 gets 1.
    const int order[] = {2, 4, 6, 8, 1, 9, 10, 7, 5, 3};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(bookmarks.next());
        EXPECT_EQ(bookmarks.integer(0), order[i]);
        EXPECT_EQ(bookmarks.integer(2), i % 8);
        EXPECT_EQ(bookmarks.integer(3), bookmarks.integer(1));
        EXPECT_EQ(bookmarks.integer(4), 1);
    }

    // Notes keep their values and read the defaults in the added columns.
    SqlStatement notesRows = db.prepare(QStringLiteral(
        "SELECT id, text, status, level, anchor, author, sent_ts, server, own_tag FROM outbox ORDER BY id"));
    ASSERT_TRUE(notesRows.next());
    EXPECT_EQ(notesRows.text(1), QStringLiteral("For God so loved"));
    EXPECT_EQ(notesRows.text(2), QStringLiteral("draft"));
    EXPECT_EQ(notesRows.text(3), QStringLiteral("verse"));
    EXPECT_EQ(notesRows.text(4), QStringLiteral("Discussion_/_Insights"));
    EXPECT_EQ(notesRows.text(5), QString());
    // An old note has no sending time to give, so this added column stays NULL, while level and
    // anchor above are filled with a default value.
    EXPECT_TRUE(notesRows.isNull(6));
    ASSERT_TRUE(notesRows.next());
    EXPECT_EQ(notesRows.text(2), QStringLiteral("sent"));

    // History keeps its lines; the old lines are owed to the counting steps.
    SqlStatement history =
        db.prepare(QStringLiteral("SELECT COUNT(*), MAX(id) FROM history WHERE scope IS NULL AND left_book IS NULL"));
    ASSERT_TRUE(history.next());
    // Two of the added columns stand in the WHERE clause, so a count of 3 shows both that no line
    // was lost and that the migration wrote nothing into those columns.
    EXPECT_EQ(history.integer(0), 3);
    // The order of these checks matters. Straight after the start the counts are owed and empty;
    // heatFillStep() then does the counting, and its false means no further step is needed, as
    // three lines fit into one. Only after that can the stored counts equal those that
    // expectedHeat() works out for the same database.
    EXPECT_TRUE(store->heatOwed());
    EXPECT_TRUE(store->heatBooks().isEmpty());
    EXPECT_FALSE(store->heatFillStep());
    EXPECT_EQ(heatRows(db), expectedHeat(db));
    EXPECT_EQ(store->settingPair().value(QStringLiteral("anchor")), QStringLiteral("43.3.16.auto"));
}

TEST(UserStoreSchema, PartialOutboxGetsExactlyTheMissingColumns)
{
    TempDir dir;
    const QString path = buildSqlite(dir.path(QStringLiteral("user.sqlite")),
                                     fixtureText(QStringLiteral("user_legacy_outbox_partial.sql")));
    ManualClock clock;
    auto store = openStore(path, clock);
    // Some of the added columns are in the file already, and SQLite refuses to add a column that
    // exists. The migration therefore has to look at each column by itself, and the result must
    // still have the order of the full layout.
    EXPECT_EQ(columnsOf(store->db(), QStringLiteral("outbox")),
              words("id ts book kchapter kverse lang text status level anchor author sent_ts server entry_hash key_fp "
                    "site nid own_tag"));
    SqlStatement row = store->db().prepare(QStringLiteral("SELECT id, level, anchor, status, nid FROM outbox"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.integer(0), 7);
    // Values that were there before win over the defaults: the oldest layout gets "verse" and
    // "Discussion_/_Insights" in these two columns, while this row keeps its own level and anchor.
    EXPECT_EQ(row.text(1), QStringLiteral("chapter"));
    EXPECT_EQ(row.text(2), QStringLiteral("Questions"));
    EXPECT_EQ(row.text(3), QStringLiteral("ready"));
    EXPECT_EQ(row.text(4), QString());
}

TEST(UserStoreSchema, OwnTagNamedLikeTheStarBecomesTheStar)
{
    TempDir dir;
    const QString path = buildSqlite(dir.path(QStringLiteral("user.sqlite")),
                                     fixtureText(QStringLiteral("user_legacy_star_unmarked.sql")));
    ManualClock clock;
    auto store = openStore(path, clock);
    // The tag keeps its id and is marked as built in, rather than a second tag of the same name
    // being added beside it. The entry G26 checked next is found under it as a favourite, and two
    // tags in all show that no extra star was created.
    EXPECT_EQ(store->starId(), 4);
    EXPECT_TRUE(store->isFavorite(QStringLiteral("strongs"), QStringLiteral("G26")));
    const QList<UserTag> tags = store->tags();
    ASSERT_EQ(tags.size(), 2);
    EXPECT_TRUE(tags[0].builtin);
    EXPECT_EQ(tags[0].id, 4);
    EXPECT_FALSE(tags[1].builtin);
}

TEST(UserStoreSchema, OldVisitCountsAreRebuiltWithTheHistoryOwed)
{
    TempDir dir;
    const QString path =
        buildSqlite(dir.path(QStringLiteral("user.sqlite")), fixtureText(QStringLiteral("user_legacy_heat_v1.sql")));
    ManualClock clock;
    auto store = openStore(path, clock);
    // Counts in the older form are dropped at the start, not corrected in place, so the history is
    // owed again and heatBooks() stays empty until the filling step has run.
    EXPECT_TRUE(store->heatOwed());
    EXPECT_TRUE(store->heatBooks().isEmpty()) << "the wrong old counts are gone";
    EXPECT_FALSE(store->heatFillStep());
    EXPECT_EQ(heatRows(store->db()), expectedHeat(store->db()));
    // Maps a book to its count: 2 for book 1 and 1 for book 2.
    EXPECT_EQ(store->heatBooks(), (QMap<int, int>{{1, 2}, {2, 1}}));
}

TEST(UserStoreSchema, StartThatFailsLeavesTheFileAsItWas)
{
    struct Case
    {
        const char* name;
        const char* because; // part of the error message
        const char* sql;
    };
    // Each case makes a different part of the start fail. First a NULL note sits between two good
    // rows, while the new table demands a value. Then a trigger lets H1 through and aborts on the
    // second favourite; its tagged table already has an id and a kind. The third trigger aborts at
    // bookmark 2. Last, heat is a view, and SQLite answers DROP TABLE on a view with a hint to use
    // DROP VIEW. RAISE(ABORT) undoes only its own statement, so earlier statements vanish only if
    // the start runs in one transaction.
    const Case cases[] = {
        {"rebuild of tagged hits a row it cannot copy", "NOT NULL",
         "CREATE TABLE tagged(tag_id INT, book INT, kchapter INT, kverse INT, note TEXT, ts INTEGER);"
         "INSERT INTO tagged VALUES (1, 1, 1, 1, 'a', 10), (1, 1, 1, 2, NULL, 20), (1, 1, 1, 3, 'c', 30);"},
        {"copy of the favourites fails half way", "boom",
         "CREATE TABLE favorite(kind TEXT NOT NULL, key TEXT NOT NULL, lang TEXT NOT NULL, label TEXT NOT NULL "
         "DEFAULT '', ts INTEGER NOT NULL, PRIMARY KEY(kind, key));"
         "INSERT INTO favorite VALUES ('strongs', 'H1', 'he', '', 1), ('strongs', 'boom', 'he', '', 2);"
         "CREATE TABLE tagged(id INTEGER PRIMARY KEY, tag_id INT NOT NULL, kind TEXT NOT NULL DEFAULT 'verse', key "
         "TEXT NOT NULL DEFAULT '', lang TEXT NOT NULL DEFAULT '', label TEXT NOT NULL DEFAULT '', book INT NOT NULL, "
         "kchapter INT NOT NULL, kverse INT NOT NULL, book_to INT NOT NULL, kchapter_to INT NOT NULL, kverse_to INT "
         "NOT NULL, note TEXT NOT NULL DEFAULT '', ts INTEGER NOT NULL, position INT);"
         "CREATE TRIGGER boom BEFORE INSERT ON tagged WHEN NEW.key='boom' BEGIN SELECT RAISE(ABORT, 'boom'); END;"},
        {"colours of the bookmarks fail half way", "boom",
         "CREATE TABLE bookmark(id INTEGER PRIMARY KEY, ts INTEGER NOT NULL, code TEXT NOT NULL, label TEXT NOT NULL "
         "DEFAULT '');"
         "INSERT INTO bookmark VALUES (1, 10, 'qf:en/gen/1', ''), (2, 20, 'qf:en/exo/1', '');"
         "CREATE TRIGGER boom BEFORE UPDATE ON bookmark WHEN NEW.id=2 BEGIN SELECT RAISE(ABORT, 'boom'); END;"},
        {"visit counts cannot be rebuilt", "DROP VIEW",
         "CREATE TABLE history(id INTEGER PRIMARY KEY, ts INTEGER NOT NULL, kind TEXT NOT NULL, lang TEXT NOT NULL, "
         "book INT, kchapter INT, kverse INT, nchapter INT, nverse INT, extra TEXT NOT NULL DEFAULT '');"
         "INSERT INTO history(ts, kind, lang, book) VALUES (1, 'read', 'en', 1);"
         "CREATE VIEW heat AS SELECT 1 AS level;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString path = buildSqlite(dir.path(QStringLiteral("user.sqlite")), QString::fromLatin1(c.sql));
        const QString before = dumpOf(path);
        ManualClock clock;
        int changes = 0;
        try {
            openStore(path, clock, &changes);
            // ADD_FAILURE records the failure without leaving the test, so the checks after the
            // catch block and the remaining cases still run.
            ADD_FAILURE() << "expected the start to fail";
        } catch (const SqlError& error) {
            // The text ties the error to the intended step. Without it a case could pass because
            // the start had failed somewhere else.
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.because))) << error.what();
        }
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(dumpOf(path), before);
    }
}

TEST(UserStoreSchema, FileThatIsNoDatabaseIsAClearFailureAndStaysUntouched)
{
    TempDir dir;
    // 59 characters repeated 80 times make 4720 bytes, well beyond the 100 bytes of an SQLite
    // header, so the file is refused for its content and not for being short.
    const QByteArray garbage = QByteArray("this is not a database, but the reader's file all the same ").repeated(80);
    const QString path = dir.write(QStringLiteral("user.sqlite"), garbage);
    ManualClock clock;
    try {
        openStore(path, clock);
        FAIL() << "expected the start to fail";
    } catch (const SqlError& error) {
        // The low byte of an extended result code is the primary code. The mask compares that
        // alone and lets any finer variant pass.
        EXPECT_EQ(error.extendedCode() & 0xff, 26) << "SQLITE_NOTADB";
    }
    EXPECT_EQ(dir.read(QStringLiteral("user.sqlite")), garbage);
}

TEST(UserStoreSchema, StarIdFailsWithoutABuiltInTag)
{
    TempDir dir;
    ManualClock clock;
    auto store = openStore(dir.path(QStringLiteral("user.sqlite")), clock);
    // The star's row stays, name and all, and loses only its mark. That starId() then fails shows
    // that it goes by the builtin column and does not fall back to the name or the id.
    store->db().exec(QStringLiteral("UPDATE tag SET builtin=0"));
    try {
        (void)store->starId();
        FAIL() << "expected a failure";
    } catch (const QfError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::NotFound);
    }
}

TEST(UserStoreSchema, ClosedConnectionIsRefused)
{
    ManualClock clock;
    // A default-built SqlDatabase has no connection behind it. The constructor must throw rather
    // than give a store whose every call would fail later.
    EXPECT_THROW(UserStore(SqlDatabase(), {}, clock.function()), QfError);
}

TEST(UserStoreSchema, TheFileWritesAheadAndTheQuitCheckpointEmptiesTheLog)
{
    TempDataRoot home;
    IoPlatform platform;
    platform.init();
    // openUserDb() takes no path, so the test works out for itself where the file lies: directly
    // under the temporary data root.
    const QString path = QDir(home.root()).filePath(QStringLiteral("user.sqlite"));
    UserStore store(platform.openUserDb(), {});
    {
        // Opening and checking write nothing of the file's own: it is switched once found sound.
        SqlStatement mode = store.db().prepare(QStringLiteral("PRAGMA journal_mode"));
        ASSERT_TRUE(mode.next());
        EXPECT_EQ(mode.text(0), QStringLiteral("delete"));
    }
    platform.userDbSound(store.db());
    {
        SqlStatement mode = store.db().prepare(QStringLiteral("PRAGMA journal_mode"));
        ASSERT_TRUE(mode.next());
        EXPECT_EQ(mode.text(0), QStringLiteral("wal"));
        // The synchronous setting belongs to a connection and is not stored in the file, so it has
        // to be asked through the store's own connection.
        SqlStatement sync = store.db().prepare(QStringLiteral("PRAGMA synchronous"));
        ASSERT_TRUE(sync.next());
        EXPECT_EQ(sync.integer(0), 1); // NORMAL
    }

    store.setSetting(QStringLiteral("theme"), QStringLiteral("dark"));
    // In this mode a commit goes to the log beside the database first, so one small setting is
    // enough to make the log grow.
    EXPECT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    store.checkpoint();
    // Only the state after the call with true is checked: the log must then be empty. A fresh
    // QFileInfo is built each time, so no size from before is reused; it reports 0 for a missing
    // log as well.
    store.checkpoint(true);
    EXPECT_EQ(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    // The log is empty by now, so a second connection can find the value only if the checkpoint
    // has carried it into the database file.
    SqlDatabase other = SqlDatabase::openReadWrite(path);
    SqlStatement row = other.prepare(QStringLiteral("SELECT value FROM setting WHERE key='theme'"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), QStringLiteral("dark"));

    // The export reads one snapshot, also from inside a caller's transaction.
    const QString outside = Backup(store).exportJson(false);
    // SQLite does not allow a BEGIN inside an open transaction, so the export has to cope with the
    // one it is called in. Only the lengths of the two texts are compared.
    SqlTransaction::run(store.db(), [&] { EXPECT_EQ(Backup(store).exportJson(false).size(), outside.size()); });
}
