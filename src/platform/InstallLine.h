#pragma once
// Installs of one pack name take turns: two installs writing the same ".part" file at once would
// mix their bytes. Installs of different names run side by side. Interface thread only.

#include <deque>
#include <functional>
#include <memory>

#include <QHash>
#include <QString>

namespace qf {

class InstallLine : public std::enable_shared_from_this<InstallLine>
{
public:
    // Held by an install for as long as it runs; the next install of the name starts when it goes.
    class Turn
    {
    public:
        Turn(std::weak_ptr<InstallLine> line, QString name) : m_line(std::move(line)), m_name(std::move(name)) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn();

    private:
        std::weak_ptr<InstallLine> m_line;
        QString m_name;
    };

    // Calls `start` with the turn now when no install of the name runs, else once the earlier ones
    // have let go of theirs.
    void enter(const QString& name, std::function<void(std::shared_ptr<Turn>)> start);
    bool busy(const QString& name) const { return m_waiting.contains(name); }

private:
    void leave(const QString& name);
    void begin(const QString& name, const std::function<void(std::shared_ptr<Turn>)>& start);

    // The names with an install running, each with the installs waiting behind it.
    QHash<QString, std::deque<std::function<void(std::shared_ptr<Turn>)>>> m_waiting;
};

} // namespace qf
