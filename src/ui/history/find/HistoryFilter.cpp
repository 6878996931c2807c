/*
 * Decides which history entries pass the typed filter and the chosen day range, and turns calendar
 * days into a start time and a label. A query is tried on the entry's words first, and one shaped
 * like a date then goes on to the written dates. Days are worked out in the zone the list shows,
 * UTC or local, so an entry near midnight counts under the day the user sees.
 */
#include "ui/history/find/HistoryFilter.h"

#include <QRegularExpression>
#include <QTimeZone>

#include "data/user/SettingsTable.h"
#include "data/user/UserRecords.h"
#include "state/StateServices.h"
#include "state/settings/Settings.h"
#include "ui/history/HistoryTimes.h"
#include "ui/history/find/HistoryFind.h"
#include "ui/shell/LocalTime.h"

using namespace Qt::StringLiterals;

namespace qf {

bool historyTrailOn(const Settings& settings)
{
    return settings.setting(Setting::HistoryTrail) != u"off"_s;
}

void setHistoryTrailOn(Settings& settings, bool on)
{
    settings.change(Setting::HistoryTrail, on ? u"on"_s : u"off"_s);
}

bool historyDateLike(const QString& query)
{
    // "12." and "2024-05" pass, but a bare "2024" does not: a separator must follow the first
    // digits.
    static const QRegularExpression dateLike(u"^[0-9]+[./-][0-9./-]*$"_s);
    return dateLike.match(query).hasMatch();
}

bool historyFilterMatch(HistoryFind& find, bool inUtc, const QDateTime& clock, const HistoryEntry& entry,
                        const QString& query, const QString& localeTag)
{
    if (query.isEmpty())
        return true;
    if (find.matches(entry, query))
        return true;
    if (!historyDateLike(query))
        return false;
    const bool utc = inUtc;
    const QDateTime time = shownTime(entry.time, utc);
    const QDateTime now = shownTime(clock, utc);
    const QString locale = localeTag.isEmpty() ? deviceDateLocale() : localeTag;
    // A made-up "now" in the year before the entry, which brings out the date form with the year:
    // an entry of 2024-05-17 is set against 1 January 2023.
    const QDateTime yearBefore(QDate(time.date().year() - 1, 1, 1), QTime(12, 0), time.timeZone());
    const QStringList candidates{historyRowDate(time, now, locale), historyRowDate(time, yearBefore, locale),
                                 time.date().toString(u"yyyy-MM-dd"_s)};
    // Part of a written date is enough: "05-1" finds 2024-05-17 through its ISO form.
    for (const QString& candidate : candidates)
        if (candidate.toLower().contains(query))
            return true;
    return false;
}

bool historyInDays(const QDateTime& time, const std::optional<HistoryDays>& range, bool inUtc)
{
    if (!range)
        return true;
    const QDate day = shownTime(time, inUtc).date();
    return day >= range->first && day <= range->last;
}

qint64 historyDayStartMs(const QDate& date, bool inUtc)
{
    const QDateTime midnight = inUtc ? QDateTime(date, QTime(0, 0), QTimeZone::utc()) : QDateTime(date, QTime(0, 0));
    // A midnight skipped by a change of the clocks starts the day at its first valid time.
    return midnight.isValid() ? midnight.toMSecsSinceEpoch() : QDateTime(date, QTime(1, 0)).toMSecsSinceEpoch();
}

QString historyDaysLabel(const StateServices& texts, const QDateTime& clock, bool inUtc, const HistoryDays& range)
{
    const QDateTime now = shownTime(clock, inUtc);
    const QString locale = deviceDateLocale();
    // Noon stands for the day, well away from midnight, which a change of the clocks can skip.
    const auto dateOf = [&](const QDate& day) {
        return historyRowDate(QDateTime(day, QTime(12, 0), now.timeZone()), now, locale);
    };
    const QString from = dateOf(range.first);
    const QString to = dateOf(range.last);
    // The written forms are compared, so a range of one day reads as a single date.
    if (from == to)
        return from;
    return texts.t(u"app.history_days"_s, TextParams{{u"from"_s, from}, {u"to"_s, to}});
}

} // namespace qf
