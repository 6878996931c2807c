/*
 * Builds the SQL filter of a verse search as a fragment to append to an existing WHERE clause.
 * Each part adds its placeholders and its values together, so the order of the values keeps
 * following the order of the question marks.
 */
#include "data/scripture/SearchScope.h"

#include <algorithm>

namespace qf {

SqlCondition SearchScope::sql() const
{
    QStringList parts;
    QList<SqlValue> values;
    if (books) {
        // QSet has no fixed order; sorting gives equal scopes the same values in the same order.
        QList<int> sorted(books->cbegin(), books->cend());
        std::sort(sorted.begin(), sorted.end());
        QStringList marks;
        for (int number : sorted) {
            marks << QStringLiteral("?");
            values << SqlValue(qint64(number));
        }
        parts << QStringLiteral("u.book IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // Needs both numbers. Other books pass untouched: with book 43 and chapter 3, book 1 stays
    // whole.
    if (book && chapter) {
        parts << QStringLiteral("(u.book != ? OR u.chapter = ?)");
        values << SqlValue(qint64(*book)) << SqlValue(qint64(*chapter));
    }
    if (redOnly)
        parts << QStringLiteral("u.red IS NOT NULL");
    for (const QString& needle : mustContain) {
        if (needle.isEmpty())
            continue;
        parts << QStringLiteral("instr(u.text, ?) > 0");
        values << SqlValue(needle);
    }
    if (parts.isEmpty())
        return {};
    return SqlCondition{QStringLiteral("AND ") + parts.join(QStringLiteral(" AND ")), values};
}

SearchScope SearchScope::copyWith() const
{
    SearchScope copy = *this;
    copy.books.reset();
    return copy;
}

} // namespace qf
