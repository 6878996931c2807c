/*
 * Answers questions about the words of one edition: where an id is tagged, its gloss, lexicon
 * texts and sense lines, and which words render it. Every answer is read through the LangDb given
 * at construction, and a table known to be optional is probed first, so an edition without it
 * answers empty or falls back. Renderings come from stored rows where the cap allows, otherwise
 * they are counted by walking the occurrences and splitting each unit into words. Recent
 * occurrence lists are kept, so repeated questions and the counting share one read.
 */
#include "data/scripture/EditionLexicon.h"

#include <QHash>
#include <QSet>

#include "data/records/Folding.h"
#include "data/records/OrderedCounts.h"
#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "platform/Errors.h"

namespace qf {

namespace {

constexpr int kGlossLimit = 40;

// Narrows without a range check, so use it only for columns whose values fit an int.
int toInt(qint64 value)
{
    return static_cast<int>(value);
}

// The form most often printed; of equal counts a lower-case one (the last such met).
QString commonestForm(const QString& folded, const OrderedCounts& printed)
{
    // The folded word stays the answer when every printed form is empty.
    QString best = folded;
    // Below any real count, so the first non-empty form is always taken.
    int bestCount = -1;
    for (const auto& [form, count] : printed.inOrder()) {
        if (form.isEmpty())
            continue;
        // With "Word" 3 and "word" 3, "Word" wins first and "word" replaces it on the tie; in the
        // other order "word" stays. Forms in a script without case pass the lower-case test, so
        // there the last of equals wins.
        if (count > bestCount || (count == bestCount && form == form.toLower())) {
            best = form;
            bestCount = count;
        }
    }
    return best;
}

} // namespace

QList<Word> editionWords(LangDb& edition, const Unit& unit)
{
    QList<Word> words = parseTagged(unit.text);
    if (edition.charMode())
        words = runWords(words);
    return words;
}

// The two lists are bounds-checked separately: a missing or empty form falls back to the row's own
// word, and an index outside both gives an empty string.
QString RenderingTable::shown(qsizetype i) const
{
    if (i >= 0 && i < forms.size() && !forms[i].isEmpty())
        return forms[i];
    return i >= 0 && i < rows.size() ? rows[i].first : QString();
}

EditionLexicon::EditionLexicon(LangDb& edition) : m_edition(edition) {}

// Keeps the latest answers, most recently used first. Id, limit and scope must all match, since
// each of them changes the list.
QList<Unit> EditionLexicon::occurrences(const QString& id, int limit, const SearchScope& scope)
{
    for (qsizetype i = 0; i < m_keptOccurrences.size(); ++i) {
        const KeptOccurrences& kept = m_keptOccurrences[i];
        if (kept.id == id && kept.limit == limit && kept.scope == scope) {
            // The move shifts the entries, so `kept` must not be read after it; the match is now
            // the first entry.
            m_keptOccurrences.move(i, 0);
            return m_keptOccurrences.first().units;
        }
    }
    QList<Unit> units = readOccurrences(id, limit, scope);
    m_keptOccurrences.prepend(KeptOccurrences{id, limit, scope, units});
    // A miss adds one entry, so dropping the last one is enough to hold the bound.
    if (m_keptOccurrences.size() > kKeptOccurrences)
        m_keptOccurrences.removeLast();
    return units;
}

QList<Unit> EditionLexicon::readOccurrences(const QString& id, int limit, const SearchScope& scope)
{
    // Only the sequence numbers are sorted (a unit tagged twice stays listed twice); the units and
    // their King James places are read for the numbers kept.
    const SqlCondition condition = scope.sql();
    // The scope's text follows the id test directly, so it must be empty or bring its own AND.
    // Placeholders are bound in the order they appear: id, scope values, limit, offset.
    SqlStatement rows = m_edition.db().prepare(
        QStringLiteral("SELECT u.seq FROM tag t JOIN unit u ON u.book=t.book AND u.chapter=t.chapter AND "
                       "u.verse=t.verse WHERE t.strongs=? ") +
        condition.text + QStringLiteral(" ORDER BY u.seq LIMIT ? OFFSET ?"));
    int next = bindValues(rows, {SqlValue(id)});
    next = bindValues(rows, condition.values, next);
    rows.bind(next++, limit);
    rows.bind(next, 0);
    QList<qint64> seqs;
    while (rows.next())
        seqs.append(rows.integer(0));
    return m_edition.unitsBySeqs(seqs);
}

// Counts tag rows, so a unit tagged twice with the id counts twice. A book without occurrences has
// no entry.
BookCounts EditionLexicon::occurrenceCounts(const QString& id, const SearchScope& scope)
{
    const SqlCondition condition = scope.copyWith().sql();
    SqlStatement rows = m_edition.db().prepare(
        QStringLiteral("SELECT u.book AS b, COUNT(*) AS n FROM tag t JOIN unit u ON u.book=t.book AND "
                       "u.chapter=t.chapter AND u.verse=t.verse WHERE t.strongs=? ") +
        condition.text + QStringLiteral(" GROUP BY u.book"));
    const int next = bindValues(rows, {SqlValue(id)});
    bindValues(rows, condition.values, next);
    BookCounts counts;
    while (rows.next())
        counts.insert(toInt(rows.integer(0)), toInt(rows.integer(1)));
    return counts;
}

int EditionLexicon::occurrenceCount(const QString& id)
{
    SqlStatement row = m_edition.db().prepare(QStringLiteral("SELECT COUNT(*) AS n FROM tag WHERE strongs=?"), id);
    // COUNT(*) without grouping yields one row even when nothing matches, so the result of next()
    // needs no test.
    row.next();
    return toInt(row.integer(0));
}

QStringList EditionLexicon::searchGloss(const QString& text)
{
    QString stripped = text;
    // Both are LIKE wildcards: left in, "a_c" would also find "abc". Text that is empty after this
    // matches any gloss, giving just the shortest ones up to the limit.
    stripped.remove(QLatin1Char('%')).remove(QLatin1Char('_'));
    SqlStatement rows =
        m_edition.db().prepare(QStringLiteral("SELECT id FROM gloss WHERE text LIKE ? ORDER BY LENGTH(text) LIMIT ?"),
                               QStringLiteral("%") + stripped + QStringLiteral("%"), kGlossLimit);
    QStringList ids;
    while (rows.next())
        ids.append(rows.text(0));
    return ids;
}

std::optional<QString> EditionLexicon::gloss(const QString& id)
{
    SqlStatement row = m_edition.db().prepare(QStringLiteral("SELECT text FROM gloss WHERE id=?"), id);
    if (!row.next())
        return std::nullopt;
    return row.text(0);
}

LexTexts EditionLexicon::lex(const QString& id)
{
    if (!m_edition.hasLex())
        return {};
    SqlStatement row = m_edition.db().prepare(QStringLiteral("SELECT derivation, definition FROM lex WHERE id=?"), id);
    if (!row.next())
        return {};
    return LexTexts{row.textOr(0), row.textOr(1)};
}

// Reuses LexTexts for other columns: the first text is the name meaning and the second the notes.
LexTexts EditionLexicon::lexExtras(const QString& id)
{
    if (!m_edition.hasLexExtras())
        return {};
    SqlStatement row = m_edition.db().prepare(QStringLiteral("SELECT name_meaning, notes FROM lex WHERE id=?"), id);
    if (!row.next())
        return {};
    return LexTexts{row.textOr(0), row.textOr(1)};
}

LexTexts EditionLexicon::xcell(const QString& id)
{
    // The guard is the one for the lexicon as a whole, so an edition that passes it must also have
    // table xcell.
    if (!m_edition.hasLex())
        return {};
    SqlStatement row =
        m_edition.db().prepare(QStringLiteral("SELECT derivation, definition FROM xcell WHERE id=?"), id);
    if (!row.next())
        return {};
    return LexTexts{row.textOr(0), row.textOr(1)};
}

QList<SenseLine> EditionLexicon::senses(const QString& id)
{
    QList<SenseLine> lines;
    if (!m_edition.hasLex())
        return lines;
    SqlStatement rows =
        m_edition.db().prepare(QStringLiteral("SELECT depth, text FROM sense WHERE id=? ORDER BY ord"), id);
    while (rows.next())
        lines.append(SenseLine{toInt(rows.integer(0)), rows.text(1)});
    return lines;
}

QString EditionLexicon::renderingWords(const Ref& place, const QString& id)
{
    SqlDatabase& db = m_edition.db();
    // Column words may be absent, and naming it in the SELECT would then fail. Its position is
    // looked up instead and used on SELECT *.
    const qsizetype column = db.columns(QStringLiteral("tag")).indexOf(QLatin1String("words"));
    SqlStatement row =
        db.prepare(QStringLiteral("SELECT * FROM tag WHERE strongs=? AND book=? AND chapter=? AND verse=?"), id,
                   place.book, place.chapter, place.verse);
    if (column < 0 || !row.next() || row.isNull(int(column)))
        return {};
    return row.text(int(column));
}

bool EditionLexicon::storesRenderings()
{
    if (!m_storesRenderings)
        m_storesRenderings = m_edition.has(QStringLiteral("rendering"));
    return *m_storesRenderings;
}

bool EditionLexicon::storesRelated()
{
    if (!m_storesRelated)
        m_storesRelated = m_edition.has(QStringLiteral("related"));
    return *m_storesRelated;
}

RenderingTable EditionLexicon::renderings(const QString& id, int cap)
{
    // A stored table is final even when it has no rows; counting happens only when
    // storedRenderings gives nothing at all.
    if (std::optional<RenderingTable> stored = storedRenderings(id, cap))
        return *std::move(stored);
    return countRenderings(id, cap);
}

std::optional<RenderingTable> EditionLexicon::storedRenderings(const QString& id, int cap)
{
    if ((cap != kRenderingCap && cap != kRelatedRenderingCap) || !storesRenderings())
        return std::nullopt;
    // The small cap's rows are stored only for ids with more units than that: the others count
    // the same units under either cap.
    const int total = occurrenceCount(id);
    // If the small cap were 100, an id with 250 occurrences would read its small-cap rows, while
    // one with 80 would read the kRenderingCap rows, because both caps take in all 80.
    const int storedCap =
        cap == kRelatedRenderingCap && total > kRelatedRenderingCap ? kRelatedRenderingCap : kRenderingCap;
    SqlStatement rows = m_edition.db().prepare(
        QStringLiteral("SELECT word, form, n FROM rendering WHERE strongs=? AND cap=? ORDER BY ord"), id, storedCap);
    RenderingTable table;
    while (rows.next()) {
        // Rows and forms grow together, as shown() pairs them by index.
        table.rows.append({rows.text(0), toInt(rows.integer(2))});
        table.forms.append(rows.text(1));
    }
    // Compared with the cap asked for, not the one whose rows were read.
    table.capped = total > cap;
    return table;
}

// Nothing means the edition has no such table; an empty list means the table holds no rows for the
// id.
std::optional<QList<WordFamily>> EditionLexicon::storedRelated(const QString& id)
{
    if (!storesRelated())
        return std::nullopt;
    SqlStatement rows = m_edition.db().prepare(
        QStringLiteral("SELECT id, hits, total, forms FROM related WHERE strongs=? ORDER BY ord"), id);
    QList<WordFamily> families;
    while (rows.next()) {
        // Folded forms hold no white space, so one space parts them.
        families.append(WordFamily{rows.text(0), toInt(rows.integer(1)), toInt(rows.integer(2)),
                                   rows.text(3).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    return families;
}

// Keeps two tallies per folded word: the listed units that hold it, which gives the rows, and each
// printing of its forms, which picks the form to show.
RenderingTable EditionLexicon::countRenderings(const QString& id, int cap)
{
    const int total = occurrenceCount(id);
    OrderedCounts unitCounts;
    QHash<QString, OrderedCounts> printed;
    const QString& lang = m_edition.lang();
    for (const Unit& unit : occurrences(id, cap)) {
        QSet<QString> seen;
        for (const Word& word : editionWords(m_edition, unit)) {
            if (!word.tags.contains(id))
                continue;
            const QString folded = foldWord(word.text, lang);
            if (folded.isEmpty())
                continue;
            // If "Love" and "love" in one unit both fold to "love", the row gains 1 while each
            // printed form gains 1.
            if (!seen.contains(folded)) {
                seen.insert(folded);
                unitCounts.add(folded);
            }
            printed[folded].add(printedForm(word.text, lang));
        }
    }
    RenderingTable table;
    table.rows = unitCounts.byCount();
    table.capped = total > cap;
    // Runs over the sorted rows so that each form lands at the index of its word.
    for (const auto& row : std::as_const(table.rows))
        table.forms.append(commonestForm(row.first, printed.value(row.first)));
    return table;
}

QString printedForm(const QString& word, const QString& lang)
{
    QString form = stripEndPunct(word);
    // Drops the Hebrew cantillation marks and keeps the vowel points, which start at U+05B0, so
    // that words differing only in accents count as one form.
    form.removeIf([](QChar c) { return c.unicode() >= 0x0591 && c.unicode() <= 0x05AF; });
    if (lang == QLatin1String("fr"))
        form = dropFrenchAffixes(form, Qt::CaseInsensitive);
    return form;
}

} // namespace qf
