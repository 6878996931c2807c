#pragma once
// How typed search text becomes FTS5 expressions: words and minus words, the prefix widening of a
// word, the expression of each match mode and of each ladder rung. Every typed piece ends up
// inside an FTS5 string, so typed operators, column filters, "*" or parentheses are only text.
// Pure functions without state; touches no database.

#include <optional>

#include <QString>
#include <QStringList>

namespace qf {

// How a verse search combines the typed words; the setting "search_mode" stores the name.
enum class MatchMode
{
    All,
    Any,
    Phrase,
    Pattern, // a regular expression; no full-text form
};

QString matchModeName(MatchMode mode);
// Nothing for a name that is not one of the four.
std::optional<MatchMode> matchModeFromName(const QString& name);

struct TypedWords
{
    QStringList words; // as typed (case, quotes and punctuation kept); a word typed twice is listed twice
    QStringList minus; // pieces typed with a leading "-", without it

    friend bool operator==(const TypedWords&, const TypedWords&) = default;
};

// Script-folded and split at white space; a lone "-" is dropped.
TypedWords typedWords(const QString& query);

// Lower-cased without double quotes, then one suffix ("ies", "eth", "est", "ing", "ed", "s")
// removed when at least 5 characters go in and 3 or more stay.
QString searchStem(const QString& word);

// The text as one FTS5 string: between double quotes, inner double quotes doubled.
QString ftsQuoted(const QString& text);

// The word's prefix term: the quoted stem with "*" when the stem has 3 or more characters, else
// the quoted word as typed.
QString wideTerm(const QString& word);

// "(E NOT "m")" for every minus word m in order; minus words are neither stemmed nor widened.
QString withoutMinusWords(const QString& expression, const QStringList& minus);

// The expression of a (folded) query in a mode; empty when there is nothing to search (no words,
// or the pattern mode).
QString ftsQuery(const QString& query, MatchMode mode);

// The expression of ladder rung 1 (adjacent, in order), 2 (within 5 tokens), 3 (all words) or
// 4 (any word); empty without words or for another rung.
QString ladderQuery(const QString& query, int rung);

} // namespace qf
