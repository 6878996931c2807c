#include "platform/sql/SqlDatabase.h"

#include <gtest/gtest.h>

#include "platform/sql/SqlTransaction.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"

using namespace qf;

TEST(SqlDatabase, BindsValuesAndReadsStrictAndLenient)
{
    SqlDatabase db = SqlDatabase::openMemory();
    db.exec(QStringLiteral("CREATE TABLE t(a, b, c)"));
    db.run(QStringLiteral("INSERT INTO t VALUES(?1, ?2, ?3)"), 7, QStringLiteral("x'; DROP TABLE t; --"), nullptr);
    SqlStatement row = db.prepare(QStringLiteral("SELECT a, b, c FROM t"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.integer(0), 7);
    EXPECT_EQ(row.text(1), QStringLiteral("x'; DROP TABLE t; --"));
    EXPECT_FALSE(row.maybeText(2).has_value());
    EXPECT_FALSE(row.maybeInteger(1).has_value()) << "text is not read as a number";
    EXPECT_EQ(row.textOr(2, QStringLiteral("none")), QStringLiteral("none"));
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
    const QString path = dir.write(QStringLiteral("bad.sqlite"), QByteArray(4096, 'x'));
    // SQLite opens lazily; the first read reports the damage.
    EXPECT_THROW(
        {
            SqlDatabase db = SqlDatabase::openReadOnly(path);
            (void)db.hasTable(QStringLiteral("meta"));
        },
        SqlError);
}
