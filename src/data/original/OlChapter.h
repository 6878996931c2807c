#pragma once
// One chapter in the numbering of the original text: blocks of original-language verses, each with
// the King James verses whose words it holds. Old Testament chapters are regrouped by the Hebrew
// versification tables; a block may hold words of a neighbouring King James chapter. Everything is
// read from the core database on each call; nothing is cached.

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"

namespace qf {

class CoreDb;

struct OlBlock
{
    QList<int> verses;     // original numbering, ascending, at least one
    QList<Ref> kjv;        // by Ref, then part label; verse 0 is a chapter's title
    QList<OrigWord> words; // the words of each kjv entry in that order; never of kind "l"
    QStringList parts;     // per kjv entry: "" whole, "a", "b"... a part; empty in the New Testament

    // "5" for one verse, "5-7" for several (the first and the last).
    QString label() const;

    friend bool operator==(const OlBlock&, const OlBlock&) = default;
};

struct OlChapter
{
    int book = 0;
    int chapter = 0;   // the Hebrew chapter in the Old Testament
    QString lang;      // "he" or "el"
    QString audioBook; // recording book code, or empty
    QList<OlBlock> blocks;

    // Index of the first block holding the verse, or -1.
    int blockOfVerse(int verse) const;
    // Every block's verses, in block order.
    QList<QList<int>> groups() const;

    friend bool operator==(const OlChapter&, const OlChapter&) = default;
};

// A book and chapter of the original numbering.
using OlPlace = std::pair<int, int>;

// The chapter of the original numbering; no blocks for a chapter it does not have. Database errors
// pass to the caller.
OlChapter olChapterOf(CoreDb& db, int book, int chapter);
// Chapters of the book in the original numbering (Malachi 3, Joel 4); 0 for a book without verses.
int olChapterCount(CoreDb& db, int book);
// The chapter before (step -1) or after (step +1), across books; nothing past either end.
std::optional<OlPlace> olNeighbour(CoreDb& db, int book, int chapter, int step);
// The (chapter, verse) of the original numbering where a King James verse lies; a title (verse 0)
// gives its first Hebrew verse; a verse without Hebrew verse gives verse 1 of its chapter.
OlPlace olPlaceOfKjv(CoreDb& db, const Ref& ref);
// An original word as shown: "/ " becomes " ", any other "/" is dropped.
QString olShown(const QString& text);

} // namespace qf
