#pragma once
// The three-letter book codes ("gen" ... "rev") that name books in the recordings' addresses and
// key the Hebrew numbering tables. Pure lookups over constants.

#include <optional>

#include <QString>

namespace qf {

// "gen" ... "rev" for books 1 to 66; nothing for any other number.
std::optional<QString> verseAudioBookCode(int book);
// The book number of a code; nothing for an unknown code.
std::optional<int> bookOfAudioCode(const QString& code);

} // namespace qf
