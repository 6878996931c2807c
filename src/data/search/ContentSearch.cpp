/*
 * Turns a typed query into one full-text expression and answers it from content_fts, either by the
 * character scan or by the index. contentCounts and searchContent take the same path: contentMatch
 * builds the expression, contentRows tries the scan, and the MATCH query runs only when the scan
 * gives nothing. The rows of the last scan are kept with their expression, so counting and then
 * listing the same query scans the table once. Database errors are reported through LangSearch by
 * those two methods, while contentRows and archaic let them through to the caller.
 */
#include "data/search/ContentSearch.h"

#include <array>

#include <QHash>

#include "data/records/Folding.h"
#include "data/scripture/LangDb.h"
#include "data/search/LangSearch.h"
#include "data/search/ShortWordScan.h"
#include "platform/EnumTexts.h"
#include "platform/Errors.h"

namespace qf {

namespace {

// The texts as they stand in the kind column. The CASE in contentRows spells them out again, so a
// changed text must be changed there too.
constexpr EnumText<ContentKind> kKindNames[] = {{ContentKind::Topic, u"topic"},
                                                {ContentKind::Heading, u"heading"},
                                                {ContentKind::Strongs, u"strongs"},
                                                {ContentKind::Oldword, u"oldword"}};

// Gives "?,?,?" for 3. For 0 it gives an empty text, and SQLite takes "IN ()" as a list that
// matches nothing.
QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

QString contentKindName(ContentKind kind)
{
    return enumText(kKindNames, kind);
}

std::optional<ContentKind> contentKindFromName(const QString& name)
{
    return enumFromText(kKindNames, name);
}

ContentSearch::ContentSearch(LangDb& edition, LangSearch& search) : m_edition(edition), m_search(search) {}

QString ContentSearch::contentMatch(const QString& query, MatchMode mode)
{
    const QString folded = ftsQuery(m_search.foldQuery(query), mode);
    if (m_edition.contentFolded())
        return folded;
    // An unfolded pack is asked for both spellings; the brackets keep the operators inside each
    // half from mixing with the OR between them.
    const QString plain = ftsQuery(query, mode);
    // A query that folds to nothing is searched plain: "(...) OR ()" is no expression.
    if (plain != folded && !plain.isEmpty() && !folded.isEmpty())
        return QLatin1Char('(') + plain + QStringLiteral(") OR (") + folded + QLatin1Char(')');
    return plain;
}

std::optional<ContentRows> ContentSearch::contentRows(const QString& expression)
{
    if (!m_edition.contentFolded())
        return std::nullopt;
    // The expression alone is a sufficient key, because the scan covers all kinds without a limit;
    // callers pick kinds and cut the list afterwards.
    if (m_lastScanExpression && *m_lastScanExpression == expression)
        return m_lastScanRows;
    ShortWordScan& scan = m_search.scan();
    const std::optional<SqlCondition> condition =
        scan.scanWhere(expression, {QStringLiteral("title_f"), QStringLiteral("text_f")});
    if (!condition)
        return std::nullopt;
    // The same test on the title alone serves as a sort key: it yields 1 or 0, so DESC puts title
    // matches before those found only in the text. It is read unchecked, so scanWhere must give a
    // condition here whenever it gave one for both columns.
    const std::optional<SqlCondition> inTitle = scan.scanWhere(expression, {QStringLiteral("title_f")});

    SqlStatement rows = m_edition.db().prepare(
        QStringLiteral("SELECT rowid AS id, kind FROM content_fts WHERE (") + condition->text +
        QStringLiteral(") ORDER BY (") + inTitle->text +
        QStringLiteral(") DESC, CASE kind WHEN 'topic' THEN 0 WHEN 'heading' THEN 1 WHEN 'strongs' THEN 2 WHEN "
                       "'oldword' THEN 3 ELSE 4 END, LENGTH(title_f), rowid"));
    // The inner call runs first and returns the next free index, so the WHERE values come before
    // the ORDER BY values, as their marks do in the SQL.
    bindValues(rows, inTitle->values, bindValues(rows, condition->values));
    ContentRows found;
    while (rows.next()) {
        if (const std::optional<ContentKind> kind = contentKindFromName(rows.textOr(1)))
            found.append({*kind, rows.integer(0)});
    }
    // Stored only after the last row is read, so an error on the way leaves the earlier expression
    // and its rows matching each other.
    m_lastScanExpression = expression;
    m_lastScanRows = found;
    return found;
}

QMap<ContentKind, int> ContentSearch::contentCounts(const QString& query, MatchMode mode)
{
    if (!m_edition.hasContent())
        return {};
    const QString expression = contentMatch(query, mode);
    if (expression.isEmpty())
        return {};
    QMap<ContentKind, int> counts;
    try {
        if (const std::optional<ContentRows> scanned = contentRows(expression)) {
            for (const auto& [kind, id] : *scanned)
                counts[kind] += 1;
            return counts;
        }
        SqlStatement rows = m_edition.db().prepare(
            QStringLiteral("SELECT kind, COUNT(*) AS n FROM content_fts WHERE content_fts MATCH ? GROUP BY kind"),
            expression);
        while (rows.next()) {
            if (const std::optional<ContentKind> kind = contentKindFromName(rows.textOr(0)))
                counts.insert(*kind, int(rows.integer(1)));
        }
        return counts;
    } catch (const SqlError& error) {
        m_search.reportFailure(error, QStringLiteral("content counts "));
        return {};
    }
}

QList<ContentHit> ContentSearch::searchContent(const QString& query, const QSet<ContentKind>& kinds, int limit,
                                               MatchMode mode)
{
    if (!m_edition.hasContent())
        return {};
    const QString expression = contentMatch(query, mode);
    if (expression.isEmpty())
        return {};
    QList<ContentHit> hits;
    try {
        const std::optional<ContentRows> scanned = contentRows(expression);
        if (!scanned) {
            // Only the index query filters by kind in SQL; the scan's rows are filtered further
            // down.
            QList<SqlValue> names;
            for (const EnumText<ContentKind>& row : kKindNames) {
                if (kinds.contains(row.value))
                    names << SqlValue(row.text.toString());
            }
            SqlStatement rows = m_edition.db().prepare(
                QStringLiteral(
                    "SELECT kind, ref, title, text FROM content_fts WHERE content_fts MATCH ? AND kind IN (") +
                placeholders(names.size()) + QStringLiteral(") ORDER BY rank LIMIT ?"));
            rows.bind(1, expression);
            // The limit takes the index after the last name: with two kinds the expression is 1,
            // the names are 2 and 3, and the limit is 4.
            rows.bind(bindValues(rows, names, 2), limit);
            while (rows.next()) {
                if (const std::optional<ContentKind> kind = contentKindFromName(rows.textOr(0)))
                    hits.append(ContentHit{*kind, rows.textOr(1), rows.textOr(2), rows.textOr(3)});
            }
            return hits;
        }

        QList<SqlValue> ids;
        // The limit counts only rows of the chosen kinds, so skipped kinds do not use it up.
        for (const auto& [kind, id] : *scanned) {
            if (ids.size() >= limit)
                break;
            if (kinds.contains(kind))
                ids << SqlValue(id);
        }
        if (ids.isEmpty())
            return {};
        SqlStatement rows =
            m_edition.db().prepare(QStringLiteral("SELECT rowid AS id, kind, ref, title, text FROM content_fts WHERE "
                                                  "rowid IN (") +
                                   placeholders(ids.size()) + QLatin1Char(')'));
        bindValues(rows, ids);
        // SQL promises no order for "rowid IN (...)", so the rows are gathered by id and then read
        // out in the order of the scan.
        QHash<qint64, ContentHit> byId;
        while (rows.next()) {
            if (const std::optional<ContentKind> kind = contentKindFromName(rows.textOr(1)))
                byId.insert(rows.integer(0), ContentHit{*kind, rows.textOr(2), rows.textOr(3), rows.textOr(4)});
        }
        for (const SqlValue& id : ids) {
            const auto found = byId.constFind(std::get<qint64>(id));
            if (found != byId.constEnd())
                hits.append(*found);
        }
        return hits;
    } catch (const SqlError& error) {
        m_search.reportFailure(error, QStringLiteral("search content "));
        return {};
    }
}

std::optional<OldWord> ContentSearch::archaic(const QString& word)
{
    if (!m_edition.hasArchaic())
        return std::nullopt;
    // The word is folded by the edition's language before the look-up, as the query compares it
    // with the stored word exactly.
    const QString folded = foldWord(word, m_edition.lang());
    if (folded.isEmpty())
        return std::nullopt;
    SqlStatement rows = m_edition.db().prepare(QStringLiteral("SELECT kind, note FROM archaic WHERE word=?"), folded);
    if (!rows.next())
        return std::nullopt;
    return OldWord{rows.textOr(0), rows.textOr(1)};
}

} // namespace qf
