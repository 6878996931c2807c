/*
 * Chooses the recording plan for a shown unit and, while that plan plays, turns the player's word
 * position into places to light on the page. The same plan goes back into verseLight(), whose key
 * test ties the published state to the unit.
 */
#include "ui/audio/VerseAudioPlans.h"

#include "data/audio/lighting/WordRows.h"
#include "data/audio/playback/VerseAudioState.h"
#include "data/scripture/CoreDb.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"

using namespace Qt::StringLiterals;

namespace qf {

std::optional<VersePlan> planForUnit(const DatabaseKeeper& databases, const Unit& unit, const QList<OrigWord>& rows)
{
    CoreData* link = databases.core();
    CoreDb* core = link ? link->reader() : nullptr;
    return core ? planForUnitOf(*core, unit, rows) : std::nullopt;
}

std::optional<VersePlan> planForUnitOf(const CoreDb& core, const Unit& unit, const QList<OrigWord>& rows)
{
    // A book the core lacks counts as one of the New Testament.
    const auto book = core.bookById().constFind(unit.ref.book);
    const bool old = book != core.bookById().cend() && book->testament == u"OT"_s;
    bool titled = false;
    for (const OrigWord& row : rows)
        titled = titled || row.kind == u"s"_s;
    return versePlan(unit.ref.book, old, unit.kjv, titled);
}

VerseLight verseLight(const std::optional<VersePlan>& plan, const VerseAudioState& state, bool hebrew,
                      const QString& line, int rowCount, bool manyKjv)
{
    if (!plan || state.key != plan->key() || !state.playing || state.litWord < 0)
        return {};
    // True when the unit is joined from several parts, or when its only part starts inside a
    // verse, for example with firstWord 3.
    const bool pieced = plan->parts.size() >= 2 || (!plan->parts.isEmpty() && plan->parts.first().firstWord != 0);
    const bool whole = lineLights(line, hebrew, state.wordCount);
    std::optional<QList<int>> rows;
    // Word ids can be matched to table rows only when there is one per word. With 5 words and 4
    // ids no row is lit, though the word in the line still may be.
    if (state.wordCount == state.wordIds.size())
        rows = tableRowsForWords(plan->chapter, plan->bookCode, pieced, state.wordIds, rowCount, manyKjv, plan->set,
                                 plan->parts.isEmpty() ? 0 : plan->parts.first().verse);
    VerseLight light;
    // Row and word are decided separately, so either can be lit without the other. The size test
    // keeps a word position past the end of the rows from being read.
    if (rows && state.litWord < rows->size())
        light.row = rows->at(state.litWord);
    if (whole)
        light.word = state.litWord;
    return light;
}

} // namespace qf
