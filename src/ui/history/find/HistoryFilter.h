#pragma once
// What the history tab's filter and day range keep: the text search, the date forms a typed filter
// may be (the list's own short date, the date with its year, the ISO date), the calendar days of
// the shown zone and the day chip's label; and the reading-trail switch.

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>

namespace qf {

class HistoryFind;
class Settings;
class StateServices;
struct HistoryEntry;

// A chosen run of calendar days, both ends included.
struct HistoryDays
{
    QDate first;
    QDate last;

    friend bool operator==(const HistoryDays&, const HistoryDays&) = default;
};

// On unless the setting "history_trail" is "off"; the setter stores "on" or "off" and notifies.
bool historyTrailOn(const Settings& settings);
void setHistoryTrailOn(Settings& settings, bool on);

// Whether the entry matches a query already trimmed and in lower case: empty matches everything;
// then the entry's texts and verse words; then, for a query of digits and date separators only,
// the entry's date as the list shows it, with its year, or in ISO form.
// Dates are written in the locale `localeTag` (the device's when empty), in UTC with `inUtc`.
bool historyFilterMatch(HistoryFind& find, bool inUtc, const QDateTime& now, const HistoryEntry& entry,
                        const QString& query, const QString& localeTag = {});
// Digits, then ".", "/" or "-", then only digits and those separators.
bool historyDateLike(const QString& query);
// True without a range, or when the calendar day of the time as shown lies within it.
bool historyInDays(const QDateTime& time, const std::optional<HistoryDays>& range, bool inUtc);
// Milliseconds since the epoch of the midnight that starts the date: in UTC, or local.
qint64 historyDayStartMs(const QDate& date, bool inUtc);
// The day chip: one date, or "app.history_days" with both; `now` in any zone.
QString historyDaysLabel(const StateServices& texts, const QDateTime& now, bool inUtc, const HistoryDays& range);

} // namespace qf
