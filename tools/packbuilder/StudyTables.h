#pragma once
// The per-number tables a word study reads instead of counting them again: in an edition, how it
// renders every Strong's id (under both caps a study uses) and the related families of each id;
// in the core, the topics touching its commonest ids. Worked out by the readers' own code over the
// finished tables, so a stored answer is the one the reader would count.

#include <QString>

#include "platform/sql/SqlDatabase.h"

namespace qf {

// Fills tables rendering and related of the edition pack at `path`, open for writing as `db` with
// its other tables complete.
void writeEditionStudyTables(SqlDatabase& db, const QString& path, const QString& lang);

// Fills tables topic_entry and strongs_topic of the core pack at `path`, open for writing as `db`,
// for the ids found in at least `minVerses` verses.
void writeCoreStudyTables(SqlDatabase& db, const QString& path, int minVerses);

} // namespace qf
