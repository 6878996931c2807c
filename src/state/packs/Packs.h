#pragma once
// The packs facet of the application state: opening installed languages and the put-off core,
// installing, replacing and removing packs, the download queue, the carried-pack install of the
// start, and the first run with its downloads. Before the start attached the user store and the
// library every install fails at once and every query answers empty.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/packs/DatasetInfo.h"
#include "data/user/SettingsTable.h"
#include "platform/Result.h"
#include "state/StateOptions.h"
#include "state/packs/PackInstaller.h"

namespace qf {

class BaseInstaller;
class DatabaseKeeper;
class DatasetDownloads;
class FirstRun;
class FirstRunDownloads;
class Library;
class PackFonts;
class PackSettings;
class SqlPlatform;
class UserStore;
struct FirstRunChoice;
struct MirrorFields;

// What the packs ask of the rest of the state, all on the interface thread.
struct PacksHost
{
    // After a change: tells what moved in the store underneath.
    std::function<void()> notify;
    // The user settings (nothing stored and writes ignored before the user store exists).
    std::function<std::optional<QString>(Setting key)> setting;
    std::function<void(Setting key, const QString& value)> setSetting;
    std::function<void(Setting key)> clearSetting;
    // The reader takes a first-run download as its primary language, with the undo offer.
    std::function<void(const QString& code)> choosePrimary;
    // The databases were opened again: the reader settles its languages on them.
    std::function<void()> reopened;
    // A website entry named a language: its label and version are remembered for the lists.
    std::function<void(const QString& lang, const QString& label, const QString& version)> rememberListed;
    // A damaged pack was repaired (`restored` from the bundle) or set aside: the start's notices.
    std::function<void(const QString& name, bool restored)> tellPackDamage;
};

// The carried-pack install of this start as it stands, for the start screen, the library and
// the start's notices.
struct CarriedInstall
{
    bool installing = false;
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
    // "damaged", "no_room" or "other" once a carried install failed.
    std::optional<QString> failure;
    // The core is still being installed behind the first page.
    bool behindRunning = false;
    // Carried packs found damaged in this run and installed again from the bundle, in order.
    QStringList restored;
    // Packs found damaged in this run that the build does not carry; set aside, not installed.
    QStringList setAside;
};

class Packs : public QObject
{
    Q_OBJECT

public:
    // `downloads` is the progress of the website-pack downloads the installers run; `assetsDir` the
    // folder of the asset bundle (its "base" folder holds the carried packs).
    Packs(SqlPlatform& platform, DatabaseKeeper& keeper, PackFonts& fonts, MirrorFields& fields,
          DatasetDownloads& downloads, const StateOptions& options, QString assetsDir, PacksHost host);
    ~Packs();

    // Opens an installed language on demand; true when open afterwards. Notifies when `notify`.
    bool ensureOpen(const QString& code, bool notify = true);
    // Opens a put-off core now.
    void openCoreNow();
    // Calls back once the core is as open as it will get: at once when nothing is put off, else
    // after the put-off core opened (waiting for a core installed behind the first page), or after
    // the databases were closed meanwhile.
    void coreReady(std::function<void()> then);
    // Calls back once a put-off core has opened (or the databases were closed), without opening it.
    void afterCoreOpened(std::function<void()> then);
    // Closes everything, then opens the core and every installed language; notifies.
    void reloadDatasets();
    // Reopens the packs when the file of an open one was deleted behind the program's back, so it
    // reads as missing (and can be downloaded again); true when one was gone. Not while a download
    // runs.
    bool dropVanishedPacks();
    // Opens the closed languages one by one, each after the state's lull; stops quietly when the
    // databases are reopened meanwhile; notifies once at the end.
    void openRemainingLanguages();
    // As openRemainingLanguages, 30 ms apart.
    void openRemainingSoon();

    // A read found an open pack's file damaged. Right after the current event: every pack is closed,
    // the damaged one set aside and its record dropped; a carried pack is installed again from the
    // bundle (once per run), any other is left for the library to offer again; the others reopen
    // and the reader is told in the start notices. Repeated reports of one pack are one repair.
    void packDamaged(const QString& name);
    // Deletes the set-aside copy of each pack restored from the bundle once the restored pack is
    // open (a put-off core waits until it has opened).
    void dropRestoredCopies();

    // The carried-pack install of this start; nothing installing before the start made the library.
    CarriedInstall carriedInstall() const;
    // Installs website packs one after another (see PackInstaller::installDatasets). False at once,
    // changing nothing, while a batch runs, for an empty list, or before the start made the library.
    bool installDatasets(const QList<DatasetInfo>& entries, const QList<DatasetInfo>& websiteList,
                         PackInstaller::OnDone onDone, PackInstaller::OnFail onFail,
                         std::function<void()> finished = {});
    // Closes every database, installs the bytes under the name, reopens all, then gives the outcome.
    void replaceDataset(const QString& name, const QByteArray& bytes, std::function<void(Status)> done);
    // Removes an installed language pack; false, touching nothing, for the core, another file or
    // the last readable language.
    void removeDataset(const QString& name, std::function<void(bool)> done);
    // The packs the user removed, so a carried copy is not put back.
    QSet<QString> removedOnPurpose() const;
    // The build stamp recorded for each installed pack file; empty before the user store exists.
    QHash<QString, QString> installedBuilds() const;
    // The queue of downloads asked for and not yet tried ("download_queue"); best effort.
    void queueDownloads(const QStringList& names);
    void unqueueDownload(const QString& name);
    QStringList unfinishedDownloads() const;
    void clearUnfinishedDownloads();

    // Whether the first-run pages are owed now.
    bool inFirstRun() const { return m_firstRun != nullptr; }
    // The model the first-run pages drive, for the one who builds them; only while inFirstRun()
    // (else a programming error, thrown as std::logic_error).
    FirstRun& firstRunModel() const;
    // "pending:…", "done" or "before" as last read or written; nothing at first.
    std::optional<QString> firstRunRecord() const;
    // Downloads the languages the first run still owes, one at a time after a pause; `done` runs
    // once it stops. Called after the first page.
    void firstRunDownloads(std::function<void()> done = {});
    // Gives up every pending first-run download and records "done"; a running download goes on.
    void stopFirstRunDownloads();

    // --- For the start ---

    // Takes the new user store (the installed builds read it from now on).
    void attach(UserStore& user);
    // Makes the installers and the first-run downloads on the new library and the attached user
    // store (without one a programming error, thrown as std::logic_error).
    void attach(Library& library);
    // Installs the carried packs this start owes (the core behind the first page when `behind`);
    // `done` runs once the front part has ended, at once before attach. Never fails outward.
    void installCarried(bool behind, std::function<void()> done);
    // `then` runs each time a carried install behind the first page has ended.
    void whenCarriedBehindEnds(std::function<void()> then);
    using StartStep = std::function<bool(const std::function<void()>& step)>;
    // Shows the first-run pages when they are owed, else calls `then` at once. The answer is taken
    // as a step of the start through `runStep`; `then` follows when it gives true.
    void showFirstRunPages(std::function<void()> then, StartStep runStep);
    // Whether this start showed the first-run pages.
    bool firstRunShown() const { return m_firstRunShown; }
    // Offers the first-run pages again at the next start.
    void forgetFirstRun();
    // A failed start: the home shows the error, not first-run pages over it.
    void dropFirstRunPages();
    // Registers the fonts of the open editions.
    void loadFonts();

Q_SIGNALS:
    // An edition or the core opened, closed or was installed, updated, repaired or removed.
    void packsChanged();
    // The install of the carried packs moved on (carriedInstall()).
    void carriedInstallChanged();
    // The first-run pages came or went, or their downloads moved on.
    void firstRunChanged();
    // The first-run record ("first_run") took another value.
    void firstRunRecordChanged();

private:
    struct FirstRunList;
    void closeDatasets();
    void releaseCoreWaiters();
    void rememberListedName(const DatasetInfo& entry);
    void openRemaining(StateOptions::Wait wait);
    void firstRunAnswered(const FirstRunChoice& choice);
    void repairDamaged(const QString& name);
    void afterRepair(const QString& name, bool restored);
    void takeFirstRunList(std::function<void(std::optional<QList<DatasetInfo>>)> done);

    SqlPlatform& m_platform;
    DatabaseKeeper& m_keeper;
    PackFonts& m_fonts;
    MirrorFields& m_fields;
    DatasetDownloads& m_downloads;
    const StateOptions& m_options;
    const QString m_assetsDir;
    PacksHost m_host;
    UserStore* m_user = nullptr;
    Library* m_library = nullptr;
    std::unique_ptr<PackSettings> m_packSettings;
    std::unique_ptr<PackInstaller> m_packInstaller;
    std::unique_ptr<BaseInstaller> m_baseInstaller;
    std::vector<std::function<void()>> m_coreWaiters;
    bool m_coreWaitsForBase = false;
    bool m_openingRemaining = false;
    std::unique_ptr<FirstRunDownloads> m_firstRunDownloads;
    std::unique_ptr<FirstRun> m_firstRun;
    std::shared_ptr<FirstRunList> m_firstRunList;
    bool m_firstRunShown = false;
    QSet<QString> m_repairing;
    QSet<QString> m_repaired;   // restored from the bundle at a read in this run
    QSet<QString> m_copiesGone; // restored packs whose set-aside copy was deleted
};

} // namespace qf
