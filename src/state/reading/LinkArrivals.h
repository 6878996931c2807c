#pragma once
// Links that reach the running program after its start (a "qf:" link opened elsewhere on the
// desktop while the window is open). Each is read as a start link is read and applied as one: once
// the start has ended and the core is open. One that comes during the start waits for its end; a
// later one replaces one still waiting. A refused code changes nothing.

#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

namespace qf {

class Packs;
class Reading;

class LinkArrivals : public QObject
{
    Q_OBJECT

public:
    // Whether the start ended in an error, asked once it has ended.
    using StartFailed = std::function<bool()>;

    // A link is applied by `reading` once `packs` has the core open.
    LinkArrivals(Packs& packs, Reading& reading, StartFailed startFailed, QObject* parent = nullptr);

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

    Packs& m_packs;
    Reading& m_reading;
    StartFailed m_startFailed;
    bool m_started = false;
    std::optional<QString> m_waiting;
};

} // namespace qf
