#include "state/AppState.h"

#include <cstdlib>
#include <exception>
#include <typeinfo>

#include <QGuiApplication>
#include <QSignalBlocker>

#include <cxxabi.h>

#include "community/CommunityStore.h"
#include "community/CredentialStore.h"
#include "community/KeyVault.h"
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
#include "platform/sql/SqlStatement.h"
#include "state/bookmarks/BookmarkState.h"
#include "state/bookmarks/TagWalker.h"
#include "state/history/HistoryVisits.h"
#include "state/packs/BaseInstaller.h"
#include "state/packs/FirstRun.h"
#include "state/packs/FirstRunDownloads.h"
#include "state/packs/PackSettings.h"
#include "state/reading/LocationCode.h"
#include "state/reading/ReadingMark.h"
#include "state/reading/ReadingPlace.h"
#include "state/reading/ReadingTrail.h"
#include "state/settings/SettingValues.h"
#include "state/texts/FirstRunTexts.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kAliveMs = 60 * 1000;
constexpr int kFlushMs = 900 * 1000;

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// C++ errors carry no stack; the error's type stands in for it.
QString stackOf(const std::exception& error)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : typeid(error).name());
}

// ISO 8601 UTC with milliseconds and "Z", as "last_alive" and "last_open" hold it.
QString isoMs(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

AppState::AppState(std::unique_ptr<SqlPlatform> platform, QString assetsDir, Options options, QObject* parent)
    : QObject(parent), m_platform(std::move(platform)), m_assetsDir(std::move(assetsDir)),
      m_options(std::move(options)),
      m_keeper(*m_platform,
               DatabaseKeeper::Hooks{
                   [this](const QString& key) { return setting(key); },
                   [this](const QString& key, const QString& value) { setSetting(key, value); },
                   [this](LangDb& edition) { m_labels.rememberName(edition); },
                   {},
                   [](const QString& text, const QString& place) { GlyphGuard::instance().check(text, place); },
               },
               m_options.coreOpener ? m_options.coreOpener : CoreOpener(&openCoreReader)),
      m_labels(m_keeper, EditionLabels::Hooks{
                             [this](const QString& key) { return setting(key); },
                             [this](const QString& key, const QString& value) { setSetting(key, value); },
                             [this](const QString& key) { return t(key); },
                         }),
      m_fonts(m_options.fontRegistrar,
              [](const QString& message, const QString& place) {
                  if (ProblemRecord* record = installedProblemRecord())
                      record->report(u"data"_s, message, std::nullopt, place);
              }),
      m_chores(
          lateUserSettings(),
          BackgroundChores::Hooks{
              [this] { return m_problemKeepDays; },
              [this] {
                  // Reading the queue cleans it of old forms and stores it again when that changed it.
                  if (m_community)
                      (void)m_community->waitingReportCount();
              },
              [this] {
                  if (m_communityStore)
                      m_communityStore->prepareLater();
              },
              [this] { return m_user && m_user->heatOwed(); },
              [this] { return m_user && m_user->heatFillStep(); },
              [this](std::function<void(std::optional<QString>, QString)> answer) { askLatestApp(std::move(answer)); },
          },
          [this] { return now(); })
{
    if (!m_options.clock)
        m_options.clock = systemNow;
    m_langUndo = std::make_unique<LanguageUndo>(m_options.undoClock, this);
    connect(m_langUndo.get(), &LanguageUndo::expired, this, &AppState::notifyListeners);
    if (!m_options.lull)
        m_options.lull = [](QObject* context, std::function<void()> then) {
            QTimer::singleShot(1000, context, std::move(then));
        };
    m_aliveTimer.setInterval(kAliveMs);
    m_flushTimer.setInterval(kFlushMs);
    connect(&m_aliveTimer, &QTimer::timeout, this, &AppState::aliveTick);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { m_platform->flushUserDb(); });
    connect(&m_chores, &BackgroundChores::changed, this, &AppState::notifyListeners);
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
        if (!startStep([this, coreLater, &behind] { behind = coreLater && setting(u"keep_langs_open"_s) != u"on"_s; }))
            return;
        m_baseInstaller->run(behind, [this, coreLater] {
            if (startStep([this, coreLater] { stepsAfterInstall(coreLater); }))
                finishInit();
        });
    };
    if (!firstRunPages) {
        installBase();
        return;
    }
    startStep([this, installBase] { showFirstRunPages(installBase); });
}

bool AppState::startStep(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        failStart(errorText(error), stackOf(error));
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
    countHeatLater();
    // 4.-5. The history floor and hooks, with the trail, mark, bookmarks and walk beside them.
    makeReadingParts();
    // 6. The Offline switch before any network use.
    m_offline = setting(u"offline_mode"_s) == u"on"_s;
    NetGate::instance().setOffline(m_offline);
    // 7. The data library.
    m_library = std::make_unique<Library>(*m_platform, Library::baseFromSetting(setting(u"data_base"_s)),
                                          HttpClientFactory{}, this);
    makePackParts();
    // 8. Whether the first-run pages may show; init waits for them when they are owed.
    m_firstRunPages = firstRunPages;
}

void AppState::stepsAfterInstall(bool coreLater)
{
    // 10. The community tables and engine on the user connection.
    makeCommunity();
    // 11.-12. Languages.
    m_keepLangsOpen = setting(u"keep_langs_open"_s) == u"on"_s;
    if (const std::optional<QString> stored = setting(u"primary"_s))
        m_primary = *stored;
    m_parallel.clear();
    for (const QString& code : setting(u"parallel"_s).value_or(QString()).split(u','))
        if (!code.isEmpty() && code != m_primary && !m_parallel.contains(code))
            m_parallel.append(code);
    // 13.-14. The cached core summary, then the first databases.
    m_keeper.readCoreSmall();
    if (m_keepLangsOpen)
        m_keeper.reloadAll();
    else
        m_keeper.openFirst(m_primary, m_parallel, coreLater, m_baseInstaller->behindRunning());
    afterOpen();
    loadFonts();
    // 15. The primary must be open when anything is.
    const QStringList open = m_keeper.openLangs();
    if (!open.isEmpty() && !open.contains(m_primary))
        m_primary = open.contains(u"en"_s) ? u"en"_s : open.first();
    // 16. The parallel languages that are open.
    m_parallel.clear();
    for (const QString& code : setting(u"parallel"_s).value_or(QString()).split(u','))
        if (!code.isEmpty() && code != m_primary && open.contains(code) && !m_parallel.contains(code))
            m_parallel.append(code);
    // 17.-18.
    startMirror();
    readShowChoices();
    m_feedbackMode = onOff(u"feedback_mode"_s, true);
    // 19.
    readReturnStart();
    // 20.
    m_checkOnStart = readCheckOnStart();
    readLetterChoices();
    m_problemRecordOn = onOff(u"problem_record_on"_s, true);
    m_problemKeepDays = ProblemRecord::keepDaysOf(setting(u"problem_keep_days"_s).value_or(QString()));
    wireProblemRecord();
    readTheme();
    // 21.-22.
    readLastPlace();
    if (hasData()) {
        clampLocation();
        if (setting(u"anchor"_s) || !setting(u"bm_v2"_s))
            settleBookmarks();
    }
    // 23. The visit continues the newest line when it is in this chapter.
    m_visits->seedVisit();
    // 24. A start that showed the first-run pages and ends without data offers them again next time.
    if (m_firstRunShown && !hasData())
        forgetFirstRun();
    // 25.
    m_ready = true;
}

void AppState::failStart(const QString& error, const QString& stack)
{
    m_startError = error + u"\n"_s + stack;
    m_ready = true;
    // The home shows the error, not first-run pages over it.
    if (m_firstRun)
        m_firstRun.release()->deleteLater();
    reportError(u"data"_s, error, u"start"_s, stack);
    finishInit();
}

void AppState::finishInit()
{
    notifyListeners();
    if (auto done = std::exchange(m_initDone, {}))
        done();
}

void AppState::afterOpen()
{
    const QStringList open = m_keeper.openLangs();
    if (!open.isEmpty() && !open.contains(m_primary))
        m_primary = open.contains(u"en"_s) ? u"en"_s : open.first();
    const QStringList readable = m_keeper.readableLangs();
    QStringList kept;
    for (const QString& code : m_parallel)
        if (code != m_primary && readable.contains(code))
            kept.append(code);
    m_parallel = kept;
    if (hasData())
        clampLocation();
}

void AppState::clampLocation()
{
    LangDb* edition = m_keeper.lang(m_primary);
    if (!edition)
        return;
    try {
        const BookChapter place = clampPlace(*edition, m_book, m_chapter);
        if (place.book != m_book || place.chapter != m_chapter)
            m_verse.reset();
        m_book = place.book;
        m_chapter = place.chapter;
    } catch (const std::exception& error) {
        reportError(u"data"_s, errorText(error), u"clamp place"_s, stackOf(error));
    }
}

void AppState::loadFonts()
{
    QList<LangDb*> editions;
    for (const QString& code : m_keeper.openLangs())
        editions.append(m_keeper.lang(code));
    m_fonts.load(editions);
}

void AppState::readShowChoices()
{
    m_layout = setting(u"layout"_s).value_or(u"auto"_s);
    // A stored scale of 0, below 0 or not a number reads as 1.0.
    m_textScale = readTextScale(setting(u"text_scale"_s));
    m_tagMarks = setting(u"tag_marks"_s) != u"off"_s;
    m_heatMap = setting(u"heat_map"_s) != u"off"_s;
    m_helpIcons = setting(u"help_icons"_s) != u"off"_s;
    m_prose = setting(u"paragraph_mode"_s) == u"on"_s;
    m_barAutoHide = onOff(u"bar_autohide"_s, false);
    m_timesInUtc = setting(u"time_utc"_s) == u"on"_s;
}

void AppState::readLetterChoices()
{
    m_redLetters = onOff(u"red_letters"_s, true);
    const QString forms = setting(u"char_forms"_s).value_or(QString());
    m_charForms = forms == u"trad"_s || forms == u"simp"_s ? forms : u"print"_s;
}

bool AppState::readCheckOnStart()
{
    return setting(u"check_on_start"_s) != u"off"_s;
}

AppState::Theme AppState::readTheme()
{
    const QString theme = setting(u"theme"_s).value_or(QString());
    m_theme = theme == u"light"_s ? Theme::Light : theme == u"dark"_s ? Theme::Dark : Theme::System;
    return m_theme;
}

void AppState::readLastPlace()
{
    const QMap<QString, QString> pair = m_user->settingPair();
    const auto it = pair.find(u"last_loc"_s);
    if (it == pair.end())
        return;
    const NativePlace place = readLastLoc(*it, NativePlace{m_book, m_chapter, m_verse});
    m_book = place.book;
    m_chapter = place.chapter;
    m_verse = place.verse;
}

void AppState::readReturnStart()
{
    const QDateTime current = now().toUTC();
    auto parsed = [this](const QString& key) -> std::optional<QDateTime> {
        const std::optional<QString> text = setting(key);
        return text ? parseIsoTime(*text) : std::nullopt;
    };
    m_returnStart = isReturnStart(parsed(u"last_alive"_s), current, parsed(u"last_open"_s));
    if (m_returnStart)
        return;
    try {
        setSetting(u"last_open"_s, isoMs(current));
    } catch (const std::exception&) {
        // Only the next start's return test depends on it.
    }
}

void AppState::wireProblemRecord()
{
    sessionLog().setKeep(m_problemRecordOn);
    ProblemRecord* record = installedProblemRecord();
    if (!record)
        return;
    record->setKeepDays(m_problemKeepDays);
    record->setOn(m_problemRecordOn);
    UserStore* user = m_user.get();
    record->attachStore([user] { return user->setting(u"problem_record"_s); },
                        [user](const QString& text) { user->setSetting(u"problem_record"_s, text); });
}

// --- Start mirror ---

void AppState::startMirror()
{
    try {
        m_mirror = StartMirror();
        const QMap<QString, QString> stored = m_user->settingsOf(StartMirror::keys());
        for (auto it = stored.begin(); it != stored.end(); ++it)
            m_mirror.set(it.key(), it.value());
        m_user->onSetting = [this](const QString& key, const QString& value) { onSetting(key, value); };
        m_mirrorStarted = true;
        writeMirror();
    } catch (const std::exception&) {
        // The mirror only speeds a start on platforms that keep it.
    }
}

void AppState::onSetting(const QString& key, const QString& value)
{
    if (m_mirror.set(key, value))
        writeMirror();
}

void AppState::writeMirror()
{
    StartMirror copy = m_mirror;
    if (!copy.value(u"primary"_s))
        copy.set(u"primary"_s, m_primary);
    const QString text = copy.encode();
    // This platform's mirror store keeps nothing; the text is only remembered.
    if (m_mirrorText != text)
        m_mirrorText = text;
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
    const QString tabName =
        m_tab >= 0 && m_tab < 6 ? QString::fromLatin1(tabs[m_tab]) : u"tab "_s + QString::number(m_tab);
    if (!hasData())
        return tabName + u" (no datasets)"_s;
    if (m_tab == 0)
        return u"reader "_s + m_primary + u" "_s + bookSlug(m_book) + u" "_s + QString::number(m_chapter);
    if (m_tab == 5) {
        static const char* const pages[] = {"languages", "comments", "settings"};
        const QString page =
            m_moreTab >= 0 && m_moreTab < 3 ? QString::fromLatin1(pages[m_moreTab]) : QString::number(m_moreTab);
        return u"more "_s + page + u" "_s + m_primary;
    }
    return tabName + u" "_s + m_primary;
}

QString AppState::bookSlug(int book) const
{
    const QList<Book>& books = m_keeper.core() ? m_keeper.core()->books() : m_keeper.cachedBooks();
    return qf::bookSlug(books, book).value_or(QString::number(book));
}

void AppState::setTab(int tab)
{
    if (tab == m_tab)
        return;
    if (tab == 1) {
        m_searchTabOpened = true;
        // Only the reader hands its place to the search as the origin.
        std::optional<SearchFrom> from;
        if (m_tab == 0)
            from = SearchFrom{m_primary, m_book, m_chapter};
        m_search.handOverFrom(from, QString());
        m_search.searchEntered = true;
    }
    if (tab == 5)
        m_moreTab = 2;
    if (m_tab == 0)
        trailLeave(true);
    else if (tab == 0)
        trailBack();
    m_tab = tab;
    notifyListeners();
}

void AppState::openSearch(std::optional<SearchFrom> from, const QString& scope)
{
    m_search.handOverFrom(from ? std::move(from) : SearchFrom{m_primary, m_book, m_chapter}, scope);
    m_search.searchFocus = true;
    m_searchTabOpened = true;
    if (m_tab == 0)
        trailLeave(true);
    m_tab = 1;
    notifyListeners();
}

void AppState::replaySearch(const HistoryEntry& entry, const QString& lang)
{
    const bool langOpen = m_keeper.lang(lang) != nullptr;
    if (m_tab != 1) {
        // Quietly: the tab change and the replay are one change.
        const QSignalBlocker quiet(this);
        setTab(1);
    }
    m_search.replay(entry.extra, entry.lang, entry.scope, lang, langOpen);
    notifyListeners();
}

void AppState::setMoreTab(int page)
{
    // Straight to the page: no trail or search steps of a tab change.
    m_moreTab = page;
    m_tab = 5;
    notifyListeners();
}

void AppState::openLibrary()
{
    setMoreTab(0);
}

// --- Reading place and languages ---

QList<AlignedRow> AppState::rowsFor(int book, int chapter)
{
    LangDb* primary = m_keeper.lang(m_primary);
    if (!primary)
        return {};
    QList<LangDb*> parallels;
    for (const QString& code : m_parallel)
        if (LangDb* edition = m_keeper.lang(code))
            parallels.append(edition);
    return ChapterAlignment::rowsFor(*primary, parallels, book, chapter);
}

void AppState::open(int book, int chapter, std::optional<int> verse)
{
    apply(ReaderLoc{m_primary, book, chapter, verse});
}

void AppState::stepChapter(int n)
{
    LangDb* edition = m_keeper.lang(m_primary);
    if (!edition)
        return;
    // A chapter step keeps the bookmark engaged, so that it follows below.
    m_stepping = true;
    try {
        const std::optional<BookChapter> next = qf::neighbourChapter(*edition, m_book, m_chapter, n);
        if (next)
            open(next->book, next->chapter);
    } catch (...) {
        m_stepping = false;
        throw;
    }
    m_stepping = false;
    if (m_bookmarks)
        m_bookmarks->followBookmark(locationCode());
}

bool AppState::canStep(int n)
{
    LangDb* edition = m_keeper.lang(m_primary);
    return edition && qf::canStep(*edition, m_book, m_chapter, n);
}

std::optional<BookChapter> AppState::neighbourChapter(int book, int chapter, int n)
{
    LangDb* edition = m_keeper.lang(m_primary);
    return edition ? qf::neighbourChapter(*edition, book, chapter, n) : std::nullopt;
}

std::optional<Unit> AppState::restUnit() const
{
    return m_visits ? m_visits->restUnit() : std::nullopt;
}

bool AppState::setPrimary(const QString& code, bool offerUndo)
{
    if (code.isEmpty() || code == m_primary || !ensureOpen(code, false))
        return false;
    const QString former = m_primary;
    LangDb* next = m_keeper.lang(code);
    LangDb* before = m_keeper.lang(former);
    NativePlace place{m_book, m_chapter, m_verse};
    if (before)
        place = placeAfterSwitch(*before, *next, place);
    else {
        const BookChapter clamped = clampPlace(*next, m_book, m_chapter);
        place = NativePlace{clamped.book, clamped.chapter, std::nullopt};
    }
    const QStringList parallel = keptParallels(swapIntoParallel(m_parallel, code, former), code);
    // The view on screen is counted before anything moves.
    trail().leave();
    setSetting(u"primary"_s, code);
    setSetting(u"parallel"_s, parallelText(parallel));
    setSetting(u"last_loc"_s, lastLocText(place.book, place.chapter, place.verse));
    m_primary = code;
    m_parallel = parallel;
    m_book = place.book;
    m_chapter = place.chapter;
    m_verse = place.verse;
    m_selectedWord.reset();
    m_aim.reset();
    ++m_placeVersion;
    if (offerUndo)
        m_langUndo->offer(former);
    else
        m_langUndo->dismiss();
    notifyListeners();
    return true;
}

void AppState::toggleParallel(const QString& code)
{
    if (code.isEmpty() || code == m_primary)
        return;
    const bool adding = !m_parallel.contains(code);
    if (adding && !ensureOpen(code, false))
        return;
    const QStringList parallel = toggledParallel(m_parallel, code);
    setSetting(u"parallel"_s, parallelText(parallel));
    m_parallel = parallel;
    notifyListeners();
}

bool AppState::undoPrimary()
{
    const std::optional<QString> former = m_langUndo->pending();
    if (!former)
        return false;
    m_langUndo->dismiss();
    return setPrimary(*former, false);
}

void AppState::dismissLangUndo()
{
    m_langUndo->dismiss();
    notifyListeners();
}

void AppState::languageSheetOpened()
{
    m_langUndo->sheetOpened();
}

void AppState::languageSheetClosed()
{
    m_langUndo->sheetClosed();
}

// --- Location codes ---

std::optional<int> AppState::bookOfSlug(const QString& slug) const
{
    const QList<Book>& books = m_keeper.core() ? m_keeper.core()->books() : m_keeper.cachedBooks();
    return qf::bookOfSlug(books, slug);
}

QString AppState::locationCode() const
{
    PlaceCode code{m_primary, m_book, m_chapter, m_verse, m_parallel, m_layout};
    const QList<Book>& books = m_keeper.core() ? m_keeper.core()->books() : m_keeper.cachedBooks();
    return LocationCode::format(code, [&books](int book) { return qf::bookSlug(books, book); });
}

QString AppState::locationLink() const
{
    return LocationCode::link(locationCode());
}

Status AppState::applyLocationCode(const QString& text)
{
    const Result<ParsedCode> parsed =
        LocationCode::parse(text, [this](const QString& slug) { return bookOfSlug(slug); });
    if (!parsed)
        return parsed.status();
    if (const auto* search = std::get_if<SearchCode>(&parsed.value())) {
        const bool langOpen = ensureOpen(search->lang, false);
        m_search.takeSearchCode(*search, langOpen);
        setTab(1);
        return Status::ok();
    }
    const PlaceCode& place = std::get<PlaceCode>(parsed.value());
    if (place.lang != m_primary && ensureOpen(place.lang, false))
        setPrimary(place.lang, false);
    QStringList wanted;
    for (const QString& code : place.with)
        if (code != m_primary && ensureOpen(code, false))
            wanted.append(code);
    const QStringList parallel =
        keptParallels(wanted, m_primary, [this](const QString& code) { return m_keeper.lang(code) != nullptr; });
    if (parallel != m_parallel) {
        setSetting(u"parallel"_s, parallelText(parallel));
        m_parallel = parallel;
    }
    if (place.layout && *place.layout != m_layout)
        setLayout(*place.layout);
    open(place.book, place.chapter, place.verse);
    setTab(0);
    return Status::ok();
}

// --- Opening ---

bool AppState::ensureOpen(const QString& code, bool notify)
{
    const bool wasOpen = m_keeper.lang(code) != nullptr;
    const bool open = m_keeper.ensureOpen(code);
    if (open && !wasOpen)
        loadFonts();
    if (notify && !wasOpen)
        notifyListeners();
    return open;
}

void AppState::openCoreNow()
{
    if (!m_keeper.coreDeferred()) {
        releaseCoreWaiters();
        return;
    }
    // A core installed behind the first page opens once that install has ended.
    if (m_baseInstaller && m_baseInstaller->behindRunning()) {
        if (!m_coreWaitsForBase) {
            m_coreWaitsForBase = true;
            connect(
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
    notifyListeners();
    releaseCoreWaiters();
}

void AppState::afterFirstPage()
{
    if (m_afterFirstPageStarted)
        return;
    m_afterFirstPageStarted = true;
    // The put-off core first, then the languages the first run still owes.
    coreReady([this] { firstRunDownloads(); });
    QTimer::singleShot(1000, this, [this] { openRemainingLanguages(); });
}

void AppState::openRemainingLanguages()
{
    openRemaining(m_options.lull);
}

void AppState::openRemainingSoon()
{
    openRemaining(
        [](QObject* context, std::function<void()> then) { QTimer::singleShot(30, context, std::move(then)); });
}

void AppState::openRemaining(Wait wait)
{
    if (m_openingRemaining)
        return;
    m_openingRemaining = true;
    const int generation = m_keeper.generation();
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, generation, wait, weak = std::weak_ptr<std::function<void()>>(step)] {
        if (m_keeper.generation() != generation || m_keeper.closedLangs().isEmpty()) {
            m_openingRemaining = false;
            if (m_keeper.generation() == generation)
                notifyListeners();
            return;
        }
        ensureOpen(m_keeper.closedLangs().first(), false);
        if (auto next = weak.lock())
            wait(this, [next] { (*next)(); });
    };
    // The step holds itself through the pending wait until the last language is open.
    wait(this, [step] { (*step)(); });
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
    if (m_tab == 0)
        trailBack();
    // The flush does nothing on this desktop.
    m_platform->flushUserDb();
    checkUpdatesNow();
}

void AppState::shown()
{
    sessionLog().front(true);
}

void AppState::away()
{
    m_inFront = false;
    sessionLog().front(false);
    trailLeave(true);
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
        flushPlace();
    } catch (const std::exception& error) {
        reportError(u"data"_s, errorText(error), u"save reader data"_s, stackOf(error));
    }
    const Status saved = m_saver->saveNow(always);
    if (!saved.isOk())
        reportError(u"data"_s, saved.error().toString(), u"save reader data"_s);
}

// --- Texts and settings ---

QString AppState::t(const QString& key, const TextParams& params) const
{
    TextSources sources;
    sources.primary = m_primary;
    if (const LangDb* edition = m_keeper.lang(m_primary))
        sources.primaryEdition = [edition](const QString& k) { return edition->string(k); };
    sources.firstRun = [](const QString& lang, const QString& k) { return firstRunOwn(lang, k); };
    if (const LangDb* english = m_keeper.lang(u"en"_s))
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
    if (const LangDb* edition = m_keeper.lang(language))
        return edition->string(key);
    return std::nullopt;
}

std::optional<QString> AppState::setting(const QString& key) const
{
    if (!m_user)
        return std::nullopt;
    return m_user->setting(key);
}

void AppState::setSetting(const QString& key, const QString& value)
{
    if (m_user)
        m_user->setSetting(key, value);
}

void AppState::clearSetting(const QString& key)
{
    if (m_user)
        m_user->clearSetting(key);
}

bool AppState::onOff(const QString& key, bool fallback) const
{
    const std::optional<QString> value = setting(key);
    if (value == u"on"_s)
        return true;
    if (value == u"off"_s)
        return false;
    return fallback;
}

} // namespace qf
