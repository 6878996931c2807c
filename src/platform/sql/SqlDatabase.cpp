/*
 * Opens SQLite connections in several modes and turns failing calls into SqlError. Opening goes
 * through openWith, which throws by itself because no object exists yet; later errors of exec and
 * prepareRaw pass through fail(), which tells the damage callback before it throws. prepareRaw
 * hands the connection and that callback to a SqlStatement, which reports its own errors in the
 * same way. The connection is one raw pointer, null when closed or moved from.
 */
#include "platform/sql/SqlDatabase.h"

#include <sqlite3.h>

namespace qf {

namespace {

QString describe(sqlite3* db, int code)
{
    // The connection's own code and message are more exact than the plain result code; without a
    // connection the general text for the code has to do.
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    return QStringLiteral("%1 (sqlite %2)").arg(message).arg(extended);
}

} // namespace

SqlDatabase::~SqlDatabase()
{
    close();
}

SqlDatabase::SqlDatabase(SqlDatabase&& other) noexcept : m_db(other.m_db), m_damage(std::move(other.m_damage))
{
    other.m_db = nullptr;
}

SqlDatabase& SqlDatabase::operator=(SqlDatabase&& other) noexcept
{
    if (this != &other) {
        close();
        m_db = other.m_db;
        m_damage = std::move(other.m_damage);
        other.m_db = nullptr;
    }
    return *this;
}

void SqlDatabase::close()
{
    if (m_db) {
        // sqlite3_close_v2 accepts a connection whose statements are not yet finalized: SQLite
        // keeps it alive until the last of them is gone, so a SqlStatement may outlive this
        // object.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

static sqlite3* openWith(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    if (code != SQLITE_OK) {
        const int extended = db ? sqlite3_extended_errcode(db) : code;
        const QString message =
            QStringLiteral("cannot open %1: %2 (sqlite %3)")
                .arg(path, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code)))
                .arg(extended);
        // SQLite usually hands back a connection even when opening fails, so it must be closed
        // here. The message is copied before that, since closing frees its text.
        sqlite3_close_v2(db);
        throw SqlError(extended, message);
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

SqlDatabase SqlDatabase::openReadWrite(const QString& path)
{
    SqlDatabase db(openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    sqlite3_db_config(db.m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // Enforcing foreign keys is a setting of the connection, not of the file, so it has to be
    // turned on at each opening.
    db.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    return db;
}

SqlDatabase SqlDatabase::openReadOnly(const QString& path)
{
    // One thread at a time uses a connection, so SQLite's lock around every call is pure cost
    // (searches step tens of thousands of rows).
    SqlDatabase db(openWith(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX));
    sqlite3_db_config(db.m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db.m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    db.exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
    return db;
}

SqlDatabase SqlDatabase::openMemory()
{
    return SqlDatabase(openWith(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
}

void SqlDatabase::exec(const QString& sql)
{
    char* message = nullptr;
    const int code = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_free(message);
        const int extended = sqlite3_extended_errcode(m_db);
        fail(SqlError(extended, QStringLiteral("%1 (sqlite %2)").arg(text).arg(extended)));
    }
}

SqlStatement SqlDatabase::prepareRaw(const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int code = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &statement, nullptr);
    if (code != SQLITE_OK)
        fail(lastError(code));
    // The statement gets the callback set at this moment; one prepared before watchForDamage()
    // keeps what was set then.
    return SqlStatement(m_db, statement, m_damage);
}

qint64 SqlDatabase::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

SqlDatabase SqlDatabase::openWriteAhead(const QString& path)
{
    SqlDatabase db = openReadWrite(path);
    db.useWriteAhead();
    return db;
}

void SqlDatabase::useWriteAhead()
{
    // The journal mode is stored in the file, but synchronous belongs to the connection, so a
    // later connection has to set it again.
    exec(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL"));
}

bool SqlDatabase::readOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

QString SqlDatabase::fileName() const
{
    const char* name = m_db ? sqlite3_db_filename(m_db, "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

std::pair<qint64, qint64> SqlDatabase::changeStamp()
{
    // The data version moves with commits of other connections, the total with this one's.
    SqlStatement version = prepare(QStringLiteral("PRAGMA data_version"));
    const qint64 others = version.next() ? version.integer(0) : 0;
    // Both numbers count from this connection's point of view, so compare only stamps taken from
    // the same connection.
    return {qint64(sqlite3_total_changes64(m_db)), others};
}

int SqlDatabase::changes() const
{
    return sqlite3_changes(m_db);
}

bool SqlDatabase::hasTable(const QString& name)
{
    SqlStatement statement =
        prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name=?1"), name);
    return statement.next();
}

QStringList SqlDatabase::columns(const QString& table)
{
    QStringList names;
    SqlStatement statement = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), table);
    while (statement.next())
        names << statement.textOr(0);
    return names;
}

SqlError SqlDatabase::lastError(int code) const
{
    return SqlError(m_db ? sqlite3_extended_errcode(m_db) : code, describe(m_db, code));
}

void SqlDatabase::watchForDamage(std::function<void()> seen)
{
    m_damage = seen ? std::make_shared<const std::function<void()>>(std::move(seen)) : nullptr;
}

bool SqlDatabase::isDamageCode(int extendedCode)
{
    // The low byte of an extended code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT, so
    // the finer variants count as damage too.
    const int primary = extendedCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void SqlDatabase::fail(SqlError error) const
{
    if (m_damage && isDamageCode(error.extendedCode()))
        (*m_damage)();
    throw error;
}

} // namespace qf
