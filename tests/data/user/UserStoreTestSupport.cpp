/*
 * Turns a user database into text and maps that tests can compare. One dump covers the schema
 * alone, and a fuller one starts from it and adds the rows of the tables. The visit counts come
 * two ways, read from heat and counted again from history, as maps with the same key, so a test
 * can compare them directly. A separate insert puts rows into history for such a count to work on.
 */
#include "data/user/UserStoreTestSupport.h"

#include <QStringList>

namespace qf::test {

namespace {

// The order of checks matters: NULL goes first, and a blob is what remains when integer, text and
// real have all declined. Quotes keep the text '5' apart from the number 5, and a blob of bytes 01
// AB prints as x'01ab'.
QString cell(const SqlStatement& row, int column)
{
    if (row.isNull(column))
        return QStringLiteral("NULL");
    if (const auto integer = row.maybeInteger(column))
        return QString::number(*integer);
    if (const auto text = row.maybeText(column))
        return QLatin1Char('\'') + *text + QLatin1Char('\'');
    // Seventeen significant digits are enough to tell any two different doubles apart.
    if (const auto real = row.maybeReal(column))
        return QString::number(*real, 'g', 17);
    return QStringLiteral("x'") + QString::fromLatin1(row.blob(column).toHex()) + QLatin1Char('\'');
}

} // namespace

QString schemaDump(SqlDatabase& db)
{
    // SQLite stores no SQL for the indexes it creates itself, so COALESCE gives those an empty
    // last field.
    SqlStatement rows = db.prepare(
        QStringLiteral("SELECT type, name, tbl_name, COALESCE(sql, '') FROM sqlite_master ORDER BY type, name"));
    QStringList lines;
    while (rows.next())
        lines << rows.text(0) + QLatin1Char(' ') + rows.text(1) + QLatin1Char(' ') + rows.text(2) + QLatin1Char(' ') +
                     rows.text(3);
    return lines.join(QLatin1Char('\n'));
}

QString fullDump(SqlDatabase& db)
{
    QString dump = schemaDump(db);
    QStringList tables;
    {
        // Rows of SQLite's own tables, such as sqlite_sequence, stay out of the dump, though
        // schemaDump still lists their schema entries.
        SqlStatement rows = db.prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        while (rows.next())
            tables << rows.text(0);
    }
    for (const QString& table : tables) {
        dump += QStringLiteral("\n[") + table + QLatin1Char(']');
        QStringList order;
        // Sorting by every column position makes the dump independent of storage order: three
        // columns give ORDER BY 1,2,3.
        for (qsizetype i = 1; i <= db.columns(table).size(); ++i)
            order << QString::number(i);
        SqlStatement rows =
            db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2").arg(table, order.join(QLatin1Char(','))));
        while (rows.next()) {
            QStringList cells;
            for (int column = 0; column < rows.columnCount(); ++column)
                cells << cell(rows, column);
            dump += QLatin1Char('\n') + cells.join(QLatin1Char('|'));
        }
    }
    return dump;
}

QStringList columnsOf(SqlDatabase& db, const QString& table)
{
    return db.columns(table);
}

QMap<HeatKey, int> heatRows(SqlDatabase& db)
{
    QMap<HeatKey, int> rows;
    SqlStatement select = db.prepare(QStringLiteral("SELECT level, book, chapter, verse, n FROM heat"));
    while (select.next())
        rows.insert({int(select.integer(0)), int(select.integer(1)), int(select.integer(2)), int(select.integer(3))},
                    int(select.integer(4)));
    return rows;
}

QMap<HeatKey, int> expectedHeat(SqlDatabase& db)
{
    // A strongs line at book 43, chapter 3, verse 16 adds one to {0,43,0,0}, {1,43,3,0} and
    // {2,43,3,16}. Levels without a chapter or verse hold zero there.
    QMap<HeatKey, int> counts;
    SqlStatement lines = db.prepare(QStringLiteral("SELECT book, nchapter, nverse, kind, extra FROM history"));
    while (lines.next()) {
        const auto book = lines.maybeInteger(0);
        if (!book)
            continue;
        counts[{0, int(*book), 0, 0}] += 1;
        const auto chapter = lines.maybeInteger(1);
        if (!chapter)
            continue;
        counts[{1, int(*book), int(*chapter), 0}] += 1;
        // A verse number alone is not enough: the line must also be of kind strongs or carry v in
        // extra, otherwise it counts only for its book and chapter.
        const auto verse = lines.maybeInteger(2);
        if (verse && (lines.textOr(3) == QStringLiteral("strongs") || lines.textOr(4) == QStringLiteral("v")))
            counts[{2, int(*book), int(*chapter), int(*verse)}] += 1;
    }
    return counts;
}

qint64 insertLine(SqlDatabase& db, qint64 ts, const QString& kind, std::optional<int> book, std::optional<int> chapter,
                  std::optional<int> verse, const QString& extra)
{
    // ?4 and ?5 are each used twice, so the k and n columns of a line get the same chapter and
    // verse.
    db.run(QStringLiteral("INSERT INTO history(ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra) "
                          "VALUES (?1, ?2, 'en', ?3, ?4, ?5, ?4, ?5, ?6)"),
           ts, kind, book, chapter, verse, extra);
    return db.lastInsertRowId();
}

} // namespace qf::test
