#pragma once
// The original-language words and running verse texts of the core pack, in King James places.
#include <vector>

#include <QString>

namespace qf {

struct OriginalWord
{
    int book = 0;
    int chapter = 0;
    int verse = 0; // King James numbering; 0 holds a psalm title
    int pos = 0;   // 0, 1, ... within the verse, in reading order
    QString text;  // as printed: Hebrew pointed with accents, Greek accented, no punctuation
    QString translit;
    QString strongs; // "H430", "G4412 G4413"; empty when the source gives no number
    QString morph;
    QString gloss;

    friend bool operator==(const OriginalWord&, const OriginalWord&) = default;
};

struct OriginalVerse
{
    int book = 0;
    int chapter = 0;
    int verse = 0;
    QString text; // the verse as printed, with its punctuation

    friend bool operator==(const OriginalVerse&, const OriginalVerse&) = default;
};

// What one source book gives: words and verses in King James order.
struct OriginalBook
{
    std::vector<OriginalWord> words;
    std::vector<OriginalVerse> verses;
    int unaligned = 0; // Greek verses whose two files differ in their words, matched by alignment
};

} // namespace qf
