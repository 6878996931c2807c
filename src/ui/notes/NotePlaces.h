#pragma once
// How the notes of a place line up with the King James numbering under which notes are stored and
// comment pools are named: the pools, targets and note places of a text unit, the chapter and book
// pools of a chapter, the site page path of a place and the draft key of a panel. Pure.

#include <optional>

#include <QList>
#include <QString>

#include "community/CommunityProtocol.h"
#include "data/records/Records.h"
#include "ui/widgets/controls/TextLookup.h"

namespace qf {

// The site page of a place: "" for English, else the code and "/", then the slug, then "/"
// chapter and "/" verse when given (the edition's own numbers, used unchanged).
QString placePagePath(const QString& lang, const QString& slug, std::optional<int> chapter = std::nullopt,
                      std::optional<int> verse = std::nullopt);

// "King James: {ref}" with the book's name, chapter and verse (1 for verse 0).
QString kjvLine(const TextLookup& t, const QString& bookName, const Ref& ref);

// The verses a new verse note may go to: for each page the pool verses meet, the first of the
// unit's verses on that page, else that pool verse. Empty unless the slug is known and this gives
// at least two.
QList<Ref> unitTargets(const std::optional<QString>& slug, const QList<Ref>& unitKjv, const QList<Ref>& poolVerses);

// Where the notes of a unit are read: its verses, then the pool verses, verse 0 and verse 1 of a
// chapter going together; each place once, in that order.
QList<Ref> unitNotePlaces(const QList<Ref>& unitKjv, const QList<Ref>& poolVerses);

// Whether the pools name at least two different pages (then each gets a label line).
bool poolsNeedLabels(const QList<Pool>& pools);
// The label of a pool of a verse or chapter page: "King James: " + book, chapter and verse.
QString poolLine(const TextLookup& t, const QString& bookName, const Pool& pool);

// The King James chapters of an edition chapter: those of each unit's first King James verse,
// ascending, each once; the chapter itself when it has no units.
QList<int> kjvChaptersOf(const QList<QList<Ref>>& unitsKjv, int chapter);
// Each chapter-level section over each King James chapter, in order.
QList<Pool> chapterPools(const QString& slug, const QList<int>& kjvChapters);
QList<Pool> bookPools(const QString& slug);

// The key of a panel's unsaved text: lang|level|book.chapter.verse.
QString noteDraftKey(const QString& lang, const QString& level, const Ref& place);

// The number of code points of a text.
int codePoints(const QString& text);

} // namespace qf
