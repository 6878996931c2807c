#pragma once
// Whether times show in the device's zone or in UTC. Stored times stay as they are: only how every
// shown time reads changes, at once.

#include <QWidget>

namespace qf {

class AppState;
class FitSegments;

class TimeShownChoice : public QWidget
{
    Q_OBJECT

public:
    explicit TimeShownChoice(AppState& state, QWidget* parent = nullptr);

    FitSegments* choice() const { return m_choice; }

private:
    AppState& m_state;
    FitSegments* m_choice;
};

} // namespace qf
