#pragma once
// One end of a stretch of an original-language chapter to play: a word of a block, or a whole block
// (word -1), and the order of such marks. A whole-block mark lies before every word of its block
// when it starts a stretch and after every word of it when it ends one.

#include <optional>

#include <QString>

namespace qf {

struct OlMark
{
    int book = 0;
    int chapter = 0; // of the original numbering
    int block = 0;   // index into the chapter's blocks
    int word = -1;   // index into the block's words; -1 the whole block

    // -1, 0 or 1; `aIsEnd` / `bIsEnd` say which side ends a stretch.
    static int compare(const OlMark& a, const OlMark& b, bool aIsEnd = false, bool bIsEnd = false);
    // "40.1.2.3"
    QString text() const;

    friend bool operator==(const OlMark&, const OlMark&) = default;
};

// A stretch being chosen or chosen: both ends in one book, the start never after the end.
struct OlStretch
{
    std::optional<OlMark> start;
    std::optional<OlMark> end;
    bool picking = false;

    bool set() const { return start && end; }
    // Takes the next tapped mark: the second one in the same book closes the stretch (ordered),
    // anything else starts picking anew from it.
    void pick(const OlMark& mark);
    // A word (or, with word -1, the whole block) lies within the stretch.
    bool contains(int book, int chapter, int block, int word) const;
    // One of the two ends is this word or block.
    bool isEnd(int book, int chapter, int block, int word) const;
    void clear() { *this = OlStretch{}; }
};

} // namespace qf
