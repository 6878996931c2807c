#pragma once
// How long history stays: a switch, then forever, a number of days or a number of lines. A choice
// that would remove lines now asks first, with the number it removes (also while visit counts are
// still being caught up, when the removal itself waits). A number box commits when it loses the
// cursor, only once typed in; a box that reads as no count puts the stored number back and says
// the allowed range.

#include <optional>

#include <QString>
#include <QWidget>

#include "state/history/HistoryKeep.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace qf {

class History;
class Reading;
class Settings;
class SettingsSwitch;
class StateServices;
struct MirrorFields;

class HistoryKeepChoice : public QWidget
{
    Q_OBJECT

public:
    HistoryKeepChoice(History& history, Settings& settings, Reading& reading, const StateServices& texts,
                      const MirrorFields& fields, QWidget* parent = nullptr);

    // Shows the stored choice; boxes being typed in keep their text.
    void refresh();
    // Applies a choice: asks first when it would remove lines now.
    void apply(const HistoryKeep& choice);
    // Takes what a box holds (mode "days" or "lines").
    void commit(HistoryKeepMode mode);
    QLineEdit* daysBox() const { return m_daysBox; }
    QLineEdit* linesBox() const { return m_linesBox; }
    bool busy() const { return m_busy; }
    const std::optional<HistoryKeepMode>& editing() const { return m_editing; }

private:
    QWidget* modeRow(HistoryKeepMode mode, QRadioButton*& radio, QLineEdit* box, const QString& unitKey);
    QLineEdit* numberBox(HistoryKeepMode mode);
    void putBack();
    void stored(const HistoryKeep& keep);
    HistoryKeep readStored() const;

    History& m_history;
    const StateServices& m_texts;
    const MirrorFields& m_fields;
    SettingsSwitch* m_on;
    QWidget* m_modes;
    QRadioButton* m_forever = nullptr;
    QRadioButton* m_days = nullptr;
    QRadioButton* m_lines = nullptr;
    QLineEdit* m_daysBox;
    QLineEdit* m_linesBox;
    std::optional<HistoryKeepMode> m_editing; // the mode whose box is being edited
    bool m_busy = false;
};

} // namespace qf
