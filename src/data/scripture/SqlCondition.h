#pragma once
// A piece of SQL with the values bound to its "?" placeholders, in the order they appear. Search
// conditions carry their values this way so that nothing from outside is pasted into SQL text.

#include <variant>

#include <QList>
#include <QString>

namespace qf {

class SqlStatement;

using SqlValue = std::variant<qint64, QString>;

struct SqlCondition
{
    QString text;           // empty means no condition
    QList<SqlValue> values; // one per "?" in `text`, in order

    friend bool operator==(const SqlCondition&, const SqlCondition&) = default;
};

// Binds `values` to the placeholders `first`, `first` + 1, ...; returns the index after the last.
// Throws SqlError.
int bindValues(SqlStatement& statement, const QList<SqlValue>& values, int first = 1);

} // namespace qf
