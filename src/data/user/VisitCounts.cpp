#include "data/user/VisitCounts.h"

#include <algorithm>
#include <utility>

#include <QSet>

#include "platform/Errors.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlTransaction.h"

namespace qf {

namespace {

const QString kTriggerNames[] = {QStringLiteral("history_heat_ins"), QStringLiteral("history_heat_del"),
                                 QStringLiteral("history_heat_upd")};

// One counting level: what a history line adds to heat.
struct Rule
{
    int level;
    const char* chapter; // column, or "0"
    const char* verse;
    const char* extra; // condition beyond the book being an integer
};

const Rule kRules[] = {
    {0, "0", "0", ""},
    {1, "nchapter", "0", " AND typeof(%1nchapter)='integer'"},
    {2, "nchapter", "nverse",
     " AND typeof(%1nchapter)='integer' AND typeof(%1nverse)='integer' AND (%1kind='strongs' OR %1extra='v')"},
};

QString column(const QString& prefix, const char* name)
{
    const QString text = QString::fromLatin1(name);
    if (text == QStringLiteral("0"))
        return text;
    return prefix + text;
}

// prefix is "NEW.", "OLD." or empty.
QString condition(const Rule& rule, const QString& prefix)
{
    QString test = QStringLiteral("typeof(") + prefix + QStringLiteral("book)='integer'");
    QString extra = QString::fromLatin1(rule.extra);
    if (!extra.isEmpty())
        test += extra.replace(QStringLiteral("%1"), prefix);
    return test;
}

QString grouping(const Rule& rule)
{
    QString group = QStringLiteral("book");
    if (QString::fromLatin1(rule.chapter) != QStringLiteral("0"))
        group += QStringLiteral(", nchapter");
    if (QString::fromLatin1(rule.verse) != QStringLiteral("0"))
        group += QStringLiteral(", nverse");
    return group;
}

// A line inside the owed range is left to the fill steps: counting it here as well would count it
// twice, and taking it away would take counts it never added. Lines up to counted_from were left
// uncounted on purpose (a fresh start or a recount from a date) and are never counted either.
QString counted(const QString& prefix)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM heat_meta WHERE (pending_upto IS NOT NULL"
                          " AND %1id > COALESCE(pending_from, 0) AND %1id <= pending_upto)"
                          " OR %1id <= counted_from)")
        .arg(prefix);
}

// A new line counts unless it is owed. SQLite hands out ids above the highest row, so after the
// newest uncounted lines were deleted a new line may get an id at or below counted_from: the marker
// then drops below it and the line counts like any other. Only a line given an id by hand between
// uncounted lines stays uncounted with them.
const char* const kNewLineCounts =
    "NOT EXISTS (SELECT 1 FROM heat_meta WHERE (pending_upto IS NOT NULL AND NEW.id > COALESCE(pending_from, 0) "
    "AND NEW.id <= pending_upto) OR (NEW.id <= counted_from AND EXISTS (SELECT 1 FROM history WHERE id > NEW.id "
    "AND id <= heat_meta.counted_from)))";
const char* const kLowerMarker = "UPDATE heat_meta SET counted_from = NEW.id - 1 WHERE counted_from >= NEW.id;";

// With `guarded` each statement tests the owed range itself; else the trigger's WHEN does.
QString countingUp(const QString& prefix, bool guarded)
{
    const QString guard = guarded ? QStringLiteral(" AND ") + counted(prefix) : QString();
    QStringList lines;
    for (const Rule& rule : kRules)
        lines << QStringLiteral("INSERT INTO heat(level, book, chapter, verse, n) SELECT %1, %2book, %3, %4, 1 WHERE "
                                "%5%6 ON CONFLICT(level, book, chapter, verse) DO UPDATE SET n = n + 1;")
                     .arg(rule.level)
                     .arg(prefix, column(prefix, rule.chapter), column(prefix, rule.verse), condition(rule, prefix),
                          guard);
    return lines.join(QLatin1Char('\n'));
}

QString countingDown(const QString& prefix, bool guarded)
{
    const QString guard = guarded ? QStringLiteral(" AND ") + counted(prefix) : QString();
    QStringList lines;
    for (const Rule& rule : kRules) {
        const QString place = QStringLiteral("level=%1 AND book=%2book AND chapter=%3 AND verse=%4")
                                  .arg(rule.level)
                                  .arg(prefix, column(prefix, rule.chapter), column(prefix, rule.verse));
        const QString test = condition(rule, prefix) + guard;
        lines << QStringLiteral("UPDATE heat SET n = n - 1 WHERE %1 AND %2;").arg(place, test);
        lines << QStringLiteral("DELETE FROM heat WHERE %1 AND n <= 0 AND %2;").arg(place, test);
    }
    return lines.join(QLatin1Char('\n'));
}

QMap<int, int> readCounts(SqlStatement rows)
{
    QMap<int, int> counts;
    while (rows.next()) {
        const auto key = rows.maybeInteger(0);
        const auto n = rows.maybeInteger(1);
        if (key && n)
            counts.insert(int(*key), int(*n));
    }
    return counts;
}

} // namespace

VisitCounts::VisitCounts(SqlDatabase& db, std::function<void()> saved) : m_db(db), m_saved(std::move(saved)) {}

QStringList VisitCounts::countStatements(const QString& where, bool upsert)
{
    QStringList statements;
    for (const Rule& rule : kRules) {
        QString statement = QStringLiteral("INSERT INTO heat(level, book, chapter, verse, n) SELECT %1, book, %2, %3, "
                                           "COUNT(*) FROM history WHERE %4 AND %5 GROUP BY %6")
                                .arg(rule.level)
                                .arg(column({}, rule.chapter), column({}, rule.verse), where,
                                     condition(rule, QString()), grouping(rule));
        if (upsert)
            statement += QStringLiteral(" ON CONFLICT(level, book, chapter, verse) DO UPDATE SET n = n + excluded.n");
        statements << statement;
    }
    return statements;
}

QString VisitCounts::countedCondition()
{
    return QStringLiteral("id > COALESCE((SELECT counted_from FROM heat_meta), 0)");
}

QStringList VisitCounts::triggerStatements()
{
    const QString newRow = QStringLiteral("NEW.");
    const QString oldRow = QStringLiteral("OLD.");
    // One WHEN test is cheaper to prepare with every insert than one per statement.
    return {
        QStringLiteral("CREATE TRIGGER history_heat_ins AFTER INSERT ON history WHEN %1 BEGIN\n%2\n%3\nEND")
            .arg(QString::fromLatin1(kNewLineCounts), QString::fromLatin1(kLowerMarker), countingUp(newRow, false)),
        QStringLiteral("CREATE TRIGGER history_heat_del AFTER DELETE ON history WHEN %1 BEGIN\n%2\nEND")
            .arg(counted(oldRow), countingDown(oldRow, false)),
        // id is named too, so that a line moved into or out of the owed range is followed exactly.
        QStringLiteral("CREATE TRIGGER history_heat_upd AFTER UPDATE OF id, book, nchapter, nverse, kind, extra ON "
                       "history BEGIN\n%1\n%2\nEND")
            .arg(countingDown(oldRow, true), countingUp(newRow, true)),
    };
}

bool VisitCounts::isCurrent()
{
    SqlStatement names = m_db.prepare(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE (type='table' AND name IN ('heat', 'heat_meta')) OR "
        "(type='trigger' AND name IN ('history_heat_ins', 'history_heat_del', 'history_heat_upd'))"));
    QSet<QString> found;
    const QStringList triggers = triggerStatements();
    while (names.next()) {
        const QString name = names.textOr(1);
        found.insert(name);
        // Triggers of another form (such as those that counted owed lines twice) are made anew.
        for (int i = 0; i < 3; ++i)
            if (name == kTriggerNames[i] && names.textOr(2) != triggers[i])
                return false;
    }
    if (found.size() != 5 || !m_db.columns(QStringLiteral("heat_meta")).contains(QStringLiteral("counted_from")))
        return false;
    SqlStatement version = m_db.prepare(QStringLiteral("SELECT version FROM heat_meta"));
    if (!version.next() || version.maybeInteger(0) != kVersion)
        return false;
    return !version.next();
}

void VisitCounts::setUp()
{
    if (!isCurrent())
        rebuild(false, false, qint64(0), false);
}

void VisitCounts::remake(bool clearHistory, bool later)
{
    if (later)
        rebuildNow(clearHistory, false, qint64(0), false);
    else
        rebuildNow(clearHistory, true, std::nullopt, false);
}

void VisitCounts::recountFrom(qint64 since)
{
    std::optional<qint64> first;
    {
        SqlStatement row = m_db.prepare(QStringLiteral("SELECT MIN(id) FROM history WHERE ts >= ?"), since);
        if (row.next())
            first = row.maybeInteger(0);
    }
    rebuildNow(false, false, first ? std::optional<qint64>(*first - 1) : std::nullopt, true);
}

void VisitCounts::startFresh()
{
    rebuildNow(false, false, std::nullopt, true);
}

void VisitCounts::rebuildNow(bool clearHistory, bool fillNow, std::optional<qint64> owedAbove, bool leaveOlder)
{
    SqlTransaction::run(m_db, [&] { rebuild(clearHistory, fillNow, owedAbove, leaveOlder); });
    m_saved();
}

void VisitCounts::rebuild(bool clearHistory, bool fillNow, std::optional<qint64> owedAbove, bool leaveOlder)
{
    {
        for (const QString& name : kTriggerNames)
            m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + name);
        if (clearHistory) {
            m_db.exec(QStringLiteral("DELETE FROM history"));
            m_db.exec(QStringLiteral("DELETE FROM reading_trail"));
        }
        m_db.exec(QStringLiteral("DROP TABLE IF EXISTS heat"));
        m_db.exec(QStringLiteral("CREATE TABLE heat(level INT NOT NULL, book INT NOT NULL, chapter INT NOT NULL, "
                                 "verse INT NOT NULL, n INT NOT NULL, PRIMARY KEY(level, book, chapter, verse)) "
                                 "WITHOUT ROWID"));
        // Counted before the triggers exist, so nothing is counted twice.
        if (fillNow)
            for (const QString& statement : countStatements(QStringLiteral("1"), false))
                m_db.exec(statement);
        qint64 top = 0;
        {
            SqlStatement row = m_db.prepare(QStringLiteral("SELECT COALESCE(MAX(id), 0) AS m FROM history"));
            if (row.next())
                top = row.integerOr(0, 0);
        }
        const bool owes = owedAbove && top > *owedAbove;
        // The lines that stay uncounted on purpose: all of them, or those below the owed range.
        const qint64 uncountedUpto = leaveOlder ? (owedAbove ? std::min(*owedAbove, top) : top) : 0;
        m_db.exec(QStringLiteral("DROP TABLE IF EXISTS heat_meta"));
        m_db.exec(QStringLiteral(
            "CREATE TABLE heat_meta(version INT NOT NULL, pending_from INT, pending_upto INT, counted_from INT)"));
        m_db.run(
            QStringLiteral("INSERT INTO heat_meta(version, pending_from, pending_upto, counted_from) VALUES (?,?,?,?)"),
            kVersion, owes ? std::optional<qint64>(*owedAbove) : std::nullopt,
            owes ? std::optional<qint64>(top) : std::nullopt,
            uncountedUpto > 0 ? std::optional<qint64>(uncountedUpto) : std::nullopt);
        for (const QString& statement : triggerStatements())
            m_db.exec(statement);
    }
}

bool VisitCounts::owed()
{
    return m_db.prepare(QStringLiteral("SELECT 1 FROM heat_meta WHERE pending_upto IS NOT NULL")).next();
}

bool VisitCounts::fillStep()
{
    qint64 from = 0;
    qint64 upto = 0;
    {
        SqlStatement row = m_db.prepare(
            QStringLiteral("SELECT pending_from, pending_upto FROM heat_meta WHERE pending_upto IS NOT NULL"));
        if (!row.next())
            return false;
        from = row.integerOr(0, 0);
        upto = row.integerOr(1, 0);
    }
    const qint64 next = std::min(from + kStep, upto);
    const bool more = next < upto;
    SqlTransaction::run(m_db, [&] {
        for (const QString& statement : countStatements(QStringLiteral("id > ?1 AND id <= ?2")))
            m_db.run(statement, from, next);
        if (more)
            m_db.run(QStringLiteral("UPDATE heat_meta SET pending_from = ?"), next);
        else
            m_db.exec(QStringLiteral("UPDATE heat_meta SET pending_from = NULL, pending_upto = NULL"));
    });
    m_saved();
    return more;
}

QMap<int, int> VisitCounts::books()
{
    return readCounts(m_db.prepare(QStringLiteral("SELECT book, n FROM heat WHERE level=0")));
}

QMap<int, int> VisitCounts::chapters(int book)
{
    return readCounts(m_db.prepare(QStringLiteral("SELECT chapter, n FROM heat WHERE level=1 AND book=?"), book));
}

QMap<int, int> VisitCounts::verses(int book, int chapter)
{
    return readCounts(m_db.prepare(QStringLiteral("SELECT verse, n FROM heat WHERE level=2 AND book=? AND chapter=?"),
                                   book, chapter));
}

} // namespace qf
