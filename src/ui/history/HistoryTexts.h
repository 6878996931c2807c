#pragma once
// The texts of one history line, reading-trail span or tag entry as every list shows and hands them
// out: its title, the line in the reading language, the copied text, the link that reopens it and
// the names of its Strong's numbers. Plain functions of what they read and the entry: they keep nothing,
// write nothing and do not throw for a well-formed entry; a malformed `extra` shows as stored.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "data/records/Records.h"

namespace qf {

class LangDb;
struct HistoryEntry;
struct HistoryLookups;

// The Strong's numbers of a word-study line and, when the line has a place and `extra` at least
// three "|" parts, that place and the word (the parts from the third on).
struct HistoryStrongsParts
{
    QStringList ids;          // the non-empty ";" pieces of the first "|" part
    std::optional<Ref> place; // the line's own place, only with a word
    QString word;

    friend bool operator==(const HistoryStrongsParts&, const HistoryStrongsParts&) = default;
};

// "  ·  ", between the pieces of titles and verse lines.
extern const QString kHistorySeparator;

// The title of a line in lists and the jump list's header, in the line's edition (the open one of
// its language, else the primary).
QString historyTitle(const HistoryLookups& lookups, const HistoryEntry& entry);
// A search line's scope in words: a book, a book and chapter, the picked books, the Old or New
// Testament; empty for all books and for a scope that does not read.
QString historySearchScope(const HistoryLookups& lookups, const HistoryEntry& entry);
// "John 1:1-31", "John 1:1-2:3", or `across` of the two single labels across books; empty without a
// start place.
QString trailSpan(const HistoryEntry& entry, const std::function<QString(int book)>& name,
                  const std::function<QString(const QString& from, const QString& to)>& across);
// The line in the reading language, with full book names; what a typed filter is matched against.
QString historyVerseLine(const HistoryLookups& lookups, const HistoryEntry& entry);
// What "copy" puts on the clipboard: the verses of a read line quoted with the copy options, a word
// study's place, verse and numbers with their glosses, else the verse line.
QString historyCopyText(const HistoryLookups& lookups, const HistoryEntry& entry);
// The web link that reopens the line: a place link, or a search link for lines without a place.
QString historyLink(const HistoryLookups& lookups, const HistoryEntry& entry);
HistoryStrongsParts historyStrongsParts(const HistoryEntry& entry);
// "G25 ἀγαπάω" (with `sound`, "G25 ἀγαπάω agapaō"), empty pieces left out; the id alone when the
// core is closed or does not know it.
QString historyNumberName(const HistoryLookups& lookups, const QString& id, bool sound = false);
// The whole verse of a word line with a place in its open edition; none otherwise.
std::optional<QString> historyStrongsVerse(const HistoryLookups& lookups, const HistoryEntry& entry);
// Book name (with a common name beside a long printed one), chapter and verse (no verse below 1).
QString historyPlaceIn(const HistoryLookups& lookups, LangDb& db, const Ref& ref);
// The book's full name: the primary edition's common name, printed name or name, the English
// edition's, the core's, else the number.
QString fullBookName(const HistoryLookups& lookups, int book);

} // namespace qf
