#pragma once
// A local folder of packs as the library reads one when "data_base" names it: "manifest.json",
// each data pack gzip-packed beside it with the digests of the packed and the unpacked file, and
// word-audio packs as stored ZIP archives. Packs come as bytes or from a folder of packs (the
// build's carried packs), their build stamp written into the pack's own meta so that an installed
// copy reads as that build.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/Json.h"
#include "support/TempDir.h"

namespace qf::test {

class PackFolder
{
public:
    // Under `path` (made when missing).
    explicit PackFolder(QString path);

    // The folder, as "data_base" names it.
    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + u'/' + name; }

    // A data pack ("core.sqlite", "lang_xx.sqlite") stamped with `builtAt`; its catalogue entry.
    Json addPack(const QString& name, const QByteArray& bytes, const QString& builtAt);
    // The same from a file of `packs`; null when the file is missing. `sql` (no
    // values) runs on the copy after the stamp, to make the new build tell itself apart.
    Json addPackFrom(const QString& packs, const QString& name, const QString& builtAt, const QString& sql = {});
    // A word-audio pack of the set: "index.json" and one small clip per id, stored.
    Json addAudio(const QString& set, const QStringList& clipIds, const QString& builtAt, const QString& credit = {});

    // Writes "manifest.json" with the entries added so far.
    void publish(qint64 schema = 1);
    // Writes any bytes as "manifest.json".
    void writeManifest(const QByteArray& bytes);
    // Overwrites a file of the folder (a packed pack, to damage it).
    void overwrite(const QString& name, const QByteArray& bytes);

    Json files = Json::array();

private:
    QByteArray stamped(const QByteArray& bytes, const QString& builtAt, const QString& sql);

    QString m_path;
    TempDir m_scratch;
};

} // namespace qf::test
