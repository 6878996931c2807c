#pragma once
// The day, date, clock and minutes texts of history lines and bookmark uses, in the zone the reader
// chose.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace qf {

class StateServices;

// "app.today", "app.yesterday", else "2024-03-07", counting calendar days from `time` to `now`
// as both read in the shown zone (UTC with `inUtc`, else local).
QString historyDay(const StateServices& texts, bool inUtc, const QDateTime& time, const QDateTime& now);
// The clock of a time already in the shown zone: in a 12-hour form the full hours 0 and 12 give
// the midnight and noon words; else the locale's short time ("3:05 PM"), or "15:05" with `use24`.
QString historyClock(const QLocale& locale, const QDateTime& time, const QString& midnight, const QString& noon,
                     bool use24);
// Whether the system's own time format is a 24-hour one.
bool systemUses24Hours();

// "app.trail_minutes" with the minutes rounded, halves up (90 s: 2); under 60 s
// "app.trail_under_minute".
QString trailMinutes(const StateServices& texts, qint64 seconds);
// The short numeric date of a row ("3/7", "07/03"), with the year ("3/7/2024") only when `time` lies
// in another year than `now`. Both already in the shown zone. The month-and-day pattern comes from
// the locale's short date format (the tag, else its language alone), else month "/" day.
QString historyRowDate(const QDateTime& time, const QDateTime& now, const QString& localeTag);
// The month-and-day pattern (with the year when `withYear`) of a locale's short date format.
QString monthDayPattern(const QLocale& locale, bool withYear);
// The device's locale as a language tag ("en-US").
QString deviceDateLocale();

} // namespace qf
