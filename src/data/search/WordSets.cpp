/*
 * Answers conjunctions of quoted full-text terms from stored bit sets, one bit per rowid, and
 * leaves the terms without a set to the index. write() fills the word_set table; later split()
 * takes an expression apart with conjunctionTerms(), looks the terms up through setOf() and
 * intersects what it finds. The two sides meet in the text of a term, so write() has to spell
 * terms as the query forms do. An object lists the stored terms at its first lookup and keeps sets
 * once read, so it does not see a table written after that.
 */
#include "data/search/WordSets.h"

#include <algorithm>

#include <QByteArray>

#include "data/search/QueryForms.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"

namespace qf {

namespace {

const QString kTable = QStringLiteral("word_set");
// Rowids a set can hold (2 MiB of bits); a term with rows outside stays with the index.
constexpr qint64 kMaxRows = qint64(1) << 24;

// The index folds ASCII case inside quoted terms, so "The Lord" finds the rows of "the lord".
QString asciiLower(const QString& term)
{
    QString lower = term;
    for (QChar& c : lower) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lower;
}

// Little-endian 64-bit words, so a pack reads the same on every machine.
QByteArray encode(const RowBits& bits)
{
    // Bit n of a word goes to byte n / 8 of its eight, lowest first: row 9 is bit 9 of word 0 and
    // ends up as value 2 in byte 1.
    QByteArray bytes(qsizetype(bits.size() * 8), '\0');
    for (size_t w = 0; w < bits.size(); ++w) {
        for (int b = 0; b < 8; ++b)
            bytes[qsizetype(w * 8 + size_t(b))] = char((bits[w] >> (8 * b)) & 0xff);
    }
    return bytes;
}

RowBits decode(const QByteArray& bytes)
{
    // The size is rounded up, so a blob of 9 bytes gives two words with the missing high bytes
    // zero. The cast to quint8 below keeps a byte above 127 from being sign-extended over the
    // higher bits.
    RowBits bits(size_t((bytes.size() + 7) / 8), 0);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bits[size_t(i / 8)] |= quint64(quint8(bytes[i])) << (8 * (i % 8));
    return bits;
}

} // namespace

WordSets::WordSets(SqlDatabase& db) : m_db(db) {}

std::optional<QStringList> WordSets::conjunctionTerms(const QString& expression)
{
    const QStringView e(expression);
    if (e.size() < 4 || e.front() != QLatin1Char('(') || e.back() != QLatin1Char(')'))
        return std::nullopt;
    const QLatin1StringView separator(" AND ");
    const QLatin1StringView follows(" + ");
    const qsizetype end = e.size() - 1;
    QStringList terms;
    qsizetype i = 1;
    qsizetype start = -1;
    while (true) {
        if (i >= end || e[i] != QLatin1Char('"'))
            return std::nullopt;
        // The start is kept while " + " joins further quoted terms, so "a" + "b" comes back as one
        // term.
        if (start < 0)
            start = i;
        ++i;
        while (true) {
            if (i >= end)
                return std::nullopt;
            if (e[i] != QLatin1Char('"')) {
                ++i;
            } else if (i + 1 < end && e[i + 1] == QLatin1Char('"')) {
                i += 2; // a quote inside the term
            } else {
                ++i;
                break;
            }
        }
        if (i < end && e[i] == QLatin1Char('*'))
            ++i;
        if (e.mid(i).startsWith(follows)) {
            i += follows.size(); // the next term of the same phrase
            continue;
        }
        terms << e.mid(start, i - start).toString();
        start = -1;
        // A term has to end at the closing bracket or be followed by " AND "; an OR, a NOT or a
        // nested bracket gives nothing.
        if (i == end)
            return terms;
        if (!e.mid(i).startsWith(separator))
            return std::nullopt;
        i += separator.size();
    }
}

const RowBits* WordSets::setOf(const QString& term)
{
    if (!m_read) {
        m_read = true;
        if (m_db.hasTable(kTable)) {
            SqlStatement rows = m_db.prepare(QStringLiteral("SELECT term FROM word_set"));
            while (rows.next())
                m_sets.insert(rows.text(0), nullptr);
        }
    }
    const QString key = asciiLower(term);
    const auto found = m_sets.find(key);
    if (found == m_sets.end())
        return nullptr;
    // A null pointer marks a stored term whose bits have not been read yet. The caller gets a
    // pointer to a set that m_sets keeps alive.
    if (!*found) {
        SqlStatement rows = m_db.prepare(QStringLiteral("SELECT bits FROM word_set WHERE term=?1"), key);
        *found = std::make_shared<const RowBits>(rows.next() ? decode(rows.blob(0)) : RowBits());
    }
    return found->get();
}

std::optional<WordSets::Split> WordSets::split(const QString& expression)
{
    const std::optional<QStringList> terms = conjunctionTerms(expression);
    if (!terms)
        return std::nullopt;
    Split split;
    bool known = false;
    QStringList rest;
    for (const QString& term : *terms) {
        const RowBits* bits = setOf(term);
        if (!bits) {
            rest << term;
        } else if (!known) {
            // Copied, since the intersection below would otherwise change the cached set.
            split.rows = *bits;
            known = true;
        } else {
            // Rows past the end of a set do not match, so the shorter length is enough: with sets
            // of 3 and 2 words, rows from 128 on drop out.
            split.rows.resize(std::min(split.rows.size(), bits->size()));
            for (size_t w = 0; w < split.rows.size(); ++w)
                split.rows[w] &= (*bits)[w];
        }
    }
    if (!known)
        return std::nullopt;
    if (!rest.isEmpty())
        split.rest = QLatin1Char('(') + rest.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    return split;
}

void WordSets::write(SqlDatabase& db, int minRows, int phraseWords)
{
    db.exec(QStringLiteral("DROP TABLE IF EXISTS word_set;"
                           "CREATE TABLE word_set(term TEXT PRIMARY KEY, bits BLOB NOT NULL) WITHOUT ROWID;"
                           "CREATE VIRTUAL TABLE temp.qf_vocab USING fts5vocab(main, verse_fts, row);"));
    QStringList common; // the tokens of at least minRows rows, commonest first
    {
        // Ties in doc are broken by term, so the same index gives the same phrase tokens.
        SqlStatement rows = db.prepare(
            QStringLiteral("SELECT term FROM temp.qf_vocab WHERE doc >= ?1 ORDER BY doc DESC, term"), minRows);
        while (rows.next())
            common << rows.text(0);
    }
    db.exec(QStringLiteral("DROP TABLE temp.qf_vocab"));

    // The terms as the query forms write them: a token's wide term, and phrases of two tokens.
    QStringList terms;
    for (const QString& token : common) {
        const QString term = wideTerm(token);
        // If two tokens share a wide term, adding it twice would break the primary key at the
        // insert.
        if (!terms.contains(term))
            terms << term;
    }
    const qsizetype phraseTokens = std::min<qsizetype>(phraseWords, common.size());
    QStringList wide; // the wide terms of the phrase tokens, once each
    for (qsizetype a = 0; a < phraseTokens; ++a) {
        // Order matters in a phrase and a word can follow itself, so 3 tokens give 9 phrases.
        for (qsizetype b = 0; b < phraseTokens; ++b)
            terms << ftsQuoted(common[a] + QLatin1Char(' ') + common[b]);
        if (!wide.contains(wideTerm(common[a])))
            wide << wideTerm(common[a]);
    }
    // The closest rung of the relaxing search joins wide terms.
    for (const QString& a : wide) {
        for (const QString& b : wide)
            terms << a + QStringLiteral(" + ") + b;
    }

    SqlStatement insert = db.prepare(QStringLiteral("INSERT INTO word_set(term, bits) VALUES(?1, ?2)"));
    for (const QString& term : terms) {
        // The index's own answer, so the sets can never differ from it.
        SqlStatement rows = db.prepare(QStringLiteral("SELECT rowid FROM verse_fts WHERE verse_fts MATCH ?1"), term);
        RowBits bits;
        int count = 0;
        bool fits = true;
        while (fits && rows.next()) {
            const qint64 row = rows.integer(0);
            // A set has to stand for the whole answer of the index, so one row outside the range
            // discards the term instead of leaving that row out.
            fits = row >= 0 && row < kMaxRows;
            if (!fits)
                break;
            // Row 130 falls in word 2 (130 / 64) at bit 2 (130 % 64).
            const auto word = size_t(row >> 6);
            if (word >= bits.size())
                bits.resize(word + 1, 0);
            bits[word] |= quint64(1) << (row & 63);
            ++count;
        }
        if (!fits || count < minRows)
            continue;
        insert.reset();
        insert.bind(1, term);
        insert.bind(2, encode(bits));
        insert.runToEnd();
    }
}

} // namespace qf
