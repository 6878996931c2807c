#pragma once
// Turns the system's requests to end the program (SIGTERM at logout or shutdown, SIGINT from a
// terminal, SIGHUP when the terminal goes) into stopAsked() on the interface thread, so the window
// closes as when the reader closes it and the run is not later taken for one that stopped on the
// screen. A second request while the first is handled ends the program at once, as before.

#include <QObject>

class QSocketNotifier;

namespace qf::host {

class StopSignals : public QObject
{
    Q_OBJECT

public:
    // One at a time per process; the earlier handlers come back when it goes.
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

Q_SIGNALS:
    void stopAsked();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace qf::host
