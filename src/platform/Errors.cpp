/*
 * Constructs the exception types. The UTF-8 form of the message is made up front, so that what()
 * can return a pointer that lives as long as the exception.
 */
#include "platform/Errors.h"

namespace qf {

QfError::QfError(ErrorKind kind, QString message)
    : m_kind(kind), m_message(std::move(message)), m_what(m_message.toStdString())
{
}

SqlError::SqlError(int extendedCode, QString message)
    : QfError(ErrorKind::Sql, std::move(message)), m_code(extendedCode)
{
}

ArgumentError::ArgumentError(QString name, QString message, QString invalidValue)
    : QfError(ErrorKind::Argument, message), m_name(std::move(name)), m_invalidValue(std::move(invalidValue))
{
}

} // namespace qf
