/*
 * Keeps SQLite files and data packs in one folder tree and does the slow work on them, writing,
 * unpacking and hashing, on worker threads. init fixes the root, and the calls that need the
 * datasets folder fail or give an empty answer before that. An install takes its turn in the
 * InstallLine, writes a part file on a worker, then renames it over the target from the thread
 * that started it, with timed retries. The InstallJob shared by these steps holds the turn, so the
 * next install of the same name starts only when the last step lets the job go.
 */
#include "platform/IoPlatform.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <botan/hash.h>
#include <unistd.h>
#include <zlib.h>

#include "platform/Errors.h"
#include "platform/InstallLine.h"

namespace qf {

namespace {

const QString kNotADatasetName = QStringLiteral("not a dataset file name");

QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Replaces an existing target, which QFile::rename would refuse to do. The overload with an error
// code reports a failed rename as a value, which attemptRename needs for its retries.
std::error_code renameOnDisk(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), error);
    return error;
}

// For the calls that throw on a bad name; installDataset and datasetBytes test the name themselves
// because they answer without throwing.
void checkDatasetName(const QString& name)
{
    if (!isDatasetFileName(name))
        throw ArgumentError(QStringLiteral("name"), kNotADatasetName, name);
}

// Writes the whole file and flushes it to the disk; on any failure the part file is removed
// (errors of that clean-up are ignored) and the write's error is the result.
Status writePart(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QString problem;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        problem = file.errorString();
    } else if (file.write(bytes) != bytes.size() || !file.flush()) {
        // A short write counts as a failure too, not just an error return.
        problem = file.errorString();
    } else if (::fsync(file.handle()) != 0) {
        // The bytes must be on the disk before the rename, or a power cut could leave the final
        // name on an incomplete file. errno is read at once, before close can change it.
        problem = QString::fromLocal8Bit(std::strerror(errno));
    }
    file.close();
    // Closing can fail as well; an earlier problem is kept, since it is the cause.
    if (problem.isEmpty() && file.error() != QFileDevice::NoError)
        problem = file.errorString();
    if (problem.isEmpty())
        return Status::ok();
    QFile::remove(path);
    return Status::failure(ErrorKind::Io, QStringLiteral("could not write the dataset"), problem);
}

// One install between its write and its last rename attempt; it ends quietly when the asking
// object goes away.
struct InstallJob
{
    QString part;
    QString target;
    IoPlatform::RenameFile rename;
    std::function<void(Status)> done;
    // Becomes null by itself when the asker is destroyed; each step checks it before going on or
    // calling `done`.
    QPointer<QObject> context;
    // The next install of the same name waits until this job is gone.
    std::shared_ptr<InstallLine::Turn> turn;
};

// Tries the rename and, on failure, books the next try on a timer, so the thread is never blocked.
// With a step of 200 ms the waits are 200, 400, 600 and 800 ms, so the fifth and last try comes
// about 2 seconds after the first.
void attemptRename(const std::shared_ptr<InstallJob>& job, int attempt)
{
    if (!job->context)
        return;
    const std::error_code error = job->rename(job->part, job->target);
    if (!error) {
        // The job, and with it the turn, is still held here, so an install of the same name asked
        // for inside `done` is queued behind this one.
        job->done(Status::ok());
        return;
    }
    if (attempt >= IoPlatform::kRenameAttempts) {
        job->done(Status::failure(ErrorKind::Io, QStringLiteral("could not install the dataset"),
                                  QString::fromStdString(error.message())));
        return;
    }
    // The timer is bound to the asker: if that is destroyed first, the callback is dropped
    // together with its hold on the job, which frees the turn.
    QTimer::singleShot(attempt * IoPlatform::kRenameStepMs, job->context.data(),
                       [job, attempt] { attemptRename(job, attempt + 1); });
}

// Marks faults of the data itself; trouble on this side, such as lack of memory, is reported as
// ErrorKind::Other instead.
Result<QByteArray> damaged(const QString& detail)
{
    return Result<QByteArray>::failure(ErrorKind::DamagedDownload, QStringLiteral("damaged download"), detail);
}

// Ends the zlib stream on every way out of gunzipBytes, early returns and exceptions included.
// `open` is set only after a successful start, since inflateEnd belongs to an initialised stream.
struct InflateStream
{
    // Zeroed, so that zlib uses its default allocators.
    z_stream stream{};
    bool open = false;
    ~InflateStream()
    {
        if (open)
            inflateEnd(&stream);
    }
};

// Decodes one or more gzip members (15-bit window). A damaged, truncated or absurdly large
// stream is a DamagedDownload failure.
Result<QByteArray> gunzipBytes(const QByteArray& input, qint64 limit)
{
    if (input.isEmpty())
        return damaged(QStringLiteral("empty gzip stream"));
    InflateStream z;
    // Adding 16 to the window bits makes zlib accept only the gzip format and check its trailer.
    if (inflateInit2(&z.stream, 15 + 16) != Z_OK)
        return Result<QByteArray>::failure(ErrorKind::Other, QStringLiteral("could not unpack"),
                                           QStringLiteral("zlib did not start"));
    z.open = true;

    const auto* in = reinterpret_cast<const Bytef*>(input.constData());
    qint64 fed = 0;
    QByteArray out;
    qint64 produced = 0;
    const qint64 cap = limit + 1; // one byte past the limit shows that the limit was crossed
    while (true) {
        // zlib counts its input in a 32-bit field, so larger input is handed over in pieces.
        if (z.stream.avail_in == 0 && fed < input.size()) {
            const qint64 piece = std::min<qint64>(input.size() - fed, UINT_MAX);
            z.stream.next_in = const_cast<Bytef*>(in + fed);
            z.stream.avail_in = uInt(piece);
            fed += piece;
        }
        // The output buffer grows only when full: at first to four times the input but at least 64
        // KiB, then by doubling, never past the cap. For 10,000 bytes of input it is 65,536, then
        // 131,072; with a limit of 100,000 the second size would be 100,001.
        if (produced == out.size()) {
            const qint64 grown =
                std::min<qint64>(cap, std::max<qint64>(out.size() * 2, std::max<qint64>(input.size() * 4, 64 * 1024)));
            if (grown <= produced)
                return damaged(QStringLiteral("unpacks to more than %1 bytes").arg(limit));
            out.resize(qsizetype(grown));
        }
        const qint64 room = std::min<qint64>(out.size() - produced, UINT_MAX);
        // Set anew in each round, because the resize may have moved the buffer.
        z.stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.stream.avail_out = uInt(room);
        const uInt availIn = z.stream.avail_in;
        const int code = inflate(&z.stream, Z_NO_FLUSH);
        const qint64 gained = room - qint64(z.stream.avail_out);
        produced += gained;
        if (produced > limit)
            return damaged(QStringLiteral("unpacks to more than %1 bytes").arg(limit));
        // Input is left either in the piece zlib holds or in what has not been fed yet.
        const bool inputLeft = z.stream.avail_in > 0 || fed < input.size();
        if (code == Z_STREAM_END) {
            if (!inputLeft)
                break;
            // The reset leaves the input position alone, so decoding goes on with the next member
            // and its output is appended to the same buffer.
            if (inflateReset(&z.stream) != Z_OK) // another member follows
                return damaged(QStringLiteral("bad gzip member"));
            continue;
        }
        if (code == Z_MEM_ERROR)
            return Result<QByteArray>::failure(ErrorKind::Other, QStringLiteral("could not unpack"),
                                               QStringLiteral("out of memory"));
        // Z_BUF_ERROR only says that this call could not advance with the buffers it had; the two
        // checks below decide whether that is final.
        if (code != Z_OK && code != Z_BUF_ERROR)
            return damaged(z.stream.msg ? QString::fromLatin1(z.stream.msg) : QStringLiteral("zlib %1").arg(code));
        // A completely filled buffer may hide output still pending, so the stream counts as
        // truncated only if room was left over.
        if (!inputLeft && z.stream.avail_out > 0)
            return damaged(QStringLiteral("truncated gzip stream"));
        // Without this check, a call that neither reads nor writes would repeat forever.
        if (gained == 0 && z.stream.avail_in == availIn)
            return damaged(QStringLiteral("gzip stream makes no progress"));
    }
    out.truncate(qsizetype(produced));
    return out;
}

// Gives 64 lowercase hex digits; create_or_throw throws if Botan has no SHA-256.
QString sha256Hex(const QByteArray& bytes)
{
    const std::unique_ptr<Botan::HashFunction> hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    const Botan::secure_vector<uint8_t> digest = hash->final();
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest.data()), qsizetype(digest.size())).toHex());
}

} // namespace

IoPlatform::IoPlatform() : IoPlatform(Options{}) {}

IoPlatform::IoPlatform(Options options) : m_options(std::move(options)), m_installLine(std::make_shared<InstallLine>())
{
    // Only the functions left empty get a default, so the rest of the class can call all three
    // without checking.
    if (!m_options.appSupportFolder)
        m_options.appSupportFolder = appDataFolder;
    if (!m_options.rename)
        m_options.rename = renameOnDisk;
    if (!m_options.writable)
        m_options.writable = [](const QString& path) { return QFileInfo(path).isWritable(); };
}

// Once init has run, the answer is the fixed root, even if QF_HOME changes later. Before that,
// QF_HOME=/data gives /data/quillfold, and a relative folder is resolved against the current
// directory; an empty result means that no base folder is known.
QString IoPlatform::rootToBe() const
{
    if (!m_root.isEmpty())
        return m_root;
    QString base = qEnvironmentVariable("QF_HOME");
    if (base.isEmpty())
        base = m_options.appSupportFolder();
    return base.isEmpty() ? QString() : QDir(QDir(base).absolutePath()).filePath(QStringLiteral("quillfold"));
}

void IoPlatform::init()
{
    if (!m_root.isEmpty())
        throw QfError(ErrorKind::Other, QStringLiteral("the data root is already set"));
    const QString root = rootToBe();
    if (root.isEmpty())
        throw QfError(ErrorKind::Io, QStringLiteral("no application-support folder"));
    const QString datasets = QDir(root).filePath(QStringLiteral("datasets"));
    if (!QDir().mkpath(datasets))
        throw QfError(ErrorKind::Io, QStringLiteral("could not create %1").arg(datasets));
    // Set last, so a failed init leaves the root unset and can be tried again.
    m_root = root;
}

QString IoPlatform::datasetsDir() const
{
    if (m_root.isEmpty())
        throw QfError(ErrorKind::Io, QStringLiteral("the data root is not set"));
    return QDir(m_root).filePath(QStringLiteral("datasets"));
}

SqlDatabase IoPlatform::openUserDb()
{
    datasetsDir(); // fails when the root is not set
    return SqlDatabase::openReadWrite(QDir(m_root).filePath(QStringLiteral("user.sqlite")));
}

void IoPlatform::userDbSound(SqlDatabase& db)
{
    db.useWriteAhead();
}

bool IoPlatform::userDbWritable()
{
    if (m_root.isEmpty())
        return true; // opening fails and says why
    // The folder takes the journal and the write-ahead files; each file there must take writes.
    if (!m_options.writable(m_root))
        return false;
    const QString file = QDir(m_root).filePath(QStringLiteral("user.sqlite"));
    // A file that does not exist yet is no obstacle, since the folder takes new files; an existing
    // one without write access makes the whole answer false.
    for (const QString& path : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path) && !m_options.writable(path))
            return false;
    }
    return true;
}

SqlDatabase IoPlatform::openDataset(const QString& name)
{
    // Names come from catalogues and settings: only a pack name may become a path.
    checkDatasetName(name);
    return SqlDatabase::openReadOnly(QDir(datasetsDir()).filePath(name));
}

QStringList IoPlatform::listDatasets()
{
    const QString path = datasetsDir();
    const QFileInfo folder(path);
    // Checked first because QDir gives an empty list for an unreadable folder, which would look
    // like having no packs.
    if (!folder.isDir() || !folder.isReadable())
        throw QfError(ErrorKind::Io, QStringLiteral("could not list %1").arg(path));
    QStringList names;
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // Part files end in ".part" and so stay out of the list.
        if (entry.isFile() && entry.fileName().endsWith(QLatin1String(".sqlite")))
            names.append(entry.fileName());
    }
    // The folder was read unsorted; this order compares character codes, so capitals come before
    // small letters.
    std::sort(names.begin(), names.end());
    return names;
}

// Every outcome goes to `done`, and none is delivered once `context` is gone. A refused name or an
// unset root is reported from the event loop, after this call has returned, so the caller need not
// expect `done` to run inside it.
void IoPlatform::installDataset(const QString& name, const QByteArray& bytes, QObject* context,
                                std::function<void(Status)> done)
{
    // Without an asker the application object stands in, so the install lasts as long as the
    // program does.
    if (!context)
        context = QCoreApplication::instance();
    Q_ASSERT(context);
    // Moves `done` out of the parameter, so it can be used once only; each use is followed by a
    // return.
    auto failSoon = [context, &done](Status status) {
        QTimer::singleShot(0, context, [done = std::move(done), status] { done(status); });
    };
    if (!isDatasetFileName(name)) {
        failSoon(Status::failure(ErrorKind::Argument, kNotADatasetName, QStringLiteral("name: ") + name));
        return;
    }
    if (m_root.isEmpty()) {
        failSoon(Status::failure(ErrorKind::Io, QStringLiteral("the data root is not set")));
        return;
    }
    auto job = std::make_shared<InstallJob>();
    job->target = QDir(datasetsDir()).filePath(name);
    // The part file lies beside its target, which keeps the rename within one folder.
    job->part = job->target + QStringLiteral(".part");
    job->rename = m_options.rename;
    job->done = std::move(done);
    job->context = context;

    m_installLine->enter(name, [job, bytes](std::shared_ptr<InstallLine::Turn> turn) {
        // An asker that went away while waiting gives up its turn at once.
        if (!job->context)
            return;
        job->turn = std::move(turn);
        // The write runs on a worker so a large pack does not stop the interface; the renames run
        // here, between timer waits. The watcher outlives the asker so that the turn is held
        // until the write has ended.
        auto* watcher = new QFutureWatcher<Status>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, job] {
            const Status written = watcher->result();
            // Deleted later, because this code runs inside the watcher's own signal.
            watcher->deleteLater();
            if (!job->context)
                return;
            if (!written.isOk()) {
                job->done(written);
                return;
            }
            attemptRename(job, 1);
        });
        // Set after the connection is made, so that a write which ends quickly cannot finish
        // unnoticed.
        watcher->setFuture(QtConcurrent::run(writePart, job->part, bytes));
    });
}

// Gives an empty result before init instead of throwing. The test passed along tells a pack with
// an install running or waiting, whose part file may be in use, from one with a mere leftover.
PartSweep IoPlatform::removeStaleParts()
{
    if (m_root.isEmpty())
        return {};
    return removePartFiles(datasetsDir(), [this](const QString& pack) { return m_installLine->busy(pack); });
}

void IoPlatform::removeDataset(const QString& name)
{
    checkDatasetName(name);
    const QString path = QDir(datasetsDir()).filePath(name);
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so the link test lets that be
    // removed too. A name with nothing behind it counts as already removed.
    if (!info.exists() && !info.isSymLink())
        return;
    QFile file(path);
    if (!file.remove())
        throw QfError(ErrorKind::Io, QStringLiteral("could not remove %1: %2").arg(path, file.errorString()));
}

// A bad name or a missing file gives nothing, while an empty file gives 0; an unset root still
// throws through datasetsDir.
std::optional<qint64> IoPlatform::datasetBytes(const QString& name)
{
    if (!isDatasetFileName(name))
        return std::nullopt;
    const QFileInfo info(QDir(datasetsDir()).filePath(name));
    if (!info.isFile())
        return std::nullopt;
    return info.size();
}

std::optional<QByteArray> IoPlatform::readLocalFile(const QString& path)
{
    // Nothing means that there is no such file; one that exists but cannot be read throws.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QfError(ErrorKind::Io, QStringLiteral("could not read %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so without this check a partial file would pass
    // for a whole one.
    if (file.error() != QFileDevice::NoError)
        throw QfError(ErrorKind::Io, QStringLiteral("could not read %1: %2").arg(path, file.errorString()));
    return bytes;
}

QFuture<Result<QByteArray>> IoPlatform::gunzip(const QByteArray& bytes)
{
    // Copied so that the worker does not touch this object, which may be gone before the work
    // ends.
    const qint64 limit = m_options.maxUnpackedBytes;
    return QtConcurrent::run([bytes, limit]() -> Result<QByteArray> {
        try {
            return gunzipBytes(bytes, limit);
        } catch (const std::bad_alloc&) {
            // Growing the output can exhaust memory; the caller then gets an ordinary failure
            // rather than an exception through the future.
            return Result<QByteArray>::failure(ErrorKind::Other, QStringLiteral("could not unpack"),
                                               QStringLiteral("out of memory"));
        }
    });
}

QFuture<QString> IoPlatform::sha256(const QByteArray& bytes)
{
    return QtConcurrent::run([bytes] { return sha256Hex(bytes); });
}

} // namespace qf
