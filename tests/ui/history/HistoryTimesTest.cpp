// The clock text of history lines and bookmark uses: noon and midnight words only on the full
// hour of a 12-hour clock.

#include "ui/history/HistoryTimes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

TEST(HistoryClock, NoonAndMidnightOnlyOnTheFullHourOfATwelveHourClock)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case
    {
        const char* name;
        QTime time;
        bool use24;
        QString text;
    } cases[] = {
        {"noon", {12, 0}, false, u"noon"_s},
        {"midnight", {0, 0}, false, u"midnight"_s},
        {"afternoon", {15, 5}, false, u"3:05\u202FPM"_s},
        {"past midnight", {0, 1}, false, u"12:01\u202FAM"_s},
        {"24-hour noon", {12, 0}, true, u"12:00"_s},
        {"24-hour midnight", {0, 0}, true, u"00:00"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = historyClock(english, QDateTime(QDate(2026, 3, 7), c.time), u"midnight"_s, u"noon"_s, c.use24);
        // Locale data differs in the space before AM and PM.
        text.replace(u' ', u'\u202F');
        EXPECT_EQ(text, c.text);
    }
}

} // namespace
} // namespace qf
