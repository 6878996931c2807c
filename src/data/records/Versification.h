#pragma once
// Where King James verses of the Old Testament lie in the Hebrew numbering: the constant tables of
// divided verses (with word ranges), shifted runs of verses and word counts of divided verses,
// keyed by recording book code ("gen" ... "mal"). Pure lookups.

#include <optional>
#include <utility>

#include <QList>
#include <QString>

namespace qf {

// A Hebrew chapter and verse.
using HePlace = std::pair<int, int>;

// One target of a divided King James verse: a Hebrew verse and the words of it that the King James
// verse covers, counted from 1 (0, 0 for the whole verse).
struct HeRange
{
    int chapter = 0;
    int verse = 0;
    int firstWord = 0;
    int lastWord = 0;

    friend bool operator==(const HeRange&, const HeRange&) = default;
};

// The divided-verse row of a King James verse: nothing when it has none; an empty list when the
// verse has no Hebrew verse at all.
std::optional<QList<HeRange>> heWordRanges(const QString& code, int kjvChapter, int kjvVerse);
// The shifted run that holds the verse: its Hebrew place; nothing when no run holds it.
std::optional<HePlace> heShifted(const QString& code, int kjvChapter, int kjvVerse);

// The Hebrew verses in which a King James verse lies (empty when none; its own place when no table
// moves it).
QList<HePlace> heTargetsOfKjv(const QString& code, int kjvChapter, int kjvVerse);
// The Hebrew verses that hold a chapter's title.
QList<HePlace> heTargetsOfTitle(const QString& code, int kjvChapter);
// How many words of a divided verse go to each of its targets; nothing when the verse has no row.
std::optional<QList<int>> heSplitCounts(const QString& code, int kjvChapter, int kjvVerse);

} // namespace qf
