#pragma once
// Writes a generated edition pack: the tables every edition has (meta, book_name, string, unit,
// cov), a unit with its cov row per verse, and the place indexes a built pack carries. Further
// tables and columns go through db().

#include <optional>

#include <QString>

#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"

namespace qf::bench {

class EditionWriter
{
public:
    // Creates the file at `path` with the edition tables.
    explicit EditionWriter(const QString& path);

    SqlDatabase& db() { return m_db; }

    // A name row for each of the 66 books, "Book N" and `editionName` with N for %1.
    void addBookNames(const QString& editionName);
    // A verse unit and its cov row, the King James place being the verse's own.
    void addVerse(int book, int chapter, int verse, qint64 seq, const QString& text,
                  const std::optional<QString>& red = std::nullopt);
    // The unit and cov indexes by place and by King James place.
    void addPlaceIndexes();

private:
    SqlDatabase m_db;
    std::optional<SqlStatement> m_unit;
    std::optional<SqlStatement> m_cov;
};

} // namespace qf::bench
