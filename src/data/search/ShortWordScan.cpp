/*
 * Rewrites an FTS5 expression, token by token, as an SQL condition of instr tests with bound
 * values. A first pass looks for a short term; if there is one, a second pass converts the whole
 * expression, long terms included. Scan texts and terms both lose their spaces so that they can
 * meet. Terms are not folded here, so the expression has to arrive folded like the scan text.
 */
#include "data/search/ShortWordScan.h"

#include <QRegularExpression>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "platform/sql/SqlTransaction.h"

namespace qf {

namespace {

const QString kUnitHay = QStringLiteral("(SELECT s.t FROM temp.qf_scan s WHERE s.seq = u.seq)");

const QRegularExpression& matchToken()
{
    // The quoted string is the first alternative, so an operator or bracket inside quotes is taken
    // as text. Group 1 is the inside of the quotes; a star after them is swallowed, since a
    // substring test finds beginnings anyway.
    static const QRegularExpression pattern(
        QStringLiteral(R"re("((?:[^"]|"")*)"\*?|NEAR\(|,\s*\d+\)|\(|\)|\bAND\b|\bOR\b|\bNOT\b|\+)re"));
    return pattern;
}

QString needleOf(const QString& quoted)
{
    QString needle = quoted;
    needle.replace(QLatin1String("\"\""), QLatin1String("\""));
    needle.remove(QLatin1Char(' '));
    return needle;
}

qsizetype codePoints(const QString& text)
{
    // A surrogate pair counts once: two characters outside the basic plane have size 4 but count
    // 2, so they are still short.
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    }
    return count;
}

} // namespace

ShortWordScan::ShortWordScan(LangDb& edition) : m_edition(edition) {}

bool ShortWordScan::hasShortWord(const QString& expression) const
{
    if (!m_edition.charMode())
        return false;
    auto tokens = matchToken().globalMatch(expression);
    while (tokens.hasNext()) {
        const QRegularExpressionMatch token = tokens.next();
        if (token.capturedStart(1) >= 0 && codePoints(needleOf(token.captured(1))) < 3)
            return true;
    }
    return false;
}

std::optional<SqlCondition> ShortWordScan::scanWhere(const QString& expression, const QStringList& hays)
{
    // With H as the tested text, ("ab" NOT "c") becomes ((instr(H, ?) > 0) AND NOT (instr(H, ?) >
    // 0)). NEAR and + lose distance and order: their terms only have to occur.
    if (!hasShortWord(expression))
        return std::nullopt;
    QStringList tested = hays;
    if (tested.isEmpty()) {
        ensureScanTable();
        tested << kUnitHay;
    }

    SqlCondition condition;
    // True after a term or closing bracket. A term or opening bracket coming next is FTS5's
    // unwritten AND, which SQL needs spelled out.
    bool afterTerm = false;
    auto tokens = matchToken().globalMatch(expression);
    while (tokens.hasNext()) {
        const QRegularExpressionMatch token = tokens.next();
        const QString text = token.captured(0);
        if (token.capturedStart(1) >= 0) {
            if (afterTerm)
                condition.text += QStringLiteral(" AND ");
            const QString needle = needleOf(token.captured(1));
            QStringList tests;
            for (const QString& hay : tested) {
                tests << QStringLiteral("instr(") + hay + QStringLiteral(", ?) > 0");
                // One value per placeholder, added in the order the question marks are written.
                condition.values << SqlValue(needle);
            }
            condition.text += QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
            afterTerm = true;
        } else if (text == QLatin1String("(") || text == QLatin1String("NEAR(")) {
            if (afterTerm)
                condition.text += QStringLiteral(" AND ");
            condition.text += QLatin1Char('(');
            afterTerm = false;
        } else if (text == QLatin1String(")") || text.startsWith(QLatin1Char(','))) {
            condition.text += QLatin1Char(')');
            afterTerm = true;
        } else if (text == QLatin1String("NOT")) {
            condition.text += QStringLiteral(" AND NOT ");
            afterTerm = false;
        } else if (text == QLatin1String("OR")) {
            condition.text += QStringLiteral(" OR ");
            afterTerm = false;
        } else { // "AND" and "+"
            condition.text += QStringLiteral(" AND ");
            afterTerm = false;
        }
    }
    return condition;
}

void ShortWordScan::ensureScanTable()
{
    if (m_built)
        return;
    SqlDatabase& db = m_edition.db();
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS qf_scan (seq INTEGER PRIMARY KEY, t TEXT NOT NULL)"));
    // Rows of an earlier fill on this connection would collide on the primary key.
    db.exec(QStringLiteral("DELETE FROM temp.qf_scan"));
    SqlStatement insert = db.prepare(QStringLiteral("INSERT INTO temp.qf_scan (seq, t) VALUES (?, ?)"));
    const CharFoldMap& fold = m_edition.charFold();
    SqlTransaction::run(db, [&] {
        SqlStatement rows = db.prepare(QStringLiteral("SELECT seq, sup, text FROM unit"));
        while (rows.next()) {
            QString text = plainText(rows.textOr(1)) + plainText(rows.textOr(2));
            text.remove(QLatin1Char(' '));
            // SQLite refuses to bind to a statement that has been stepped and not reset.
            insert.reset();
            insert.bind(1, rows.integer(0));
            insert.bind(2, LangDb::foldChars(text, fold));
            insert.runToEnd();
        }
    });
    ++m_fills;
    m_built = true;
}

} // namespace qf
