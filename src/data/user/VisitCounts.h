#pragma once
// The visit counts behind the pickers' shading: table heat, kept from the history lines by three
// triggers, and the catch-up of lines still owed after a rebuild, counted in steps by id range.
// Invariant: heat holds exactly the counts of the lines outside the owed range and above
// heat_meta.counted_from (plus what a cut of the history chose to keep); the triggers leave lines
// inside the owed range to the fill steps, and lines up to counted_from (left uncounted on purpose by
// a fresh start or a recount from a date) alone, so deleting one takes nothing from newer lines.

#include <functional>
#include <optional>

#include <QMap>
#include <QString>
#include <QStringList>

namespace qf {

class SqlDatabase;

class VisitCounts
{
public:
    // Line ids counted by one fill step at most.
    static constexpr qint64 kStep = 5000;
    // The layout version kept in heat_meta.
    static constexpr qint64 kVersion = 2;

    // `saved` is called after every committed change.
    VisitCounts(SqlDatabase& db, std::function<void()> saved);

    // At every start: keeps the tables when they are complete and current, else rebuilds them with
    // the whole history owed. Runs inside the caller's transaction and does not call `saved`.
    // Throws SqlError.
    void setUp();
    // Rebuilds empty counts. With `clearHistory` the history and the trail are deleted too; with
    // `later` every present line is owed to the fill steps, else counted at once. Throws SqlError
    // (rolled back, the old counts stay).
    void remake(bool clearHistory, bool later);
    // Rebuild with only lines from the first line whose ts >= since owed (nothing when none).
    void recountFrom(qint64 since);
    // Rebuild with nothing owed: only lines written from now on count.
    void startFresh();

    // True while lines are owed.
    bool owed();
    // Counts the next kStep owed line ids in one transaction; true while more remain. False and no
    // change when nothing is owed. Throws SqlError (rolled back, the owed range stays).
    bool fillStep();

    // Counts per book (level 0), per chapter of a book (level 1), per verse of a chapter (level 2).
    // Places without visits are absent; malformed rows are skipped.
    QMap<int, int> books();
    QMap<int, int> chapters(int book);
    QMap<int, int> verses(int book, int chapter);

    // The three statements that add the counts of the history lines matching `where` (which may use
    // bound values) to heat, one per level. With `upsert` they add to existing rows.
    static QStringList countStatements(const QString& where, bool upsert = true);
    // The condition, over history, of the lines that the triggers count when nothing is owed.
    static QString countedCondition();
    // The CREATE TRIGGER statements in the present form.
    static QStringList triggerStatements();

private:
    // Runs inside a transaction the caller holds.
    // With `leaveOlder` the lines not owed stay uncounted for good (counted_from).
    void rebuild(bool clearHistory, bool fillNow, std::optional<qint64> owedAbove, bool leaveOlder);
    void rebuildNow(bool clearHistory, bool fillNow, std::optional<qint64> owedAbove, bool leaveOlder);
    bool isCurrent();

    SqlDatabase& m_db;
    std::function<void()> m_saved;
};

} // namespace qf
