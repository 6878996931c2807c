#pragma once
// Which original-language words stand behind a unit of an edition, their Strong's numbers, how
// the edition renders them, and the unit's running original text.

#include <QList>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"

namespace qf {

class CoreDb;
class LangDb;

// The rows of each covered King James verse in order. A verse 1 keeps its superscription rows
// unless the edition has a unit of its own for verse 0 of that chapter; then only its words.
QList<OrigWord> originalRowsOf(CoreDb& core, LangDb& db, const Unit& unit);
// Written-form numbers, then read-form numbers, split on spaces; repeats kept.
QStringList originalRowIds(const OrigWord& row);
// The edition's words for the row's numbers at the native place, each text once, "; "; empty for
// an English edition.
QString originalRowRendering(LangDb& db, const Ref& place, const OrigWord& row);
// The original text of each covered verse, one line each; the verse-0 text first when the rows
// hold superscription words.
QString originalRunningTextOf(CoreDb& core, const Unit& unit, const QList<OrigWord>& rows);

} // namespace qf
