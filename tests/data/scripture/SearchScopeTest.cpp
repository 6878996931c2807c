/*
 * Runs SQL conditions generated from search scopes against six units in an in-memory database, and
 * compares the sequence numbers that come back. The unit texts hold quotes and comment marks, so a
 * substring pasted into the SQL unescaped would break or change the statement.
 */
#include "data/scripture/SearchScope.h"

#include <gtest/gtest.h>

#include "data/search/SearchFixture.h"
#include "platform/sql/SqlDatabase.h"

using namespace qf;
using qf::test::rowsWhere;

TEST(SearchScope, ConditionKeepsTheUnitsInScope)
{
    SqlDatabase db = SqlDatabase::openMemory();
    db.exec(QStringLiteral("CREATE TABLE unit (seq INTEGER, book INTEGER, chapter INTEGER, text TEXT, red TEXT);"
                           "INSERT INTO unit VALUES (1, 1, 1, 'the LORD''s x'')--', NULL), (2, 1, 2, 'LORD', '0-4'),"
                           " (3, 40, 5, 'the LORD''s', '1-2'), (4, 43, 3, 'x'')-- LORD''s', NULL),"
                           " (5, 43, 4, 'text', '0-1'), (6, 45, 1, 'x'')--', '2-3');"));
    const QString units = QStringLiteral("SELECT u.seq FROM unit u WHERE 1 %1 ORDER BY u.seq");
    struct Case
    {
        const char* name;
        SearchScope scope;
        QList<qint64> expected;
    };
    // Chapter 3 of book 43 drops row 5 alone, since other books stay; a book without a chapter
    // drops nothing. Both non-empty substrings must occur, which leaves rows 1 and 4.
    const Case cases[] = {
        {"empty", SearchScope{}, {1, 2, 3, 4, 5, 6}},
        {"books and red", SearchScope{QSet<int>{40, 1}, true, {}, {}, {}}, {2, 3}},
        {"chapter only", SearchScope{{}, false, {}, 43, 3}, {1, 2, 3, 4, 6}},
        {"book without chapter", SearchScope{{}, false, {}, 43, {}}, {1, 2, 3, 4, 5, 6}},
        {"substrings",
         SearchScope{{}, false, {QStringLiteral("LORD's"), QString(), QStringLiteral("x')--")}, {}, {}},
         {1, 4}},
        {"without its books", SearchScope{QSet<int>{1}, true, {}, 1, 2}.copyWith(), {2, 3, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsWhere(db, units, c.scope.sql()), c.expected);
    }
}
