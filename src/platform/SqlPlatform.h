#pragma once
// The storage platform: the one layer through which the program finds its data root, opens SQLite
// files, installs and removes data-pack files and reads local files. createPlatform() gives the
// desktop implementation; tests may substitute their own.

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/Result.h"
#include "platform/sql/SqlDatabase.h"

namespace qf {

// True for "core.sqlite" and "lang_" + 1..32 of [A-Za-z0-9_-] + ".sqlite"; nothing else is a pack.
bool isDatasetFileName(const QString& name);

// What a sweep of stale part files removed.
struct PartSweep
{
    int files = 0;
    qint64 bytes = 0;
};

// Removes the ".part" files of packs in the folder, never a pack, skipping those `busy` names
// (by pack name); files that cannot be removed are left.
PartSweep removePartFiles(const QString& datasetsFolder, const std::function<bool(const QString& pack)>& busy = {});

class SqlPlatform
{
public:
    virtual ~SqlPlatform() = default;

    // Finds the data root (QF_HOME when set and not empty, else the application-support folder)
    // joined with "quillfold", and creates its "datasets" folder. Throws QfError on a second call or
    // when no base folder can be found or created.
    virtual void init() = 0;
    // The data root; empty before init().
    virtual QString root() const = 0;
    // The folder init() makes or made the data root; empty when none can be found.
    virtual QString rootToBe() const { return root(); }

    // root/"user.sqlite" read-write, created when missing, as found: opening writes nothing to it, so
    // a file its owner then finds damaged stays byte for byte as it was. Throws SqlError.
    virtual SqlDatabase openUserDb() = 0;
    // Called once the owner has checked the file and brought it up to date: from then on it is kept
    // as this platform keeps it (here WAL mode with synchronous=NORMAL; the owner checkpoints it at
    // quiet moments and at quit). Throws SqlError.
    virtual void userDbSound(SqlDatabase& db) { (void)db; }
    // False when the user database or its folder cannot be written (write-protected), so that the
    // start says so instead of calling the file damaged.
    virtual bool userDbWritable() { return true; }
    // root/"datasets"/name read-only with the defensive settings. Throws ArgumentError for a name
    // that is not a pack name, SqlError for a missing or unreadable file.
    virtual SqlDatabase openDataset(const QString& name) = 0;
    // Names of the files in "datasets" ending in ".sqlite", sorted. Throws QfError(Io).
    virtual QStringList listDatasets() = 0;
    // Writes the bytes to name + ".part", then renames it into place, retrying a failed rename after
    // 200, 400, 600 and 800 ms (timers, never sleeps). `done` runs on the interface thread with the
    // outcome; a refused name fails at once (Argument, "not a dataset file name") and writes nothing.
    // `context` ends the operation quietly when destroyed.
    virtual void installDataset(const QString& name, const QByteArray& bytes, QObject* context,
                                std::function<void(Status)> done) = 0;
    // Removes the ".part" files of packs that installs of an earlier run left behind, never a pack
    // and never a part file that an install of this run is writing; files that cannot be removed
    // are left. Nothing when the root is not set.
    virtual PartSweep removeStaleParts() { return {}; }
    // Deletes an installed pack; a missing file is no error. Throws ArgumentError for a refused
    // name, QfError(Io) when the file cannot be removed.
    virtual void removeDataset(const QString& name) = 0;
    // Size of an installed pack; nothing for a refused name or a missing file.
    virtual std::optional<qint64> datasetBytes(const QString& name) = 0;
    // Whole file; nothing when no file is there. Throws QfError(Io) on a read error.
    virtual std::optional<QByteArray> readLocalFile(const QString& path) = 0;
    // The first `count` bytes of an installed pack (fewer when it is shorter); nothing for a
    // refused name or a file that cannot be read.
    virtual std::optional<QByteArray> datasetHead(const QString& name, qint64 count);
    // Renames a damaged pack to name + ".damaged" (replacing an older one there), so it is no longer
    // listed but nothing of it is lost. Fails (Argument, Io) for a refused name or a failed rename.
    virtual Status setDatasetAside(const QString& name);
    // Deletes the copy setDatasetAside kept of that pack, once a sound pack stands in its place.
    // Nothing for a refused name or when there is no copy; a failed delete is left for next time.
    virtual void dropDatasetAside(const QString& name);
    // root/"user.sqlite"; empty before init().
    QString userDbPath() const;
    // Renames the user database and its journal files to "user.sqlite.damaged-<date>" (a number
    // added when that name is taken) and gives the new path. Used only after the reader agreed to
    // start with a fresh one; the file itself is never written. Fails (Io) when it cannot be renamed.
    virtual Result<QString> moveUserDbAside(const QDateTime& now);

    // Nothing to do on this desktop; kept for callers that rely on it completing.
    virtual void flushUserDb() {}
    virtual void fullScreen(bool on) { (void)on; }

    // Unpacks gzip bytes on a short-lived worker; a damaged stream gives a DamagedDownload error.
    virtual QFuture<Result<QByteArray>> gunzip(const QByteArray& bytes) = 0;
    // SHA-256 as 64 lower-case hex digits, on a short-lived worker.
    virtual QFuture<QString> sha256(const QByteArray& bytes) = 0;
};

// The desktop platform; its root is not set until init().
std::unique_ptr<SqlPlatform> createPlatform();

} // namespace qf
