#pragma once
// A small edition for the verse views: Psalm 3 with its title as a unit of its own, John 3 whose
// verses 1 and 2 are one unit, two long verses (13 and 14), the last verse of John 21 and the
// first of Acts; `joiner` is its word joiner.

#include <QString>

namespace qf::test {

QString verseEditionSql(const QString& joiner);

} // namespace qf::test
