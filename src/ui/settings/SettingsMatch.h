#pragma once
// Whether a settings row matches what was typed in the settings search: every piece of the folded
// text, split at white space, lies somewhere in the row's words joined by spaces and folded the same
// way (in any order, inside words and across two words). No piece matches everything.

#include <QString>
#include <QStringList>

namespace qf {

bool settingsMatch(const QString& query, const QStringList& words);

// The same, split once: the pieces of a query and the folded joined words of a row, for a page
// that tests many rows against one query.
QStringList settingsPieces(const QString& query);
QString settingsHaystack(const QStringList& words);
bool settingsMatchPieces(const QStringList& pieces, const QString& haystack);

} // namespace qf
