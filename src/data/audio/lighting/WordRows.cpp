/*
 * Turns the word numbers of a timed verse into row indexes of its word table, or into nothing when
 * they cannot be matched. Hebrew goes by position and needs equal counts. Greek looks up the
 * verse's edits, if it has some, and lets GreekRows shift or redirect each number. Both paths end
 * in the same check, which rejects the whole verse if one word has no row or the rows run
 * backwards.
 */
#include "data/audio/lighting/WordRows.h"

#include <optional>

#include <QHash>

namespace qf {

namespace {

struct WordEdit
{
    // Word numbers count from 1, while the rows they lead to count from 0.
    int word = 0;
    bool drop = false; // else the listed words light the row of `word`
    QList<int> words;
};

// Greek recordings whose word count differs from the word table's, by "code/chapter/verse".
const QHash<QString, QList<WordEdit>>& greekWordEditTable()
{
    static const QHash<QString, QList<WordEdit>> table = {
        {QStringLiteral("mrk/13/9"), {{19, false, {20}}}},  {QStringLiteral("luk/2/37"), {{6, false, {7}}}},
        {QStringLiteral("jhn/6/19"), {{5, false, {6}}}},    {QStringLiteral("jhn/21/11"), {{15, false, {16}}}},
        {QStringLiteral("act/17/19"), {{6, false, {7}}}},   {QStringLiteral("act/17/22"), {{8, false, {9}}}},
        {QStringLiteral("act/27/37"), {{10, false, {11}}}}, {QStringLiteral("1co/10/8"), {{12, false, {13}}}},
        {QStringLiteral("heb/3/6"), {{13, false, {14}}}},   {QStringLiteral("heb/3/14"), {{7, false, {6}}}},
        {QStringLiteral("heb/6/3"), {{5, false, {4}}}},     {QStringLiteral("rev/1/4"), {{15, true, {}}}},
        {QStringLiteral("rev/1/8"), {{14, true, {}}}},      {QStringLiteral("rev/4/8"), {{32, true, {}}}},
        {QStringLiteral("rev/5/8"), {{11, false, {12}}}},   {QStringLiteral("rev/5/14"), {{9, false, {10}}}},
        {QStringLiteral("rev/7/4"), {{7, false, {8, 9}}}},  {QStringLiteral("rev/11/17"), {{9, true, {}}}},
        {QStringLiteral("rev/14/1"), {{15, false, {16}}}},  {QStringLiteral("rev/14/3"), {{27, false, {28}}}},
        {QStringLiteral("rev/16/5"), {{11, true, {}}}},     {QStringLiteral("rev/21/17"), {{7, false, {8}}}},
    };
    return table;
}

// Maps a word number to a row under one verse's edits. With {7, false, {8, 9}} words 8 and 9 are
// sent on to word 7, so words 7, 8 and 9 give row 6, and word 10 gives row 7.
class GreekRows
{
public:
    GreekRows(const QList<WordEdit>& edits, int rowCount) : m_rowCount(rowCount)
    {
        for (const WordEdit& edit : edits) {
            if (edit.drop) {
                // A dropped word has no row itself, yet it still moves the later words down by
                // one: with 15 dropped, word 16 gives row 14.
                m_shifted.append(edit.word);
                m_onto.insert(edit.word, std::nullopt);
                continue;
            }
            for (int word : edit.words) {
                m_shifted.append(word);
                m_onto.insert(word, edit.word);
            }
        }
    }

    std::optional<int> rowOf(int word) const
    {
        // A chain of edits is followed; a loop (no table has one) ends with no row.
        for (qsizetype steps = 0; steps <= m_onto.size(); ++steps) {
            const auto found = m_onto.constFind(word);
            if (found == m_onto.constEnd())
                return ownRow(word);
            if (!*found)
                return std::nullopt;
            word = **found;
        }
        return std::nullopt;
    }

private:
    std::optional<int> ownRow(int word) const
    {
        // Each redirected or dropped word below this one takes up a number but no row. With {7,
        // false, {6}} word 7 has one such word below it, so its row is 7 - 1 - 1 = 5.
        int below = 0;
        for (int shifted : m_shifted) {
            if (shifted < word)
                ++below;
        }
        const int row = word - below - 1;
        // The first test keeps the row from going negative, as word number 0 would make it.
        if (word > below && row < m_rowCount)
            return row;
        return std::nullopt;
    }

    int m_rowCount;
    QList<int> m_shifted;
    QHash<int, std::optional<int>> m_onto;
};

} // namespace

std::optional<QList<int>> tableRowsForWords(int chapter, const QString& bookCode, bool pieced,
                                            const QList<int>& wordNumbers, int rowCount, bool manyKjv,
                                            const QString& set, int firstVerse)
{
    if (rowCount <= 0 || wordNumbers.isEmpty())
        return std::nullopt;
    const bool hebrew = set == QStringLiteral("he");
    // Words from several verses or part of one are accepted for Hebrew alone, and there just when
    // the table covers a single King James verse.
    if (pieced && (!hebrew || manyKjv))
        return std::nullopt;

    QList<std::optional<int>> rows;
    if (hebrew) {
        // The recording counts words as the table does: position, not number, decides.
        for (qsizetype i = 0; i < wordNumbers.size(); ++i)
            rows.append(wordNumbers.size() == rowCount ? std::optional<int>(int(i)) : std::nullopt);
    } else {
        const GreekRows greek(
            greekWordEditTable().value(bookCode + u'/' + QString::number(chapter) + u'/' + QString::number(firstVerse)),
            rowCount);
        for (int word : wordNumbers)
            rows.append(greek.rowOf(word));
    }

    QList<int> result;
    for (const std::optional<int>& row : std::as_const(rows)) {
        // Equal neighbours pass, since several words may light one row.
        if (!row || (!result.isEmpty() && *row < result.last()))
            return std::nullopt;
        result.append(*row);
    }
    return result;
}

} // namespace qf
