/*
 * Reads asset files by slash-separated key below one root folder. Loading, testing and listing
 * turn the key into a path through pathOf(), whose empty answer stands for a refused key. Nothing
 * is cached, so a call sees the disk as it is at that moment.
 */
#include "engine/AssetBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qf::engine {

namespace {

bool isPlainRelative(const QString& key)
{
    if (key.isEmpty() || key.startsWith(QLatin1Char('/')) || key.contains(QLatin1Char('\\')) || key.contains(QChar(0)))
        return false;
    // split() keeps empty parts, so "fonts//a" and "fonts/" are refused along with "a/../b".
    for (const QString& part : key.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    }
    return true;
}

} // namespace

AssetBundle::AssetBundle(QString root) : m_root(std::move(root)) {}

QString AssetBundle::pathOf(const QString& key) const
{
    if (!isPlainRelative(key))
        return {};
    return QDir(m_root).filePath(key);
}

std::optional<QByteArray> AssetBundle::load(const QString& key) const
{
    const QString path = pathOf(key);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty array, which differs from the nullopt of one that cannot be
    // opened.
    return file.readAll();
}

bool AssetBundle::exists(const QString& key) const
{
    const QString path = pathOf(key);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QStringList AssetBundle::list(const QString& folder) const
{
    // pathOf() refuses an empty key, so the root has to be named directly here.
    const QString path = folder.isEmpty() ? m_root : pathOf(folder);
    if (path.isEmpty())
        return {};
    return QDir(path).entryList(QDir::Files, QDir::Name);
}

QString AssetBundle::besideProgram()
{
    // The build keeps the assets beside the program; an installed program keeps them in its share
    // folder, found from the program's own place so that a moved install still finds them.
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(QStringLiteral("assets"));
    if (QFileInfo(beside).isDir())
        return beside;
    const QString installed = programDir.filePath(QStringLiteral("../share/quillfold/assets"));
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
    // With neither folder present, the path beside the program is returned although it does not
    // exist; loading from it then gives nullopt.
    return beside;
}

} // namespace qf::engine
