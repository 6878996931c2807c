/*
 * Answers which books a set has recorded and how large each chapter is, from two size maps parsed
 * out of a compiled-in JSON resource on first use. The lookups all pass through
 * readingSizesOrNull, whose keys join set and book code with a slash; readingBooks builds such a
 * key for each book number and keeps the hits.
 */
#include "data/audio/reading/RecordingBooks.h"

#include <QFile>
#include <QHash>

#include "data/records/BookCodes.h"
#include "platform/Json.h"

namespace qf {

namespace {

using SizeMap = QHash<QString, QList<qint64>>;

struct SizeTables
{
    SizeMap recorded; // "el/..." and "he/..."
    SizeMap kingJames;
};

SizeMap readMap(const Json& object)
{
    SizeMap map;
    if (!object.is_object())
        return map;
    for (const auto& [key, value] : object.items()) {
        if (!value.is_array())
            continue;
        QList<qint64> sizes;
        // An entry that is not an integer becomes 0 and is not skipped, because the position gives
        // the chapter: dropping entry 2 of 5 would shift chapters 4 and 5 onto the wrong sizes.
        for (const Json& size : value)
            sizes.append(jsonIntegerValue(size).value_or(0));
        map.insert(fromStd(key), sizes);
    }
    return map;
}

// Read once from the compiled-in resource; a damaged resource gives empty tables, which the test
// of the tables catches.
const SizeTables& tables()
{
    static const SizeTables loaded = [] {
        SizeTables built;
        QFile file(QStringLiteral(":/qf/audio/ReadingSizes.json"));
        if (!file.open(QIODevice::ReadOnly))
            return built;
        const std::optional<Json> json = parseJson(file.readAll());
        if (!json || !json->is_object())
            return built;
        if (json->contains("recorded"))
            built.recorded = readMap((*json)["recorded"]);
        if (json->contains("kjv"))
            built.kingJames = readMap((*json)["kjv"]);
        return built;
    }();
    return loaded;
}

} // namespace

QStringList readingSets()
{
    return {QStringLiteral("el"), QStringLiteral("he"), QStringLiteral("kjv")};
}

std::optional<QList<qint64>> readingSizesOrNull(const QString& item)
{
    const SizeTables& all = tables();
    if (const auto found = all.recorded.constFind(item); found != all.recorded.constEnd())
        return *found;
    if (const auto found = all.kingJames.constFind(item); found != all.kingJames.constEnd())
        return *found;
    return std::nullopt;
}

QList<qint64> readingSizesOf(const QString& item)
{
    // An unknown item and one listed with no chapters look the same here; readingSizesOrNull tells
    // them apart.
    return readingSizesOrNull(item).value_or(QList<qint64>());
}

QList<ReadingBook> readingBooks(const QString& set)
{
    QList<ReadingBook> books;
    for (int book = 1; book <= 66; ++book) {
        const QString code = verseAudioBookCode(book).value_or(QString());
        // A book without a size list is left out, so the position in the result need not match the
        // book number; that is kept in the entry.
        if (std::optional<QList<qint64>> sizes = readingSizesOrNull(set + u'/' + code))
            books.append(ReadingBook{book, code, std::move(*sizes)});
    }
    return books;
}

} // namespace qf
