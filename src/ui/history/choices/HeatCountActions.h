#pragma once
// The two actions on the visit counts that colour the verse pickers: start them fresh from now (the
// history stays), or count the history again from a picked day.

#include <QDate>
#include <QWidget>

namespace qf {

class AppState;
class SettingsLinkRow;

class HeatCountActions : public QWidget
{
    Q_OBJECT

public:
    explicit HeatCountActions(AppState& state, QWidget* parent = nullptr);

    // Counts again from the start of the day in the device's zone.
    void countFrom(const QDate& day);
    // Opens the day picker (1 January 2020 to today, 30 days back shown first).
    void pickDay();

private:
    void say(const QString& key);

    AppState& m_state;
    SettingsLinkRow* m_fresh;
    SettingsLinkRow* m_from;
};

} // namespace qf
