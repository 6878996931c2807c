#pragma once
// The banner under the reader's toolbar that tells a new reader what a tap does, until "Got it"
// stores that it was seen.

#include <functional>

#include <QFrame>

class QLabel;
class QPushButton;

namespace qf {

class Settings;
class StateServices;
class ViewState;

class FirstUseTip : public QFrame
{
    Q_OBJECT

public:
    // `storeOpen`: whether the user store is open, before which the tip never shows.
    FirstUseTip(Settings& settings, const ViewState& view, std::function<bool()> storeOpen, const StateServices& texts,
                QWidget* parent);

    // Shown while "tip_seen" is not "1" and reading mode is off.
    void refresh();
    bool wanted() const;

private:
    Settings& m_settings;
    const ViewState& m_view;
    std::function<bool()> m_storeOpen;
    const StateServices& m_texts;
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_gotIt;
};

} // namespace qf
