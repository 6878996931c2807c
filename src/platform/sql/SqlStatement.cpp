/*
 * Wraps one compiled statement: bind the values, step with next(), read the columns of the current
 * row, then reset() for another round or let the destructor finalize it. A failed bind or step
 * ends in fail(), which takes the error from the connection, runs the damage callback when the
 * file is damaged, and throws. Strict reads go through requireType, while lenient ones test the
 * storage type first. The object owns the statement but not the connection.
 */
#include "platform/sql/SqlStatement.h"

#include <sqlite3.h>

#include "platform/sql/SqlDatabase.h"

namespace qf {

SqlStatement::~SqlStatement()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_db(other.m_db), m_statement(other.m_statement), m_damage(std::move(other.m_damage))
{
    other.m_statement = nullptr;
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept
{
    if (this != &other) {
        if (m_statement)
            sqlite3_finalize(m_statement);
        m_db = other.m_db;
        m_statement = other.m_statement;
        m_damage = std::move(other.m_damage);
        other.m_statement = nullptr;
    }
    return *this;
}

void SqlStatement::check(int code) const
{
    if (code != SQLITE_OK)
        fail();
}

void SqlStatement::fail() const
{
    const int extended = sqlite3_extended_errcode(m_db);
    // Told before the throw, so that whoever keeps the file learns of it whatever the caller does.
    if (m_damage && SqlDatabase::isDamageCode(extended))
        (*m_damage)();
    throw SqlError(extended,
                   QStringLiteral("%1 (sqlite %2)").arg(QString::fromUtf8(sqlite3_errmsg(m_db))).arg(extended));
}

void SqlStatement::bind(int index, std::nullptr_t)
{
    check(sqlite3_bind_null(m_statement, index));
}

void SqlStatement::bind(int index, int value)
{
    check(sqlite3_bind_int64(m_statement, index, value));
}

void SqlStatement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_statement, index, value));
}

// long is a type of its own beside int and qint64; without this overload a long argument would be
// ambiguous among the number versions.
void SqlStatement::bind(int index, long value)
{
    check(sqlite3_bind_int64(m_statement, index, value));
}

void SqlStatement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_statement, index, value));
}

void SqlStatement::bind(int index, bool value)
{
    check(sqlite3_bind_int64(m_statement, index, value ? 1 : 0));
}

void SqlStatement::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because utf8 is gone
    // when this function returns.
    check(sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
}

// Without this overload a C string would convert to bool, which C++ prefers to a class conversion,
// and a text such as "en" would be stored as 1.
void SqlStatement::bind(int index, const char* value)
{
    bind(index, QString::fromUtf8(value));
}

void SqlStatement::bind(int index, const QByteArray& value)
{
    check(sqlite3_bind_blob64(m_statement, index, value.constData(), sqlite3_uint64(value.size()), SQLITE_TRANSIENT));
}

bool SqlStatement::next()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    // The rows are used up; a further step after this would start the statement again from its
    // first row.
    if (code == SQLITE_DONE)
        return false;
    fail();
}

void SqlStatement::runToEnd()
{
    while (next()) {
    }
}

void SqlStatement::reset()
{
    // The result is not checked, as it repeats the error of the last step, which next() has
    // already thrown. A reset keeps the bound values, so they are cleared separately and a
    // parameter not bound again reads as NULL.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

void SqlStatement::requireType(int column, int type) const
{
    // The type is asked before the value is read, because SQLite's converting reads can change
    // what it reports.
    const int actual = sqlite3_column_type(m_statement, column);
    if (actual == type)
        return;
    const QString name = QString::fromUtf8(sqlite3_column_name(m_statement, column));
    throw QfError(ErrorKind::Type, actual == SQLITE_NULL ? QStringLiteral("column %1 is NULL").arg(name)
                                                         : QStringLiteral("column %1 has the wrong type").arg(name));
}

qint64 SqlStatement::integer(int column) const
{
    requireType(column, SQLITE_INTEGER);
    return sqlite3_column_int64(m_statement, column);
}

double SqlStatement::real(int column) const
{
    if (sqlite3_column_type(m_statement, column) == SQLITE_INTEGER)
        return double(sqlite3_column_int64(m_statement, column));
    requireType(column, SQLITE_FLOAT);
    return sqlite3_column_double(m_statement, column);
}

QString SqlStatement::text(int column) const
{
    requireType(column, SQLITE_TEXT);
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The byte count is asked after the text, so that it counts UTF-8 bytes. The bytes are copied,
    // since SQLite's pointer is lost with the next step or reset.
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

QByteArray SqlStatement::blob(int column) const
{
    const int type = sqlite3_column_type(m_statement, column);
    // Text passes as its raw bytes. For the remaining types this call throws, since the type is
    // known not to be SQLITE_BLOB.
    if (type != SQLITE_BLOB && type != SQLITE_TEXT)
        requireType(column, SQLITE_BLOB);
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
}

std::optional<qint64> SqlStatement::maybeInteger(int column) const
{
    // A real number gives nothing here, even a whole one such as 5.0.
    if (sqlite3_column_type(m_statement, column) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(m_statement, column);
}

std::optional<double> SqlStatement::maybeReal(int column) const
{
    const int type = sqlite3_column_type(m_statement, column);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return std::nullopt;
    return sqlite3_column_double(m_statement, column);
}

std::optional<QString> SqlStatement::maybeText(int column) const
{
    if (sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
        return std::nullopt;
    return text(column);
}

QString SqlStatement::textOr(int column, const QString& fallback) const
{
    return maybeText(column).value_or(fallback);
}

qint64 SqlStatement::integerOr(int column, qint64 fallback) const
{
    return maybeInteger(column).value_or(fallback);
}

} // namespace qf
