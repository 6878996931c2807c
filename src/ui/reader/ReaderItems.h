#pragma once
// What the reading screen's list holds, without pixels: the loaded chapters, the items made of them
// (a heading per chapter, then one item per aligned row, or per paragraph in prose layout), where an
// opening aims, and which verse sits at the top or the foot of a shown item.

#include <memory>
#include <optional>
#include <vector>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "state/reading/ChapterAlignment.h"
#include "ui/reader/PositionedList.h"

namespace qf {

// One loaded chapter; never changed once made.
struct LoadedChapter
{
    int book = 0;
    int chapter = 0; // the primary edition's numbering
    QList<AlignedRow> rows;
    QMap<int, QList<ParaMark>> paras; // the primary edition's marks by verse
    QMap<QString, int> otherChapters; // parallel code -> the chapter most of its units here carry
};

using ChapterPtr = std::shared_ptr<const LoadedChapter>;

// One item of the list: a chapter's heading (no rows) or rows of it, by index into its rows.
struct ReaderItem
{
    ChapterPtr chapter;
    QList<int> rows;

    bool heading() const { return rows.isEmpty(); }
    // The rows' primary units in order (the merged ones after each row's own).
    QList<Unit> primaryUnits() const;
};

// Per parallel code, the chapter number its units in the rows carry most; on a tie the one met
// first. A code with no unit in the rows gets no entry.
QMap<QString, int> otherChaptersOf(const QList<AlignedRow>& rows, const QStringList& parallel);

// A mark before a verse (negative word index) of kind "para", "section" or "title".
bool startsParagraph(const ParaMark& mark);

// The items of the chapters in order: each chapter's heading, then its rows one by one, or in
// prose layout its paragraphs (a row whose verse has a starting mark opens a new one).
std::vector<ReaderItem> makeItems(const std::vector<ChapterPtr>& chapters, bool prose);

// The item holding the primary verse `aim` of the chapter, else the chapter's heading; -1 when the
// chapter has no items.
int aimIndex(const std::vector<ReaderItem>& items, const ChapterPtr& chapter, const std::optional<Ref>& aim);

// The primary unit at the top of a shown item (a heading counts as its chapter's first row) and at
// its foot; nothing for a chapter without rows.
std::optional<Unit> topVerse(const ReaderItem& item, const ItemPosition& position);
std::optional<Unit> footVerse(const ReaderItem& item, const ItemPosition& position);

// The lowest-indexed position whose trailing edge is past `margin` (from the top), else the first;
// nothing for no positions.
std::optional<ItemPosition> restingItem(const std::vector<ItemPosition>& positions, double margin);

// The shown items that are not the footer and lie more than `margin` inside the viewport.
std::vector<ItemPosition> inViewItems(const std::vector<ItemPosition>& positions, int footer, double margin);

} // namespace qf
