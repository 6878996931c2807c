/*
 * Turns stored date texts into times for display and formats their day and clock. localOf() checks
 * the shape with a pattern and the ranges with Qt's date and time types, builds the time in the
 * text's own zone and converts it last through shownTime(). The formatters read the fields as they
 * stand, so a time must be converted before it reaches them.
 */
#include "ui/shell/LocalTime.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace qf {

QDateTime shownTime(const QDateTime& time, bool inUtc)
{
    return inUtc ? time.toUTC() : time.toLocalTime();
}

std::optional<QDateTime> localOf(const QString& text, bool inUtc)
{
    // A date, optionally a time after a space or "T" (with or without seconds and a fraction),
    // optionally "Z" or a numeric offset.
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?)?(Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    // A date without a clock counts as midnight.
    QTime clock(0, 0);
    if (m.capturedLength(4)) {
        // The fraction becomes milliseconds: "5" is padded to "500", and "1239" is cut to "123",
        // not rounded.
        const QString fraction = m.captured(7).left(3).leftJustified(3, QLatin1Char('0'));
        // Missing seconds read as 0, because toInt() gives 0 for an empty capture. The pattern
        // lets "24:00" through, but QTime rejects it.
        clock = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                      m.capturedLength(7) ? fraction.toInt() : 0);
        if (!clock.isValid())
            return std::nullopt;
    }
    const QString zone = m.captured(8);
    QDateTime time;
    if (zone.isEmpty()) {
        time = QDateTime(date, clock, Qt::LocalTime);
    } else if (zone == QLatin1String("Z")) {
        time = QDateTime(date, clock, Qt::UTC);
    } else {
        // "+05:30", "+0530" and "+05" are all accepted; without the colon the first gives 5 * 3600
        // + 30 * 60 = 19800 seconds, and a minus sign negates the sum.
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
        time = QDateTime(date, clock, QTimeZone(sign * (hours * 3600 + minutes * 60)));
    }
    if (!time.isValid())
        return std::nullopt;
    return shownTime(time, inUtc);
}

// Built from plain digits, so the system's locale does not change the form.
QString localDay(const QDateTime& time)
{
    const QDate d = time.date();
    return QString::number(d.year()) + QLatin1Char('-') + two(d.month()) + QLatin1Char('-') + two(d.day());
}

// Seconds are dropped, not rounded: 09:05:59 gives "09:05".
QString localHm(const QDateTime& time)
{
    return two(time.time().hour()) + QLatin1Char(':') + two(time.time().minute());
}

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace qf
