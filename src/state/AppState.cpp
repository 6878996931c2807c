#include "state/AppState.h"

#include <exception>

#include <QGuiApplication>

#include "data/packs/Library.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserDbSaver.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/SmallServices.h"
#include "platform/SqlPlatform.h"
#include "platform/diagnostics/GlyphGuard.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/NetGate.h"
#include "state/CaughtError.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/chores/Chores.h"
#include "state/history/History.h"
#include "state/history/HistoryVisits.h"
#include "state/notes/Notes.h"
#include "state/packs/BaseInstaller.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/reading/ReadingPlace.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "state/texts/FirstRunTexts.h"
#include "state/view/ViewState.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kAliveMs = 60 * 1000;
constexpr int kFlushMs = 900 * 1000;

// ISO 8601 UTC with milliseconds and "Z", as "last_alive" and "last_open" hold it.
QString isoMs(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

AppState::AppState(std::unique_ptr<SqlPlatform> platform, QString assetsDir, Options options, QObject* parent)
    : QObject(parent), m_platform(std::move(platform)), m_assetsDir(std::move(assetsDir)), m_options(std::move(options))
{
    if (!m_options.clock)
        m_options.clock = systemNow;
    if (!m_options.lull)
        m_options.lull = [](QObject* context, std::function<void()> then) {
            QTimer::singleShot(1000, context, std::move(then));
        };
    m_keeper = std::make_unique<DatabaseKeeper>(
        *m_platform,
        DatabaseKeeper::Hooks{
            [this](const QString& key) { return m_settings->setting(key); },
            [this](const QString& key, const QString& value) { m_settings->setSetting(key, value); },
            [this](LangDb& edition) { m_labels->rememberName(edition); },
            {},
            [](const QString& text, const QString& place) { GlyphGuard::instance().check(text, place); },
        },
        m_options.coreOpener ? m_options.coreOpener : CoreOpener(&openCoreReader));
    m_labels = std::make_unique<EditionLabels>(
        *m_keeper, EditionLabels::Hooks{
                       [this](const QString& key) { return m_settings->setting(key); },
                       [this](const QString& key, const QString& value) { m_settings->setSetting(key, value); },
                       [this](const QString& key) { return t(key); },
                   });
    m_fonts = std::make_unique<PackFonts>(m_options.fontRegistrar, [](const QString& message, const QString& place) {
        if (ProblemRecord* record = installedProblemRecord())
            record->report(u"data"_s, message, std::nullopt, place);
    });
    m_search = std::make_unique<SearchHandOver>();
    m_reading = std::make_unique<Reading>(*this, m_fields);
    m_history = std::make_unique<History>(*this);
    m_bookmarks = std::make_unique<Bookmarks>(*this);
    m_view = std::make_unique<ViewState>(*this);
    m_settings = std::make_unique<Settings>(*this, m_fields);
    m_chores = std::make_unique<Chores>(*this);
    m_notes = std::make_unique<Notes>(*this);
    m_packs = std::make_unique<Packs>(*this, m_fields);

    m_aliveTimer.setInterval(kAliveMs);
    m_flushTimer.setInterval(kFlushMs);
    connect(&m_aliveTimer, &QTimer::timeout, this, &AppState::aliveTick);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { m_platform->flushUserDb(); });
    connect(m_chores.get(), &BackgroundChores::changed, this, &AppState::notifyListeners);
}

AppState::~AppState() = default;

QDateTime AppState::now() const
{
    return m_options.clock();
}

// --- The start sequence ---

void AppState::init(bool coreLater, bool firstRunPages, std::function<void()> done)
{
    if (m_initStarted)
        return;
    m_initStarted = true;
    m_initDone = std::move(done);
    if (!startStep([this, firstRunPages] { stepsBeforeInstall(firstRunPages); }))
        return;
    // 9. The carried packs; their core may go behind the first page.
    auto installBase = [this, coreLater] {
        bool behind = false;
        if (!startStep([this, coreLater, &behind] {
                behind = coreLater && m_settings->setting(u"keep_langs_open"_s) != u"on"_s;
            }))
            return;
        m_packs->baseInstaller()->run(behind, [this, coreLater] {
            if (startStep([this, coreLater] { stepsAfterInstall(coreLater); }))
                finishInit();
        });
    };
    if (!firstRunPages) {
        installBase();
        return;
    }
    startStep([this, installBase] {
        m_packs->showFirstRunPages(installBase, [this](const std::function<void()>& step) { return startStep(step); });
    });
}

bool AppState::startStep(const std::function<void()>& step)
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

void AppState::stepsBeforeInstall(bool firstRunPages)
{
    // 1. The data root and its "datasets" folder.
    m_platform->init();
    // 2. The saver; its flush does nothing on this desktop.
    m_saver = std::make_unique<UserDbSaver>(
        [this] {
            m_platform->flushUserDb();
            return Status::ok();
        },
        std::chrono::milliseconds(0),
        [](const Error& error) { reportError(u"data"_s, error.toString(), u"save reader data"_s); });
    // 3. The user database and its store.
    UserDbSaver* saver = m_saver.get();
    m_user = std::make_unique<UserStore>(
        m_platform->openUserDb(), [saver] { (void)saver->changed(); }, [this] { return now().toMSecsSinceEpoch(); });
    // 4. The visit counts fill on their own timer.
    m_chores->countHeatLater();
    // 4.-5. The history floor and hooks, with the trail, mark, bookmarks and walk beside them.
    m_history->attach(*m_user);
    m_reading->attach(*m_user);
    m_bookmarks->attach(*m_user);
    // 6. The Offline switch before any network use.
    m_fields.offline = m_settings->setting(u"offline_mode"_s) == u"on"_s;
    NetGate::instance().setOffline(m_fields.offline);
    // 7. The data library.
    m_library = std::make_unique<Library>(*m_platform, Library::baseFromSetting(m_settings->setting(u"data_base"_s)),
                                          HttpClientFactory{}, this);
    m_packs->attach();
    // 8. Whether the first-run pages may show; init waits for them when they are owed.
    m_firstRunPages = firstRunPages;
}

void AppState::stepsAfterInstall(bool coreLater)
{
    // 10. The community tables and engine on the user connection.
    m_notes->attach();
    // 11.-12. Languages.
    m_fields.keepLangsOpen = m_settings->setting(u"keep_langs_open"_s) == u"on"_s;
    m_reading->readLanguages();
    // 13.-14. The cached core summary, then the first databases.
    m_keeper->readCoreSmall();
    if (m_fields.keepLangsOpen)
        m_keeper->reloadAll();
    else
        m_keeper->openFirst(m_fields.primary, m_fields.parallel, coreLater, m_packs->baseInstaller()->behindRunning());
    m_reading->afterOpen();
    m_packs->loadFonts();
    // 15.-16. The primary must be open when anything is; the parallel languages that are open.
    m_reading->settleLanguages();
    // 17.-18.
    m_settings->startMirror();
    m_settings->readShowChoices();
    m_fields.feedbackMode = m_settings->onOff(u"feedback_mode"_s, true);
    // 19.
    readReturnStart();
    // 20.
    m_settings->readRecordChoices();
    // 21.-22.
    m_reading->readLastPlace();
    if (m_keeper->hasData()) {
        m_reading->clampLocation();
        if (m_settings->setting(u"anchor"_s) || !m_settings->setting(u"bm_v2"_s))
            m_bookmarks->settleBookmarks();
    }
    // 23. The visit continues the newest line when it is in this chapter.
    m_history->visits()->seedVisit();
    // 24. A start that showed the first-run pages and ends without data offers them again next time.
    if (m_packs->firstRunShown() && !m_keeper->hasData())
        m_packs->forgetFirstRun();
    // 25.
    m_ready = true;
}

void AppState::failStart(const QString& error, const QString& stack)
{
    m_startError = error + u"\n"_s + stack;
    m_ready = true;
    m_packs->dropFirstRunPages();
    reportError(u"data"_s, error, u"start"_s, stack);
    finishInit();
}

void AppState::finishInit()
{
    notifyListeners();
    if (auto done = std::exchange(m_initDone, {}))
        done();
}

void AppState::readReturnStart()
{
    const QDateTime current = now().toUTC();
    auto parsed = [this](const QString& key) -> std::optional<QDateTime> {
        const std::optional<QString> text = m_settings->setting(key);
        return text ? parseIsoTime(*text) : std::nullopt;
    };
    m_returnStart = isReturnStart(parsed(u"last_alive"_s), current, parsed(u"last_open"_s));
    if (m_returnStart)
        return;
    try {
        m_settings->setSetting(u"last_open"_s, isoMs(current));
    } catch (const std::exception&) {
        // Only the next start's return test depends on it.
    }
}

void AppState::afterFirstPage()
{
    if (m_afterFirstPageStarted)
        return;
    m_afterFirstPageStarted = true;
    // The put-off core first, then the languages the first run still owes.
    m_packs->coreReady([this] { m_packs->firstRunDownloads(); });
    QTimer::singleShot(1000, this, [this] { m_packs->openRemainingLanguages(); });
}

// --- Notification and place ---

void AppState::notifyListeners()
{
    Q_EMIT changed();
    try {
        sessionLog().place(errorPlace());
    } catch (...) {
        // The session log never stops a notification.
    }
}

QString AppState::errorPlace() const
{
    if (!m_ready)
        return u"start"_s;
    static const char* const tabs[] = {"reader", "search", "topics", "history", "tags", "more"};
    const int tab = m_view->tab();
    const QString tabName = tab >= 0 && tab < 6 ? QString::fromLatin1(tabs[tab]) : u"tab "_s + QString::number(tab);
    if (!m_keeper->hasData())
        return tabName + u" (no datasets)"_s;
    if (tab == 0)
        return u"reader "_s + m_fields.primary + u" "_s + m_reading->bookSlug(m_reading->book()) + u" "_s +
               QString::number(m_reading->chapter());
    if (tab == 5) {
        static const char* const pages[] = {"languages", "comments", "settings"};
        const int more = m_view->moreTab();
        const QString page = more >= 0 && more < 3 ? QString::fromLatin1(pages[more]) : QString::number(more);
        return u"more "_s + page + u" "_s + m_fields.primary;
    }
    return tabName + u" "_s + m_fields.primary;
}

// --- Lifecycle ---

void AppState::startLifecycle()
{
    if (m_lifecycleStarted)
        return;
    m_lifecycleStarted = true;
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, &AppState::onApplicationState);
    m_aliveTimer.start();
    m_flushTimer.start();
}

void AppState::onApplicationState(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        resume();
    else
        away();
}

void AppState::resume()
{
    m_inFront = true;
    sessionLog().front(true);
    if (m_view->tab() == 0)
        m_reading->trailBack();
    // The flush does nothing on this desktop.
    m_platform->flushUserDb();
    m_chores->checkUpdatesNow();
}

void AppState::shown()
{
    sessionLog().front(true);
}

void AppState::away()
{
    m_inFront = false;
    sessionLog().front(false);
    m_reading->trailLeave(true);
    recordAlive();
    saveUserData(true);
}

void AppState::aliveTick()
{
    if (!m_inFront)
        return;
    recordAlive();
    sessionLog().alive();
}

void AppState::recordAlive()
{
    // After a failed start there may be no user store at all.
    if (!m_ready || !m_user)
        return;
    try {
        m_user->setSetting(u"last_alive"_s, isoMs(now()));
    } catch (...) {
        // Only the next start's return test depends on it.
    }
}

void AppState::saveUserData(bool always)
{
    if (!m_saver)
        return;
    // The visit's left-off place would be lost at quit otherwise.
    try {
        m_history->flushPlace();
    } catch (const std::exception& error) {
        reportError(u"data"_s, caughtText(error), u"save reader data"_s, caughtType(error));
    }
    const Status saved = m_saver->saveNow(always);
    if (!saved.isOk())
        reportError(u"data"_s, saved.error().toString(), u"save reader data"_s);
}

// --- Texts ---

QString AppState::t(const QString& key, const TextParams& params) const
{
    TextSources sources;
    sources.primary = m_fields.primary;
    if (const LangDb* edition = m_keeper->lang(m_fields.primary))
        sources.primaryEdition = [edition](const QString& k) { return edition->string(k); };
    sources.firstRun = [](const QString& lang, const QString& k) { return firstRunOwn(lang, k); };
    if (const LangDb* english = m_keeper->lang(u"en"_s))
        sources.englishEdition = [english](const QString& k) { return english->string(k); };
    return lookupText(sources, key, params);
}

QString AppState::t(const QString& key, const QMap<QString, QString>& values) const
{
    TextParams params;
    for (auto it = values.begin(); it != values.end(); ++it)
        params.append({it.key(), it.value()});
    return t(key, params);
}

QString AppState::t(const QString& key) const
{
    return t(key, TextParams{});
}

std::optional<QString> AppState::editionString(const QString& language, const QString& key) const
{
    if (const LangDb* edition = m_keeper->lang(language))
        return edition->string(key);
    return std::nullopt;
}

} // namespace qf
