#pragma once
// How long history stays: the keeping choice, read from and written to its four settings, and the
// cut it asks for at a given time. Pure values; the settings are reached through a reader function.

#include <functional>
#include <optional>
#include <utility>

#include <QList>
#include <QString>

namespace qf {

enum class HistoryKeepMode
{
    Forever,
    Days,
    Lines,
};

// "forever", "days" or "lines", as stored and as element keys name it.
QString historyKeepModeText(HistoryKeepMode mode);
// Nothing for any other text.
std::optional<HistoryKeepMode> historyKeepModeOf(const QString& text);

struct HistoryKeep
{
    bool on = true; // history is recorded
    HistoryKeepMode mode = HistoryKeepMode::Forever;
    int days = 365;   // kept in mode "days"
    int lines = 5000; // kept in mode "lines"

    // A copy with the given fields replaced.
    HistoryKeep copyWith(std::optional<bool> newOn = std::nullopt,
                         std::optional<HistoryKeepMode> newMode = std::nullopt,
                         std::optional<int> newDays = std::nullopt, std::optional<int> newLines = std::nullopt) const;
    // "HistoryKeep(on, days, 30 d, 5000 lines)", for diagnostics.
    QString toString() const;

    friend bool operator==(const HistoryKeep&, const HistoryKeep&) = default;
};

size_t qHash(const HistoryKeep& keep, size_t seed = 0) noexcept;

// The cut a choice asks for: a cutoff time (ms) and a count of newest lines to keep.
struct HistoryCut
{
    std::optional<qint64> before;
    std::optional<qint64> keepLines;

    bool any() const { return before.has_value() || keepLines.has_value(); }
    friend bool operator==(const HistoryCut&, const HistoryCut&) = default;
};

using SettingReader = std::function<std::optional<QString>(const QString& key)>;

// The choice from "history_on", "history_keep", "history_keep_days" and "history_keep_lines",
// including the older values "365d", "90d" and "5000". Unknown modes read as "forever".
HistoryKeep historyKeepRead(const SettingReader& reader);
// Nothing for nothing; else the digits of the text (everything else dropped) when there are 1 to 7
// of them and their value is 1 to 1000000.
std::optional<int> historyCountOf(const std::optional<QString>& text);
// Off or "forever": no cut. "days": a cutoff `days` days before `now` (ms). "lines": the count.
HistoryCut historyCutOf(const HistoryKeep& keep, qint64 now);
// The four settings as setHistoryKeep stores them, in the order written: "history_on",
// "history_keep", "history_keep_days", "history_keep_lines" (a count
// out of range as its default).
QList<std::pair<QString, QString>> historyKeepSettings(const HistoryKeep& keep);

} // namespace qf
