#pragma once
// One SQLite connection, owned (closed on destruction, move-only). Every failure is thrown as
// SqlError carrying SQLite's extended result code; every statement binds its values.

#include <functional>
#include <memory>
#include <utility>

#include <QString>
#include <QStringList>

#include "platform/sql/SqlStatement.h"

struct sqlite3;

namespace qf {

class SqlDatabase
{
public:
    SqlDatabase() = default;
    ~SqlDatabase();
    SqlDatabase(SqlDatabase&& other) noexcept;
    SqlDatabase& operator=(SqlDatabase&& other) noexcept;
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // Opens for reading and writing, creating the file when missing. Throws SqlError.
    static SqlDatabase openReadWrite(const QString& path);
    // openReadWrite, then useWriteAhead(). Only for files already known to be sound: the switch
    // writes the file's header. Throws SqlError.
    static SqlDatabase openWriteAhead(const QString& path);
    // Opens a data pack read-only with the defensive settings: no extension loading, no trusted
    // schema, defensive mode on. Never creates a file; a missing file throws SqlError.
    static SqlDatabase openReadOnly(const QString& path);
    // A private in-memory database, for tests and scratch work.
    static SqlDatabase openMemory();

    bool isOpen() const { return m_db != nullptr; }
    // The main database's file; empty for one in memory.
    QString fileName() const;
    sqlite3* handle() const { return m_db; }
    void close();

    // Switches to WAL mode with synchronous=NORMAL, as the user database is kept: a commit waits for
    // no disk flush of its own; it survives a crash of the program, and after a power loss the file
    // is consistent though its last commits may be missing. Writes the file's header; a database in
    // memory stays as it is. Throws SqlError.
    void useWriteAhead();
    // True when SQLite opened the main database read-only (a write-protected file opened for
    // writing is opened so without an error).
    bool readOnly() const;

    // Runs one or more statements that take no values. Throws SqlError.
    void exec(const QString& sql);

    // Prepares one statement and binds the given values to ?1, ?2, ... in order. Throws SqlError.
    template <class... Args> SqlStatement prepare(const QString& sql, const Args&... args)
    {
        SqlStatement statement = prepareRaw(sql);
        int index = 1;
        (statement.bind(index++, args), ...);
        return statement;
    }

    // Runs a statement for its effect; returns the number of changed rows.
    template <class... Args> int run(const QString& sql, const Args&... args)
    {
        SqlStatement statement = prepare(sql, args...);
        statement.runToEnd();
        return changes();
    }

    // Changes whenever rows of the file change, through this connection or another: a key for
    // caches of what was read. Throws SqlError.
    std::pair<qint64, qint64> changeStamp();

    qint64 lastInsertRowId() const;
    int changes() const;

    // True when a table or view of that name exists in the main schema.
    bool hasTable(const QString& name);
    // Column names of a table in declaration order (empty when the table is missing).
    QStringList columns(const QString& table);

    // The connection's current error as an SqlError, for the wrapper's own use.
    SqlError lastError(int code) const;

    // Calls `seen` whenever a statement or exec of this connection finds the file damaged (the
    // read fails with SQLite's corrupt or not-a-database code), right before the error is thrown,
    // on the thread of that read. The error still reaches the caller as before.
    void watchForDamage(std::function<void()> seen);
    // Whether an extended SQLite result code says the file itself is damaged.
    static bool isDamageCode(int extendedCode);

private:
    explicit SqlDatabase(sqlite3* db) : m_db(db) {}
    SqlStatement prepareRaw(const QString& sql);
    [[noreturn]] void fail(SqlError error) const;

    sqlite3* m_db = nullptr;
    std::shared_ptr<const std::function<void()>> m_damage;
};

} // namespace qf
