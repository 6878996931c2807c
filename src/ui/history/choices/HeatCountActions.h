#pragma once
// The two actions on the visit counts that colour the verse pickers: start them fresh from now (the
// history stays), or count the history again from a picked day.

#include <functional>

#include <QDate>
#include <QDateTime>
#include <QWidget>

namespace qf {

class History;
class Reading;
class SettingsLinkRow;
class StateServices;

class HeatCountActions : public QWidget
{
    Q_OBJECT

public:
    HeatCountActions(History& history, Reading& reading, const StateServices& texts, std::function<QDateTime()> now,
                     QWidget* parent = nullptr);

    // Counts again from the start of the day in the device's zone.
    void countFrom(const QDate& day);
    // Opens the day picker (1 January 2020 to today, 30 days back shown first).
    void pickDay();

private:
    void say(const QString& key);

    History& m_history;
    const StateServices& m_texts;
    std::function<QDateTime()> m_now;
    SettingsLinkRow* m_fresh;
    SettingsLinkRow* m_from;
};

} // namespace qf
