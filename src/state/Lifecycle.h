#pragma once
// The application state's answers to the toolkit's application-state changes: coming to the
// front, going away, the 60 s alive stamp and the 900 s flush. Every duty is harmless before or
// after a failed start.

#include <QObject>
#include <QTimer>

namespace qf {

class AppState;

class Lifecycle : public QObject
{
    Q_OBJECT

public:
    explicit Lifecycle(AppState& state);

    // Connects QGuiApplication::applicationStateChanged and QCoreApplication::aboutToQuit (as away)
    // and starts the 60 s and 900 s timers.
    void startLifecycle();
    void onApplicationState(Qt::ApplicationState state);
    // The window came to the front with focus.
    void resume();
    // The window was shown (not yet focused).
    void shown();
    // Inactive, hidden or suspended: the session log records "away", the alive stamp is written
    // and user data saved.
    void away();
    // The 60 s tick: only while in front, the alive stamp and the session log's "seen".
    void aliveTick();
    // Stores "last_alive" (UTC, milliseconds, "Z") when ready and the user store exists.
    void recordAlive();
    // Writes the visit's left-off place, then saves; failures are reported, never thrown.
    void saveUserData(bool always);
    bool inFront() const { return m_inFront; }

private:
    AppState& m_state;
    bool m_inFront = false;
    bool m_started = false;
    QTimer m_aliveTimer;
    QTimer m_flushTimer;
};

} // namespace qf
