/*
 * Builds a folder of packs and gathers one catalogue entry for each in `files`, which publish()
 * writes out as the manifest. Data packs go through stamped(), which edits a scratch copy, and
 * only then are measured, hashed and gzipped, so the digests describe the stamped build. An entry
 * added after publish() is missing from the manifest until the next publish(). overwrite() leaves
 * `files` alone, so the catalogue keeps the digests of the undamaged file.
 */
#include "support/PackFolder.h"

#include <QDir>
#include <QFile>

#include "platform/sql/SqlDatabase.h"
#include "support/FakePlatform.h"
#include "support/StoredZipWriter.h"

using namespace Qt::StringLiterals;

namespace qf::test {

namespace {

// A file that cannot be opened reads as empty bytes, which addPackFrom takes to mean that there is
// no such pack.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

PackFolder::PackFolder(QString path) : m_path(std::move(path))
{
    QDir().mkpath(m_path);
}

QByteArray PackFolder::stamped(const QByteArray& bytes, const QString& builtAt, const QString& sql)
{
    const QString copy = m_scratch.path(u"stamping.sqlite"_s);
    QFile::remove(copy);
    writeAll(copy, bytes);
    {
        // The inner scope ends the database object before the copy is read back below.
        SqlDatabase db = SqlDatabase::openReadWrite(copy);
        // A result of 0 means that `meta` has no 'built_at' row to update, so the row is inserted
        // instead.
        if (db.run(u"UPDATE meta SET value = ?1 WHERE key = 'built_at'"_s, builtAt) == 0)
            db.run(u"INSERT INTO meta(key, value) VALUES ('built_at', ?1)"_s, builtAt);
        if (!sql.isEmpty())
            db.exec(sql);
    }
    return readAll(copy);
}

Json PackFolder::addPack(const QString& name, const QByteArray& bytes, const QString& builtAt)
{
    const QByteArray pack = stamped(bytes, builtAt, {});
    const QByteArray packed = gzip(pack);
    writeAll(filePath(name + u".gz"_s), packed);
    // Any name other than exactly "core.sqlite" is catalogued as "lang".
    Json entry = {{"name", toStd(name)},
                  {"kind", name == u"core.sqlite"_s ? "core" : "lang"},
                  {"built_at", toStd(builtAt)},
                  {"bytes", pack.size()},
                  {"sha256", toStd(sha256Hex(pack))},
                  {"gz", toStd(name + u".gz"_s)},
                  {"gz_bytes", packed.size()},
                  {"gz_sha256", toStd(sha256Hex(packed))}};
    files.push_back(entry);
    return entry;
}

Json PackFolder::addPackFrom(const QString& packs, const QString& name, const QString& builtAt, const QString& sql)
{
    const QByteArray bytes = readAll(packs + u'/' + name);
    if (bytes.isEmpty())
        return Json();
    // The extra SQL has to run here: addPack takes none, and it computes the digests, so a later
    // change would not match them.
    const QByteArray pack = stamped(bytes, builtAt, sql);
    // addPack stamps again; the same stamp changes nothing.
    return addPack(name, pack, builtAt);
}

Json PackFolder::addAudio(const QString& set, const QStringList& clipIds, const QString& builtAt, const QString& credit)
{
    const Json index = {{"set", toStd(set)}, {"format", "m4a"}, {"built_at", toStd(builtAt)}};
    QList<ZipEntry> members{{"index.json", dumpJson(index)}};
    // Each clip is 64 letters 'a', enough for unpacking but not playable sound.
    for (const QString& id : clipIds)
        members.append({(id + u".m4a"_s).toUtf8(), QByteArray(64, 'a')});
    const QByteArray archive = zipOf(members);
    const QString name = u"audio_"_s + set + u"_m4a.zip"_s;
    writeAll(filePath(name), archive);
    // The archive is served as it is, so the entry has one size and one digest and no "gz"
    // members.
    Json entry = {{"name", toStd(name)},
                  {"kind", "audio"},
                  {"set", toStd(set)},
                  {"format", "m4a"},
                  {"built_at", toStd(builtAt)},
                  {"bytes", archive.size()},
                  {"sha256", toStd(sha256Hex(archive))}};
    if (!credit.isEmpty())
        entry["credit"] = toStd(credit);
    files.push_back(entry);
    return entry;
}

void PackFolder::publish(qint64 schema)
{
    writeManifest(dumpJson(Json{{"schema", schema}, {"files", files}}));
}

void PackFolder::writeManifest(const QByteArray& bytes)
{
    writeAll(filePath(u"manifest.json"_s), bytes);
}

void PackFolder::overwrite(const QString& name, const QByteArray& bytes)
{
    writeAll(filePath(name), bytes);
}

} // namespace qf::test
