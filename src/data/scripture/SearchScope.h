#pragma once
// What a verse search covers: a book set, red letters only, required substrings of the stored
// text, one book-and-chapter limit. Its SQL condition refers to the unit table under the alias
// "u" and binds every value.

#include <optional>

#include <QMap>
#include <QSet>
#include <QStringList>

#include "data/scripture/SqlCondition.h"

namespace qf {

// Book number -> number of matching units; only books with a match.
using BookCounts = QMap<int, int>;

struct SearchScope
{
    std::optional<QSet<int>> books; // only these books; nothing means all
    bool redOnly = false;           // only units with red-letter ranges
    QStringList mustContain;        // case-sensitive substrings of the tagged text; empty ones ignored
    std::optional<int> book;        // with `chapter`: inside this book only that chapter
    std::optional<int> chapter;

    // "AND " + the conditions joined by " AND ", or empty without any. Books come sorted
    // ascending; every book number, chapter and substring is a bound value.
    SqlCondition sql() const;
    // The same scope without its book set: per-book counts show every book.
    SearchScope copyWith() const;

    friend bool operator==(const SearchScope&, const SearchScope&) = default;
};

} // namespace qf
