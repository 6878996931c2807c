/*
 * Reads SQLite's autocommit flag, which is off after BEGIN; a closed database counts as outside.
 */
#include "data/user/UserTransaction.h"

#include <sqlite3.h>

#include "platform/sql/SqlDatabase.h"

namespace qf {

bool UserTransaction::inTransaction(SqlDatabase& db)
{
    return db.isOpen() && sqlite3_get_autocommit(db.handle()) == 0;
}

} // namespace qf
