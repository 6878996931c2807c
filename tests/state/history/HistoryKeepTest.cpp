/*
 * Checks how the history keeping choice is read from stored settings, written back, and turned
 * into a cut. Stored text goes through historyCountOf, which yields a count or nothing, and
 * historyKeepRead fills the gaps with defaults of 365 days and 5000 lines. The resulting
 * HistoryKeep, together with a time, gives a HistoryCut that holds a time limit, a line limit or
 * neither. The functions take values and a reader function, so no store is needed.
 */
#include "state/history/HistoryKeep.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Copies the map into the returned function, so the reader stays valid after the caller's map is
// gone.
SettingReader readerOf(const QMap<QString, QString>& settings)
{
    return [settings](const QString& key) -> std::optional<QString> {
        // A missing key answers nullopt rather than an empty string, the same distinction the
        // "none" and "empty" counts test.
        if (!settings.contains(key))
            return std::nullopt;
        return settings.value(key);
    };
}

} // namespace

TEST(HistoryKeep, CountDropsNonDigitsAndRefusesOutOfRange)
{
    struct Case
    {
        const char* name;
        std::optional<QString> text;
        std::optional<int> expected;
    };
    // Digits are picked out first and judged afterwards: "-30" becomes 30 and " 1 2 d" becomes 12.
    // The digit count is limited too, so "00000030" is refused although its value is 30. The
    // largest accepted value is 1000000.
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt},
        {"plain", u"30"_s, 30},
        {"minus sign", u"-30"_s, 30},
        {"spaces and letters", u" 1 2 d"_s, 12},
        {"zero", u"0"_s, std::nullopt},
        {"no digits", u"abc"_s, std::nullopt},
        {"empty", u""_s, std::nullopt},
        {"seven digits in range", u"1000000"_s, 1000000},
        {"seven digits too large", u"1000001"_s, std::nullopt},
        {"eight digits", u"00000030"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(historyCountOf(c.text), c.expected);
    }
}

TEST(HistoryKeep, ReadsCurrentAndOlderSettings)
{
    struct Case
    {
        const char* name;
        QMap<QString, QString> settings;
        HistoryKeep expected;
    };
    // An unusable count falls back to its default without changing the mode. The older "90d"
    // supplies 90 only when no day count is stored; with "7" stored, the result is 7.
    const Case cases[] = {
        {"nothing stored", {}, HistoryKeep{true, HistoryKeepMode::Forever, 365, 5000}},
        {"off", {{u"history_on"_s, u"off"_s}}, HistoryKeep{false, HistoryKeepMode::Forever, 365, 5000}},
        {"anything but off is on",
         {{u"history_on"_s, u"no"_s}},
         HistoryKeep{true, HistoryKeepMode::Forever, 365, 5000}},
        {"days",
         {{u"history_keep"_s, u"days"_s}, {u"history_keep_days"_s, u"-30"_s}},
         HistoryKeep{true, HistoryKeepMode::Days, 30, 5000}},
        {"zero days reads as default",
         {{u"history_keep"_s, u"days"_s}, {u"history_keep_days"_s, u"0"_s}},
         HistoryKeep{true, HistoryKeepMode::Days, 365, 5000}},
        {"older 90d", {{u"history_keep"_s, u"90d"_s}}, HistoryKeep{true, HistoryKeepMode::Days, 90, 5000}},
        {"older 90d under a stored count",
         {{u"history_keep"_s, u"90d"_s}, {u"history_keep_days"_s, u"7"_s}},
         HistoryKeep{true, HistoryKeepMode::Days, 7, 5000}},
        {"older 5000",
         {{u"history_keep"_s, u"5000"_s}, {u"history_keep_lines"_s, u"x"_s}},
         HistoryKeep{true, HistoryKeepMode::Lines, 365, 5000}},
        {"unknown mode", {{u"history_keep"_s, u"weeks"_s}}, HistoryKeep{true, HistoryKeepMode::Forever, 365, 5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(historyKeepRead(readerOf(c.settings)), c.expected);
    }
}

TEST(HistoryKeep, CutFollowsModeAndNothingWhenOff)
{
    const qint64 now = 1'700'000'000'000;
    const HistoryKeep days{true, HistoryKeepMode::Days, 30, 10};
    // Thirty days are 2,592,000,000 ms, more than a 32-bit int holds, hence the LL. The limit
    // comes to 1,697,408,000,000.
    EXPECT_EQ(historyCutOf(days, now), (HistoryCut{now - 30LL * 86'400'000, std::nullopt}));
    EXPECT_EQ(historyCutOf(days.copyWith(std::nullopt, HistoryKeepMode::Lines), now), (HistoryCut{std::nullopt, 10}));
    EXPECT_FALSE(historyCutOf(days.copyWith(std::nullopt, HistoryKeepMode::Forever), now).any());
    // With history off no mode may cut, even though days and lines both hold usable counts.
    for (const HistoryKeepMode mode : {HistoryKeepMode::Days, HistoryKeepMode::Lines, HistoryKeepMode::Forever})
        EXPECT_FALSE(historyCutOf(days.copyWith(false, mode), now).any()) << historyKeepModeText(mode).toStdString();
}

TEST(HistoryKeep, SettingsStoreKnownModeAndValidCounts)
{
    // The day count 0 is out of range and is written as 365, while the valid 20 is kept.
    const auto written = historyKeepSettings(HistoryKeep{false, HistoryKeepMode::Forever, 0, 20});
    const QList<std::pair<QString, QString>> expected = {{u"history_on"_s, u"off"_s},
                                                         {u"history_keep"_s, u"forever"_s},
                                                         {u"history_keep_days"_s, u"365"_s},
                                                         {u"history_keep_lines"_s, u"20"_s}};
    EXPECT_EQ(written, expected);
    EXPECT_EQ(HistoryKeep{}.toString(), u"HistoryKeep(on, forever, 365 d, 5000 lines)"_s);
    // Setting on to the value it already has gives an equal object, and equal objects must hash
    // alike.
    EXPECT_EQ(qHash(HistoryKeep{}), qHash(HistoryKeep{}.copyWith(true)));
}
