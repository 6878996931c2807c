#pragma once
// The user's tags on one unit of an edition: which tags mark it and the ranges they mark it by, and
// putting a tag on or taking it off every King James verse the unit covers.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"

namespace qf {

class LangDb;
class UserStore;

struct VerseSheetMarks
{
    QSet<qint64> tagIds;
    // Only tags marking the unit through ranges of more than one verse: their range texts, ", ".
    QMap<qint64, QString> spanLabels;

    friend bool operator==(const VerseSheetMarks&, const VerseSheetMarks&) = default;
};

// A King James range in the edition's own chapter and verse numbers ("3:16-18", "3:36-4:2").
QString spanNumbers(LangDb& db, const Ref& from, const Ref& to);

VerseSheetMarks verseMarksOf(UserStore& user, LangDb& db, const Unit& unit);

// Puts the tag on each covered verse (one-verse entries), or deletes every entry of the tag
// covering one of them; gives the range texts of deleted entries of more than one verse, each once.
// A unit covering no King James verse stores nothing.
QStringList setVerseMark(UserStore& user, LangDb& db, const Unit& unit, qint64 tagId, bool on);

} // namespace qf
