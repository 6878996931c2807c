#pragma once
// One transaction around a user-store operation of several statements. Outside a transaction it is
// BEGIN ... COMMIT, with ROLLBACK when the work throws; inside one that a caller already holds (such
// as an import) it joins it, so that the caller's commit or rollback covers the work too.

#include "platform/sql/SqlTransaction.h"

namespace qf {

class SqlDatabase;

class UserTransaction
{
public:
    // True while the connection is inside a transaction.
    static bool inTransaction(SqlDatabase& db);

    // Runs work inside one transaction; the error that unwinds it passes on unchanged.
    template <class Work> static void run(SqlDatabase& db, Work&& work)
    {
        if (inTransaction(db))
            work();
        else
            SqlTransaction::run(db, work);
    }
};

} // namespace qf
