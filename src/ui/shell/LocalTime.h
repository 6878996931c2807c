#pragma once
// How stored times are shown: in UTC or in the device's time, by the reader's choice (setting
// "time_utc", MirrorFields::timesInUtc), and the short day and clock texts built from a shown time.

#include <optional>

#include <QDateTime>
#include <QString>

namespace qf {

// The same instant in UTC when `inUtc`, else in local time.
QDateTime shownTime(const QDateTime& time, bool inUtc);
// The trimmed text read as an ISO 8601 date or date-time, then shownTime. A text with "Z" or an
// offset is a UTC instant, one without a local time. Nothing when it does not parse.
std::optional<QDateTime> localOf(const QString& text, bool inUtc);
// "2026-12-02" from the time's own fields (no conversion).
QString localDay(const QDateTime& time);
// "09:05" from the time's own fields (no conversion).
QString localHm(const QDateTime& time);
// At least two digits: 7 gives "07", 100 stays "100".
QString two(int n);

} // namespace qf
