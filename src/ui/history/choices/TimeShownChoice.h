#pragma once
// Whether times show in the device's zone or in UTC. Stored times stay as they are: only how every
// shown time reads changes, at once.

#include <QWidget>

namespace qf {

class FitSegments;
class Settings;
class StateServices;
struct MirrorFields;

class TimeShownChoice : public QWidget
{
    Q_OBJECT

public:
    TimeShownChoice(Settings& settings, const StateServices& texts, const MirrorFields& fields,
                    QWidget* parent = nullptr);

    FitSegments* choice() const { return m_choice; }

private:
    Settings& m_settings;
    const MirrorFields& m_fields;
    FitSegments* m_choice;
};

} // namespace qf
