/*
 * Binds values by the type each one holds and returns the next free index, so that a caller can go
 * on binding after them.
 */
#include "data/scripture/SqlCondition.h"

#include "platform/sql/SqlStatement.h"

namespace qf {

int bindValues(SqlStatement& statement, const QList<SqlValue>& values, int first)
{
    int index = first;
    for (const SqlValue& value : values) {
        if (const auto* number = std::get_if<qint64>(&value))
            statement.bind(index++, *number);
        else
            statement.bind(index++, std::get<QString>(value));
    }
    return index;
}

} // namespace qf
