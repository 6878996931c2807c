/*
 * Ties the open databases, the installers, the fonts and the first-run pages together and tells
 * the host and listeners when the set of usable packs changes. The user store must be attached
 * before the library, whose attach() builds the installers and wires their hooks back to methods
 * here. Work that needs a core whose opening was put off waits in m_coreWaiters. Closing or
 * reloading the databases changes the keeper's generation, by which delayed steps notice that they
 * are out of date. Until the parts exist, the forwarding methods answer with empty values, false
 * or a failure.
 */
#include "state/packs/Packs.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include <QPointer>
#include <QTimer>

#include "data/packs/BaseBundle.h"
#include "data/packs/Library.h"
#include "data/scripture/LangDb.h"
#include "data/search/LangSearch.h"
#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/SqlPlatform.h"
#include "state/packs/BaseInstaller.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/FirstRun.h"
#include "state/packs/FirstRunDownloads.h"
#include "state/packs/PackFonts.h"
#include "state/packs/PackSettings.h"
#include "state/settings/SettingsAccess.h"

using namespace Qt::StringLiterals;

namespace qf {

// The website list fetched while the first-run pages show, until the downloads take it.
struct Packs::FirstRunList
{
    // Kept apart from `list`, because an empty `list` after the arrival means that the fetch
    // failed.
    bool came = false;
    std::optional<QList<DatasetInfo>> list;
    std::function<void(std::optional<QList<DatasetInfo>>)> waiter;

    // Stores the answer for a later taker and serves one that is already waiting. The waiter is
    // emptied before it is called, so it runs at most once.
    void give(std::optional<QList<DatasetInfo>> value)
    {
        came = true;
        list = std::move(value);
        if (auto waiting = std::exchange(waiter, {}))
            waiting(list);
    }
};

Packs::Packs(SqlPlatform& platform, DatabaseKeeper& keeper, PackFonts& fonts, MirrorFields& fields,
             DatasetDownloads& downloads, const StateOptions& options, QString assetsDir, PacksHost host)
    : m_platform(platform), m_keeper(keeper), m_fonts(fonts), m_fields(fields), m_downloads(downloads),
      m_options(options), m_assetsDir(std::move(assetsDir)), m_host(std::move(host))
{
}

// The unique_ptr members are destroyed here, where the includes make their types complete.
Packs::~Packs() = default;

// --- Making the parts (init) ---

void Packs::attach(UserStore& user)
{
    m_user = &user;
}

void Packs::attach(Library& library)
{
    // The settings access and both installers are built on the user store, so the order of the two
    // attach() calls is enforced.
    if (!m_user)
        throw std::logic_error("the packs need the user store before the library");
    UserStore& user = *m_user;
    m_library = &library;
    SqlPlatform& platform = m_platform;
    const DatabaseKeeper& keeper = m_keeper;
    m_packSettings = std::make_unique<PackSettings>(settingsAccessOf(user));

    PackInstaller::Hooks packHooks;
    packHooks.coreReady = [this](std::function<void()> then) { coreReady(std::move(then)); };
    // Asked anew for each install plan, because an earlier pack of the batch may have replaced the
    // core.
    packHooks.coreBuiltAt = [&keeper]() -> std::optional<QString> {
        if (const CoreData* core = keeper.core())
            return core->builtAt();
        return std::nullopt;
    };
    packHooks.closeDatasets = [this] { closeDatasets(); };
    // The reload is finished when it returns, so the continuation follows directly.
    packHooks.reloadDatasets = [this](std::function<void()> then) {
        reloadDatasets();
        then();
    };
    packHooks.readableFiles = [&keeper] {
        QStringList files;
        for (const QString& code : keeper.readableLangs())
            files << u"lang_"_s + code + u".sqlite"_s;
        return files;
    };
    packHooks.rememberListedName = [this](const DatasetInfo& entry) { rememberListedName(entry); };
    packHooks.languageRemoved = [this](const QString& code) {
        // The pointer is tested when the hook runs, since the first-run downloads are made only
        // after the installer that receives this hook.
        if (m_firstRunDownloads && m_firstRunDownloads->pending(code))
            m_firstRunDownloads->drop(code, true);
    };
    m_packInstaller = std::make_unique<PackInstaller>(platform, library, user, *m_packSettings, m_downloads, packHooks);

    m_baseInstaller = std::make_unique<BaseInstaller>(m_assetsDir, platform, library, user, *m_packSettings,
                                                      [this](const DatasetInfo& entry) { rememberListedName(entry); });
    QObject::connect(m_baseInstaller.get(), &BaseInstaller::changed, this, [this] {
        Q_EMIT carriedInstallChanged();
        m_host.notify();
    });

    FirstRunDownloads::Hooks runHooks;
    runHooks.readable = [&keeper](const QString& code) { return keeper.readableLangs().contains(code); };
    // A core that is put off counts as present; coreReady() opens it when it is needed.
    runHooks.hasCore = [&keeper] { return keeper.core() != nullptr || keeper.coreDeferred(); };
    runHooks.anyLanguageOpen = [&keeper] { return !keeper.openLangs().isEmpty(); };
    runHooks.coreReady = [this](std::function<void()> then) { coreReady(std::move(then)); };
    runHooks.primary = [this] { return m_fields.primary; };
    runHooks.choosePrimary = [this](const QString& code) { m_host.choosePrimary(code); };
    // The option replaces the whole pause. Otherwise 2 s pass first and then the wait that `lull`
    // makes.
    runHooks.pause = [this](std::function<void()> then) {
        if (m_options.firstRunPause) {
            m_options.firstRunPause(this, std::move(then));
            return;
        }
        QTimer::singleShot(2000, this, [this, then] { m_options.lull(this, then); });
    };
    runHooks.takeList = [this](FirstRunDownloads::ListDone done) { takeFirstRunList(std::move(done)); };
    // Made last of the three parts, because it works through the pack installer.
    m_firstRunDownloads =
        std::make_unique<FirstRunDownloads>(settingsAccessOf(user), library, *m_packInstaller, runHooks);
    QObject::connect(m_firstRunDownloads.get(), &FirstRunDownloads::changed, this, [this] {
        Q_EMIT firstRunChanged();
        m_host.notify();
    });
    QObject::connect(m_firstRunDownloads.get(), &FirstRunDownloads::recordChanged, this, &Packs::firstRunRecordChanged);
    // Every start continues what an earlier first run left pending.
    m_firstRunDownloads->load();
}

// --- Opening ---

void Packs::loadFonts()
{
    // Passes every open edition each time; PackFonts skips the families and names it has already
    // dealt with.
    QList<LangDb*> editions;
    for (const QString& code : m_keeper.openLangs())
        editions.append(m_keeper.lang(code));
    m_fonts.load(editions);
}

// Opens one language and gives whether it is open afterwards. Fonts are loaded before packsChanged
// goes out, so listeners can already draw the new edition. `notify` governs the host call only;
// the signal is sent for each newly opened language either way.
bool Packs::ensureOpen(const QString& code, bool notify)
{
    // Read before the attempt, so a language that was already open causes no second announcement.
    const bool wasOpen = m_keeper.lang(code) != nullptr;
    const bool open = m_keeper.ensureOpen(code);
    if (open && !wasOpen) {
        loadFonts();
        dropRestoredCopies();
    }
    if (open && !wasOpen)
        Q_EMIT packsChanged();
    if (notify && !wasOpen)
        m_host.notify();
    return open;
}

void Packs::openCoreNow()
{
    if (!m_keeper.coreDeferred()) {
        // Nothing is put off any more, but waiters may still be queued from before.
        releaseCoreWaiters();
        return;
    }
    // A core installed behind the first page opens once that install has ended.
    if (m_baseInstaller && m_baseInstaller->behindRunning()) {
        // Several callers may arrive during the same install; the flag keeps them to one
        // connection, and the retry clears it.
        if (!m_coreWaitsForBase) {
            m_coreWaitsForBase = true;
            QObject::connect(
                m_baseInstaller.get(), &BaseInstaller::behindFinished, this,
                [this] {
                    m_coreWaitsForBase = false;
                    openCoreNow();
                },
                Qt::SingleShotConnection);
        }
        return;
    }
    m_keeper.openCoreNow();
    dropRestoredCopies();
    Q_EMIT packsChanged();
    m_host.notify();
    // Waiters come last, after listeners and host have been told about the opened core.
    releaseCoreWaiters();
}

// Runs `then` at once when no core is put off; otherwise queues it and asks for the core to be
// opened now.
void Packs::coreReady(std::function<void()> then)
{
    if (!m_keeper.coreDeferred()) {
        then();
        return;
    }
    m_coreWaiters.push_back(std::move(then));
    openCoreNow();
}

// Unlike coreReady(), this doesn't start the opening: `then` waits until something else opens the
// core or closes the databases.
void Packs::afterCoreOpened(std::function<void()> then)
{
    if (!m_keeper.coreDeferred()) {
        then();
        return;
    }
    m_coreWaiters.push_back(std::move(then));
}

void Packs::releaseCoreWaiters()
{
    std::vector<std::function<void()>> waiting;
    // The list is emptied before the first call, so a waiter that queues another or causes a
    // nested release can't disturb this loop.
    waiting.swap(m_coreWaiters);
    for (const std::function<void()>& then : waiting) {
        try {
            then();
        } catch (const std::exception& error) {
            // A waiter that throws is reported and the rest still run.
            reportException(error, u"open core"_s);
        }
    }
}

// The new generation also ends a run of openRemaining() that is under way.
void Packs::closeDatasets()
{
    m_keeper.closeAll();
    // Whoever waits for a put-off core goes on: there is none now.
    releaseCoreWaiters();
}

void Packs::reloadDatasets()
{
    try {
        m_keeper.reloadAll();
    } catch (const std::exception& error) {
        // What follows runs even when reopening failed, so the host and listeners learn which
        // packs are left.
        reportException(error, u"open datasets"_s);
    }
    m_host.reopened();
    loadFonts();
    dropRestoredCopies();
    Q_EMIT packsChanged();
    m_host.notify();
}

// Looks for packs whose files disappeared while the program held them as usable, and gives true
// when it had to reload.
bool Packs::dropVanishedPacks()
{
    // While the downloads name a pack, its file may be in the middle of a replacement, so nothing
    // is judged as gone.
    if (!m_downloads.name().isEmpty())
        return false;
    QStringList names;
    if (m_keeper.core())
        names << u"core.sqlite"_s;
    for (const QString& code : m_keeper.readableLangs())
        names << u"lang_"_s + code + u".sqlite"_s;
    // One missing file is enough, since a reload covers every pack.
    const bool gone =
        std::any_of(names.begin(), names.end(), [&](const QString& name) { return !m_platform.datasetBytes(name); });
    if (gone)
        reloadDatasets();
    return gone;
}

// --- Damage found while reading ---

void Packs::packDamaged(const QString& name)
{
    // Many reads can hit the same damaged pack; the name stays in m_repairing until the repair
    // ends, so they lead to one repair.
    if (m_repairing.contains(name))
        return;
    m_repairing.insert(name);
    // The read that found it is still running: nothing is closed under it.
    QTimer::singleShot(0, this, [this, name] {
        try {
            repairDamaged(name);
        } catch (const std::exception& error) {
            // afterRepair() was not reached, so the name is released here; otherwise later damage
            // to this pack would be ignored.
            m_repairing.remove(name);
            reportException(error, u"pack read"_s);
        }
    });
}

// Sets the damaged file aside and, when the program carries that pack, restores it once per run.
// In the other cases the remaining packs are reopened and the damage is told as not restored.
void Packs::repairDamaged(const QString& name)
{
    // The files must not be open while one of them is moved away.
    closeDatasets();
    const bool aside = m_baseInstaller && m_baseInstaller->setAsideDamaged(name);
    if (aside && m_baseInstaller->carries(name) && !m_repaired.contains(name)) {
        // Noted before the restore starts, so a restored copy that proves damaged again is not
        // restored a second time.
        m_repaired.insert(name);
        // A new copy now lies aside, and dropRestoredCopies() must not take it for one already
        // dropped.
        m_copiesGone.remove(name);
        // The other packs serve meanwhile.
        reloadDatasets();
        m_baseInstaller->restore(name, [this, name](Status status) {
            // The second reload brings in the restored file; it happens after a failed restore as
            // well.
            reloadDatasets();
            afterRepair(name, status.isOk());
        });
        return;
    }
    reloadDatasets();
    afterRepair(name, false);
}

void Packs::afterRepair(const QString& name, bool restored)
{
    m_repairing.remove(name);
    m_host.tellPackDamage(name, restored);
    Q_EMIT packsChanged();
    m_host.notify();
}

// Deletes the copy set aside for a restored pack, but only once the restored one is open, so the
// old file is kept until its replacement has proved readable.
void Packs::dropRestoredCopies()
{
    if (!m_baseInstaller)
        return;
    for (const QString& name : m_baseInstaller->restored()) {
        if (m_copiesGone.contains(name))
            continue;
        // "lang_en.sqlite" has 14 characters, and 14 - 5 - 7 = 2 of them from position 5 give
        // "en".
        const bool open = name == u"core.sqlite"_s
                              ? m_keeper.core() != nullptr
                              : m_keeper.lang(name.mid(5, name.size() - 5 - 7)) != nullptr; // "lang_" code ".sqlite"
        if (!open)
            continue;
        m_platform.dropDatasetAside(name);
        // Remembered, because this method runs after each opening and reload.
        m_copiesGone.insert(name);
    }
}

void Packs::openRemainingLanguages()
{
    // Waits for a quiet moment before each language, so opening them stays in the background.
    openRemaining(m_options.lull);
}

void Packs::openRemainingSoon()
{
    // Leaves 30 ms between languages instead of waiting for a lull, so other events still get
    // their turn.
    openRemaining(
        [](QObject* context, std::function<void()> then) { QTimer::singleShot(30, context, std::move(then)); });
}

// Opens the closed languages one per wait, so the interface is not held up by all of them
// together. With two closed languages that both open, the first two steps open one each, and the
// third finds none left, announces the result and plans the search warm-up.
void Packs::openRemaining(StateOptions::Wait wait)
{
    // A second request joins the run under way, even if it asked for another kind of wait.
    if (m_openingRemaining)
        return;
    m_openingRemaining = true;
    DatabaseKeeper& keeper = m_keeper;
    const int generation = keeper.generation();
    // The function keeps only a weak pointer to itself, since a strong one would form a cycle that
    // is never freed. The pending wait holds the strong one.
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, &keeper, generation, wait, weak = std::weak_ptr<std::function<void()>>(step)] {
        if (keeper.generation() != generation || keeper.closedLangs().isEmpty()) {
            m_openingRemaining = false;
            // The databases were closed or reloaded meanwhile, so this run stops without an
            // announcement of its own.
            if (keeper.generation() != generation)
                return;
            Q_EMIT packsChanged();
            m_host.notify();
            // One more quiet moment warms each open edition's first did-you-mean and pattern search.
            wait(this, [this, &keeper, generation] {
                // Another wait has passed, in which the editions may have been closed, so the
                // generation is compared again.
                if (keeper.generation() != generation)
                    return;
                for (const QString& code : keeper.openLangs())
                    if (LangDb* edition = keeper.lang(code))
                        LangSearch::of(*edition).warmUpOnWorker(this);
            });
            return;
        }
        // No host call per language; the host is told once at the end of the run.
        ensureOpen(keeper.closedLangs().first(), false);
        if (auto next = weak.lock())
            wait(this, [next] { (*next)(); });
    };
    // The step holds itself through the pending wait until the last language is open.
    wait(this, [step] { (*step)(); });
}

// --- Packs ---

CarriedInstall Packs::carriedInstall() const
{
    CarriedInstall install;
    if (!m_baseInstaller)
        return install;
    const BaseInstaller& base = *m_baseInstaller;
    install.installing = base.baseInstalling();
    install.bytesDone = base.baseBytesDone();
    install.bytesTotal = base.baseBytesTotal();
    install.failure = base.baseFailure();
    install.behindRunning = base.behindRunning();
    install.restored = base.restored();
    install.setAside = base.setAside();
    return install;
}

void Packs::installCarried(bool behind, std::function<void()> done)
{
    // With no installer there is nothing to wait for, so the caller goes on at once.
    if (!m_baseInstaller) {
        done();
        return;
    }
    m_baseInstaller->run(behind, std::move(done));
}

void Packs::whenCarriedBehindEnds(std::function<void()> then)
{
    // Not a single-shot connection: `then` runs at each end of an install behind the first page.
    // Before the library is attached the call does nothing.
    if (m_baseInstaller)
        QObject::connect(m_baseInstaller.get(), &BaseInstaller::behindFinished, this, std::move(then));
}

bool Packs::installDatasets(const QList<DatasetInfo>& entries, const QList<DatasetInfo>& websiteList,
                            PackInstaller::OnDone onDone, PackInstaller::OnFail onFail, std::function<void()> finished)
{
    // Refused before the start has made the installer, in which case none of the callbacks runs.
    if (!m_packInstaller)
        return false;
    return m_packInstaller->installDatasets(entries, websiteList, std::move(onDone), std::move(onFail),
                                            std::move(finished));
}

void Packs::replaceDataset(const QString& name, const QByteArray& bytes, std::function<void(Status)> done)
{
    if (!m_packInstaller) {
        // Here the refusal goes through `done`, so a caller waiting for the outcome still gets
        // one.
        done(Status::failure(ErrorKind::Other, u"the start has not ended"_s));
        return;
    }
    m_packInstaller->replaceDataset(name, bytes, std::move(done));
}

void Packs::removeDataset(const QString& name, std::function<void(bool)> done)
{
    if (!m_packInstaller) {
        done(false);
        return;
    }
    m_packInstaller->removeDataset(name, std::move(done));
}

QSet<QString> Packs::removedOnPurpose() const
{
    return m_packSettings ? m_packSettings->removedOnPurpose() : QSet<QString>();
}

QHash<QString, QString> Packs::installedBuilds() const
{
    return m_user ? m_user->installedBuilds() : QHash<QString, QString>();
}

void Packs::queueDownloads(const QStringList& names)
{
    if (m_packSettings)
        m_packSettings->queueDownloads(names);
}

void Packs::unqueueDownload(const QString& name)
{
    if (m_packSettings)
        m_packSettings->unqueueDownload(name);
}

QStringList Packs::unfinishedDownloads() const
{
    return m_packSettings ? m_packSettings->unfinishedDownloads() : QStringList();
}

void Packs::clearUnfinishedDownloads()
{
    if (m_packSettings)
        m_packSettings->clearUnfinishedDownloads();
}

void Packs::rememberListedName(const DatasetInfo& entry)
{
    // Only a language entry with a code has a name to keep. A missing label or version is passed
    // on as empty text.
    if (entry.kind == DatasetKind::Lang && entry.lang && !entry.lang->isEmpty())
        m_host.rememberListed(*entry.lang, entry.label.value_or(QString()), entry.version.value_or(QString()));
}

// --- First run ---

std::optional<QString> Packs::firstRunRecord() const
{
    return m_firstRunDownloads ? m_firstRunDownloads->record() : std::nullopt;
}

// Decides whether this start shows the first-run pages. If not, `then` runs before the method
// returns. If so, it runs after the answer, and only when `runStep` gives true for the step that
// stores the choice.
void Packs::showFirstRunPages(std::function<void()> then, StartStep runStep)
{
    if (!m_firstRunDownloads) {
        then();
        return;
    }
    // A record means the pages were considered at an earlier start.
    m_firstRunDownloads->load();
    if (m_firstRunDownloads->record()) {
        then();
        return;
    }
    UserStore& user = *m_user;
    if (!FirstRun::wanted(m_platform.listDatasets(), user.installedBuilds().keys(), user.highestHistoryId(),
                          m_host.setting(Setting::LastLoc), m_host.setting(Setting::Primary))) {
        // The program was evidently used before, so a record is written and later starts leave at
        // the check above.
        m_firstRunDownloads->setRecord(u"before"_s);
        then();
        return;
    }
    const bool hasBase = BaseBundle::load(m_assetsDir, {}).has_value();
    m_firstRun = std::make_unique<FirstRun>(hasBase, FirstRun::systemLanguages());
    m_firstRunShown = true;
    QObject::connect(
        m_firstRun.get(), &FirstRun::answered, this,
        [this, then, runStep](const FirstRunChoice& choice) {
            // The start goes on after the page has finished handling the tap.
            QTimer::singleShot(0, this, [this, then, runStep, choice] {
                if (runStep([this, &choice] { firstRunAnswered(choice); }))
                    then();
            });
        },
        Qt::SingleShotConnection);
    Q_EMIT firstRunChanged();
    m_host.notify();

    // The website list comes while the pages show; it may re-order the offer.
    auto list = std::make_shared<FirstRunList>();
    // Published before the fetch starts, so takeFirstRunList() finds it whether the answer comes
    // early or late.
    m_firstRunList = list;
    // The model may be deleted before the list comes; the pointer then reads null, while the list
    // is still handed over.
    QPointer<FirstRun> model(m_firstRun.get());
    m_library->fetchManifest(this, [model, list](Result<QList<DatasetInfo>> fetched) {
        if (fetched) {
            if (model)
                model->listCame(*fetched);
            list->give(*fetched);
        } else {
            if (model)
                model->listFailedNow();
            // A failure is delivered too, otherwise a waiting taker would never go on.
            list->give(std::nullopt);
        }
    });
}

void Packs::firstRunAnswered(const FirstRunChoice& choice)
{
    m_fields.primary = choice.chosen;
    m_host.setSetting(Setting::Primary, choice.chosen);
    // Read now, because the model is given up a few lines below.
    const bool hasBase = m_firstRun && m_firstRun->hasBase();
    // This record holds the downloads the choice left pending, and its presence keeps the pages
    // away at later starts.
    m_firstRunDownloads->setRecord(FirstRun::recordOf(FirstRun::pendingFor(choice, hasBase)));
    // A page may still hold the model until its next event.
    dropFirstRunPages();
    Q_EMIT firstRunChanged();
    m_host.notify();
}

FirstRun& Packs::firstRunModel() const
{
    if (!m_firstRun)
        throw std::logic_error("no first run now");
    return *m_firstRun;
}

void Packs::dropFirstRunPages()
{
    // Releasing empties m_firstRun at once, so firstRunModel() throws from here on while the
    // object itself lives until the event loop deletes it.
    if (m_firstRun)
        m_firstRun.release()->deleteLater();
}

void Packs::takeFirstRunList(std::function<void(std::optional<QList<DatasetInfo>>)> done)
{
    // The list can be taken once; a later call finds nothing and is answered with nothing.
    const std::shared_ptr<FirstRunList> list = std::exchange(m_firstRunList, nullptr);
    if (!list) {
        done(std::nullopt);
        return;
    }
    if (list->came)
        done(list->list);
    else
        list->waiter = std::move(done);
}

void Packs::forgetFirstRun()
{
    // Both settings are cleared before load(), so the downloads read the emptied record and not
    // the old one.
    m_host.clearSetting(Setting::FirstRun);
    m_host.clearSetting(Setting::Primary);
    if (m_firstRunDownloads)
        m_firstRunDownloads->load();
}

void Packs::firstRunDownloads(std::function<void()> done)
{
    // Without the downloads there is nothing to run, and the caller's continuation must still be
    // called.
    if (!m_firstRunDownloads) {
        if (done)
            done();
        return;
    }
    m_firstRunDownloads->run(std::move(done));
}

void Packs::stopFirstRunDownloads()
{
    if (!m_firstRunDownloads)
        return;
    // Stopped first, so those who hear the signal already see the new state.
    m_firstRunDownloads->stop();
    Q_EMIT firstRunChanged();
    m_host.notify();
}

} // namespace qf
