#pragma once
// The reading sets and the carried byte size of every recorded chapter's MP3 (a resource read
// once), by the books' three-letter codes. Pure lookups over constants.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

// One recorded book of a set.
struct ReadingBook
{
    int book = 0;
    QString code;
    QList<qint64> sizes; // entry i is chapter i + 1, in the recording's own numbering

    friend bool operator==(const ReadingBook&, const ReadingBook&) = default;
};

// "el", "he", then "kjv".
QStringList readingSets();

// The chapter sizes of an item ("el/mat", "kjv/gen"): the recorded sets first, then King James;
// nothing for an item no set records.
std::optional<QList<qint64>> readingSizesOrNull(const QString& item);
// The same list, or an empty one.
QList<qint64> readingSizesOf(const QString& item);
// The recorded books of a set in book order.
QList<ReadingBook> readingBooks(const QString& set);

} // namespace qf
