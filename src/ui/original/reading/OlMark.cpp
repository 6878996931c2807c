/*
 * Orders the marks that bound a stretch and builds the stretch from taps. Marks compare by book,
 * chapter, block, then word; since a whole block has no word position, callers say whether it
 * stands as an end.
 */
#include "ui/original/reading/OlMark.h"

#include <QStringList>

namespace qf {

namespace {

// A whole block's word on the side that ends a stretch counts after all its words.
constexpr int kBlockEnd = 1048576;

int sign(int a, int b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

int OlMark::compare(const OlMark& a, const OlMark& b, bool aIsEnd, bool bIsEnd)
{
    if (a.book != b.book)
        return sign(a.book, b.book);
    if (a.chapter != b.chapter)
        return sign(a.chapter, b.chapter);
    if (a.block != b.block)
        return sign(a.block, b.block);
    // Against word 3 of its block, a whole-block mark counts as -1 and sorts first, or as an end
    // counts as 1048576 and sorts last.
    const int wa = a.word < 0 ? (aIsEnd ? kBlockEnd : -1) : a.word;
    const int wb = b.word < 0 ? (bIsEnd ? kBlockEnd : -1) : b.word;
    return sign(wa, wb);
}

QString OlMark::text() const
{
    return QStringList{QString::number(book), QString::number(chapter), QString::number(block), QString::number(word)}
        .join(u'.');
}

void OlStretch::pick(const OlMark& mark)
{
    if (start && !end && mark.book == start->book) {
        // Weighed as an end, so word 5 and then its whole block gives word 5 to the block's end.
        if (OlMark::compare(mark, *start, true) < 0) {
            end = start;
            start = mark;
        } else {
            end = mark;
        }
        picking = false;
        return;
    }
    start = mark;
    end.reset();
    picking = true;
}

bool OlStretch::contains(int book, int chapter, int block, int word) const
{
    if (!set())
        return false;
    const OlMark m{book, chapter, block, word};
    if (word >= 0)
        return OlMark::compare(m, *start) >= 0 && OlMark::compare(m, *end, false, true) <= 0;
    // Both edges of the block must fit: a stretch starting at word 3 does not contain that block
    // as a whole.
    return OlMark::compare(m, *start) >= 0 && OlMark::compare(m, *end, true, true) <= 0;
}

bool OlStretch::isEnd(int book, int chapter, int block, int word) const
{
    const OlMark m{book, chapter, block, word};
    return (start && *start == m) || (end && *end == m);
}

} // namespace qf
