#pragma once
// Language-edition packs for tests, built from the SQL fixtures into a folder under their pack
// names ("lang_" + code + ".sqlite"); open them with SqlDatabase::openReadOnly.

#include <QString>

namespace qf::test {

// English in King James numbering ("en"): Genesis 1:1-3, Psalm 23:1-2, John 3:15-4:1, all 66 book
// names, red ranges, supplied words, Strong's tags, paragraph marks, unit labels, book editions.
QString buildEnglishEdition(const QString& dir);
// An edition numbered apart from King James ("sv"): joined and split verses, a psalm title as
// verse 0, a King James verse lying in the next native chapter; ref_label, pool and span_hold.
QString buildRenumberedEdition(const QString& dir);
// A right-to-left edition ("he") without version or optional tables, with a common-name column.
QString buildHebrewEdition(const QString& dir);
// A character-mode edition ("zh") with an empty word joiner, char_forms and char_fold.
QString buildChineseEdition(const QString& dir);
// An English edition for search ("en", stored as lang_en.sqlite): adjacent, near and scattered
// words, neighbouring units, red letters, a superscription, content_fts and archaic. With
// `bigVocabulary`, 3000 more units in Revelation 22 each add one made-up word ("zq" + four letters
// a to j), so that the index holds more than 3000 terms.
QString buildSearchEdition(const QString& dir, bool bigVocabulary = false);
// A character-mode edition for search ("zh"): trigram indexes, folded content columns, char_fold.
QString buildCharSearchEdition(const QString& dir);
// The tables every edition must have, without rows (ahead of a test's own SQL).
extern const char* const kRequiredEditionTables;
// Any edition from SQL text, stored as "lang_" + lang + ".sqlite" in `dir`; returns its path.
QString buildEdition(const QString& dir, const QString& lang, const QString& sql);

} // namespace qf::test
