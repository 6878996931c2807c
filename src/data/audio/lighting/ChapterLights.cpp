/*
 * Turns a chapter's timed verses into groups sorted by start and answers which word of which group
 * is lit at a given time. chapterLights builds the groups once; ChapterLights::at then picks a
 * group and hands its words to litWordAt. The index that comes back counts within the group's
 * joined word list, so that list and its word numbers must keep the same order. blockWordTimes
 * works apart from these groups: it goes straight to the timing to find the stretch to play for a
 * block of verses or for one row of it.
 */
#include "data/audio/lighting/ChapterLights.h"

#include <algorithm>

#include <QHash>
#include <QSet>

namespace qf {

namespace {

// Takes a copy, so the timing keeps its file order. Words with equal numbers stay in the order of
// the file.
QList<TimedWord> byWordNumber(QList<TimedWord> words)
{
    std::stable_sort(words.begin(), words.end(),
                     [](const TimedWord& a, const TimedWord& b) { return a.word < b.word; });
    return words;
}

// Both are seconds. A word timed 1.00 to 1.40 lights at 0.98 and stays lit until 1.65 unless a
// later word begins first.
constexpr double kEarly = 0.02;
constexpr double kLinger = 0.25;

} // namespace

LitPoint ChapterLights::at(double t) const
{
    // The groups are sorted by start, so the first hit from the back is the one that began last.
    // Its end is not tested: in a pause the group is still reported, with litWord -1.
    for (qsizetype i = groups.size() - 1; i >= 0; --i) {
        const LightGroup& group = groups[i];
        if (group.s - kEarly <= t)
            return LitPoint{litWordAt(group.words, t), group.orders, group.verse, int(group.words.size())};
    }
    return LitPoint{};
}

ChapterLights chapterLights(const ChapterTiming& timing, const QList<QList<int>>& groups)
{
    // The pointers lead into timing.verses, which must stay unchanged while the groups are built.
    QHash<int, const TimedVerse*> byNumber;
    for (const TimedVerse& verse : timing.verses)
        byNumber.insert(verse.verse, &verse);

    // Shared by both loops so that no verse lands in two groups. With groups {3,4} and {4,5} and
    // verses 3 to 6 timed, kept becomes {3,4}, {5}, {6}.
    QSet<int> taken;
    QList<QList<int>> kept;
    for (const QList<int>& group : groups) {
        if (group.isEmpty())
            continue;
        QList<int> fresh;
        for (int verse : group) {
            if (!taken.contains(verse)) {
                taken.insert(verse);
                fresh.append(verse);
            }
        }
        // fresh is empty when earlier groups took all its verses; such a group finds no timed
        // verse below and is dropped there.
        kept.append(fresh);
    }
    for (const TimedVerse& verse : timing.verses) {
        if (!taken.contains(verse.verse)) {
            taken.insert(verse.verse);
            kept.append(QList<int>{verse.verse});
        }
    }

    ChapterLights lights;
    for (const QList<int>& group : std::as_const(kept)) {
        LightGroup built;
        bool found = false;
        for (int number : group) {
            const TimedVerse* verse = byNumber.value(number);
            if (!verse)
                continue;
            built.s = found ? std::min(built.s, verse->start) : verse->start;
            built.e = found ? std::max(built.e, verse->end) : verse->end;
            found = true;
            // Sorted verse by verse before joining, because word numbers count within a verse and
            // a sort over the whole group would mix the verses.
            built.words.append(byWordNumber(verse->words));
        }
        // Past this check the group holds at least one number, which first() below relies on.
        if (!found)
            continue;
        built.verse = group.first();
        for (const TimedWord& word : std::as_const(built.words))
            built.orders.append(word.word);
        lights.groups.append(std::move(built));
    }
    // ChapterLights::at searches from the back and depends on this order.
    std::stable_sort(lights.groups.begin(), lights.groups.end(),
                     [](const LightGroup& a, const LightGroup& b) { return a.s < b.s; });
    return lights;
}

int litWordAt(const QList<TimedWord>& words, double t)
{
    int i = -1;
    // Runs through all words without stopping early, because they are ordered by number and their
    // starts need not rise. The highest index already begun wins.
    for (int k = 0; k < words.size(); ++k) {
        if (words[k].start - kEarly <= t)
            i = k;
    }
    if (i < 0)
        return -1;
    if (t <= words[i].end + kLinger)
        return i;
    if (i == words.size() - 1)
        return -1;
    return t >= words[i + 1].start - kEarly ? i : -1;
}

std::optional<std::pair<double, double>> blockWordTimes(const ChapterTiming& timing, const QList<int>& verses, int row,
                                                        const RowsFor& rowsFor)
{
    bool found = false;
    double start = 0;
    double end = 0;
    QList<TimedWord> words;
    for (int number : verses) {
        const std::optional<TimedVerse> verse = timing.verse(number);
        if (!verse)
            continue;
        start = found ? std::min(start, verse->start) : verse->start;
        end = found ? std::max(end, verse->end) : verse->end;
        found = true;
        words.append(byWordNumber(verse->words));
    }
    if (!found)
        return std::nullopt;
    // A negative row, no words or an empty rowsFor leaves the span of the whole block.
    if (row >= 0 && !words.isEmpty() && rowsFor) {
        QList<int> numbers;
        for (const TimedWord& word : std::as_const(words))
            numbers.append(word.word);
        const std::optional<QList<int>> rows = rowsFor(numbers);
        // Rows are matched to words by position, so a list of another length cannot be used and
        // the whole block is returned.
        if (rows && rows->size() == words.size()) {
            int first = -1;
            int last = -1;
            // The stretch runs from the first to the last word of the row and includes words of
            // other rows between them: for rows 2, 5, 2 and row 2 it covers all three words.
            for (int k = 0; k < words.size(); ++k) {
                if (rows->at(k) == row) {
                    if (first < 0)
                        first = k;
                    last = k;
                }
            }
            if (first >= 0)
                return std::pair{words[first].start, words[last].end};
        }
    }
    return std::pair{start, end};
}

} // namespace qf
