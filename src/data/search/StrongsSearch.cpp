#include "data/search/StrongsSearch.h"

#include <algorithm>
#include <cstring>

#include <QHash>

#include "data/scripture/CoreDb.h"

namespace qf {

namespace {

constexpr int kLimit = 40;

// Per row: whether its text holds the needle (SQL's `text LIKE '%needle%'` for a needle without
// wildcards, both folded alike); false for NULL.
QList<bool> rowsHolding(const LexiconColumn& column, const QByteArray& needle)
{
    const qsizetype rows = column.starts.size();
    QList<bool> holding(rows, false);
    if (needle.contains('\0'))
        return holding;
    if (needle.isEmpty()) {
        for (qsizetype i = 0; i < rows; ++i)
            holding[i] = !column.nulls[i];
        return holding;
    }
    const char* const begin = column.texts.constData();
    const char* const end = begin + column.texts.size();
    const char* from = begin;
    while (from < end) {
        const auto* const hit =
            static_cast<const char*>(memmem(from, size_t(end - from), needle.constData(), size_t(needle.size())));
        if (!hit)
            break;
        // A needle without NUL lies inside one text; the rest of that text needs no look.
        const qsizetype row =
            std::upper_bound(column.starts.cbegin(), column.starts.cend(), hit - begin) - column.starts.cbegin() - 1;
        holding[row] = true;
        from = row + 1 < rows ? begin + column.starts[row + 1] : end;
    }
    return holding;
}

// A found row with the keys the old statement ordered by: usage holds the text (1, 0 or -1 for
// NULL, descending), occurrences (descending), definition length (NULL first, ascending).
struct Ranked
{
    qsizetype row = 0;
    int usage = 0;
    int occurrences = 0;
    qint64 definitionLength = -1;
};

bool ranksBefore(const Ranked& a, const Ranked& b)
{
    if (a.usage != b.usage)
        return a.usage > b.usage;
    if (a.occurrences != b.occurrences)
        return a.occurrences > b.occurrences;
    return a.definitionLength < b.definitionLength;
}

QList<StrongsEntry> entriesOf(CoreDb& core, const QList<qint64>& rowids)
{
    QByteArray list = "[";
    for (const qint64 rowid : rowids) {
        list += QByteArray::number(rowid);
        list += ',';
    }
    list.back() = ']';
    SqlStatement rows = core.db().prepare(
        QStringLiteral("SELECT rowid, id, lemma, translit, pron, derivation, definition, kjv_usage, notes FROM strongs "
                       "WHERE rowid IN (SELECT value FROM json_each(?))"),
        QString::fromLatin1(list));
    QHash<qint64, StrongsEntry> byRow;
    while (rows.next()) {
        StrongsEntry entry;
        entry.id = rows.text(1);
        entry.lemma = rows.textOr(2);
        entry.translit = rows.textOr(3);
        entry.pron = rows.textOr(4);
        entry.derivation = rows.textOr(5);
        entry.definition = rows.textOr(6);
        entry.kjvUsage = rows.textOr(7);
        entry.notes = rows.textOr(8);
        byRow.insert(rows.integer(0), std::move(entry));
    }
    QList<StrongsEntry> entries;
    entries.reserve(rowids.size());
    for (const qint64 rowid : rowids) {
        if (const auto entry = byRow.constFind(rowid); entry != byRow.cend())
            entries.append(*entry);
    }
    return entries;
}

} // namespace

QList<StrongsEntry> searchStrongs(CoreDb& core, const QString& query)
{
    // Matched and ranked over the rows the core keeps, in table order so that ties stay in the
    // order a scan of the table meets them.
    QString stripped = query;
    stripped.remove(QLatin1Char('%')).remove(QLatin1Char('_'));
    const QByteArray needle = likeFolded(stripped);
    const QByteArray foldNeedle = likeFolded(stripped.toLower());
    const QByteArray lemma = query.toUtf8();

    const LexiconSearchTexts& texts = core.lexiconSearchTexts();
    const QList<bool> usage = rowsHolding(texts.kjvUsage, needle);
    const QList<bool> translit = rowsHolding(texts.translit, needle);
    const QList<bool> definition = rowsHolding(texts.definition, needle);
    const QList<bool> translitFold =
        texts.translitFold ? rowsHolding(*texts.translitFold, foldNeedle) : QList<bool>(usage.size(), false);
    QList<Ranked> found;
    QStringList ids;
    for (qsizetype i = 0; i < texts.rowids.size(); ++i) {
        if (!(usage[i] || translit[i] || definition[i] || texts.lemmas[i] == lemma || translitFold[i]))
            continue;
        found.append(
            Ranked{i, texts.kjvUsage.nulls[i] ? -1 : int(usage[i]), 0, texts.definitionLengths[i].value_or(-1)});
        if (texts.ids[i])
            ids.append(*texts.ids[i]);
    }
    if (found.isEmpty())
        return {};
    if (core.hasStrongsExtras()) {
        const QHash<QString, int> counts = core.strongsVerseCounts(ids);
        for (Ranked& ranked : found) {
            const std::optional<QString>& id = texts.ids[ranked.row];
            ranked.occurrences = id ? counts.value(*id) : 0;
        }
    }
    std::stable_sort(found.begin(), found.end(), ranksBefore);
    QList<qint64> rowids;
    for (qsizetype i = 0; i < std::min<qsizetype>(kLimit, found.size()); ++i)
        rowids.append(texts.rowids[found[i].row]);
    return entriesOf(core, rowids);
}

} // namespace qf
