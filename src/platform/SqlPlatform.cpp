/*
 * Holds the storage steps that need little more than the data root: vetting pack names, reading
 * the start of a pack, setting damaged files aside and sweeping part files. Pack names pass
 * isDatasetFileName() before they are joined to a path, which keeps folder separators out of it. A
 * pack set aside stays as a copy until dropDatasetAside() or the next setDatasetAside() for that
 * name deletes it.
 */
#include "platform/SqlPlatform.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/IoPlatform.h"

namespace qf {

namespace {

// Plain ASCII ranges on purpose: QChar's own letter test would also accept accented and non-Latin
// letters.
bool isCodeCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
}

} // namespace

bool isDatasetFileName(const QString& name)
{
    if (name == u"core.sqlite")
        return true;
    const QStringView prefix = u"lang_";
    const QStringView suffix = u".sqlite";
    // The size test refuses an empty code: "lang_.sqlite" has exactly the 5 + 7 characters of
    // prefix and suffix. "lang_en.sqlite" has 14, which leaves the 2 of "en".
    if (!name.startsWith(prefix) || !name.endsWith(suffix) || name.size() <= prefix.size() + suffix.size())
        return false;
    const QStringView code = QStringView(name).mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (code.size() > 32)
        return false;
    return std::all_of(code.begin(), code.end(), isCodeCharacter);
}

std::optional<QByteArray> SqlPlatform::datasetHead(const QString& name, qint64 count)
{
    if (!isDatasetFileName(name) || root().isEmpty())
        return std::nullopt;
    QFile file(QDir(root()).filePath(QStringLiteral("datasets/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(count);
}

Status SqlPlatform::setDatasetAside(const QString& name)
{
    if (!isDatasetFileName(name))
        return Status::failure(ErrorKind::Argument, QStringLiteral("not a dataset file name"), name);
    const QDir folder(QDir(root()).filePath(QStringLiteral("datasets")));
    const QString aside = folder.filePath(name + QStringLiteral(".damaged"));
    // QFile::rename does not overwrite, so an older copy has to go first or the rename below would
    // fail.
    QFile::remove(aside);
    if (!QFile::rename(folder.filePath(name), aside))
        return Status::failure(ErrorKind::Io, QStringLiteral("could not set %1 aside").arg(name));
    return Status::ok();
}

void SqlPlatform::dropDatasetAside(const QString& name)
{
    if (!isDatasetFileName(name) || root().isEmpty())
        return;
    QFile::remove(QDir(root()).filePath(QStringLiteral("datasets/") + name + QStringLiteral(".damaged")));
}

QString SqlPlatform::userDbPath() const
{
    return root().isEmpty() ? QString() : QDir(root()).filePath(QStringLiteral("user.sqlite"));
}

Result<QString> SqlPlatform::moveUserDbAside(const QDateTime& now)
{
    const QString path = userDbPath();
    if (path.isEmpty())
        return Result<QString>::failure(ErrorKind::Io, QStringLiteral("the data root is not set"));
    const QString stem = path + QStringLiteral(".damaged-") + now.toUTC().toString(QStringLiteral("yyyy-MM-dd"));
    QString target = stem;
    // The first free name wins: the plain dated stem, then the stem with "-2", "-3" and so on, so
    // earlier damaged copies are kept.
    for (int n = 2; QFile::exists(target); ++n)
        target = stem + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, target))
        return Result<QString>::failure(ErrorKind::Io, QStringLiteral("could not move %1 aside").arg(path));
    // The journal files belong to the damaged file; a fresh database must not pick them up.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // SQLite finds these files by the database's name plus the suffix, so they take the new
        // name with the same suffix and still match the moved file.
        const QString journal = path + QLatin1String(suffix);
        if (QFile::exists(journal))
            QFile::rename(journal, target + QLatin1String(suffix));
    }
    return target;
}

std::unique_ptr<SqlPlatform> createPlatform()
{
    return std::make_unique<IoPlatform>();
}

PartSweep removePartFiles(const QString& datasetsFolder, const std::function<bool(const QString& pack)>& busy)
{
    PartSweep sweep;
    static const QString suffix = QStringLiteral(".part");
    // Hidden and system entries are listed too, so that leftovers of those sorts are not missed.
    const QFileInfoList entries =
        QDir(datasetsFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString fileName = entry.fileName();
        if (!fileName.endsWith(suffix))
            continue;
        const QString pack = fileName.chopped(suffix.size());
        // An empty `busy` is tested first because calling it would throw. "core.sqlite.part" is
        // checked as "core.sqlite", so part files that belong to no pack are left alone.
        if (!isDatasetFileName(pack) || (busy && busy(pack)))
            continue;
        // For a link, size() tells the size of its target, while removing it deletes just the
        // link, so it counts as 0 bytes.
        const qint64 size = entry.isSymLink() ? 0 : entry.size();
        if (QFile::remove(entry.filePath())) {
            ++sweep.files;
            sweep.bytes += size;
        }
    }
    return sweep;
}

} // namespace qf
