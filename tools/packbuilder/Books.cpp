/*
 * Looks up Bible books by number or by OSIS id in three constant tables. All three keep the same
 * order, with the book of number id at index id - 1: Genesis at 0, Matthew at 39, Revelation at
 * 65. Lookups by number throw std::out_of_range outside 1 to 66, while the lookup by OSIS id gives
 * 0 for a text it does not know. A caller must therefore check for 0 before using that result as a
 * number.
 */
#include "Books.h"

#include <array>

namespace qf {

namespace {

// The id in each row must equal its position plus one, because bookInfo goes by position and
// bookOfOsis returns the stored id. A row too many does not compile, but a missing one does: the
// last entry would then have id 0 and null names. The Spanish names hold accented letters, so read
// them as UTF-8.
const std::array<BookInfo, 66> kBooks = {{
    {1, "Gen", "Genesis", "genesis", "Génesis"},
    {2, "Exod", "Exodus", "exodus", "Éxodo"},
    {3, "Lev", "Leviticus", "leviticus", "Levítico"},
    {4, "Num", "Numbers", "numbers", "Números"},
    {5, "Deut", "Deuteronomy", "deuteronomy", "Deuteronomio"},
    {6, "Josh", "Joshua", "joshua", "Josué"},
    {7, "Judg", "Judges", "judges", "Jueces"},
    {8, "Ruth", "Ruth", "ruth", "Rut"},
    {9, "1Sam", "1 Samuel", "1-samuel", "1 Samuel"},
    {10, "2Sam", "2 Samuel", "2-samuel", "2 Samuel"},
    {11, "1Kgs", "1 Kings", "1-kings", "1 Reyes"},
    {12, "2Kgs", "2 Kings", "2-kings", "2 Reyes"},
    {13, "1Chr", "1 Chronicles", "1-chronicles", "1 Crónicas"},
    {14, "2Chr", "2 Chronicles", "2-chronicles", "2 Crónicas"},
    {15, "Ezra", "Ezra", "ezra", "Esdras"},
    {16, "Neh", "Nehemiah", "nehemiah", "Nehemías"},
    {17, "Esth", "Esther", "esther", "Ester"},
    {18, "Job", "Job", "job", "Job"},
    {19, "Ps", "Psalms", "psalms", "Salmos"},
    {20, "Prov", "Proverbs", "proverbs", "Proverbios"},
    {21, "Eccl", "Ecclesiastes", "ecclesiastes", "Eclesiastés"},
    {22, "Song", "Song of Solomon", "song-of-solomon", "Cantares"},
    {23, "Isa", "Isaiah", "isaiah", "Isaías"},
    {24, "Jer", "Jeremiah", "jeremiah", "Jeremías"},
    {25, "Lam", "Lamentations", "lamentations", "Lamentaciones"},
    {26, "Ezek", "Ezekiel", "ezekiel", "Ezequiel"},
    {27, "Dan", "Daniel", "daniel", "Daniel"},
    {28, "Hos", "Hosea", "hosea", "Oseas"},
    {29, "Joel", "Joel", "joel", "Joel"},
    {30, "Amos", "Amos", "amos", "Amós"},
    {31, "Obad", "Obadiah", "obadiah", "Abdías"},
    {32, "Jonah", "Jonah", "jonah", "Jonás"},
    {33, "Mic", "Micah", "micah", "Miqueas"},
    {34, "Nah", "Nahum", "nahum", "Nahum"},
    {35, "Hab", "Habakkuk", "habakkuk", "Habacuc"},
    {36, "Zeph", "Zephaniah", "zephaniah", "Sofonías"},
    {37, "Hag", "Haggai", "haggai", "Hageo"},
    {38, "Zech", "Zechariah", "zechariah", "Zacarías"},
    {39, "Mal", "Malachi", "malachi", "Malaquías"},
    {40, "Matt", "Matthew", "matthew", "Mateo"},
    {41, "Mark", "Mark", "mark", "Marcos"},
    {42, "Luke", "Luke", "luke", "Lucas"},
    {43, "John", "John", "john", "Juan"},
    {44, "Acts", "Acts", "acts", "Hechos"},
    {45, "Rom", "Romans", "romans", "Romanos"},
    {46, "1Cor", "1 Corinthians", "1-corinthians", "1 Corintios"},
    {47, "2Cor", "2 Corinthians", "2-corinthians", "2 Corintios"},
    {48, "Gal", "Galatians", "galatians", "Gálatas"},
    {49, "Eph", "Ephesians", "ephesians", "Efesios"},
    {50, "Phil", "Philippians", "philippians", "Filipenses"},
    {51, "Col", "Colossians", "colossians", "Colosenses"},
    {52, "1Thess", "1 Thessalonians", "1-thessalonians", "1 Tesalonicenses"},
    {53, "2Thess", "2 Thessalonians", "2-thessalonians", "2 Tesalonicenses"},
    {54, "1Tim", "1 Timothy", "1-timothy", "1 Timoteo"},
    {55, "2Tim", "2 Timothy", "2-timothy", "2 Timoteo"},
    {56, "Titus", "Titus", "titus", "Tito"},
    {57, "Phlm", "Philemon", "philemon", "Filemón"},
    {58, "Heb", "Hebrews", "hebrews", "Hebreos"},
    {59, "Jas", "James", "james", "Santiago"},
    {60, "1Pet", "1 Peter", "1-peter", "1 Pedro"},
    {61, "2Pet", "2 Peter", "2-peter", "2 Pedro"},
    {62, "1John", "1 John", "1-john", "1 Juan"},
    {63, "2John", "2 John", "2-john", "2 Juan"},
    {64, "3John", "3 John", "3-john", "3 Juan"},
    {65, "Jude", "Jude", "jude", "Judas"},
    {66, "Rev", "Revelation", "revelation", "Apocalipsis"},
}};

// The short names readers of each language know, in canonical order.
const std::array<const char*, 66> kEnglishShort = {
    "Gen",   "Exod",  "Lev",   "Num",  "Deut",  "Josh",  "Judg",   "Ruth",    "1 Sam",   "2 Sam", "1 Kgs",
    "2 Kgs", "1 Chr", "2 Chr", "Ezra", "Neh",   "Esth",  "Job",    "Ps",      "Prov",    "Eccl",  "Song",
    "Isa",   "Jer",   "Lam",   "Ezek", "Dan",   "Hos",   "Joel",   "Amos",    "Obad",    "Jonah", "Mic",
    "Nah",   "Hab",   "Zeph",  "Hag",  "Zech",  "Mal",   "Matt",   "Mark",    "Luke",    "John",  "Acts",
    "Rom",   "1 Cor", "2 Cor", "Gal",  "Eph",   "Phil",  "Col",    "1 Thess", "2 Thess", "1 Tim", "2 Tim",
    "Titus", "Phlm",  "Heb",   "Jas",  "1 Pet", "2 Pet", "1 John", "2 John",  "3 John",  "Jude",  "Rev",
};
// Must match kBooks entry by entry, as nothing but the position ties a name to its book. Several
// differ by one letter and are easily swapped: "Jue" is Judges and "Jud" is Jude, "Jon" is Jonah
// and "Jn" is John.
const std::array<const char*, 66> kSpanishShort = {
    "Gn",  "Éx",  "Lv",  "Nm",   "Dt",   "Jos",  "Jue",  "Rt",   "1 S", "2 S",  "1 R",  "2 R",  "1 Cr", "2 Cr",
    "Esd", "Neh", "Est", "Job",  "Sal",  "Pr",   "Ec",   "Cnt",  "Is",  "Jer",  "Lm",   "Ez",   "Dn",   "Os",
    "Jl",  "Am",  "Abd", "Jon",  "Mi",   "Nah",  "Hab",  "Sof",  "Hag", "Zac",  "Mal",  "Mt",   "Mr",   "Lc",
    "Jn",  "Hch", "Ro",  "1 Co", "2 Co", "Gá",   "Ef",   "Fil",  "Col", "1 Ts", "2 Ts", "1 Ti", "2 Ti", "Tit",
    "Flm", "He",  "Stg", "1 P",  "2 P",  "1 Jn", "2 Jn", "3 Jn", "Jud", "Ap",
};

} // namespace

// Takes the table by language, then the entry by position: id 50 reads index 49, "Phil" in English
// and "Fil" in Spanish. Only the exact code "es" selects Spanish, so a longer form such as "es-MX"
// gets the English names.
QString bookAbbreviation(int id, QStringView lang)
{
    const auto& table = lang == u"es" ? kSpanishShort : kEnglishShort;
    return QString::fromUtf8(table.at(static_cast<size_t>(id - 1)));
}

const BookInfo& bookInfo(int id)
{
    // For id 0 the cast turns -1 into a huge index, so at() throws there just as it does for 67.
    // The reference stays valid for the whole run, as the table is a constant.
    return kBooks.at(static_cast<size_t>(id - 1));
}

// Compares the whole text with case, so "1Sam" gives 9 but "1sam" and the short name "1 Sam" give
// 0. It walks the table from the start, which is cheap for 66 rows.
int bookOfOsis(QStringView osis)
{
    for (const BookInfo& book : kBooks) {
        if (osis == QLatin1String(book.osis))
            return book.id;
    }
    return 0;
}

} // namespace qf
