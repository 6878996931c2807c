/*
 * Turns loaded chapters into the flat run of list items and maps between items, verses and view
 * positions, as functions that store nothing. makeItems sets the shape the others rely on: an item
 * without rows is a heading, and row indexes point into the item's own chapter. aimIndex leads
 * from a verse to an item, while topVerse and footVerse lead from an item and its edges back to a
 * verse. Edges are shares of the view's height, 0 at the top and 1 at the bottom.
 */
#include "ui/reader/ReaderItems.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace qf {

QList<Unit> ReaderItem::primaryUnits() const
{
    QList<Unit> units;
    if (!chapter)
        return units;
    for (int index : rows)
        units += chapter->rows.at(index).primaries();
    return units;
}

QMap<QString, int> otherChaptersOf(const QList<AlignedRow>& rows, const QStringList& parallel)
{
    QMap<QString, int> result;
    for (const QString& code : parallel) {
        // A code named twice in the list is counted once; the second pass would only repeat the
        // result.
        if (result.contains(code))
            continue;
        QList<int> order; // chapters in the order first met
        QMap<int, int> counts;
        for (const AlignedRow& row : rows) {
            for (const Unit& unit : row.parallels.value(code)) {
                if (!counts.contains(unit.ref.chapter))
                    order.append(unit.ref.chapter);
                ++counts[unit.ref.chapter];
            }
        }
        if (order.isEmpty())
            continue;
        int best = order.first();
        // The strict comparison leaves a tie with the chapter met first: units from chapters 9,
        // 10, 10, 9 give two each, and 9 stays.
        for (int chapter : order)
            if (counts.value(chapter) > counts.value(best))
                best = chapter;
        result.insert(code, best);
    }
    return result;
}

bool startsParagraph(const ParaMark& mark)
{
    return mark.word < 0 && (mark.kind == u"para"_s || mark.kind == u"section"_s || mark.kind == u"title"_s);
}

namespace {

bool opensParagraph(const LoadedChapter& chapter, const AlignedRow& row)
{
    const QList<ParaMark> marks = chapter.paras.value(row.unit.ref.verse);
    return std::any_of(marks.begin(), marks.end(), startsParagraph);
}

} // namespace

std::vector<ReaderItem> makeItems(const std::vector<ChapterPtr>& chapters, bool prose)
{
    std::vector<ReaderItem> items;
    for (const ChapterPtr& chapter : chapters) {
        items.push_back({chapter, {}});
        if (!prose) {
            for (int i = 0; i < chapter->rows.size(); ++i)
                items.push_back({chapter, {i}});
            continue;
        }
        QList<int> paragraph;
        for (int i = 0; i < chapter->rows.size(); ++i) {
            // Without the emptiness check a chapter whose first verse has a starting mark would
            // get an item with no rows, which reads as a second heading.
            if (!paragraph.isEmpty() && opensParagraph(*chapter, chapter->rows.at(i))) {
                items.push_back({chapter, paragraph});
                paragraph.clear();
            }
            paragraph.append(i);
        }
        if (!paragraph.isEmpty())
            items.push_back({chapter, paragraph});
    }
    return items;
}

int aimIndex(const std::vector<ReaderItem>& items, const ChapterPtr& chapter, const std::optional<Ref>& aim)
{
    int heading = -1;
    for (int i = 0; i < int(items.size()); ++i) {
        // Chapters are compared by pointer, so the items must have been made from this very object
        // and not from an earlier load of the same chapter.
        if (items[i].chapter != chapter)
            continue;
        if (items[i].heading()) {
            heading = i;
            // Leaving here when there is no aim is also what makes reading `*aim` below valid,
            // since the heading comes before the chapter's rows.
            if (!aim)
                return i;
            continue;
        }
        for (int row : items[i].rows)
            for (const Unit& unit : chapter->rows.at(row).primaries())
                if (unit.ref == *aim)
                    return i;
    }
    return heading;
}

namespace {

QList<const AlignedRow*> rowsOf(const ReaderItem& item)
{
    QList<const AlignedRow*> rows;
    if (!item.chapter)
        return rows;
    if (item.heading()) {
        if (!item.chapter->rows.isEmpty())
            rows.append(&item.chapter->rows.first());
        return rows;
    }
    for (int index : item.rows)
        rows.append(&item.chapter->rows.at(index));
    return rows;
}

} // namespace

std::optional<Unit> topVerse(const ReaderItem& item, const ItemPosition& position)
{
    const QList<const AlignedRow*> rows = rowsOf(item);
    if (rows.isEmpty())
        return std::nullopt;
    const int count = int(rows.size());
    if (count == 1 || position.leading >= 0)
        return rows.first()->unit;
    // Rows are taken as equally tall. With four rows, leading -0.5 and trailing 1.5 the height is
    // 2, a quarter lies above the view, and floor(0.25 × 4) picks index 1.
    const double height = position.trailing - position.leading;
    const double f = height > 0 ? std::clamp(-position.leading / height, 0.0, 1.0) : 0.0;
    return rows.at(std::clamp(int(std::floor(f * count)), 0, count - 1))->unit;
}

std::optional<Unit> footVerse(const ReaderItem& item, const ItemPosition& position)
{
    const QList<const AlignedRow*> rows = rowsOf(item);
    if (rows.isEmpty())
        return std::nullopt;
    const int count = int(rows.size());
    if (count == 1 || position.trailing <= 1)
        return rows.last()->unit;
    const double height = position.trailing - position.leading;
    // The share of the item above the view's lower edge. With four rows, leading 0.5 and trailing
    // 2.5 it is 0.25, and ceil(1) - 1 picks index 0. The ceiling keeps a row ending exactly on the
    // edge from giving way to the next.
    const double g = height > 0 ? std::clamp((1 - position.leading) / height, 0.0, 1.0) : 1.0;
    return rows.at(std::clamp(int(std::ceil(g * count)) - 1, 0, count - 1))->unit;
}

std::optional<ItemPosition> restingItem(const std::vector<ItemPosition>& positions, double margin)
{
    if (positions.empty())
        return std::nullopt;
    std::optional<ItemPosition> top;
    std::optional<ItemPosition> resting;
    for (const ItemPosition& position : positions) {
        if (!top || position.index < top->index)
            top = position;
        if (position.trailing > margin && (!resting || position.index < resting->index))
            resting = position;
    }
    return resting ? resting : top;
}

std::vector<ItemPosition> inViewItems(const std::vector<ItemPosition>& positions, int footer, double margin)
{
    std::vector<ItemPosition> shown;
    for (const ItemPosition& position : positions)
        if (position.index != footer && position.trailing > margin && position.leading < 1 - margin)
            shown.push_back(position);
    std::sort(shown.begin(), shown.end(),
              [](const ItemPosition& a, const ItemPosition& b) { return a.index < b.index; });
    return shown;
}

} // namespace qf
