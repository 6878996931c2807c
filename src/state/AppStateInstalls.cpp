// AppState's pack installs and removals, the first run and the making of the community engine.
#include <exception>
#include <memory>

#include <QPointer>
#include <QTimer>

#include "community/Community.h"
#include "community/CommunityStore.h"
#include "community/CredentialStore.h"
#include "community/KeyVault.h"
#include "community/KeychainCredentialStore.h"
#include "data/packs/BaseBundle.h"
#include "data/packs/Library.h"
#include "data/user/UserDbSaver.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/SqlPlatform.h"
#include "state/AppState.h"
#include "state/packs/BaseInstaller.h"
#include "state/packs/FirstRun.h"
#include "state/packs/FirstRunDownloads.h"
#include "state/packs/PackSettings.h"
#include "state/reading/ReadingPlace.h"
#include "state/settings/SettingsAccess.h"

using namespace Qt::StringLiterals;

namespace qf {

// The website list fetched while the first-run pages show, until the downloads take it.
struct AppState::FirstRunList
{
    // Kept apart from the list, because an empty list alone cannot tell "still on its way" from
    // "the fetch failed". With came true and no list, the fetch has ended without one.
    bool came = false;
    std::optional<QList<DatasetInfo>> list;
    // Set only when the downloads ask before the fetch has ended; give() calls it then.
    std::function<void(std::optional<QList<DatasetInfo>>)> waiter;

    void give(std::optional<QList<DatasetInfo>> value)
    {
        came = true;
        list = std::move(value);
        // The waiter is taken out before it is called, so a second give() cannot run it again.
        if (auto waiting = std::exchange(waiter, {}))
            waiting(list);
    }
};

// --- Making the parts (init) ---

void AppState::makePackParts()
{
    // The order matters: both installers take the pack settings by reference, and the first-run
    // downloads take the pack installer. The user store and the library must exist already, as
    // they are dereferenced here.
    m_packSettings = std::make_unique<PackSettings>(settingsAccessOf(*m_user));

    PackInstaller::Hooks packHooks;
    packHooks.coreReady = [this](std::function<void()> then) { coreReady(std::move(then)); };
    // The core is looked up on each call, since it may be closed, put off or reopened between
    // installs; without an open core there is no build time.
    packHooks.coreBuiltAt = [this]() -> std::optional<QString> {
        if (const CoreData* core = m_keeper.core())
            return core->builtAt();
        return std::nullopt;
    };
    packHooks.closeDatasets = [this] { closeDatasets(); };
    // The reload runs to its end before the installer goes on. A failure to open the datasets is
    // reported inside reloadDatasets, so the installer's next step still follows.
    packHooks.reloadDatasets = [this](std::function<void()> then) {
        reloadDatasets();
        then();
    };
    // Turns codes into the pack file names, so "en" becomes "lang_en.sqlite".
    packHooks.readableFiles = [this] {
        QStringList files;
        for (const QString& code : m_keeper.readableLangs())
            files << u"lang_"_s + code + u".sqlite"_s;
        return files;
    };
    packHooks.rememberListedName = [this](const DatasetInfo& entry) { rememberListedName(entry); };
    // A language removed while the first run still has it pending is dropped there too; otherwise
    // the pending downloads could bring it back. The null test is needed because the first-run
    // downloads are made after this installer.
    packHooks.languageRemoved = [this](const QString& code) {
        if (m_firstRunDownloads && m_firstRunDownloads->pending(code))
            firstRunDrop(code, true);
    };
    m_packInstaller =
        std::make_unique<PackInstaller>(*m_platform, *m_library, *m_user, *m_packSettings, m_downloads, packHooks);

    m_baseInstaller = std::make_unique<BaseInstaller>(m_assetsDir, *m_platform, *m_library, *m_user, *m_packSettings,
                                                      [this](const DatasetInfo& entry) { rememberListedName(entry); });
    connect(m_baseInstaller.get(), &BaseInstaller::changed, this, &AppState::notifyListeners);

    FirstRunDownloads::Hooks runHooks;
    runHooks.readable = [this](const QString& code) { return m_keeper.readableLangs().contains(code); };
    // A put-off core counts as present: it is there and only waits to be opened.
    runHooks.hasCore = [this] { return m_keeper.core() != nullptr || m_keeper.coreDeferred(); };
    runHooks.anyLanguageOpen = [this] { return !m_keeper.openLangs().isEmpty(); };
    runHooks.coreReady = [this](std::function<void()> then) { coreReady(std::move(then)); };
    runHooks.primary = [this] { return m_primary; };
    runHooks.choosePrimary = [this](const QString& code) { setPrimary(code, true); };
    // The options may supply their own pause. Without one, the downloads wait 2000 ms, two
    // seconds, and then for the lull of the options.
    runHooks.pause = [this](std::function<void()> then) {
        if (m_options.firstRunPause) {
            m_options.firstRunPause(this, std::move(then));
            return;
        }
        QTimer::singleShot(2000, this, [this, then] { m_options.lull(this, then); });
    };
    runHooks.takeList = [this](FirstRunDownloads::ListDone done) { takeFirstRunList(std::move(done)); };
    m_firstRunDownloads =
        std::make_unique<FirstRunDownloads>(settingsAccessOf(*m_user), *m_library, *m_packInstaller, runHooks);
    connect(m_firstRunDownloads.get(), &FirstRunDownloads::changed, this, &AppState::notifyListeners);
    // Every start continues what an earlier first run left pending.
    m_firstRunDownloads->load();
}

// Each part is built on the one before: credentials, vault, community store, engine. The user
// store and its saver must be there first.
void AppState::makeCommunity()
{
    m_credentials = m_options.credentials ? m_options.credentials() : std::make_unique<KeychainCredentialStore>();
    m_vault = std::make_unique<KeyVault>(*m_credentials);
    UserDbSaver* saver = m_saver.get();
    // The callback holds the bare saver pointer, so the saver has to outlive the community store.
    m_communityStore = std::make_unique<CommunityStore>(m_user->db(), *m_vault, [saver] { (void)saver->changed(); });
    // The address is read once, here; a later change of the setting does not reach an engine
    // already made.
    const QString site = setting(u"community_site"_s).value_or(Community::defaultSite());
    m_community = std::make_unique<Community>(
        *m_user, *m_communityStore,
        [this](int book) {
            // While the core is not open, the keeper's cached books serve, so a book still gets
            // its slug without forcing the core open.
            return qf::bookSlug(m_keeper.core() ? m_keeper.core()->books() : m_keeper.cachedBooks(), book);
        },
        [this](const QString& slug) { return bookOfSlug(slug); }, site);
}

// --- Packs ---

bool AppState::baseInstalling() const
{
    // Like the three answers below, it reads as "no install" until makePackParts has made the
    // installer.
    return m_baseInstaller && m_baseInstaller->baseInstalling();
}

qint64 AppState::baseBytesDone() const
{
    return m_baseInstaller ? m_baseInstaller->baseBytesDone() : 0;
}

qint64 AppState::baseBytesTotal() const
{
    return m_baseInstaller ? m_baseInstaller->baseBytesTotal() : 0;
}

std::optional<QString> AppState::baseFailure() const
{
    return m_baseInstaller ? m_baseInstaller->baseFailure() : std::nullopt;
}

// False before the start has made the installer, and then none of the callbacks is called, so the
// caller must look at the result.
bool AppState::installDatasets(const QList<DatasetInfo>& entries, const QList<DatasetInfo>& websiteList,
                               PackInstaller::OnDone onDone, PackInstaller::OnFail onFail,
                               std::function<void()> finished)
{
    if (!m_packInstaller)
        return false;
    return m_packInstaller->installDatasets(entries, websiteList, std::move(onDone), std::move(onFail),
                                            std::move(finished));
}

// Before the installer exists the refusal comes through done, at once and inside this call. Done
// is not tested for empty, so it must be callable; the same holds for removeDataset.
void AppState::replaceDataset(const QString& name, const QByteArray& bytes, std::function<void(Status)> done)
{
    if (!m_packInstaller) {
        done(Status::failure(ErrorKind::Other, u"the start has not ended"_s));
        return;
    }
    m_packInstaller->replaceDataset(name, bytes, std::move(done));
}

void AppState::removeDataset(const QString& name, std::function<void(bool)> done)
{
    if (!m_packInstaller) {
        done(false);
        return;
    }
    m_packInstaller->removeDataset(name, std::move(done));
}

QSet<QString> AppState::removedOnPurpose() const
{
    return m_packSettings ? m_packSettings->removedOnPurpose() : QSet<QString>();
}

// Before makePackParts the names are not kept anywhere, so a queue call that early has no effect.
void AppState::queueDownloads(const QStringList& names)
{
    if (m_packSettings)
        m_packSettings->queueDownloads(names);
}

void AppState::unqueueDownload(const QString& name)
{
    if (m_packSettings)
        m_packSettings->unqueueDownload(name);
}

QStringList AppState::unfinishedDownloads() const
{
    return m_packSettings ? m_packSettings->unfinishedDownloads() : QStringList();
}

void AppState::clearUnfinishedDownloads()
{
    if (m_packSettings)
        m_packSettings->clearUnfinishedDownloads();
}

// Means "no longer put off", not "open": with no core at all, then runs at once as well, so it
// must still check that there is one.
void AppState::coreReady(std::function<void()> then)
{
    if (!m_keeper.coreDeferred()) {
        then();
        return;
    }
    // Queued before the opening starts, so that a release of the waiters during openCoreNow
    // already finds this one.
    m_coreWaiters.push_back(std::move(then));
    openCoreNow();
}

// Waits as coreReady does but does not start the opening, so the caller leaves the moment to
// whoever opens the core. closeDatasets ends the wait too.
void AppState::afterCoreOpened(std::function<void()> then)
{
    if (!m_keeper.coreDeferred()) {
        then();
        return;
    }
    m_coreWaiters.push_back(std::move(then));
}

void AppState::releaseCoreWaiters()
{
    std::vector<std::function<void()>> waiting;
    // The list is emptied before the calls, because a waiter may register a new one through
    // coreReady or afterCoreOpened. That one lands in the fresh list and cannot disturb the loop.
    waiting.swap(m_coreWaiters);
    for (const std::function<void()>& then : waiting) {
        // Caught one by one, so a waiter that throws does not keep the others from running.
        try {
            then();
        } catch (const std::exception& error) {
            reportError(u"data"_s, QString::fromUtf8(error.what()), u"open core"_s);
        }
    }
}

void AppState::closeDatasets()
{
    m_keeper.closeAll();
    // Whoever waits for a put-off core goes on: there is none now.
    releaseCoreWaiters();
}

// A failed opening is reported and the rest still runs, so the state follows whatever did open.
// The listeners are told last, when the fonts are loaded too.
void AppState::reloadDatasets()
{
    try {
        m_keeper.reloadAll();
    } catch (const std::exception& error) {
        reportError(u"data"_s, QString::fromUtf8(error.what()), u"open datasets"_s);
    }
    afterOpen();
    loadFonts();
    notifyListeners();
}

void AppState::rememberListedName(const DatasetInfo& entry)
{
    // Only a language pack with a code has a name to remember; a missing label or version is
    // stored as empty text.
    if (entry.kind == u"lang"_s && entry.lang && !entry.lang->isEmpty())
        m_labels.rememberListed(*entry.lang, entry.label.value_or(QString()), entry.version.value_or(QString()));
}

// --- First run ---

std::optional<QString> AppState::firstRunRecord() const
{
    return m_firstRunDownloads ? m_firstRunDownloads->record() : std::nullopt;
}

// Calls then at once if the pages are not wanted. Otherwise the start rests until the model is
// answered, and meanwhile the website list is fetched for both the pages and the later downloads.
void AppState::showFirstRunPages(std::function<void()> then)
{
    // A record means the pages were considered at an earlier start.
    m_firstRunDownloads->load();
    if (m_firstRunDownloads->record()) {
        then();
        return;
    }
    if (!FirstRun::wanted(m_platform->listDatasets(), m_user->installedBuilds().keys(), m_user->highestHistoryId(),
                          setting(u"last_loc"_s), setting(u"primary"_s))) {
        // Leaves a record although no page was shown, so the test above ends the matter at the
        // next start.
        setFirstRunRecord(u"before"_s);
        then();
        return;
    }
    const bool hasBase = BaseBundle::load(m_assetsDir, {}).has_value();
    m_firstRun = std::make_unique<FirstRun>(hasBase, FirstRun::systemLanguages());
    m_firstRunShown = true;
    // The single-shot connection lets only the first answer through; a second tap cannot continue
    // the start twice.
    connect(
        m_firstRun.get(), &FirstRun::answered, this,
        [this, then](const FirstRunChoice& choice) {
            // The start goes on after the page has finished handling the tap.
            QTimer::singleShot(0, this, [this, then, choice] {
                // The start goes on only if the step succeeds; on false, then is not called.
                if (startStep([this, &choice] { firstRunAnswered(choice); }))
                    then();
            });
        },
        Qt::SingleShotConnection);
    notifyListeners();

    // The website list comes while the pages show; it may re-order the offer.
    auto list = std::make_shared<FirstRunList>();
    // Shared between the state and the fetch callback: takeFirstRunList may empty the member while
    // the fetch still runs, and the callback keeps the list alive.
    m_firstRunList = list;
    // The answer may come before the list, and firstRunAnswered then has the model deleted. The
    // guarded pointer turns null, while the list still gets its result.
    QPointer<FirstRun> model(m_firstRun.get());
    m_library->fetchManifest(this, [model, list](Result<QList<DatasetInfo>> fetched) {
        if (fetched) {
            if (model)
                model->listCame(*fetched);
            list->give(*fetched);
        } else {
            if (model)
                model->listFailedNow();
            // A failure is given too, since downloads that already wait for the list would
            // otherwise never go on.
            list->give(std::nullopt);
        }
    });
}

void AppState::firstRunAnswered(const FirstRunChoice& choice)
{
    m_primary = choice.chosen;
    setSetting(u"primary"_s, choice.chosen);
    // Must be read before the model is released below; the pending packs depend on whether the
    // bundle carried a base.
    const bool hasBase = m_firstRun && m_firstRun->hasBase();
    setFirstRunRecord(FirstRun::recordOf(FirstRun::pendingFor(choice, hasBase)));
    // A page may still hold the model until its next event.
    if (m_firstRun)
        m_firstRun.release()->deleteLater();
    notifyListeners();
}

void AppState::setFirstRunRecord(const QString& record)
{
    m_firstRunDownloads->setRecord(record);
}

// Hands the list out once. A second call, or a start without the pages, gets nothing at once; a
// fetch that has ended gives its result at once; a running one keeps done until it ends.
void AppState::takeFirstRunList(std::function<void(std::optional<QList<DatasetInfo>>)> done)
{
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

void AppState::firstRunDrop(const QString& code, bool given)
{
    m_firstRunDownloads->drop(code, given);
}

// The load comes after the clearing, so the downloads object reads the settings without the old
// record. It needs makePackParts to have run.
void AppState::forgetFirstRun()
{
    clearSetting(u"first_run"_s);
    clearSetting(u"primary"_s);
    m_firstRunDownloads->load();
}

// Without a downloads object there is nothing to run, and done is still called so that the caller
// goes on.
void AppState::firstRunDownloads(std::function<void()> done)
{
    if (!m_firstRunDownloads) {
        if (done)
            done();
        return;
    }
    m_firstRunDownloads->run(std::move(done));
}

void AppState::stopFirstRunDownloads()
{
    if (!m_firstRunDownloads)
        return;
    m_firstRunDownloads->stop();
    notifyListeners();
}

} // namespace qf
