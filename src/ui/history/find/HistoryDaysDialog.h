#pragma once
// The day-range picker of the history tab: two calendars, the first and the last day, bounded by
// the oldest history day and today, with the chosen range written under them. Arrows move the day,
// Enter takes the range; a first day after the last moves the other calendar along.

#include <functional>

#include <QDate>
#include <QDateTime>
#include <QDialog>

#include "ui/history/find/HistoryFilter.h"

class QCalendarWidget;
class QLabel;

namespace qf {

class StateServices;
struct MirrorFields;

class HistoryDaysDialog : public QDialog
{
    Q_OBJECT

public:
    // `range` is preselected (clamped to the bounds); none preselects today.
    // The chosen range reads in the shown zone counted from `now`.
    HistoryDaysDialog(const StateServices& texts, const MirrorFields& fields, std::function<QDateTime()> now,
                      QDate oldest, QDate today, const std::optional<HistoryDays>& range, QWidget* parent = nullptr);

    HistoryDays range() const;
    QCalendarWidget* from() const { return m_from; }
    QCalendarWidget* to() const { return m_to; }

private:
    void follow(bool fromMoved);

    const StateServices& m_texts;
    const MirrorFields& m_fields;
    std::function<QDateTime()> m_now;
    QCalendarWidget* m_from;
    QCalendarWidget* m_to;
    QLabel* m_shown;
};

} // namespace qf
