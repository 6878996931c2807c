#pragma once
// Which row of an original-language word table each timed word of a recording lights. Hebrew
// recordings count words as the table does; Greek ones are lined up by a small table of edits where
// the two count differently. Gives nothing whenever the two do not line up.

#include <optional>

#include <QList>
#include <QString>

namespace qf {

// One row per word number, never falling back; nothing when any word has no row. `pieced`: the words
// come from several verses or part of one; `manyKjv`: the table covers several King James verses.
std::optional<QList<int>> tableRowsForWords(int chapter, const QString& bookCode, bool pieced,
                                            const QList<int>& wordNumbers, int rowCount, bool manyKjv,
                                            const QString& set, int firstVerse);

} // namespace qf
