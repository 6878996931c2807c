/*
 * Writes times as UTC text with whole seconds and reads ISO 8601 text back, giving an empty value
 * for what is invalid.
 */
#include "platform/UtcTime.h"

#include <QTimeZone>

namespace qf {

QDateTime systemNow()
{
    return QDateTime::currentDateTimeUtc();
}

QString utcIso(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    // Converted before formatting, as the Z is a plain letter: 22:13:05+01:00 becomes 21:13:05Z.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

std::optional<QDateTime> parseIsoTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QDateTime time = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace qf
