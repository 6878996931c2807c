#pragma once
// The rows of an edition's commonest full-text terms and two-word phrases as bit sets, kept in the
// pack's "word_set" table and taken from its own full-text index when the pack was built: an
// all-words or phrase expression is answered from them exactly as the index would answer it, but
// without walking posting lists that cover most verses. A pack without the table has no sets.

#include <memory>
#include <optional>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

namespace qf {

class SqlDatabase;

// Bit n is set when row n matches; rows past the end do not.
using RowBits = std::vector<quint64>;

inline bool hasRow(const RowBits& bits, qint64 row)
{
    const auto word = size_t(row >> 6);
    return row >= 0 && word < bits.size() && (bits[word] >> (row & 63) & 1U) != 0;
}

class WordSets
{
public:
    explicit WordSets(SqlDatabase& db);

    // An expression as the sets answer part of it.
    struct Split
    {
        RowBits rows; // the rows every term with a set matches
        QString rest; // the conjunction of the other terms, in their order; empty when none is left
    };
    // Nothing when the expression is not a plain conjunction of quoted terms, as the all-words and
    // phrase forms make them without minus words, or when none of its terms has a set.
    // Throws SqlError.
    std::optional<Split> split(const QString& expression);

    // The terms of "(t1 AND t2 ...)", each a quoted term with its "*" where it has one, or quoted
    // terms joined by " + " into a phrase; nothing for any other shape.
    static std::optional<QStringList> conjunctionTerms(const QString& expression);

    // Fills the table in a pack whose full-text index is complete: a set for the wide term of each
    // token found in at least `minRows` rows, and for each two-word phrase of the `phraseWords`
    // commonest tokens, as typed and as wide terms joined by "+", that matches that many rows.
    // Throws SqlError.
    static void write(SqlDatabase& db, int minRows, int phraseWords);

private:
    const RowBits* setOf(const QString& term);

    SqlDatabase& m_db;
    bool m_read = false;
    // Every stored term; a term's set once read.
    QHash<QString, std::shared_ptr<const RowBits>> m_sets;
};

} // namespace qf
