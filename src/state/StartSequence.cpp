#include "state/StartSequence.h"

#include <exception>

#include <QTimer>

#include "data/packs/Library.h"
#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserDbSaver.h"
#include "data/user/UserStore.h"
#include "platform/CaughtError.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/SqlPlatform.h"
#include "platform/diagnostics/Scrub.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/host/SmallServices.h"
#include "platform/net/NetGate.h"
#include "state/AppState.h"
#include "state/UserData.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/bookmarks/Tags.h"
#include "state/chores/Chores.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/reading/ReadingPlace.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"

using namespace Qt::StringLiterals;

namespace qf {

StartSequence::StartSequence(AppState& state, MirrorFields& fields) : m_state(state), m_fields(fields) {}

void StartSequence::init(bool coreLater, bool firstRunPages, std::function<void()> done)
{
    if (m_started)
        return;
    m_started = true;
    m_coreLater = coreLater;
    m_firstRunPages = firstRunPages;
    m_doneAgain = done;
    m_done = std::move(done);
    if (!startStep([this, firstRunPages] { stepsBeforeInstall(firstRunPages); }))
        return;
    if (!firstRunPages) {
        installCarriedPacks(coreLater);
        return;
    }
    // The first-run pages, when owed, come before the carried packs.
    startStep([this, coreLater] {
        m_state.packs().showFirstRunPages([this, coreLater] { installCarriedPacks(coreLater); },
                                          [this](const std::function<void()>& step) { return startStep(step); });
    });
}

bool StartSequence::startStep(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        failStart(caughtText(error), caughtType(error));
    } catch (...) {
        failStart(u"unknown error"_s, {});
    }
    return false;
}

namespace {

// SQLite's primary result code for a write to a read-only database (SQLITE_READONLY).
constexpr int kSqliteReadOnly = 8;

} // namespace

void StartSequence::failStart(const QString& error, const QString& stack)
{
    // The page shows plain words and this scrubbed text; the type name stays in the report.
    StartFailure failure;
    failure.kind = m_step;
    if (failure.kind == StartFailure::Kind::UserStore || failure.kind == StartFailure::Kind::UserStoreReadOnly)
        failure.path = m_state.platform().userDbPath();
    else if (failure.kind == StartFailure::Kind::DataFolder)
        failure.path = m_state.platform().rootToBe();
    failure.technical = scrubMessage(error);
    m_state.m_startFailure = failure;
    m_state.m_startError = failure.technical;
    m_state.m_ready = true;
    m_state.packs().dropFirstRunPages();
    // A start that ends before the settings are read has not decided whether the run is recorded:
    // it is by default, and the next start must be able to tell what happened.
    if (!sessionLog().keepDecided())
        sessionLog().setKeep(true);
    sessionLog().error(u"start"_s, failure.technical);
    reportError(ReportKind::Data, error, u"start"_s, stack);
    finish();
}

void StartSequence::finish()
{
    Q_EMIT startChanged();
    m_state.announceStoreMoves();
    if (auto done = std::exchange(m_done, {}))
        done();
}

void StartSequence::stepsBeforeInstall(bool firstRunPages)
{
    m_step = StartFailure::Kind::DataFolder;
    makeDataRoot();
    m_step = StartFailure::Kind::UserStore;
    makeSaver();
    openUserStore();
    m_step = StartFailure::Kind::Other;
    countVisitsLater();
    makeReadingParts();
    readOffline();
    makeLibrary();
    // Whether the first-run pages may show; init waits for them when they are owed.
    m_state.m_firstRunPages = firstRunPages;
}

void StartSequence::installCarriedPacks(bool coreLater)
{
    bool behind = false;
    if (!startStep([this, coreLater, &behind] {
            // The carried core may go behind the first page.
            behind = coreLater && !m_state.settings().storedSwitch(Setting::KeepLangsOpen);
        }))
        return;
    m_state.packs().installCarried(behind, [this, coreLater] {
        if (startStep([this, coreLater] { stepsAfterInstall(coreLater); }))
            finish();
    });
}

void StartSequence::stepsAfterInstall(bool coreLater)
{
    makeCommunity();
    readLanguages();
    openFirstDatabases(coreLater);
    readShownChoices();
    readReturnStart();
    readRecordChoices();
    readLastPlace();
    seedVisit();
    forgetUnusedFirstRun();
    m_state.m_ready = true;
}

// --- The steps ---

void StartSequence::makeDataRoot()
{
    // The data root and its "datasets" folder (kept when the start runs again), without what cut-off
    // installs left there.
    if (m_state.platform().root().isEmpty())
        m_state.platform().init();
    if (const PartSweep swept = m_state.platform().removeStaleParts(); swept.files > 0)
        sessionLog().note(u"stale part files removed: %1, %2 bytes freed"_s.arg(swept.files).arg(swept.bytes));
}

void StartSequence::makeSaver()
{
    // Its flush does nothing on this desktop.
    SqlPlatform& platform = m_state.platform();
    m_state.m_saver = std::make_unique<UserDbSaver>(
        [&platform] {
            platform.flushUserDb();
            return Status::ok();
        },
        std::chrono::milliseconds(0),
        [](const Error& error) { reportError(ReportKind::Data, error.toString(), u"save reader data"_s); });
}

void StartSequence::openUserStore()
{
    // A file that cannot be written is no damaged file: the reader is told so, and nothing is offered
    // that would move it aside.
    SqlPlatform& platform = m_state.platform();
    const auto readOnly = [this] {
        m_step = StartFailure::Kind::UserStoreReadOnly;
        return QfError(ErrorKind::Io, u"the user database cannot be written"_s);
    };
    if (!platform.userDbWritable())
        throw readOnly();
    SqlDatabase db = platform.openUserDb();
    if (db.readOnly())
        throw readOnly();
    UserDbSaver* saver = m_state.saver();
    try {
        m_state.m_user = std::make_unique<UserStore>(
            std::move(db), [saver] { (void)saver->changed(); }, [this] { return m_state.now().toMSecsSinceEpoch(); });
    } catch (const SqlError& error) {
        if ((error.extendedCode() & 0xff) == kSqliteReadOnly)
            m_step = StartFailure::Kind::UserStoreReadOnly;
        throw;
    }
    m_state.tags().attach(*m_state.m_user);
    m_state.settings().attach(*m_state.m_user);
    m_state.chores().attach(*m_state.m_user);
    m_state.userData().attach(*m_state.m_user);
    // Only a file found sound is switched to the way it is kept from now on.
    platform.userDbSound(m_state.m_user->db());
}

void StartSequence::countVisitsLater()
{
    m_state.chores().countHeatLater();
}

void StartSequence::makeReadingParts()
{
    // The history floor and hooks, with the mark, bookmarks and walk beside them.
    UserStore& user = *m_state.user();
    m_state.history().attach(user);
    m_state.reading().attach(user);
    m_state.bookmarks().attach(user);
    m_state.notes().attach(user);
    m_state.packs().attach(user);
}

void StartSequence::readOffline()
{
    // Before any network use.
    m_state.settings().readMirror(Setting::OfflineMode);
    NetGate::instance().setOffline(m_fields.offline);
}

void StartSequence::makeLibrary()
{
    m_state.m_library = std::make_unique<Library>(
        m_state.platform(), Library::baseFromSetting(m_state.settings().setting(Setting::DataBase)),
        HttpClientFactory{}, &m_state);
    m_state.packs().attach(*m_state.m_library);
    // A damaged core restored behind the first page is told when it is back.
    m_state.packs().whenCarriedBehindEnds([this] {
        noteRepairedPacks();
        Q_EMIT noticesChanged();
        m_state.announceStoreMoves();
    });
}

void StartSequence::makeCommunity()
{
    // The community tables and engine on the user connection.
    m_state.notes().makeCommunity();
}

void StartSequence::readLanguages()
{
    m_state.settings().readMirror(Setting::KeepLangsOpen);
    m_chosen = m_state.settings().setting(Setting::Primary);
    m_state.reading().readLanguages();
}

void StartSequence::openFirstDatabases(bool coreLater)
{
    // The cached core summary, then the first databases.
    DatabaseKeeper& keeper = m_state.databases();
    keeper.readCoreSmall();
    if (m_fields.keepLangsOpen)
        keeper.reloadAll();
    else
        keeper.openFirst(m_fields.primary, m_fields.parallel, coreLater,
                         m_state.packs().carriedInstall().behindRunning);
    m_state.reading().afterOpen();
    m_state.packs().loadFonts();
    // The primary must be open when anything is; the parallel languages that are open.
    m_state.reading().settleLanguages();
    // A restored pack that opened needs its damaged copy no more.
    m_state.packs().dropRestoredCopies();
    // The reader hears of damaged packs first, then of another edition shown.
    noteRepairedPacks();
    const QString shown = m_fields.primary;
    if (m_chosen && !keeper.openLangs().isEmpty() && *m_chosen != shown && chosenWasThere(*m_chosen)) {
        const EditionLabels& labels = m_state.labels();
        m_notices.append(m_state.t(u"app.primary_not_opened"_s, TextParams{{u"chosen"_s, labels.langLabel(*m_chosen)},
                                                                           {u"shown"_s, labels.langLabel(shown)}}));
    }
}

void StartSequence::readShownChoices()
{
    Settings& settings = m_state.settings();
    settings.startMirror();
    settings.readShowChoices();
    settings.readMirror(Setting::FeedbackMode);
}

void StartSequence::readReturnStart()
{
    const QDateTime current = m_state.now().toUTC();
    const Settings& settings = m_state.settings();
    auto parsed = [&settings](const QString& key) -> std::optional<QDateTime> {
        const std::optional<QString> text = settings.setting(key);
        return text ? parseIsoTime(*text) : std::nullopt;
    };
    m_state.m_returnStart =
        isReturnStart(parsed(settingKey(Setting::LastAlive)), current, parsed(settingKey(Setting::LastOpen)));
    if (m_state.m_returnStart)
        return;
    try {
        m_state.settings().setSetting(Setting::LastOpen, settingTime(current));
    } catch (const std::exception&) {
        // Only the next start's return test depends on it.
    }
}

void StartSequence::readRecordChoices()
{
    m_state.settings().readRecordChoices();
}

void StartSequence::readLastPlace()
{
    Reading& reading = m_state.reading();
    reading.readLastPlace();
    if (!m_state.databases().hasData())
        return;
    reading.clampLocation();
    const Settings& settings = m_state.settings();
    if (settings.setting(Setting::Anchor) || !settings.setting(Setting::BookmarksMoved))
        m_state.bookmarks().settleBookmarks();
}

void StartSequence::seedVisit()
{
    // The visit continues the newest line when it is in this chapter.
    m_state.history().seedVisit();
}

void StartSequence::forgetUnusedFirstRun()
{
    // A start that showed the first-run pages and ends without data offers them again next time.
    Packs& packs = m_state.packs();
    if (packs.firstRunShown() && !m_state.databases().hasData())
        packs.forgetFirstRun();
}

// --- Damage told and a fresh start ---

bool StartSequence::chosenWasThere(const QString& code) const
{
    // A chosen language still on its way (first-run downloads) is no edition that failed.
    const QString file = u"lang_"_s + code + u".sqlite"_s;
    if (m_state.packs().carriedInstall().setAside.contains(file))
        return true;
    try {
        return m_state.platform().listDatasets().contains(file);
    } catch (const std::exception&) {
        return false;
    }
}

void StartSequence::noteRepairedPacks()
{
    const CarriedInstall carried = m_state.packs().carriedInstall();
    auto tell = [this](const QStringList& names, bool restored) {
        for (const QString& name : names) {
            if (m_packsTold.contains(name))
                continue;
            m_packsTold.insert(name);
            m_notices.append(packNotice(name, restored));
        }
    };
    tell(carried.restored, true);
    tell(carried.setAside, false);
}

QString StartSequence::packNotice(const QString& name, bool restored) const
{
    if (name == u"core.sqlite"_s)
        return m_state.t(restored ? u"app.core_restored"_s : u"app.core_damaged"_s);
    const QString code = name.mid(5, name.size() - 5 - 7); // "lang_" code ".sqlite"
    return m_state.t(restored ? u"app.pack_restored"_s : u"app.pack_damaged"_s,
                     TextParams{{u"name"_s, m_state.labels().langLabel(code)}});
}

void StartSequence::tellPackDamage(const QString& name, bool restored)
{
    m_packsTold.insert(name);
    m_notices.append(packNotice(name, restored));
    Q_EMIT noticesChanged();
}

void StartSequence::dismissNotices()
{
    if (m_notices.isEmpty())
        return;
    m_notices.clear();
    Q_EMIT noticesChanged();
    m_state.announceStoreMoves();
}

Status StartSequence::startFresh()
{
    const std::optional<StartFailure>& failure = m_state.startFailure();
    if (!failure || failure->kind != StartFailure::Kind::UserStore)
        return Status::failure(ErrorKind::Argument, u"the start did not fail on the user database"_s);
    const Result<QString> moved = m_state.platform().moveUserDbAside(m_state.now());
    if (!moved) {
        reportError(ReportKind::Data, moved.error().toString(), u"start fresh"_s);
        return moved.error();
    }
    sessionLog().note(u"user data set aside after a failed start"_s);
    m_state.m_startFailure.reset();
    m_state.m_startError.reset();
    m_state.m_saver.reset();
    m_state.m_ready = false;
    m_started = false;
    m_afterFirstPageStarted = false;
    Q_EMIT startChanged();
    m_state.announceStoreMoves();
    init(m_coreLater, m_firstRunPages, m_doneAgain);
    return Status::ok();
}

// --- After the first page ---

void StartSequence::afterFirstPage()
{
    if (m_afterFirstPageStarted)
        return;
    m_afterFirstPageStarted = true;
    Packs& packs = m_state.packs();
    // The put-off core first, then the languages the first run still owes.
    packs.coreReady([&packs] { packs.firstRunDownloads(); });
    QTimer::singleShot(1000, &m_state, [&packs] { packs.openRemainingLanguages(); });
}

} // namespace qf
