/*
 * Translates the keeping choice between its settings texts and HistoryKeep, and turns it into the
 * limit a history cut works with. historyKeepRead settles the fields one by one, so an unreadable
 * setting falls back without spoiling the others. Both reading and writing pass their numbers
 * through historyCountOf, which keeps stored counts between 1 and 1,000,000.
 */
#include "state/history/HistoryKeep.h"

#include <QHashFunctions>

#include "data/user/SettingsTable.h"
#include "platform/EnumTexts.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr qint64 kDayMs = 86'400'000;
constexpr int kDefaultDays = 365;
constexpr int kDefaultLines = 5000;

// These texts are what the settings hold. A renamed one would no longer be recognised in saved
// settings and would read as Forever.
constexpr EnumText<HistoryKeepMode> kModes[] = {
    {HistoryKeepMode::Forever, u"forever"}, {HistoryKeepMode::Days, u"days"}, {HistoryKeepMode::Lines, u"lines"}};

// The older single values of "history_keep": their mode and number.
std::optional<std::pair<HistoryKeepMode, int>> olderKeep(const QString& text)
{
    if (text == u"365d"_s)
        return std::pair{HistoryKeepMode::Days, 365};
    if (text == u"90d"_s)
        return std::pair{HistoryKeepMode::Days, 90};
    if (text == u"5000"_s)
        return std::pair{HistoryKeepMode::Lines, 5000};
    return std::nullopt;
}

} // namespace

QString historyKeepModeText(HistoryKeepMode mode)
{
    return enumText(kModes, mode);
}

std::optional<HistoryKeepMode> historyKeepModeOf(const QString& text)
{
    return enumFromText(kModes, text);
}

HistoryKeep HistoryKeep::copyWith(std::optional<bool> newOn, std::optional<HistoryKeepMode> newMode,
                                  std::optional<int> newDays, std::optional<int> newLines) const
{
    HistoryKeep copy = *this;
    if (newOn)
        copy.on = *newOn;
    if (newMode)
        copy.mode = *newMode;
    if (newDays)
        copy.days = *newDays;
    if (newLines)
        copy.lines = *newLines;
    return copy;
}

QString HistoryKeep::toString() const
{
    return u"HistoryKeep(%1, %2, %3 d, %4 lines)"_s.arg(on ? u"on"_s : u"off"_s, historyKeepModeText(mode))
        .arg(days)
        .arg(lines);
}

size_t qHash(const HistoryKeep& keep, size_t seed) noexcept
{
    return qHashMulti(seed, keep.on, static_cast<int>(keep.mode), keep.days, keep.lines);
}

HistoryKeep historyKeepRead(const SettingReader& reader)
{
    HistoryKeep keep;
    const QString text = reader(settingKey(Setting::HistoryKeep)).value_or(QString());
    const auto older = olderKeep(text);
    // Unknown or missing text means Forever, so a damaged setting does not lead to a cut.
    keep.mode = older ? older->first : historyKeepModeOf(text).value_or(HistoryKeepMode::Forever);
    // Recording is on unless the setting says exactly "off"; a missing value counts as on.
    keep.on = reader(settingKey(Setting::HistoryOn)).value_or(QString()) != u"off"_s;
    // A number setting of its own wins over the number in an older value. With "90d" and no number
    // settings the result is mode Days, 90 days and the default 5000 lines.
    if (const auto days = historyCountOf(reader(settingKey(Setting::HistoryKeepDays))))
        keep.days = *days;
    else
        keep.days = older && older->first == HistoryKeepMode::Days ? older->second : kDefaultDays;
    if (const auto lines = historyCountOf(reader(settingKey(Setting::HistoryKeepLines))))
        keep.lines = *lines;
    else
        keep.lines = older && older->first == HistoryKeepMode::Lines ? older->second : kDefaultLines;
    return keep;
}

std::optional<int> historyCountOf(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString digits;
    // Characters other than 0 to 9 are dropped: "1 200" gives 1200 and "-5" gives 5.
    for (const QChar c : *text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    // Seven digits are enough for the upper limit and fit an int, so toInt cannot overflow.
    // Leading zeros count towards the seven.
    if (digits.isEmpty() || digits.size() > 7)
        return std::nullopt;
    const int value = digits.toInt();
    if (value < 1 || value > 1'000'000)
        return std::nullopt;
    return value;
}

HistoryCut historyCutOf(const HistoryKeep& keep, qint64 now)
{
    // While history is off nothing is cut, whatever the mode.
    if (!keep.on)
        return {};
    // Widened before multiplying: 90 days are 7,776,000,000 ms, more than a 32-bit int holds.
    if (keep.mode == HistoryKeepMode::Days)
        return {now - qint64(keep.days) * kDayMs, std::nullopt};
    if (keep.mode == HistoryKeepMode::Lines)
        return {std::nullopt, keep.lines};
    return {};
}

QList<std::pair<QString, QString>> historyKeepSettings(const HistoryKeep& keep)
{
    // Both numbers are written in every mode, so changing the mode keeps the other one. A count
    // out of range is replaced by its default: 0 days is stored as 365.
    return {
        {settingKey(Setting::HistoryOn), keep.on ? u"on"_s : u"off"_s},
        {settingKey(Setting::HistoryKeep), historyKeepModeText(keep.mode)},
        {settingKey(Setting::HistoryKeepDays),
         QString::number(historyCountOf(QString::number(keep.days)).value_or(kDefaultDays))},
        {settingKey(Setting::HistoryKeepLines),
         QString::number(historyCountOf(QString::number(keep.lines)).value_or(kDefaultLines))},
    };
}

} // namespace qf
