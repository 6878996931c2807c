/*
 * Runs a small in-memory table through a store of prepared statements and checks what each take
 * returns. A take binds its values and hands back a handle; rows are read through it, and its end
 * frees the statement for another take. The tests cover a read left halfway, a second take while
 * the first handle is still open, and errors before and during a read.
 */
#include "data/scripture/KeptStatements.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace qf;

namespace {

const QString kById = QStringLiteral("SELECT name FROM item WHERE id=?");

class KeptStatementsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral("CREATE TABLE item (id INTEGER, name TEXT); INSERT INTO item VALUES (1, 'one'), "
                               "(2, 'two'), (3, 'three')"));
    }

    QStringList names(const QString& sql, int id)
    {
        // The handle lives until this function returns, so each call to names gives its statement
        // back before the next take of the same SQL.
        KeptStatements::Taken rows = kept.take(sql, id);
        QStringList read;
        while (rows->next())
            read.append(rows->text(0));
        return read;
    }

    SqlDatabase db = SqlDatabase::openMemory();
    // Declared after db because it is built from it; members are destroyed in reverse order, so
    // the store goes before the connection.
    KeptStatements kept{db};
};

} // namespace

TEST_F(KeptStatementsTest, EachTakeReadsWithItsOwnValuesFromTheFirstRow)
{
    EXPECT_EQ(names(kById, 1), QStringList{QStringLiteral("one")});
    EXPECT_EQ(names(kById, 3), QStringList{QStringLiteral("three")});
    EXPECT_EQ(names(kById, 9), QStringList{});
    {
        // Left after one row of two: the next take starts again from the top.
        KeptStatements::Taken rows = kept.take(QStringLiteral("SELECT name FROM item WHERE id>=? ORDER BY id"), 2);
        ASSERT_TRUE(rows->next());
    }
    EXPECT_EQ(names(QStringLiteral("SELECT name FROM item WHERE id>=? ORDER BY id"), 2),
              (QStringList{QStringLiteral("two"), QStringLiteral("three")}));
    // A value left unbound after a take reads as NULL, not as the last one bound.
    KeptStatements::Taken unbound = kept.take(kById);
    EXPECT_FALSE(unbound->next());
}

TEST_F(KeptStatementsTest, TheSameStatementTakenInsideItsOwnReadIsAnother)
{
    KeptStatements::Taken outer = kept.take(QStringLiteral("SELECT id FROM item ORDER BY id"));
    QStringList read;
    while (outer->next()) {
        read.append(names(kById, int(outer->integer(0))));
        // Both handles are open on identical SQL here. If they shared one statement, this take
        // would rewind the outer loop, which would then not move on through ids 1, 2 and 3.
        KeptStatements::Taken inner = kept.take(QStringLiteral("SELECT id FROM item ORDER BY id"));
        ASSERT_TRUE(inner->next());
        EXPECT_EQ(inner->integer(0), 1);
    }
    EXPECT_EQ(read, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
}

TEST_F(KeptStatementsTest, AnErrorLeavesTheStatementReadyForTheNextTake)
{
    // The table does not exist, so the error comes from take itself and no handle is ever
    // returned.
    EXPECT_THROW(kept.take(QStringLiteral("SELECT name FROM missing WHERE id=?"), 1), SqlError);
    {
        KeptStatements::Taken rows = kept.take(kById, 2);
        ASSERT_TRUE(rows->next());
        // Thrown mid-read: the handle still resets the statement.
        EXPECT_THROW(static_cast<void>(rows->integer(0)), QfError);
    }
    EXPECT_EQ(names(kById, 2), QStringList{QStringLiteral("two")});
}
