#pragma once
// One prepared statement (finalized on destruction, move-only). Reads come in two forms: strict
// ones that throw a Type error on NULL or a value of another type, and lenient ones that give
// nothing (or a fallback) so that readers can skip malformed rows.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

#include "platform/Errors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qf {

class SqlStatement
{
public:
    SqlStatement() = default;
    // `damage`, when set, runs before an error that says the file is damaged is thrown.
    SqlStatement(sqlite3* db, sqlite3_stmt* statement, std::shared_ptr<const std::function<void()>> damage = {})
        : m_db(db), m_statement(statement), m_damage(std::move(damage))
    {
    }
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Binding, 1-based like SQLite. Throws SqlError.
    void bind(int index, std::nullptr_t);
    void bind(int index, int value);
    void bind(int index, qint64 value);
    void bind(int index, long value);
    void bind(int index, double value);
    void bind(int index, bool value);
    void bind(int index, const QString& value);
    void bind(int index, const char* value);
    void bind(int index, const QByteArray& value);
    template <class T> void bind(int index, const std::optional<T>& value)
    {
        if (value)
            bind(index, *value);
        else
            bind(index, nullptr);
    }

    // Steps once: true when a row is ready, false when done. Throws SqlError.
    bool next();
    // Steps until done.
    void runToEnd();
    void reset();

    int columnCount() const;
    bool isNull(int column) const;

    // Strict reads: throw QfError(Type) on NULL or another storage type.
    qint64 integer(int column) const;
    double real(int column) const; // accepts integers too
    QString text(int column) const;
    QByteArray blob(int column) const;

    // Lenient reads: nothing on NULL or another storage type.
    std::optional<qint64> maybeInteger(int column) const;
    std::optional<double> maybeReal(int column) const;
    std::optional<QString> maybeText(int column) const;
    // NULL or a non-text value reads as the fallback.
    QString textOr(int column, const QString& fallback = {}) const;
    qint64 integerOr(int column, qint64 fallback) const;

private:
    void check(int code) const;
    [[noreturn]] void fail() const;
    void requireType(int column, int type) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    std::shared_ptr<const std::function<void()>> m_damage;
};

} // namespace qf
