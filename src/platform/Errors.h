#pragma once
// The one small exception hierarchy, thrown only where an operation "fails" with kinds that callers
// tell apart (a database error, a refused argument, Offline, a damaged download, a bad pack...).
// It is caught at component boundaries and turned into results or reports.

#include <exception>
#include <string>

#include <QString>

#include "platform/Result.h"

namespace qf {

class QfError : public std::exception
{
public:
    QfError(ErrorKind kind, QString message);

    ErrorKind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }
    Error toError() const { return Error{m_kind, m_message, {}}; }

private:
    ErrorKind m_kind;
    QString m_message;
    std::string m_what;
};

// A failure reported by SQLite; the extended result code is kept for messages like
// "search failed: sqlite 11".
class SqlError : public QfError
{
public:
    SqlError(int extendedCode, QString message);

    int extendedCode() const { return m_code; }

private:
    int m_code;
};

// An argument that breaks an operation's rule, such as a file name that is not a pack name.
class ArgumentError : public QfError
{
public:
    ArgumentError(QString name, QString message, QString invalidValue);

    const QString& name() const { return m_name; }
    const QString& invalidValue() const { return m_invalidValue; }

private:
    QString m_name;
    QString m_invalidValue;
};

} // namespace qf
