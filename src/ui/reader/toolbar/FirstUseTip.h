#pragma once
// The banner under the reader's toolbar that tells a new reader what a tap does, until "Got it"
// stores that it was seen.

#include <QFrame>

class QLabel;
class QPushButton;

namespace qf {

class AppState;

class FirstUseTip : public QFrame
{
    Q_OBJECT

public:
    FirstUseTip(AppState& state, QWidget* parent);

    // Shown while "tip_seen" is not "1" and reading mode is off.
    void refresh(AppState& state);
    static bool wanted(AppState& state);

private:
    AppState& m_state;
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_gotIt;
};

} // namespace qf
