#pragma once
// Chosen King James verses as sorted spans, and their labels in the reading edition's names and
// numbering ("John 3:16-18, 20; 4:1-5:2").

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"

namespace qf {

class StateServices;
class LangDb;

// Repeats dropped; verses of one unit and of consecutive units (by `seqOf`, the sequence number of
// the unit holding a verse) form one span, across chapter ends too; a verse no unit holds stands
// alone. Sorted by start. Without `seqOf` every verse stands alone.
QList<Span> kjvSpansOf(const QList<Ref>& refs, const std::function<std::optional<qint64>(const Ref&)>& seqOf);
// (lowest, highest); nothing for no refs.
std::optional<Span> kjvSpanOf(const QList<Ref>& refs);

// One span in the edition's names; across two books "{from} to {to}".
QString spanLabelOf(const StateServices& texts, LangDb& db, const Ref& from, const Ref& to);
// The numbers of a span within its chapter ("16", "16-18", "3:36-4:1"); the full label across books.
QString spanNumbers(const StateServices& texts, LangDb& db, const Ref& from, const Ref& to);
// Every span, later ones shortened against the one before; empty for none.
QString spansLabelOf(const StateServices& texts, LangDb& db, const QList<Span>& spans);

} // namespace qf
