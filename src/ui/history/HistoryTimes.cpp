#include "ui/history/HistoryTimes.h"

#include "state/AppState.h"
#include "ui/shell/LocalTime.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

bool twelveHour(const QString& format)
{
    return format.contains(u'a', Qt::CaseInsensitive);
}

} // namespace

QString historyDay(const AppState& state, const QDateTime& time, const QDateTime& now)
{
    const bool utc = state.timesInUtc();
    const QDate day = shownTime(time, utc).date();
    const qint64 days = day.daysTo(shownTime(now, utc).date());
    if (days == 0)
        return state.t(u"app.today"_s);
    if (days == 1)
        return state.t(u"app.yesterday"_s);
    return localDay(shownTime(time, utc));
}

QString historyClock(const QLocale& locale, const QDateTime& time, const QString& midnight, const QString& noon,
                     bool use24)
{
    const QString format = use24 ? u"HH:mm"_s : locale.timeFormat(QLocale::ShortFormat);
    const QTime clock = time.time();
    if (twelveHour(format) && clock.minute() == 0) {
        if (clock.hour() == 12)
            return noon;
        if (clock.hour() == 0)
            return midnight;
    }
    return locale.toString(clock, format);
}

bool systemUses24Hours()
{
    return !twelveHour(QLocale::system().timeFormat(QLocale::ShortFormat));
}

} // namespace qf
