/*
 * Builds one string of SQL for a miniature edition: the table definitions from the shared fixtures
 * come first, then the inserts that fill them. Text rows go into unit, and cov ties each unit to
 * the verses it covers.
 */
#include "VerseFixtures.h"

#include "support/LangFixtures.h"

using namespace Qt::StringLiterals;

namespace qf::test {

QString verseEditionSql(const QString& joiner)
{
    QString sql = QString::fromUtf8(kRequiredEditionTables);
    sql += u"INSERT INTO meta VALUES ('version', 'TV'), ('word_join', '%1');\n"_s.arg(joiner);
    sql += u"INSERT INTO book_name VALUES (19, 'Psalms', 'Psalms'), (43, 'John', 'John'), (44, 'Acts', 'Acts');\n"_s;
    sql += u"INSERT INTO unit VALUES (19, 3, 0, 1, 'title', NULL, 'A psalm', NULL, NULL, NULL),"
           u"(19, 3, 1, 2, 'v', NULL, 'LORD', NULL, NULL, NULL),"
           u"(43, 3, 1, 10, 'v', NULL, 'one and two', NULL, NULL, NULL);\n"_s;
    // The first three numbers name the unit, the last two a verse it covers: the unit at 43 3:1
    // gets two rows, for 3:1 and 3:2.
    sql += u"INSERT INTO cov VALUES (19, 3, 0, 3, 0), (19, 3, 1, 3, 1), (43, 3, 1, 3, 1), (43, 3, 1, 3, 2);\n"_s;
    for (int verse = 3; verse <= 14; ++verse) {
        const QString text = verse >= 13 ? QString(400, u'x') : u"verse %1"_s.arg(verse);
        // The fourth value carries on from the 10 above: verse 3 gets 11 and verse 14 gets 22.
        sql += u"INSERT INTO unit VALUES (43, 3, %1, %2, 'v', NULL, '%3', NULL, NULL, NULL);\n"_s.arg(verse)
                   .arg(8 + verse)
                   .arg(text);
        sql += u"INSERT INTO cov VALUES (43, 3, %1, 3, %1);\n"_s.arg(verse);
    }
    sql += u"INSERT INTO unit VALUES (43, 21, 25, 50, 'v', NULL, 'the last', NULL, NULL, NULL),"
           u"(44, 1, 1, 60, 'v', NULL, 'the first', NULL, NULL, NULL);\n"
           u"INSERT INTO cov VALUES (43, 21, 25, 21, 25), (44, 1, 1, 1, 1);\n"_s;
    return sql;
}

} // namespace qf::test
