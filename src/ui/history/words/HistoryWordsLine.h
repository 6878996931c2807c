#pragma once
// The first-words line of a history row: what it shows for its request right now. Looking at a
// request that has no answer yet asks for it when the line is on screen, so the answers of one
// painted frame come together after it.

#include <optional>

#include "ui/history/words/WordsAsk.h"

namespace qf {

class HistoryWords;

struct HistoryWordsLine
{
    enum class Shows
    {
        Nothing, // answered without words: no height
        Waiting, // not answered yet: one blank line keeps the row's height
        Words,
    };

    WordsAsk ask;
    int maxLines = 2; // 2 or 3, as the row chose

    struct Look
    {
        Shows shows = Shows::Waiting;
        VerseWords words;
    };
    // Peeks at the answer; while there is none and `visible`, asks for it.
    Look look(HistoryWords& words, bool visible) const;
};

} // namespace qf
