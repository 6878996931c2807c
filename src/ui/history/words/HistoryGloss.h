#pragma once
// The short meaning of a Strong's number for history lines, in the primary language: the edition's
// own lexicon or gloss, else (and always for English) the core lexicon's definition, white space
// made single. One cache for the program's state, keeping the 300 glosses used last.

#include <QString>

#include "ui/history/words/UseOrderCache.h"

namespace qf {

struct HistoryLookups;

class HistoryGlosses
{
public:
    UseOrderCache<QString> cache;
};

// The gloss; empty when no source has one or a lookup fails. An empty gloss is remembered only
// while the core is open (it may still open and know the number).
QString historyGloss(const HistoryLookups& lookups, const QString& strongsId);

} // namespace qf
