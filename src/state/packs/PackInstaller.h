#pragma once
// Installs website packs one after another with their install plans (the website's core first when
// the installed one is outdated, once per batch), replaces a pack while the program runs (close
// every database, install, reopen all, also on failure) and removes a language pack (never the core,
// never the last readable language). The asked-for packs stay in "download_queue" until tried, so a
// quit in the middle of a batch leaves the rest for the next start. One batch at a time; progress
// goes to DatasetDownloads. All on the interface thread; fetching, digests and unpacking run on
// workers inside Library.
//
// The packs facet owns one and calls: installDatasets() for the library screen and the first-run
// downloads; replaceDataset() for any other install while running; removeDataset() for the
// library's remove. It fills the hooks with its own coreReady, closeDatasets, reloadDatasets,
// readable languages, rememberListedName and the first-run drop of a removed language.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "data/packs/DatasetInfo.h"
#include "platform/Result.h"

namespace qf {

class DatasetDownloads;
class Library;
class UserStore;
class PackSettings;
class SqlPlatform;

class PackInstaller : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // Calls back once the core is open (at once when it is not deferred).
        std::function<void(std::function<void()>)> coreReady;
        // The open core's meta "built_at"; nothing when no core is open.
        std::function<std::optional<QString>()> coreBuiltAt;
        // Closes every database (raising the dataset generation).
        std::function<void()> closeDatasets;
        // Reopens every installed database, then calls back.
        std::function<void(std::function<void()>)> reloadDatasets;
        // File names of the readable languages (open or installed and closed).
        std::function<QStringList()> readableFiles;
        // Keeps the entry's label for the language names.
        std::function<void(const DatasetInfo&)> rememberListedName;
        // A removed language's code, for the first run's pending list (drop it, given).
        std::function<void(const QString& code)> languageRemoved;
    };

    using OnDone = std::function<void(const DatasetInfo& entry)>;
    using OnFail = std::function<void(const DatasetInfo& entry, const Error& error)>;

    // Every reference must outlive the installer.
    PackInstaller(SqlPlatform& platform, Library& library, UserStore& records, PackSettings& packSettings,
                  DatasetDownloads& downloads, Hooks hooks, QObject* parent = nullptr);

    // Starts the batch and gives true; false at once (changing nothing, not even the queue) when a
    // batch runs or entries is empty. onDone/onFail per pack (what they throw is reported and goes
    // no further); `finished` once every pack was tried. A pack that fails is reported ("data" or
    // "net", "library download " + file) and the batch goes on.
    bool installDatasets(const QList<DatasetInfo>& entries, const QList<DatasetInfo>& websiteList, OnDone onDone,
                         OnFail onFail, std::function<void()> finished = {});
    // Closes every database, installs the bytes under name, reopens all (also on failure), then
    // gives the install's outcome.
    void replaceDataset(const QString& name, const QByteArray& bytes, std::function<void(Status)> done);
    // Removes an installed language pack: false at once, touching nothing, for a name that is not
    // "lang_….sqlite" or the last readable language. Otherwise closes, removes, records the removal
    // on purpose, reopens, and gives true; a failure is reported ("data", "remove " + name) and
    // gives false.
    void removeDataset(const QString& name, std::function<void(bool)> done);

private:
    struct Batch;
    void nextInBatch(std::shared_ptr<Batch> batch);
    void installOne(std::shared_ptr<Batch> batch, const DatasetInfo& entry, std::function<void(bool)> done);
    void fetchPlanFile(std::shared_ptr<Batch> batch, const DatasetInfo& entry, QList<DatasetInfo> plan, int index,
                       qint64 done, qint64 total, std::function<void(bool)> finished);
    void tellSafely(const std::function<void()>& callback);

    SqlPlatform& m_platform;
    Library& m_library;
    UserStore& m_records;
    PackSettings& m_packSettings;
    DatasetDownloads& m_downloads;
    Hooks m_hooks;
    bool m_running = false;
};

// The size that counts for progress: the packed size when at least 1, else the plain size.
qint64 packSize(const DatasetInfo& entry);

} // namespace qf
