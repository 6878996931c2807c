/*
 * Walks one running index of chapters and derives each verse's book, chapter and number from it by
 * integer arithmetic, so no table of the Bible is needed.
 */
#include "support/BibleShape.h"

namespace qf::bench {

void forEachBibleVerse(const std::function<void(const BibleVerse&)>& visit)
{
    const int baseVerses = kUnits / kChapters;
    // 31102 / 1189 gives 26 and leaves 188, so the first 188 chapters get 27 verses.
    const int longer = kUnits - baseVerses * kChapters;
    BibleVerse place;
    int lastBook = 0;
    for (int index = 0; index < kChapters; ++index) {
        // Indexes 0 to 18 give book 1; index 19 gives 1254 / 1189 = 1, so book 2.
        place.book = 1 + index * kBooks / kChapters;
        place.chapter = place.book == lastBook ? place.chapter + 1 : 1;
        lastBook = place.book;
        const int verses = baseVerses + (index < longer ? 1 : 0);
        for (int verse = 1; verse <= verses; ++verse) {
            place.verse = verse;
            ++place.seq;
            place.firstOfChapter = verse == 1;
            visit(place);
        }
    }
}

} // namespace qf::bench
