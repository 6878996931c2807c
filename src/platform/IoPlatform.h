#pragma once
// The desktop storage platform: SQLite files and data packs under the data root, installs through
// a ".part" file renamed into place (retried on timers), gunzip (zlib) and SHA-256 (Botan) on
// short-lived workers. No name from outside reaches a path unless it is a pack name.

#include <functional>
#include <memory>
#include <system_error>

#include "platform/SqlPlatform.h"

namespace qf {

class InstallLine;

class IoPlatform : public SqlPlatform
{
public:
    // Renames `from` onto `to`, replacing a file there in one step; an empty code on success.
    using RenameFile = std::function<std::error_code(const QString& from, const QString& to)>;

    struct Options
    {
        // The application-support folder, asked when QF_HOME is unset or empty; an empty answer
        // means there is none. Default: the system's writable application-data folder.
        std::function<QString()> appSupportFolder;
        // Default: the file system's atomic rename.
        RenameFile rename;
        // Whether a file or folder may be written. Default: the file system's access rights.
        std::function<bool(const QString& path)> writable;
        // A gzip stream that unpacks to more than this is refused as damaged.
        qint64 maxUnpackedBytes = qint64(1) << 30;
    };

    IoPlatform();
    explicit IoPlatform(Options options);

    void init() override;
    QString root() const override { return m_root; }
    QString rootToBe() const override;

    SqlDatabase openUserDb() override;
    void userDbSound(SqlDatabase& db) override;
    bool userDbWritable() override;
    SqlDatabase openDataset(const QString& name) override;
    QStringList listDatasets() override;
    void installDataset(const QString& name, const QByteArray& bytes, QObject* context,
                        std::function<void(Status)> done) override;
    PartSweep removeStaleParts() override;
    void removeDataset(const QString& name) override;
    std::optional<qint64> datasetBytes(const QString& name) override;
    std::optional<QByteArray> readLocalFile(const QString& path) override;

    QFuture<Result<QByteArray>> gunzip(const QByteArray& bytes) override;
    QFuture<QString> sha256(const QByteArray& bytes) override;

    // The rename retry schedule: the wait after failed attempt k (1..4) is k * this; the fifth
    // failure is final.
    static constexpr int kRenameStepMs = 200;
    static constexpr int kRenameAttempts = 5;

private:
    // root/"datasets"; throws QfError when init() has not run.
    QString datasetsDir() const;

    Options m_options;
    QString m_root;
    std::shared_ptr<InstallLine> m_installLine;
};

} // namespace qf
