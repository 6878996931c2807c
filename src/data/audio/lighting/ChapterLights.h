#pragma once
// Which word lights while a chapter recording plays: the chapter's timed verses grouped as the
// screen shows them (blocks of the original numbering, or verse by verse), ordered by start, and the
// lit word of a group at a play time. Pure values; built once per playback.

#include <functional>
#include <optional>
#include <utility>

#include <QList>

#include "data/audio/lighting/ChapterTiming.h"

namespace qf {

// Verses that light together.
struct LightGroup
{
    double s = 0;           // earliest start of its verses
    double e = 0;           // latest end
    int verse = 0;          // first verse number
    QList<int> orders;      // word numbers of `words`
    QList<TimedWord> words; // verse after verse, each by word number

    friend bool operator==(const LightGroup&, const LightGroup&) = default;
};

// What is lit at one moment.
struct LitPoint
{
    int litWord = -1; // index into the group's words
    QList<int> wordIds;
    int verse = 0; // 0: no group
    int wordCount = 0;

    friend bool operator==(const LitPoint&, const LitPoint&) = default;
};

struct ChapterLights
{
    QList<LightGroup> groups; // by start

    // The group that began last by t (0.02 s early) and its lit word; nothing lit before the first.
    LitPoint at(double t) const;

    friend bool operator==(const ChapterLights&, const ChapterLights&) = default;
};

// `groups` lists verse numbers that light together; a verse belongs to the first group naming it, and
// every other timed verse lights on its own.
ChapterLights chapterLights(const ChapterTiming& timing, const QList<QList<int>>& groups);
// The lit word: from 0.02 s before its start to 0.25 s after its end, or until the next word lights;
// -1 in a longer pause or after the last word.
int litWordAt(const QList<TimedWord>& words, double t);

// Word numbers to word-table rows (one per word), or nothing.
using RowsFor = std::function<std::optional<QList<int>>(const QList<int>& wordNumbers)>;
// The start and end of a block of verses, narrowed to the words of one row when `row` >= 0 and
// `rowsFor` maps every word; nothing when no verse is timed.
std::optional<std::pair<double, double>> blockWordTimes(const ChapterTiming& timing, const QList<int>& verses, int row,
                                                        const RowsFor& rowsFor);

} // namespace qf
