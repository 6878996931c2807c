#pragma once
// The size a database takes, as SQLite counts it.

#include <optional>

#include <QtGlobal>

namespace qf {

class SqlDatabase;

// page_count × page_size of the database; none for none, a closed one, or any failure.
std::optional<qint64> dbBytes(SqlDatabase* database);

} // namespace qf
