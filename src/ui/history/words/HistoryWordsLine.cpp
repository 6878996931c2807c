/*
 * Turns the state of one request into a look: peeking comes first, so a cached answer is not asked
 * for again, and an unanswered row off screen queues nothing.
 */
#include "ui/history/words/HistoryWordsLine.h"

#include "ui/history/words/HistoryWords.h"

namespace qf {

HistoryWordsLine::Look HistoryWordsLine::look(HistoryWords& words, bool visible) const
{
    const HistoryWords::Known known = words.peek(ask);
    if (!known.known) {
        if (visible)
            words.want(ask);
        return {Shows::Waiting, {}};
    }
    if (!known.words)
        return {Shows::Nothing, {}};
    return {Shows::Words, *known.words};
}

} // namespace qf
