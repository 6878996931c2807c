/*
 * Builds the parts of the application state and joins them through host structs full of callbacks,
 * so that a part can reach another by way of AppState. Control runs from a part through its
 * callback into another part, and news of a change comes back through announceStoreMoves(), which
 * passes on comment and line moves and gives the session log the current place. The callbacks look
 * members up when they run, so they may name parts built later, but must not run before those
 * exist. The rest looks up interface texts and makes two audio stores on first use.
 */
#include "state/AppState.h"

#include <QTimer>

#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/audio/reading/ReadingDownloads.h"
#include "data/audio/words/HeShards.h"
#include "data/audio/words/IoAudioStore.h"
#include "data/packs/Library.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserDbSaver.h"
#include "data/user/UserStore.h"
#include "platform/SqlPlatform.h"
#include "platform/diagnostics/GlyphGuard.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/host/ChannelFilePicker.h"
#include "platform/host/SmallServices.h"
#include "platform/net/SiteAddresses.h"
#include "state/Lifecycle.h"
#include "state/StartSequence.h"
#include "state/StateAttachments.h"
#include "state/UserData.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/bookmarks/Tags.h"
#include "state/chores/Chores.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackFonts.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "state/texts/FirstRunTexts.h"
#include "state/view/ViewState.h"

using namespace Qt::StringLiterals;

namespace qf {

AppState::AppState(std::unique_ptr<SqlPlatform> platform, QString assetsDir, Options options, QObject* parent)
    : QObject(parent), m_platform(std::move(platform)), m_assetsDir(std::move(assetsDir)), m_options(std::move(options))
{
    // Gaps in the options are filled before any part is built, because now() calls the clock
    // unchecked, and calling an empty std::function throws.
    if (!m_options.clock)
        m_options.clock = systemNow;
    if (!m_options.filePicker)
        m_options.filePicker = std::make_shared<ChannelFilePicker>();
    // HeShards is a process-wide instance, so this folder applies beyond this one object.
    HeShards::instance().setCarriedFolder(m_assetsDir + QStringLiteral("/he_reader"));
    if (!m_options.lull)
        m_options.lull = [](QObject* context, std::function<void()> then) {
            // Waits one second. Because the timer is tied to context, the callback is dropped if
            // that object is destroyed first.
            QTimer::singleShot(1000, context, std::move(then));
        };
    // The keeper comes first because most later parts take a reference to it. Its own hooks reach
    // the settings, labels and packs, which are still null here, so they must not run until the
    // constructor has got that far. The hooks are matched by position: a new one must go in at its
    // field's place, and the empty braces hold the place of one left at its default.
    m_keeper = std::make_unique<DatabaseKeeper>(
        *m_platform,
        DatabaseKeeper::Hooks{
            [this](const QString& key) { return m_settings->setting(key); },
            [this](const QString& key, const QString& value) { m_settings->setSetting(key, value); },
            [this](LangDb& edition) { m_labels->rememberName(edition); },
            {},
            [](const QString& text, const QString& place) { GlyphGuard::instance().check(text, place); },
            [this](const QString& name) { m_packs->packDamaged(name); },
        },
        m_options.coreOpener ? m_options.coreOpener : CoreOpener(&openCoreReader));
    // These hooks may use t() as soon as the labels exist, since it needs the keeper but none of
    // the parts built later; the two settings hooks have to wait for m_settings.
    m_labels = std::make_unique<EditionLabels>(
        *m_keeper, EditionLabels::Hooks{
                       [this](const QString& key) { return m_settings->setting(key); },
                       [this](const QString& key, const QString& value) { m_settings->setSetting(key, value); },
                       [this](const QString& key) { return t(key); },
                   });
    m_fonts = std::make_unique<PackFonts>(m_options.fontRegistrar, [](const QString& message, const QString& place) {
        // The problem record is looked up at the time of a report, so one installed later is still
        // found; with none installed the message is dropped.
        if (ProblemRecord* record = installedProblemRecord())
            record->report(u"data"_s, message, std::nullopt, place);
    });
    m_search = std::make_unique<SearchHandOver>();
    ReadingDownloads::Options downloads;
    // The download address is read once here and stays the same for the life of this object.
    downloads.site = builtInAudioSite();
    m_readingDownloads = std::make_unique<ReadingDownloads>(std::move(downloads));
    m_datasetDownloads = std::make_unique<DatasetDownloads>();
    ReadingHost readingHost;
    readingHost.setting = [this](const QString& key) { return m_settings->setting(key); };
    readingHost.setSetting = [this](const QString& key, const QString& value) { m_settings->setSetting(key, value); };
    readingHost.setLayout = [this](ParallelLayout layout) { m_settings->setLayout(layout); };
    readingHost.openEdition = [this](const QString& code) { return m_packs->ensureOpen(code, false); };
    // The order matters: the place not yet recorded is written down while the visit is still open,
    // and then the visit is ended.
    readingHost.leaveVisit = [this] {
        m_history->recordUnrecordedPlace();
        m_history->endVisit();
    };
    readingHost.recordVisit = [this](bool newPage) { m_history->recordVisit(newPage); };
    readingHost.restUnit = [this] { return m_history->restUnit(); };
    readingHost.linesWritten = [this] { m_history->announceLineMoves(); };
    readingHost.followBookmark = [this](const QString& code) { m_bookmarks->followBookmark(code); };
    readingHost.disengageBookmark = [this] { m_bookmarks->disengageQuiet(); };
    readingHost.arriveInReader = [this] { m_view->arriveInReader(); };
    readingHost.showTab = [this](Tab tab) { m_view->setTab(tab); };
    readingHost.takeSearchCode = [this](const SearchCode& code, bool langOpen) {
        m_search->takeSearchCode(code, langOpen);
    };
    readingHost.notify = [this] { announceStoreMoves(); };
    // Reading and History count time in milliseconds since 1970, while Chores and Notes get the
    // QDateTime itself; all four start from now(), so a clock given in the options moves them
    // together.
    readingHost.clock = [this] { return now().toMSecsSinceEpoch(); };
    // Handed on as given: unlike the main clock, no default has been filled in for it above.
    readingHost.undoClock = m_options.undoClock;
    // The host is moved into the part, so its callbacks must all be set before this line; setting
    // one afterwards would change only the emptied local struct. The same holds for the other
    // hosts below.
    m_reading = std::make_unique<Reading>(*m_keeper, m_fields, std::move(readingHost));
    HistoryHost historyHost;
    historyHost.tab = [this] { return m_view->tab(); };
    historyHost.seen = [this](qint64 seq) { m_reading->noteRestingUnit(seq); };
    historyHost.notify = [this] { announceStoreMoves(); };
    historyHost.clock = [this] { return now().toMSecsSinceEpoch(); };
    historyHost.countHeatLater = [this] { m_chores->countHeatLater(); };
    // History and Bookmarks both take the Reading object by dereference, so it has to be built
    // before them.
    m_history = std::make_unique<History>(*m_reading, std::move(historyHost));
    m_bookmarks = std::make_unique<Bookmarks>(
        *m_reading, BookmarkHost{[this](const QString& key) { return t(key); }, [this] { announceStoreMoves(); }});
    m_tags = std::make_unique<Tags>([this] { announceStoreMoves(); });
    UserDataHost userDataHost;
    userDataHost.save = [this] { m_lifecycle->saveUserData(true); };
    // The steps run in a fixed order after an import: the settings are applied first, then the
    // notes are linked, and the history's back steps go last.
    userDataHost.settle = [this] {
        m_settings->applyImportedSettings();
        m_notes->linkImportedNotes();
        m_history->forgetBackSteps();
    };
    // Qt signals are public functions, so the change signals of tags, notes and bookmarks can be
    // raised from here on their behalf. The general announcement follows once these have gone out.
    userDataHost.merged = [this] {
        Q_EMIT m_tags->tagsChanged();
        Q_EMIT m_notes->notesChanged();
        Q_EMIT m_bookmarks->bookmarksChanged();
        m_history->announceLineMoves();
        announceStoreMoves();
    };
    m_userData = std::make_unique<UserData>(std::move(userDataHost));
    ViewHost viewHost;
    viewHost.notify = [this] { announceStoreMoves(); };
    // Put together anew at each call, so the search gets the edition, book and chapter open at
    // that moment.
    viewHost.readerPlace = [this] { return SearchFrom{m_fields.primary, m_reading->book(), m_reading->chapter()}; };
    viewHost.leaveReader = [this] { m_reading->trailLeave(true); };
    viewHost.backInReader = [this] { m_reading->trailBack(); };
    // A null edition from the keeper counts as not open.
    viewHost.langOpen = [this](const QString& lang) { return m_keeper->lang(lang) != nullptr; };
    viewHost.barAutoHide = [this] { return m_fields.barAutoHide; };
    m_view = std::make_unique<ViewState>(*m_search, std::move(viewHost));
    SettingsHost settingsHost;
    settingsHost.t = [this](const QString& key) { return t(key); };
    settingsHost.notify = [this] { announceStoreMoves(); };
    // The constructor sets no library, so this gives null until one has been set. It hands out a
    // bare pointer that AppState still owns; ask again rather than keep it.
    settingsHost.library = [this] { return m_library.get(); };
    settingsHost.openRemainingSoon = [this] { m_packs->openRemainingSoon(); };
    settingsHost.showBar = [this] { m_view->showBar(); };
    settingsHost.prune = [this] { m_chores->prune(); };
    settingsHost.settleBookmarks = [this] { m_bookmarks->settleBookmarks(); };
    settingsHost.setPrimary = [this](const QString& code) { m_reading->setPrimary(code); };
    settingsHost.settingsImported = [this](const QSet<QString>& keys) { m_notes->settingsImported(keys); };
    settingsHost.useSite = [this](const std::optional<QString>& site) { return m_notes->useSite(site); };
    m_settings = std::make_unique<Settings>(m_fields, *m_keeper, std::move(settingsHost));
    ChoresHost choresHost;
    choresHost.clock = [this] { return now(); };
    choresHost.tidyCommunityQueue = [this] { m_notes->tidyQueue(); };
    choresHost.prepareCommunity = [this] { m_notes->prepareComments(); };
    choresHost.dailyNotesPull = [this] { return m_notes->dailyNotesPull(); };
    // Read at the time of the call, so the chores see the present value and not the one from
    // construction.
    choresHost.returnStart = [this] { return m_returnStart; };
    choresHost.afterCoreOpened = [this](std::function<void()> then) { m_packs->afterCoreOpened(std::move(then)); };
    choresHost.library = [this] { return m_library.get(); };
    m_chores = std::make_unique<Chores>(*m_keeper, m_fields, std::move(choresHost));
    NotesHost notesHost;
    notesHost.credentials = m_options.credentials;
    notesHost.setting = [this](Setting key) { return m_settings->setting(key); };
    notesHost.setSwitch = [this](Setting key, bool on) { m_settings->setSwitch(key, on); };
    notesHost.bookSlug = [this](int book) { return m_reading->slugOf(book); };
    notesHost.bookOfSlug = [this](const QString& slug) { return m_reading->bookOfSlug(slug); };
    notesHost.clock = [this] { return now(); };
    notesHost.notify = [this] { announceStoreMoves(); };
    // The result of changed() is dropped on purpose. The constructor does not create m_saver, so
    // it has to be set before the notes write to the user store.
    notesHost.userStoreWritten = [this] { (void)m_saver->changed(); };
    notesHost.whenCoreReady = [this](std::function<void()> then) { m_packs->coreReady(std::move(then)); };
    notesHost.returnStart = [this] { return m_returnStart; };
    notesHost.contact = [this](bool reached) { m_chores->contact(reached); };
    // What is allowed is asked of the chores at the moment of taking, so a setting changed since
    // construction counts.
    notesHost.takeDailyNotes = [this] { return m_chores->takeDailyNotes(m_chores->allowed()); };
    m_notes = std::make_unique<Notes>(*m_keeper, m_fields, std::move(notesHost));
    PacksHost packsHost;
    packsHost.notify = [this] { announceStoreMoves(); };
    packsHost.setting = [this](Setting key) { return m_settings->setting(key); };
    packsHost.setSetting = [this](Setting key, const QString& value) { m_settings->setSetting(key, value); };
    packsHost.clearSetting = [this](Setting key) { m_settings->clearSetting(key); };
    // This passes true as second argument, which the settings' own setPrimary callback leaves out;
    // keep the two apart when changing either.
    packsHost.choosePrimary = [this](const QString& code) { m_reading->setPrimary(code, true); };
    packsHost.reopened = [this] { m_reading->afterOpen(); };
    packsHost.rememberListed = [this](const QString& lang, const QString& label, const QString& version) {
        m_labels->rememberListed(lang, label, version);
    };
    packsHost.tellPackDamage = [this](const QString& name, bool restored) { m_start->tellPackDamage(name, restored); };
    // Packs takes the options after their gaps were filled, and the keeper, fonts and dataset
    // downloads built above, which is why it stands near the end.
    m_packs = std::make_unique<Packs>(*m_platform, *m_keeper, *m_fonts, m_fields, *m_datasetDownloads, m_options,
                                      m_assetsDir, std::move(packsHost));

    // The start sequence and the lifecycle get the whole AppState, so they are made after the
    // parts above. Only the attachments are still null at this point.
    m_start = std::make_unique<StartSequence>(*this, m_fields);
    m_lifecycle = std::make_unique<Lifecycle>(*this);
    m_attachments = std::make_unique<StateAttachments>();
    connect(m_chores.get(), &BackgroundChores::changed, this, &AppState::announceStoreMoves);
}

// Defaulted here rather than in the header, since deleting what a unique_ptr holds needs the
// complete type, which the includes above supply.
AppState::~AppState() = default;

IoReadingAudioStore& AppState::readingAudioStore()
{
    // Made on first use and then kept, so the folder is settled by what rootToBe() gives at that
    // first call; audioStore() asks root() instead.
    if (!m_readingAudio)
        m_readingAudio = createReadingAudioStore(m_platform->rootToBe());
    return *m_readingAudio;
}

QDateTime AppState::now() const
{
    return m_options.clock();
}

// --- Notification and place ---

void AppState::announceStoreMoves()
{
    // The notes are built late in the constructor, so a notification may come before they exist.
    // The history is used without such a check and must already be there.
    if (m_notes)
        m_notes->announceCommentMoves();
    m_history->announceLineMoves();
    try {
        // Working out the place is inside the try as well, so an error in errorPlace() is
        // swallowed along with one from the log.
        sessionLog().place(errorPlace());
    } catch (...) {
        // The session log never stops a notification.
    }
}

// Describes where the user is as a short line of words. With edition "en", a book slug "john" and
// chapter 3, the reader gives "reader en john 3"; the settings page gives "more settings en" and
// the history tab "history en".
QString AppState::errorPlace() const
{
    // Until the state is ready the answer is fixed, and neither the view nor the keeper is
    // touched.
    if (!m_ready)
        return u"start"_s;
    // The names stand in the order of tabIndex(). A tab added without a name here still compiles,
    // but its entry would be a null pointer and its name would come out empty.
    static const char* const tabs[tabCount] = {"reader", "search", "topics", "history", "tags", "more"};
    const Tab tab = m_view->tab();
    const QString tabName = QString::fromLatin1(tabs[tabIndex(tab)]);
    // Without data there is no edition or book worth naming, so the tab alone is given.
    if (!m_keeper->hasData())
        return tabName + u" (no datasets)"_s;
    if (tab == Tab::Reader)
        return u"reader "_s + m_fields.primary + u" "_s + m_reading->bookSlug(m_reading->book()) + u" "_s +
               QString::number(m_reading->chapter());
    if (tab == Tab::More) {
        // Kept in the order of pageIndex(), under the same rule as the tab names.
        static const char* const pages[morePageCount] = {"languages", "comments", "settings"};
        const QString page = QString::fromLatin1(pages[pageIndex(m_view->moreTab())]);
        return u"more "_s + page + u" "_s + m_fields.primary;
    }
    return tabName + u" "_s + m_fields.primary;
}

// --- Texts ---

QString AppState::t(const QString& key, const TextParams& params) const
{
    // Gathers the places a text can come from and leaves the choice to lookupText. The edition
    // sources stay unset when that edition is not open, while the first-run texts are there in any
    // case. The callbacks hold bare edition pointers, which is fine because the sources last no
    // longer than this call.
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
    // A QMap is walked in key order, so the parameters arrive sorted by name and not in the order
    // the caller wrote them.
    for (auto it = values.begin(); it != values.end(); ++it)
        params.append({it.key(), it.value()});
    return t(key, params);
}

QString AppState::t(const QString& key) const
{
    // The type is spelled out because bare braces would fit both the list and the map overload,
    // and the call would be ambiguous.
    return t(key, TextParams{});
}

std::optional<QString> AppState::editionString(const QString& language, const QString& key) const
{
    // Asks this one edition and, unlike t(), falls back to no other source; nothing is returned
    // when the edition is not open.
    if (const LangDb* edition = m_keeper->lang(language))
        return edition->string(key);
    return std::nullopt;
}

IoAudioStore& AppState::audioStore()
{
    // Created once from the root folder at the first call; later calls return the same store even
    // if root() would by then give another folder.
    if (!m_audioStore)
        m_audioStore = createAudioStore(m_platform->root());
    return *m_audioStore;
}

} // namespace qf
