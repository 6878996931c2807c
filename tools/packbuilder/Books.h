#pragma once
// The 66 books of the King James canon: OSIS id, English and Spanish names, slug, testament.
#include <QString>

namespace qf {

struct BookInfo
{
    int id = 0;       // 1 to 66
    const char* osis; // OSIS book id such as "Gen"
    const char* name; // English name
    const char* slug; // key in location codes, such as "song-of-solomon"
    const char* es;   // Spanish name as the Reina-Valera prints it
};

// Books in canonical order; bookInfo(id) for id 1 to 66.
const BookInfo& bookInfo(int id);
// Book number of an OSIS book id, or 0 when unknown.
int bookOfOsis(QStringView osis);
// The short name an edition in that language prints for a book (id 1 to 66): "Gen", "Phil",
// "Phlm" in English, "Gn", "Fil", "Flm" in Spanish; no two books share one. English for a language
// without its own list.
QString bookAbbreviation(int id, QStringView lang);
inline QString testamentOf(int id)
{
    return id <= 39 ? QStringLiteral("OT") : QStringLiteral("NT");
}

} // namespace qf
