/*
 * Names a refused store write for logs: the constructor builds the text once through toString(),
 * which reads m_reason, so m_reason must stay declared before m_what.
 */
#include "platform/StoreRefused.h"

namespace qf {

QString storeRefusalName(StoreRefusal reason)
{
    switch (reason) {
    case StoreRefusal::NoRoom:
        break;
    }
    return QStringLiteral("noRoom");
}

StoreRefused::StoreRefused(StoreRefusal reason, qint64 bytes, QString detail)
    : m_reason(reason), m_bytes(bytes), m_detail(std::move(detail)), m_what(toString().toStdString())
{
}

QString StoreRefused::toString() const
{
    return QStringLiteral("StoreRefused(") + storeRefusalName(m_reason) + QLatin1Char(')');
}

} // namespace qf
