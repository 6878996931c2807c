#include "platform/sql/SqlTransaction.h"

#include "platform/sql/SqlDatabase.h"

namespace qf {

SqlTransaction::SqlTransaction(SqlDatabase& db, bool immediate) : m_db(db)
{
    m_db.exec(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

SqlTransaction::~SqlTransaction()
{
    if (m_done)
        return;
    try {
        m_db.exec(QStringLiteral("ROLLBACK"));
    } catch (const SqlError&) {
        // SQLite may already have rolled back on its own (for example after a full disk).
    }
}

void SqlTransaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    m_done = true;
}

} // namespace qf
