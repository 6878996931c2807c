/*
 * Maps between a book number and its three-letter code through one constant array, where position
 * plus one is the book number. Both directions read that array, so its order is the rule to keep.
 */
#include "data/records/BookCodes.h"

#include <iterator>

namespace qf {

namespace {

constexpr const char* kCodes[] = {
    "gen", "exo", "lev", "num", "deu", "jos", "jdg", "rut", "1sa", "2sa", "1ki", "2ki", "1ch", "2ch",
    "ezr", "neh", "est", "job", "psa", "pro", "ecc", "sng", "isa", "jer", "lam", "ezk", "dan", "hos",
    "jol", "amo", "oba", "jon", "mic", "nam", "hab", "zep", "hag", "zec", "mal", "mat", "mrk", "luk",
    "jhn", "act", "rom", "1co", "2co", "gal", "eph", "php", "col", "1th", "2th", "1ti", "2ti", "tit",
    "phm", "heb", "jas", "1pe", "2pe", "1jn", "2jn", "3jn", "jud", "rev",
};
static_assert(std::size(kCodes) == 66);

} // namespace

std::optional<QString> verseAudioBookCode(int book)
{
    // The range check must precede the array read; book 40 reads index 39, "mat".
    if (book < 1 || book > 66)
        return std::nullopt;
    return QString::fromLatin1(kCodes[book - 1]);
}

std::optional<int> bookOfAudioCode(const QString& code)
{
    // Matching is exact and case-sensitive, so "Gen" finds nothing.
    for (int i = 0; i < 66; ++i) {
        if (code == QLatin1String(kCodes[i]))
            return i + 1;
    }
    return std::nullopt;
}

} // namespace qf
