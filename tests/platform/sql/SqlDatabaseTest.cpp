/*
 * Exercises the SQLite wrapper on real databases, held in memory or written to a temporary
 * directory. Plain SQL goes through exec, SQL with bound values through run, and queries through
 * prepare, whose statement must be advanced with next before a column is read. Failures are
 * expected to surface as SqlError, and the extended code it carries is what tells a damaged file
 * from an ordinary mistake in a statement. The tests share no connection or file, so they can run
 * in any order.
 */
#include "platform/sql/SqlDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include "platform/sql/SqlTransaction.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"

using namespace qf;

TEST(SqlDatabase, BindsValuesAndReadsStrictAndLenient)
{
    SqlDatabase db = SqlDatabase::openMemory();
    db.exec(QStringLiteral("CREATE TABLE t(a, b, c)"));
    // The second value holds a quote and a DROP TABLE. It is bound and not pasted into the SQL, so
    // it is stored as it stands and t is still there for the SELECT.
    db.run(QStringLiteral("INSERT INTO t VALUES(?1, ?2, ?3)"), 7, QStringLiteral("x'; DROP TABLE t; --"), nullptr);
    SqlStatement row = db.prepare(QStringLiteral("SELECT a, b, c FROM t"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.integer(0), 7);
    EXPECT_EQ(row.text(1), QStringLiteral("x'; DROP TABLE t; --"));
    EXPECT_FALSE(row.maybeText(2).has_value());
    EXPECT_FALSE(row.maybeInteger(1).has_value()) << "text is not read as a number";
    EXPECT_EQ(row.textOr(2, QStringLiteral("none")), QStringLiteral("none"));
    // The strict readers throw where the lenient ones give nullopt or the fallback: column 2 is
    // NULL, and column 0 holds the integer 7, which text() does not convert.
    EXPECT_THROW((void)row.integer(2), QfError);
    EXPECT_THROW((void)row.text(0), QfError);
    EXPECT_FALSE(row.next());
}

TEST(SqlDatabase, ErrorsCarryTheExtendedCode)
{
    SqlDatabase db = SqlDatabase::openMemory();
    db.exec(QStringLiteral("CREATE TABLE t(k PRIMARY KEY)"));
    db.run(QStringLiteral("INSERT INTO t VALUES(1)"));
    try {
        db.run(QStringLiteral("INSERT INTO t VALUES(1)"));
        FAIL() << "expected a constraint error";
    } catch (const SqlError& error) {
        // 1555 is the general constraint code 19 plus 6 * 256. The general code alone would not
        // tell a repeated primary key from another broken constraint.
        EXPECT_EQ(error.extendedCode(), 1555); // SQLITE_CONSTRAINT_PRIMARYKEY
        EXPECT_TRUE(error.message().contains(QStringLiteral("sqlite 1555")));
    }
}

TEST(SqlDatabase, TransactionRollsBackWhenWorkThrows)
{
    SqlDatabase db = SqlDatabase::openMemory();
    db.exec(QStringLiteral("CREATE TABLE t(k PRIMARY KEY)"));
    db.run(QStringLiteral("INSERT INTO t VALUES(1)"));
    EXPECT_THROW(SqlTransaction::run(db,
                                     [&] {
                                         db.run(QStringLiteral("INSERT INTO t VALUES(2)"));
                                         // The insert of 2 has already succeeded when the repeated
                                         // 1 throws, so the count of 1 below shows that the
                                         // earlier insert was undone as well.
                                         db.run(QStringLiteral("INSERT INTO t VALUES(1)"));
                                     }),
                 SqlError);
    SqlStatement count = db.prepare(QStringLiteral("SELECT count(*) FROM t"));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.integer(0), 1);
    // The connection is usable and not left inside a transaction.
    SqlTransaction::run(db, [&] { db.run(QStringLiteral("INSERT INTO t VALUES(3)")); });
}

TEST(SqlDatabase, ReadOnlyOpenNeverCreatesOrWrites)
{
    test::TempDir dir;
    EXPECT_THROW(SqlDatabase::openReadOnly(dir.path(QStringLiteral("missing.sqlite"))), SqlError);
    EXPECT_FALSE(dir.exists(QStringLiteral("missing.sqlite")));

    const QString path =
        test::buildSqlite(dir.path(QStringLiteral("pack.sqlite")),
                          QStringLiteral("CREATE TABLE meta(k TEXT, v TEXT); INSERT INTO meta VALUES('a','b');"));
    SqlDatabase pack = SqlDatabase::openReadOnly(path);
    EXPECT_TRUE(pack.hasTable(QStringLiteral("meta")));
    EXPECT_FALSE(pack.hasTable(QStringLiteral("nope")));
    EXPECT_EQ(pack.columns(QStringLiteral("meta")), (QStringList{QStringLiteral("k"), QStringLiteral("v")}));
    EXPECT_THROW(pack.run(QStringLiteral("INSERT INTO meta VALUES('c','d')")), SqlError);
}

TEST(SqlDatabase, GarbageFileFailsToReadNotToOpen)
{
    test::TempDir dir;
    // These bytes do not begin with SQLite's file header, so reading the schema fails although the
    // file exists and has a plausible size.
    const QString path = dir.write(QStringLiteral("bad.sqlite"), QByteArray(4096, 'x'));
    // SQLite opens lazily; the first read reports the damage.
    EXPECT_THROW(
        {
            SqlDatabase db = SqlDatabase::openReadOnly(path);
            (void)db.hasTable(QStringLiteral("meta"));
        },
        SqlError);
}

TEST(SqlDatabase, ADamagedPageIsToldToTheWatchBeforeTheErrorIsThrown)
{
    test::TempDir dir;
    // Enough rows for the table to span many pages behind the schema page.
    const QString path = test::buildSqlite(
        dir.path(QStringLiteral("pack.sqlite")),
        QStringLiteral("CREATE TABLE verse(n INTEGER PRIMARY KEY, text TEXT);"
                       "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000) "
                       "INSERT INTO verse SELECT n, printf('%0200d', n) FROM c;"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // The overwrite starts at half the size and covers 8 * 4096 = 32768 bytes. A file larger than
    // 65536 bytes has more than that in its second half, so the overwrite neither runs past the
    // end nor touches the first page.
    ASSERT_GT(size, 16 * 4096);
    // The header and the schema stay whole; pages in the middle are overwritten.
    file.seek(size / 2);
    file.write(QByteArray(8 * 4096, 'x'));
    file.close();

    SqlDatabase db = SqlDatabase::openReadOnly(path);
    int told = 0;
    db.watchForDamage([&told] { ++told; });
    EXPECT_TRUE(db.hasTable(QStringLiteral("verse"))) << "the schema reads";
    EXPECT_EQ(told, 0);
    try {
        // The sum has to visit the rows on the overwritten pages, while hasTable above needed only
        // the schema.
        SqlStatement all = db.prepare(QStringLiteral("SELECT sum(length(text)) FROM verse"));
        all.runToEnd();
        FAIL() << "expected the damage to be found";
    } catch (const SqlError& error) {
        EXPECT_TRUE(SqlDatabase::isDamageCode(error.extendedCode())) << error.extendedCode();
    }
    // By the time the error has been caught the watch has run, and one failing statement has told
    // it once.
    EXPECT_EQ(told, 1);

    // Errors that say nothing of the file are not damage.
    EXPECT_THROW((void)db.prepare(QStringLiteral("SELECT nope FROM verse")), SqlError);
    // The connection is read-only, so the insert is refused. Like the unknown column above, that
    // leaves the counter at 1.
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO verse VALUES(9999, 'x')")), SqlError);
    EXPECT_EQ(told, 1);
    // The watch moves with the connection.
    SqlDatabase moved = std::move(db);
    // The same damage is met again through the new owner. A count of 2 shows that the callback
    // came along with the move and is not used up by its first report.
    EXPECT_THROW(moved.prepare(QStringLiteral("SELECT sum(length(text)) FROM verse")).runToEnd(), SqlError);
    EXPECT_EQ(told, 2);
}
