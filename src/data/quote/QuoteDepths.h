#pragma once
// The quotation-mark depth at the start of units, kept per edition and book for one quoting job
// (one copy of many verses), so that a book's earlier text is read once however many of its
// units are quoted. Its owner drops it when the job is done.

#include <map>
#include <utility>

#include <QHash>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class LangDb;

class QuoteDepths
{
public:
    // The depth at the start of the unit: read on from the nearest earlier unit already worked
    // out (the book's start at depth 0). Throws SqlError when the edition cannot be read.
    int before(LangDb& db, const Unit& unit);

private:
    QHash<std::pair<QString, int>, std::map<qint64, int>> m_byBook;
};

// The depth at the start of the unit, read from the book's start each time.
int quoteDepthBefore(LangDb& db, const Unit& unit);

} // namespace qf
