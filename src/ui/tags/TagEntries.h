#pragma once
// A tag's entries as the tags tab names, shows, copies and reorders them: a stable key per entry,
// the entry seen as a history line (so history's titles and replaying serve tag entries too), and
// the index a dragged row lands on.

#include <functional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "data/user/UserRecords.h"

namespace qf {

class LangDb;
class QuoteDepths;
class Reading;
struct HistoryRow;
struct HistoryRowContent;

// What the tab shows and copies of an entry the way the history lists and the verse copies do.
struct TagEntryTexts
{
    // The entry's row as a history line, its dates counted from `now`.
    std::function<HistoryRowContent(const HistoryRow& row, const QDateTime& now)> row;
    // The link that reopens it, and its verse line in the reading language.
    std::function<QString(const HistoryEntry& entry)> link;
    std::function<QString(const HistoryEntry& entry)> verseLine;
    // The units quoted with the copy format; `depths` is shared by every line of one copy.
    std::function<QString(LangDb& edition, const QList<Unit>& units, QuoteDepths& depths)> quote;
};

// "strongs-H25", "topic-Love"; verses by King James numbers: "43.3.16", "43.3.16-18",
// "43.3.16-4.2", "8.4.22-9.1.1".
QString entryKey(const TaggedVerse& entry);

// The entry as a history line: a word study, a topic page, or a "read" line of one verse ("v") at
// the primary edition's place of its first verse, with its last verse as the end of a range.
// `reading` holds the primary edition, `primary` its language.
HistoryEntry tagVerseAsEntry(const Reading& reading, const QString& primary, const TaggedVerse& entry);

// One entry's copy text: the verses of an entry with a King James place quoted in the primary
// edition with the copy format (the note under them in brackets), else its verse line with the
// note after it. `depths` is shared by every line of one copy.
QString tagTextLine(const Reading& reading, const TagEntryTexts& texts, const HistoryEntry& entry, const QString& note,
                    QuoteDepths& depths);

// A list that drops a row taken from `from` before the row at `dropRow` (counted with the dragged
// row still in place; the row count for the end) gives this index in the list without it. Nothing
// when the row lands where it was.
std::optional<int> dropIndexWithout(int from, int dropRow);

// The ids with the one at `from` put back at `to` (counted without it).
QList<qint64> movedIds(QList<qint64> ids, int from, int to);

} // namespace qf
