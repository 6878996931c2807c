#pragma once
// What a shown verse plays: the recording set, the recorded chapter (Hebrew numbering for "he") and
// the verses or verse parts, worked out from the King James verses the shown verse covers; and the
// timed stretch of a chapter timing that such a plan makes up. Pure functions of constant tables.

#include <optional>

#include <QList>
#include <QString>

#include "data/audio/lighting/ChapterTiming.h"
#include "data/records/Records.h"

namespace qf {

// A recorded verse or the words firstWord..lastWord of it (counted from 1; both 0: the whole verse).
struct HePart
{
    int verse = 0;
    int firstWord = 0;
    int lastWord = 0;

    bool whole() const { return firstWord == 0 && lastWord == 0; }
    // "6" or "6:1-6"
    QString text() const;

    friend bool operator==(const HePart&, const HePart&) = default;
};

struct HeWhere
{
    int chapter = 0; // Hebrew
    QList<HePart> parts;

    // "13:6:1-6"
    QString text() const;

    friend bool operator==(const HeWhere&, const HeWhere&) = default;
};

struct VersePlan
{
    QString set; // "he", "el" or "kjv"
    QString bookCode;
    int chapter = 0; // 0 in a missing plan
    QList<HePart> parts;
    bool missing = false; // the verse belongs to a recorded book but cannot be played

    // The player's name for it: "he/psa/13/6:1-6".
    QString key() const;

    friend bool operator==(const VersePlan&, const VersePlan&) = default;
};

// Where King James verse chapter:verse lies in the Hebrew recording; nothing when it has no Hebrew
// verse or lies in two Hebrew chapters. With `titleShown`, psalm verse 1 also takes the title verses.
std::optional<HeWhere> heWhere(const QString& bookCode, int chapter, int verse, bool titleShown = false);
// The plan of a verse covering the King James verses `kjv` (verse 0: a psalm title). Nothing for a
// book without recordings or an empty list; a missing plan when the verses cannot be played.
std::optional<VersePlan> versePlan(int book, bool inOldTestament, const QList<Ref>& kjv, bool titleShown);
// The plan of a King James unit in the King James recording; nothing for a unit merged with others
// or a book without that recording.
std::optional<VersePlan> kjvVersePlan(const Unit& unit);
// The King James recordings lack the verse as one of its own.
bool kjvVerseMissing(const QString& bookCode, int chapter, int verse);
// The stretch the parts make up as one timed verse, its words sorted by word number; nothing when a
// part's verse is not timed or no word was found.
std::optional<TimedVerse> pickVerse(const ChapterTiming& timing, const QList<HePart>& parts);

} // namespace qf
