#pragma once
// The desktop word-audio pack store: packs live in root/"audio"/set. An install checks the whole
// archive first, writes it into root/"audio"/set + ".part", makes the clips durable before the
// index that marks the pack whole, then moves the old pack aside, the new one in, and only then
// deletes the old one, so no failure in between loses an installed pack.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QHash>
#include <QString>

#include "data/audio/words/AudioStore.h"

namespace qf {

class IoAudioStore : public AudioStore
{
public:
    // Renames a folder in one step; false when it could not.
    using RenameFolder = std::function<bool(const QString& from, const QString& to)>;

    // `dataRoot` is the program's data root (base/"quillfold"); `rename` defaults to the file
    // system's rename.
    explicit IoAudioStore(QString dataRoot, RenameFolder rename = {});

    bool isInstalled(const QString& set) override;
    std::optional<QString> builtAt(const QString& set) override;
    void install(const QString& set, const QString& format, const QByteArray& archive, QObject* context,
                 Progress onProgress, std::function<void(Status)> done) override;
    void remove(const QString& set) override;
    std::optional<qint64> bytesOnDevice(const QString& set) override;
    std::optional<QString> packText(const QString& set, const QString& name) override;
    std::optional<LocalClip> localClip(const QString& set, const QString& id, const QString& format) override;

    // The install itself, on the calling thread; `onProgress` (may be empty) is called there too.
    Status installNow(const QString& set, const QString& format, const QByteArray& archive, const Progress& onProgress);

    // The folder of the installed packs.
    QString audioRoot();

    static constexpr int kProgressEvery = 250; // clips between progress reports

private:
    QString packDir(const QString& set);
    // Puts back a pack that a cut swap left aside, or deletes the aside copy of a swapped one.
    void settleSwap(const QString& set);

    QString m_dataRoot;
    RenameFolder m_rename;
    bool m_settled = false;
    QHash<QString, std::pair<QString, qint64>> m_sizeCache; // set -> (build stamp, bytes)
};

// The store the application state owns.
std::unique_ptr<IoAudioStore> createAudioStore(const QString& dataRoot);

} // namespace qf
