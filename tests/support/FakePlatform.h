#pragma once
// A small storage platform for tests: a temporary folder as data root, real SQLite files, gzip with
// zlib and SHA-256 with Botan on short-lived workers, and a count of installs. An install can be
// told to fail once, for the paths where the disk is full.

#include <optional>

#include "platform/SqlPlatform.h"

namespace qf::test {

class FakePlatform : public SqlPlatform
{
public:
    // `root` is an existing temporary folder; init() creates its "datasets" folder.
    explicit FakePlatform(QString root);

    void init() override;
    QString root() const override { return m_root; }
    SqlDatabase openUserDb() override;
    bool userDbWritable() override { return m_userDbWritable; }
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

    // Full path of an installed pack.
    QString datasetPath(const QString& name) const;
    // Number of installs that reached the platform (refused names included).
    int installCount() const { return m_installs; }
    // Stands for a write-protected user database or data folder (the tests run with every right).
    void setUserDbWritable(bool writable) { m_userDbWritable = writable; }
    // The next install fails with this error and writes nothing.
    void failNextInstall(Error error) { m_nextFailure = std::move(error); }

private:
    QString m_root;
    int m_installs = 0;
    bool m_userDbWritable = true;
    std::optional<Error> m_nextFailure;
};

// gzip-packs bytes (for fixtures).
QByteArray gzip(const QByteArray& bytes);
// SHA-256 as 64 lower-case hex digits, computed at once (for fixtures).
QString sha256Hex(const QByteArray& bytes);

} // namespace qf::test
