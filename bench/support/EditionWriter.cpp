/*
 * Builds an SQLite edition file in three phases: the constructor makes bare tables, rows go in
 * through prepared statements, and the place indexes come last. The unit and cov statements are
 * made on the first verse and kept in the object, so a long run of verses prepares each once.
 * Places and seq come from the caller; seq must not repeat, as the unit table declares it unique.
 */
#include "support/EditionWriter.h"

#include "support/BibleShape.h"

namespace qf::bench {

EditionWriter::EditionWriter(const QString& path) : m_db(SqlDatabase::openReadWrite(path))
{
    m_db.exec(QStringLiteral(
        "CREATE TABLE meta (key TEXT NOT NULL, value TEXT NOT NULL);"
        "CREATE TABLE book_name (book INTEGER NOT NULL, name TEXT NOT NULL, name_edition TEXT NOT NULL);"
        "CREATE TABLE string (key TEXT NOT NULL, value TEXT NOT NULL);"
        "CREATE TABLE unit (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL, seq INTEGER "
        "NOT NULL UNIQUE, role TEXT NOT NULL, part INTEGER, text TEXT NOT NULL, sup TEXT, note TEXT, red TEXT);"
        "CREATE TABLE cov (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL, kchapter "
        "INTEGER NOT NULL, kverse INTEGER NOT NULL);"));
}

void EditionWriter::addBookNames(const QString& editionName)
{
    SqlStatement name =
        m_db.prepare(QStringLiteral("INSERT INTO book_name (book, name, name_edition) VALUES (?, ?, ?)"));
    for (int book = 1; book <= kBooks; ++book) {
        name.reset();
        name.bind(1, book);
        name.bind(2, QStringLiteral("Book %1").arg(book));
        name.bind(3, editionName.arg(book));
        name.runToEnd();
    }
}

void EditionWriter::addVerse(int book, int chapter, int verse, qint64 seq, const QString& text,
                             const std::optional<QString>& red)
{
    // Both statements are made together, so testing one is enough. After addPlaceIndexes() has
    // dropped them, another verse would prepare them anew.
    if (!m_unit) {
        m_unit = m_db.prepare(QStringLiteral(
            "INSERT INTO unit (book, chapter, verse, seq, role, text, red) VALUES (?, ?, ?, ?, 'v', ?, ?)"));
        m_cov = m_db.prepare(QStringLiteral("INSERT INTO cov VALUES (?, ?, ?, ?, ?)"));
    }
    // A statement that has run must be reset before SQLite takes new bindings.
    m_unit->reset();
    m_unit->bind(1, book);
    m_unit->bind(2, chapter);
    m_unit->bind(3, verse);
    m_unit->bind(4, seq);
    m_unit->bind(5, text);
    m_unit->bind(6, red);
    m_unit->runToEnd();
    m_cov->reset();
    m_cov->bind(1, book);
    m_cov->bind(2, chapter);
    m_cov->bind(3, verse);
    m_cov->bind(4, chapter);
    m_cov->bind(5, verse);
    m_cov->runToEnd();
}

void EditionWriter::addPlaceIndexes()
{
    // The dot resets the optional and destroys the statement, unlike the arrow in addVerse(),
    // which resets the statement for another run. Indexing after the inserts builds each index
    // once instead of updating it with every row.
    m_unit.reset();
    m_cov.reset();
    m_db.exec(QStringLiteral("CREATE INDEX unit_place ON unit (book, chapter, verse);"
                             "CREATE INDEX cov_place ON cov (book, chapter, verse);"
                             "CREATE INDEX cov_kjv ON cov (book, kchapter, kverse);"));
}

} // namespace qf::bench
