#pragma once
// The text the search screen's copy action puts on the clipboard: the query, the count, each
// verse quoted on its own in the reader's copy format (the main edition's, then each other
// edition's under its label and total), and the search's link last.

#include <QList>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class AppState;
class LangDb;
struct SearchFields;
struct SearchResults;

// One other edition's verses to copy.
struct SearchCopyGroup
{
    LangDb* edition = nullptr;
    int total = 0;
    QList<Unit> units;
};

// Blocks joined by an empty line: "app.search_copy_head", the count line (with the main edition's
// label when other groups follow), the main verses, each group's label line and verses, and the
// link when it is not empty. Units whose quote is empty are left out.
QString searchCopyText(const AppState& state, LangDb& main, const QString& link, const QList<SearchCopyGroup>& groups,
                       const QString& query, int n, const QList<Unit>& units);

// searchCopyText of the results on screen: the link of the query (none when it is empty), the
// other groups whose edition is open, the count line's total and the copyable units.
QString searchCopyTextOf(const AppState& state, const SearchResults& results, const SearchFields& fields);

} // namespace qf
