#pragma once
// What a typed search query is: a quoted phrase, a Strong's number, a bare number or a Bible
// reference in an edition's book names. Pure functions; only parseReference reads the edition.

#include <optional>

#include <QString>

#include "data/records/Records.h"

namespace qf {

class LangDb;

// The inside of a phrase between quotes (straight, “ ”, „ “, « », » «), trimmed; nothing when
// the text is shorter than three code points, the inside is empty or holds a quote itself.
std::optional<QString> quotedPhrase(const QString& text);

// "H430" for "h0430" or "H430"; nothing unless the whole text is a letter H or G and 1 to 5 digits
// after any leading zeros.
std::optional<QString> strongsIdOf(const QString& text);

// The number of a text of 1 to 5 digits after any leading zeros; nothing otherwise.
std::optional<int> bareNumberOf(const QString& text);

// Book, chapter and optional verse (0 when absent) recognised in the edition's book names; nothing
// when no book is found, the chapter is not one of the edition's, or the text starts with a letter
// followed by a digit (a Strong's number such as G26).
std::optional<Ref> parseReference(LangDb& edition, const QString& text);

} // namespace qf
