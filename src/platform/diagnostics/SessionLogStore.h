#pragma once
// Where the session log keeps its one text: the file "session_log.json" directly in the
// application-support folder (never under the data root that QF_HOME moves), or memory for tests and
// for machines without that folder. Neither operation fails outward.

#include <memory>
#include <optional>

#include <QString>

namespace qf {

class SessionLogStore
{
public:
    virtual ~SessionLogStore() = default;
    // The whole text, or nothing when there is none or it cannot be read.
    virtual std::optional<QString> read() = 0;
    // Replaces the whole text; failures are ignored.
    virtual void write(const QString& text) = 0;
};

class FileSessionLogStore : public SessionLogStore
{
public:
    explicit FileSessionLogStore(QString path);

    std::optional<QString> read() override;
    // Written through a temporary file and flushed to the disk before it replaces the old one.
    void write(const QString& text) override;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

class MemorySessionLogStore : public SessionLogStore
{
public:
    // Nothing before the first write.
    std::optional<QString> read() override { return m_text; }
    void write(const QString& text) override
    {
        m_text = text;
        ++m_writes;
    }
    int writes() const { return m_writes; }

private:
    std::optional<QString> m_text;
    int m_writes = 0;
};

// "session_log.json" in the given application-support folder; a memory store when the folder is
// empty or cannot be made.
std::unique_ptr<SessionLogStore> openSessionLogStore(const QString& supportFolder);

// The application-support folder of the system (QStandardPaths), whatever QF_HOME says.
QString applicationSupportFolder();

} // namespace qf
