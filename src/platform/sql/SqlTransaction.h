#pragma once
// A transaction guard: BEGIN on construction, COMMIT on commit(), ROLLBACK when it goes out of
// scope uncommitted (the error that unwound it passes on unchanged).

#include <QString>

namespace qf {

class SqlDatabase;

class SqlTransaction
{
public:
    // Throws SqlError when BEGIN fails.
    explicit SqlTransaction(SqlDatabase& db, bool immediate = false);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    // Throws SqlError when COMMIT fails; the guard then rolls back.
    void commit();

    // Runs work inside one transaction: commits when it returns, rolls back and rethrows when it
    // throws.
    template <class Work> static void run(SqlDatabase& db, Work&& work)
    {
        SqlTransaction transaction(db);
        work();
        transaction.commit();
    }

private:
    SqlDatabase& m_db;
    bool m_done = false;
};

} // namespace qf
