#pragma once
// The shape of a whole Bible for generated editions: 31,102 units over 1,189 chapters of 66 books,
// the verses spread evenly over the chapters and the chapters over the books.

#include <functional>

#include <QtGlobal>

namespace qf::bench {

inline constexpr int kUnits = 31102;
inline constexpr int kChapters = 1189;
inline constexpr int kBooks = 66;

struct BibleVerse
{
    int book = 0;
    int chapter = 0;
    int verse = 0;
    qint64 seq = 0; // 1 for the first verse
    bool firstOfChapter = false;
};

// Calls `visit` for every verse in reading order.
void forEachBibleVerse(const std::function<void(const BibleVerse&)>& visit);

} // namespace qf::bench
