#include "platform/sql/DatabaseBytes.h"

#include <QString>

#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

std::optional<qint64> pragmaInteger(SqlDatabase& database, const QString& pragma)
{
    SqlStatement statement = database.prepare(u"PRAGMA "_s + pragma);
    if (!statement.next())
        return std::nullopt;
    return statement.maybeInteger(0);
}

} // namespace

std::optional<qint64> dbBytes(SqlDatabase* database)
{
    if (!database || !database->isOpen())
        return std::nullopt;
    // Preparing and stepping throw SqlError; here a failure just means that no size is known.
    try {
        const std::optional<qint64> pages = pragmaInteger(*database, u"page_count"_s);
        const std::optional<qint64> size = pragmaInteger(*database, u"page_size"_s);
        if (!pages || !size)
            return std::nullopt;
        return *pages * *size;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace qf
