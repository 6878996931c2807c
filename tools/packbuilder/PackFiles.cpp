/*
 * Turns a built pack file into its gzip form and describes it in a JSON entry, then gathers such
 * entries into one manifest. A pack goes from the work directory through memory to the output
 * directory, and both digests are taken from the same bytes that were read and written. Call
 * packCarried for each pack first, since writeManifest only lists the entries it is handed. Files
 * are held whole in memory, and failures to open or write them surface as QfError of kind Io.
 */
#include "PackFiles.h"

#include <QFile>
#include <QSaveFile>

#include <botan/hash.h>
#include <botan/hex.h>
#include <zlib.h>

#include "platform/Errors.h"

namespace qf {

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QfError(ErrorKind::Io, QStringLiteral("cannot read ") + path);
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& data)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed or
    // short write leaves an earlier file of that name as it was. It does not create directories,
    // so the target directory must exist.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw QfError(ErrorKind::Io, QStringLiteral("cannot write ") + path);
}

} // namespace

QByteArray gzipBytes(const QByteArray& data)
{
    // The zeroed struct matters: null allocator fields make zlib use its own defaults.
    z_stream stream{};
    // 15 + 16: a gzip wrapper; zlib writes its header with time 0 and no name.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw QfError(ErrorKind::Other, QStringLiteral("gzip: cannot start"));
    QByteArray out;
    // The bound is asked for after deflateInit2 because it depends on the chosen settings. With
    // room for the worst case, a single deflate call can finish, so there is no output loop.
    out.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))) + 64);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // The stream is released before the result is checked, so the failure path frees zlib's memory
    // too.
    const auto written = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw QfError(ErrorKind::Other, QStringLiteral("gzip: cannot pack"));
    // Cuts the buffer from the worst-case size down to the bytes really produced.
    out.resize(written);
    return out;
}

QString sha256Hex(const QByteArray& data)
{
    auto hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
    // The false asks for lower-case digits.
    return QString::fromStdString(Botan::hex_encode(hash->final(), false));
}

Json packCarried(const QString& workDir, const QString& outDir, const CarriedPack& pack)
{
    const QByteArray plain = readAll(workDir + u'/' + pack.name);
    const QByteArray packed = gzipBytes(plain);
    const QString gz = pack.name + QStringLiteral(".gz");
    writeAll(outDir + u'/' + gz, packed);
    Json entry = Json::object();
    entry["name"] = toStd(pack.name);
    entry["kind"] = toStd(pack.kind);
    // Empty fields are left out of the entry rather than written as empty strings, so a core pack
    // has no "lang" key at all.
    if (!pack.lang.isEmpty())
        entry["lang"] = toStd(pack.lang);
    if (!pack.label.isEmpty())
        entry["label"] = toStd(pack.label);
    if (!pack.version.isEmpty())
        entry["version"] = toStd(pack.version);
    if (!pack.editionName.isEmpty())
        entry["edition_name"] = toStd(pack.editionName);
    entry["built_at"] = toStd(pack.builtAt);
    entry["bytes"] = plain.size();
    entry["gz"] = toStd(gz);
    entry["gz_bytes"] = packed.size();
    // There are two digests: gz_sha256 covers the compressed file as carried, sha256 the database
    // after unpacking.
    entry["gz_sha256"] = toStd(sha256Hex(packed));
    entry["sha256"] = toStd(sha256Hex(plain));
    if (!pack.credit.isEmpty())
        entry["credit"] = toStd(pack.credit);
    return entry;
}

void writeManifest(const QString& outDir, const QList<Json>& entries)
{
    Json files = Json::array();
    for (const Json& entry : entries)
        files.push_back(entry);
    Json manifest = Json::object();
    manifest["export"] = "base";
    manifest["files"] = files;
    writeAll(outDir + QStringLiteral("/base_manifest.json"), dumpJson(manifest, 2));
}

} // namespace qf
