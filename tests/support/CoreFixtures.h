#pragma once
// Core packs for tests, built from the SQL fixtures as "core.sqlite" in a folder; open them with
// SqlDatabase::openReadOnly.

#include <QString>

namespace qf::test {

// Every table: 66 books, a few chapters of original words (Genesis 1 with page rows for verses 2 and
// 4, Psalm 3 with its title as verse 0, John 3:16), a lexicon with senses and related entries, topics
// of three indexes with pages, direct and reciprocal cross references, comment sections.
QString buildCoreDb(const QString& dir);
// Only the required tables, and a lexicon without translit_f and name_meaning.
QString buildMinimalCoreDb(const QString& dir);
// The verse lists and original words of the chapters where the Hebrew numbering differs from the
// King James one (see the fixture's comment); `extraSql` runs after the fixture.
QString buildOriginalCoreDb(const QString& dir, const QString& extraSql = {});
// Any core pack from SQL text, stored as "core.sqlite" in `dir`; returns its path.
QString buildCore(const QString& dir, const QString& sql);

} // namespace qf::test
