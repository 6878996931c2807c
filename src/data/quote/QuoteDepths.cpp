/*
 * Works out how many quotations are open where a unit starts, either by scanning the book from its
 * start or by resuming from the nearest depth remembered for that edition and book.
 */
#include "data/quote/QuoteDepths.h"

#include "data/quote/QuoteMarks.h"
#include "data/scripture/LangDb.h"

namespace qf {

int QuoteDepths::before(LangDb& db, const Unit& unit)
{
    if (unit.seq < 0)
        return 0;
    auto found = m_byBook.find({db.lang(), unit.ref.book});
    if (found == m_byBook.end())
        found = m_byBook.insert({db.lang(), unit.ref.book}, std::map<qint64, int>{{-1, 0}});
    std::map<qint64, int>& depths = *found;
    if (const auto known = depths.find(unit.seq); known != depths.end())
        return known->second;
    // The seeded entry at seq -1 lies below any seq of 0 or more, so lower_bound is never the
    // first entry and std::prev is valid.
    const auto below = std::prev(depths.lower_bound(unit.seq));
    const int depth = depthAfter(db.textsBetween(unit.ref.book, below->first, unit.seq), db.lang(), below->second);
    depths.emplace(unit.seq, depth);
    return depth;
}

int quoteDepthBefore(LangDb& db, const Unit& unit)
{
    return depthAfter(db.textsBefore(unit.ref.book, unit.seq), db.lang(), 0);
}

} // namespace qf
