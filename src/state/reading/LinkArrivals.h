#pragma once
// Links that reach the running program after its start (a "qf:" link opened elsewhere on the
// desktop while the window is open). Each is read as a start link is read and applied as one: once
// the start has ended and the core is open. One that comes during the start waits for its end; a
// later one replaces one still waiting. A refused code changes nothing.

#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

namespace qf {

class AppState;

class LinkArrivals : public QObject
{
    Q_OBJECT

public:
    explicit LinkArrivals(AppState& state, QObject* parent = nullptr);

    // Another start's arguments, program name first. Arguments without a link change nothing.
    void arrive(const QStringList& arguments);
    // The start has ended (the start link, if any, applied): a waiting link is applied now. A start
    // that failed drops it.
    void startEnded();

Q_SIGNALS:
    // A link's code was applied (true) or refused (false).
    void applied(bool opened, const QString& code);

private:
    void apply(const QString& code);

    AppState& m_state;
    bool m_started = false;
    std::optional<QString> m_waiting;
};

} // namespace qf
