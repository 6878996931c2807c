#pragma once
// Lines up one native chapter of the primary edition with the parallel editions through the King
// James verses each unit covers, giving the rows the reading screen lays out side by side or stacked.
// Reading::rowsFor(book, chapter) calls ChapterAlignment::rowsFor with the primary and the open editions
// of `parallel` in display order (skipping codes that are not open); nothing is kept between calls.

#include <QList>
#include <QMap>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class LangDb;

// One row of a chapter: its primary units and, per open parallel language, the units beside them.
struct AlignedRow
{
    Unit unit;
    QList<Unit> merged;                   // further primary units merged into the row, in text order
    QMap<QString, QList<Unit>> parallels; // language code -> units placed in this row (may be empty)

    // `unit` followed by `merged`.
    QList<Unit> primaries() const;

    friend bool operator==(const AlignedRow&, const AlignedRow&) = default;
};

class ChapterAlignment
{
public:
    // Rows of the primary edition's native (book, chapter), one per primary unit or group of merged
    // units, in text order; empty when the chapter has no units. Every edition in `parallels` gets an
    // entry in every row (an empty list where it has nothing, as for a book it lacks); a code given
    // twice is aligned once, null pointers are skipped. The editions are only borrowed for the call.
    // Throws what LangDb throws for a damaged edition (SqlError, QfError of kind Type).
    static QList<AlignedRow> rowsFor(LangDb& primary, const QList<LangDb*>& parallels, int book, int chapter);
};

} // namespace qf
