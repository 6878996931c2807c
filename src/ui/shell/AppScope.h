#pragma once
// Holds the one application state above every screen. Screens find it through their parent chain
// with of(), which also has them rebuilt after every change of the state, or with read(), which
// does not.

#include <QWidget>

namespace qf {

class AppState;

// A screen that refreshes itself in place from the state.
class Rebuildable
{
public:
    virtual ~Rebuildable() = default;
    virtual void rebuild() = 0;
};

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

    // The state above the widget; a Rebuildable widget is rebuilt after each change from then on
    // (connected once). Throws std::logic_error when no scope is above it (a programming error).
    static AppState& of(QWidget* widget);
    static AppState& read(QWidget* widget);
    // As of() and read(), but null when no scope is above (pages built outside the root).
    static AppState* maybeOf(QWidget* widget);
    static AppState* maybeRead(QWidget* widget);

private:
    static AppScope* findScope(QWidget* widget);
    static AppScope* scopeOf(QWidget* widget);
    static void follow(AppScope& scope, QWidget* widget);

    AppState& m_state;
    QWidget* m_child = nullptr;
};

} // namespace qf
