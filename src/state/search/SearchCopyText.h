#pragma once
// The text the search screen's copy action puts on the clipboard: the query, the count, each
// verse quoted on its own in the reader's copy format (the main edition's, then each other
// edition's under its label and total), and the search's link last.

#include <QList>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class DatabaseKeeper;
class EditionLabels;
class LangDb;
class Settings;
class StateServices;
struct MirrorFields;
struct SearchFields;
struct SearchResults;

// What the copied text is made from.
struct SearchCopyParts
{
    // The copy format and the quoting settings.
    const Settings& settings;
    // The chosen character forms.
    const MirrorFields& fields;
    const StateServices& texts;
    const EditionLabels& labels;
    // The open editions the groups are quoted from.
    const DatabaseKeeper& databases;
};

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
QString searchCopyText(const SearchCopyParts& parts, LangDb& main, const QString& link,
                       const QList<SearchCopyGroup>& groups, const QString& query, int n, const QList<Unit>& units);

// searchCopyText of the results on screen: the link of the query (none when it is empty), the
// other groups whose edition is open, the count line's total and the copyable units.
QString searchCopyTextOf(const SearchCopyParts& parts, const SearchResults& results, const SearchFields& fields);

} // namespace qf
