/*
 * Keeps the log's text in a file that is replaced as a whole, or in memory when no folder can be
 * had.
 */
#include "platform/diagnostics/SessionLogStore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <unistd.h>

namespace qf {

FileSessionLogStore::FileSessionLogStore(QString path) : m_path(std::move(path)) {}

// An empty file gives an empty text, not nothing.
std::optional<QString> FileSessionLogStore::read()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

void FileSessionLogStore::write(const QString& text)
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray bytes = text.toUtf8();
    // A short write is cancelled, so the old file stays in place.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return;
    }
    // The sync must come before commit(), which puts the new file in the old one's place and
    // closes the handle.
    if (file.flush())
        ::fsync(file.handle());
    (void)file.commit();
}

std::unique_ptr<SessionLogStore> openSessionLogStore(const QString& supportFolder)
{
    if (supportFolder.isEmpty() || !QDir().mkpath(supportFolder))
        return std::make_unique<MemorySessionLogStore>();
    return std::make_unique<FileSessionLogStore>(QDir(supportFolder).filePath(QStringLiteral("session_log.json")));
}

QString applicationSupportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace qf
