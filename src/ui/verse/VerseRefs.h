#pragma once
// The text units behind a reference or a span of references, the key of a reference chip and the
// text a reference shows when the pointer rests on it. Read synchronously from the edition.

#include <optional>

#include <QList>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class DatabaseKeeper;
class LangDb;
class Reading;

// The open edition of `lang`, else the primary edition; null while no edition is open.
LangDb* editionFor(const DatabaseKeeper& databases, const Reading& reading, const QString& lang);

// The unit's words as plain text joined by the edition's word joiner ("word_join", a space when
// absent).
QString unitPlainText(LangDb& db, const Unit& unit);

// The distinct units holding the King James verses from `ref`'s verse to `end` of its chapter (a
// start after the end is the start verse alone), at most `max`, each once at its first verse.
QList<Unit> refUnits(LangDb& db, const Ref& ref, int end, int max = 8);
// The distinct units holding the King James verses from `start` to `end` across chapters and
// books (every unit of a verse that several hold), in order; no cap when `max` is nothing.
QList<Unit> spanUnits(LangDb& db, const Ref& start, const Ref& end, std::optional<int> max = 8);
// "book:chapter:verse-end" in decimal.
QString refKey(const Ref& ref, int end);

// The range label with the version, then up to four lines "verse text", cut to 700 characters and
// "…"; empty when no verse of the range has a unit.
QString refHoverTextOf(LangDb& db, const Ref& ref, int verseEnd);

} // namespace qf
