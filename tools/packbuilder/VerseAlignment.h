#pragma once
// Finds which King James verses each verse of an edition renders, from the Strong's tags both
// carry: a book is aligned verse by verse, across chapter ends, preferring the King James verse of
// the same number wherever the tags allow it; a verse covers several King James verses where the
// edition runs them together, and several verses share one where it divides it.
#include <vector>

#include <QList>
#include <QStringList>

namespace qf {

struct VersePlace
{
    int chapter = 0;
    int verse = 0;

    friend bool operator==(const VersePlace&, const VersePlace&) = default;
    friend bool operator<(const VersePlace& a, const VersePlace& b)
    {
        return a.chapter != b.chapter ? a.chapter < b.chapter : a.verse < b.verse;
    }
};

struct TaggedVerse
{
    VersePlace place;
    QStringList tags; // Strong's ids, in any order
};

// Whether an edition verse and the King James verses it covers share at least half of the smaller
// of their two sets of Strong's ids. Verses without ids never agree.
bool tagsAgree(const QStringList& edition, const QStringList& kjv);

// For each verse of one book of an edition, in the order given, the King James verses of the same
// book that it renders, ascending; `kjv` is that book of the King James text in reading order.
// Never empty for a verse whose own place is a King James verse.
std::vector<QList<VersePlace>> alignBook(const std::vector<TaggedVerse>& edition, const std::vector<TaggedVerse>& kjv);

} // namespace qf
