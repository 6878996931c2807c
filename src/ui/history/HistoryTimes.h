#pragma once
// The day and clock texts of history lines and bookmark uses, in the zone the reader chose.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace qf {

class AppState;

// "app.today", "app.yesterday", else "2024-03-07", counting calendar days from `time` to `now`
// as both read in the shown zone (UTC or local, by the reader's choice).
QString historyDay(const AppState& state, const QDateTime& time, const QDateTime& now);
// The clock of a time already in the shown zone: in a 12-hour form the full hours 0 and 12 give
// the midnight and noon words; else the locale's short time ("3:05 PM"), or "15:05" with `use24`.
QString historyClock(const QLocale& locale, const QDateTime& time, const QString& midnight, const QString& noon,
                     bool use24);
// Whether the system's own time format is a 24-hour one.
bool systemUses24Hours();

} // namespace qf
