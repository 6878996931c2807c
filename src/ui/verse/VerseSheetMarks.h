#pragma once
// Putting a tag on one unit of an edition or taking it off, from the verse page, with an undo for
// the ranges that went.

#include "data/records/Records.h"
#include "state/bookmarks/VerseMarks.h"

class QWidget;

namespace qf {

class LangDb;
class StateServices;
class Tags;

// Through the tags facet, and names removed ranges in the page's messenger with an undo.
void toggleVerseMark(QWidget* context, Tags& tags, const StateServices& texts, LangDb& db, const Unit& unit,
                     qint64 tagId, bool on);

} // namespace qf
