#pragma once
// Writes the original-language tables of the core pack: every word in "orig_word", the words of
// psalm titles (verse 0) also in "il_page" as superscription words (kind "s"), there followed by
// their verse 1 (the title's words, then its own), and the running text of each verse in
// "orig_verse".
#include <vector>

#include <QHash>
#include <QStringList>

#include "OriginalText.h"

namespace qf {

class SqlDatabase;

// A King James place as one number, for lookups by verse.
inline qint64 verseKey(int book, int chapter, int verse)
{
    return (static_cast<qint64>(book) * 1000 + chapter) * 1000 + verse;
}

// The Strong's ids the words of each King James verse carry, in order, without repeats; a
// psalm title's ids count for verse 1, where the King James text prints the title.
QHash<qint64, QStringList> originalIdsByVerse(const std::vector<OriginalWord>& words);

// Inserts the rows into the open pack (inside the caller's transaction). Throws SqlError.
void writeOriginalTables(SqlDatabase& db, const std::vector<OriginalWord>& words,
                         const std::vector<OriginalVerse>& verses);

} // namespace qf
