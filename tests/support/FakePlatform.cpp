/*
 * Serves the storage calls from real files under one root: the user database beside a datasets
 * folder, which init() has to create before packs can be written. Calls that open, install or
 * remove a dataset check its name first, because datasetPath only joins strings. Errors take three
 * forms: direct calls throw, an install hands a Status to its callback, and gunzip puts a failed
 * Result in its future.
 */
#include "support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>

#include <botan/hash.h>
#include <botan/hex.h>
#include <zlib.h>

#include "platform/Errors.h"

using namespace Qt::StringLiterals;

namespace qf::test {

namespace {

// Unpacks in rounds of up to 64 KiB until zlib reports something other than Z_OK. Only
// Z_STREAM_END counts as success, so empty, cut-off or non-gzip input comes back as
// DamagedDownload.
Result<QByteArray> inflateGzip(const QByteArray& packed)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return Result<QByteArray>::failure(ErrorKind::Other, u"zlib did not start"_s);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    QByteArray out;
    char buffer[65536];
    int code = Z_OK;
    while (code == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        code = inflate(&stream, Z_NO_FLUSH);
        // Only the filled part of the buffer is taken: avail_out holds what inflate left unused,
        // so 65536 - 65000 gives 536 bytes.
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
        if (code == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (code != Z_STREAM_END)
        return Result<QByteArray>::failure(ErrorKind::DamagedDownload, u"not a gzip stream"_s);
    return out;
}

} // namespace

QByteArray gzip(const QByteArray& bytes)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the packed data can reach with these settings, so the
    // single Z_FINISH call below has room to complete; the surplus is cut off afterwards.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QString sha256Hex(const QByteArray& bytes)
{
    auto hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<size_t>(bytes.size()));
    return QString::fromStdString(Botan::hex_encode(hash->final(), false));
}

FakePlatform::FakePlatform(QString root) : m_root(std::move(root)) {}

void FakePlatform::init()
{
    QDir().mkpath(m_root + u"/datasets"_s);
}

SqlDatabase FakePlatform::openUserDb()
{
    return SqlDatabase::openReadWrite(m_root + u"/user.sqlite"_s);
}

SqlDatabase FakePlatform::openDataset(const QString& name)
{
    if (!isDatasetFileName(name))
        throw ArgumentError(u"name"_s, u"not a dataset file name"_s, name);
    return SqlDatabase::openReadOnly(datasetPath(name));
}

QStringList FakePlatform::listDatasets()
{
    return QDir(m_root + u"/datasets"_s).entryList({u"*.sqlite"_s}, QDir::Files, QDir::Name);
}

void FakePlatform::installDataset(const QString& name, const QByteArray& bytes, QObject* context,
                                  std::function<void(Status)> done)
{
    // Counted before any check, so refused and failing installs show in installCount() as well.
    ++m_installs;
    Status status;
    if (!isDatasetFileName(name)) {
        status = Status::failure(ErrorKind::Argument, u"not a dataset file name"_s, name);
    } else if (m_nextFailure) {
        // A forced failure is used up here and leaves the files untouched. A refused name is
        // caught earlier and keeps the failure armed for the next install.
        status = Status(*m_nextFailure);
        m_nextFailure.reset();
    } else {
        // The bytes go to a ".part" file beside the target, so a failed write leaves an already
        // installed pack as it was.
        const QString part = datasetPath(name) + u".part"_s;
        QFile file(part);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            status = Status::failure(ErrorKind::Io, file.errorString());
            QFile::remove(part);
        } else {
            file.close();
            // QFile::rename does not replace an existing file, so the old pack has to go first.
            QFile::remove(datasetPath(name));
            if (!QFile::rename(part, datasetPath(name)))
                status = Status::failure(ErrorKind::Io, u"rename failed"_s);
        }
    }
    // `done` runs from the event loop, never inside this call, and not at all if `context` is
    // destroyed before then.
    QTimer::singleShot(0, context, [done = std::move(done), status] { done(status); });
}

PartSweep FakePlatform::removeStaleParts()
{
    return removePartFiles(QDir(m_root).filePath(QStringLiteral("datasets")));
}

void FakePlatform::removeDataset(const QString& name)
{
    if (!isDatasetFileName(name))
        throw ArgumentError(u"name"_s, u"not a dataset file name"_s, name);
    QFile::remove(datasetPath(name));
}

std::optional<qint64> FakePlatform::datasetBytes(const QString& name)
{
    const QFileInfo info(datasetPath(name));
    // A bad name gives nullopt here, where openDataset and removeDataset throw.
    if (!isDatasetFileName(name) || !info.isFile())
        return std::nullopt;
    return info.size();
}

std::optional<QByteArray> FakePlatform::readLocalFile(const QString& path)
{
    QFile file(path);
    // A missing path or a folder gives nullopt; a file that exists but cannot be opened throws an
    // Io error.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw QfError(ErrorKind::Io, file.errorString());
    return file.readAll();
}

QFuture<Result<QByteArray>> FakePlatform::gunzip(const QByteArray& bytes)
{
    // The lambda holds its own QByteArray, so the caller's may go away while the worker runs.
    return QtConcurrent::run([bytes] { return inflateGzip(bytes); });
}

QFuture<QString> FakePlatform::sha256(const QByteArray& bytes)
{
    return QtConcurrent::run([bytes] { return sha256Hex(bytes); });
}

QString FakePlatform::datasetPath(const QString& name) const
{
    return m_root + u"/datasets/"_s + name;
}

} // namespace qf::test
