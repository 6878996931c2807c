#pragma once
// Helpers shared by the user store tests: a clock that tests move by hand, dumps of a whole
// database to compare before and after, and an independent count of the visit counts.

#include <memory>
#include <tuple>

#include <QMap>
#include <QString>

#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"

namespace qf::test {

// A clock that stands still until a test moves it.
struct ManualClock
{
    qint64 now = 1'700'000'000'000;
    UserStore::Clock function()
    {
        return [this] { return now; };
    }
};

// Every schema entry of the file, one per line, in name order.
QString schemaDump(SqlDatabase& db);
// The schema and every row of every table, so two states of a file can be compared.
QString fullDump(SqlDatabase& db);
// Column names of a table in order.
QStringList columnsOf(SqlDatabase& db, const QString& table);

using HeatKey = std::tuple<int, int, int, int>; // level, book, chapter, verse
// The rows of heat as stored.
QMap<HeatKey, int> heatRows(SqlDatabase& db);
// The visit counts a full count of the history gives, computed in C++ from the rows.
QMap<HeatKey, int> expectedHeat(SqlDatabase& db);

// Inserts a history line without the store's writers.
qint64 insertLine(SqlDatabase& db, qint64 ts, const QString& kind, std::optional<int> book, std::optional<int> chapter,
                  std::optional<int> verse, const QString& extra = {});

} // namespace qf::test
