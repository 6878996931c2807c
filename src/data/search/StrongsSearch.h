#pragma once
// The text search of the core database's Strong's lexicon: entries whose transliteration,
// definition or King James usage contains the typed text, or whose lemma is exactly it, ranked so
// that entries the King James Bible renders with the word, and the commonest, come first.

#include <QList>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class CoreDb;

// At most 40 entries, best first; morph, pos and nameMeaning are empty. Typed "%" and "_" are
// removed from the pattern (never wildcards); the lemma is compared with the query unchanged.
// Throws SqlError for an engine error.
QList<StrongsEntry> searchStrongs(CoreDb& core, const QString& query);

} // namespace qf
