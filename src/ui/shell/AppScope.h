#pragma once
// The window's root: it holds the one application state above every screen and the one child it
// shows (the start pages, then the home shell). Screens are handed what they use when they are
// made; none looks the state up from here.

#include <QWidget>

namespace qf {

class AppState;

class AppScope : public QWidget
{
    Q_OBJECT

public:
    // `state` must outlive the scope.
    explicit AppScope(AppState& state, QWidget* parent = nullptr);

    AppState& state() const { return m_state; }
    // Puts the one child in (replacing the previous one, which is deleted).
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }

private:
    AppState& m_state;
    QWidget* m_child = nullptr;
};

} // namespace qf
