#pragma once
// The one text form of times in logs and settings (UTC, ISO 8601 without fractions, ending in "Z"),
// and the clock that components take so that tests never wait for real time.

#include <functional>
#include <optional>

#include <QDateTime>
#include <QString>

namespace qf {

// Gives the current time; components take one in their constructor.
using Clock = std::function<QDateTime()>;

// The wall clock.
QDateTime systemNow();

// "2026-12-02T21:13:05Z"; texts of this form sort in time order. An invalid time gives "".
QString utcIso(const QDateTime& time);

// Reads an ISO 8601 time (with or without fractions or offset); nothing when it does not parse.
std::optional<QDateTime> parseIsoTime(const QString& text);

} // namespace qf
