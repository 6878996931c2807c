#pragma once
// Which recording plays a shown unit, and which word and word-table row of its original-language
// line the player lights now.

#include <optional>

#include <QList>

#include "data/audio/lighting/OriginalLine.h"
#include "data/audio/playback/VersePlan.h"
#include "data/records/Records.h"

namespace qf {

class CoreDb;
class DatabaseKeeper;
struct VerseAudioState;

// The plan of the unit's King James verses; `rows` are its original words (a superscription word
// among them plays the psalm title with verse 1). Nothing without a core database or recording.
std::optional<VersePlan> planForUnit(const DatabaseKeeper& databases, const Unit& unit, const QList<OrigWord>& rows);
std::optional<VersePlan> planForUnitOf(const CoreDb& core, const Unit& unit, const QList<OrigWord>& rows);

// The lit word piece of `line` and the lit row of its word table (each -1 for none). `hebrew`: the
// book is of the Old Testament; `manyKjv`: the unit covers two or more King James verses.
VerseLight verseLight(const std::optional<VersePlan>& plan, const VerseAudioState& state, bool hebrew,
                      const QString& line, int rowCount, bool manyKjv);

} // namespace qf
