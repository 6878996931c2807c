#pragma once
// Folding makes typed words, verse words, book names and topic names comparable: marks, accents and
// edge punctuation go, letters are lower-cased. Pure functions without state; any text is accepted.

#include <QHash>
#include <QString>

namespace qf {

// Character folding table of an edition: a single character to its replacement (empty drops it).
using CharFoldMap = QHash<QString, QString>;

// The folded key of one word of the edition with language code `lang`: edge punctuation, Arabic
// and Hebrew marks gone, lower-cased; for "fr" also an elided article and up to two trailing
// clitic pronouns. May be empty (a word of punctuation only).
QString foldWord(const QString& word, const QString& lang);

// The word without a leading elided French article ("l’", "qu’" …) and up to two trailing clitic
// pronouns ("-vous", "-il" …); with Qt::CaseSensitive only lower-case ones go.
QString dropFrenchAffixes(const QString& word, Qt::CaseSensitivity letters = Qt::CaseSensitive);

// The word without its leading and trailing runs of edge punctuation (inner punctuation stays).
QString stripEndPunct(const QString& word);

// Alef wasla made plain and Arabic vowel marks, Hebrew points and accents removed. Neither
// lower-cases nor touches punctuation.
QString scriptFold(const QString& text);

// The 29 accented lower-case Latin letters made plain ("cœur" gives "coeur"). Capitals stay:
// callers lower-case first. Returns the argument itself when nothing needs folding.
QString foldAccentsLite(const QString& text);

// The key by which two spellings of a Hebrew form compare equal: accents (U+0591..U+05AF), meteg,
// paseq and sof pasuq removed, white space made single, trimmed; vowel points, dagesh, shin and
// sin dots and maqaf stay.
QString heKey(const QString& text);

// Each code point replaced through `map` (an empty value drops it). An empty map returns the text.
QString foldChars(const QString& text, const CharFoldMap& map);

} // namespace qf
