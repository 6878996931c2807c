#pragma once
// The one application-wide state: it owns the storage platform, the user store and its saver, the
// data-pack library and the open packs for the life of the process; mirrors the user settings the
// interface reads; holds the reading place and the shared view state; and runs the start sequence
// and the lifecycle duties. Every change ends in changed(), after which the place is noted in the
// session log. Lives on the interface thread.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "community/CommentPull.h"
#include "community/Community.h"
#include "community/MessageBox.h"
#include "data/quote/CopyFormat.h"
#include "data/user/UserRecords.h"
#include "platform/StartMirror.h"
#include "platform/UtcTime.h"
#include "state/BackgroundChores.h"
#include "state/StateServices.h"
#include "state/bookmarks/TagWalk.h"
#include "state/history/HistoryKeep.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackFonts.h"
#include "state/packs/PackInstaller.h"
#include "state/reading/ChapterAlignment.h"
#include "state/reading/LanguageUndo.h"
#include "state/reading/ReadingPlace.h"
#include "state/reading/ReadingRun.h"
#include "state/reading/WordSelection.h"
#include "state/search/SearchHandOver.h"
#include "state/texts/EditionLabels.h"
#include "state/texts/InterfaceTexts.h"

namespace qf {

class BaseInstaller;
class BookmarkState;
class CredentialStore;
class FirstRun;
class FirstRunDownloads;
class HistoryVisits;
class KeyVault;
class LangDb;
class Library;
class PackSettings;
class ReadingMark;
class ReadingTrail;
class SqlPlatform;
class TagWalker;
class UserDbSaver;
class UserStore;
struct FirstRunChoice;

class AppState : public QObject, public StateServices, public CopyFormatHost
{
    Q_OBJECT

public:
    enum class Theme
    {
        System,
        Light,
        Dark,
    };

    // Seams of the start sequence; every one has a working default.
    struct Options
    {
        CoreOpener coreOpener;              // default: the core reader
        PackFonts::Registrar fontRegistrar; // default: QFontDatabase
        Clock clock;                        // default: the wall clock
        // Calls `then` at the next quiet moment; default: one second later.
        std::function<void(QObject* context, std::function<void()> then)> lull;
        // The credential storage that guards the signing keys; default: the system keychain.
        std::function<std::unique_ptr<CredentialStore>()> credentials;
        // The wait before each first-run download; default: 2 s, then `lull`.
        std::function<void(QObject* context, std::function<void()> then)> firstRunPause;
        // Monotonic milliseconds for the language undo window; default: the steady clock.
        LanguageUndo::Clock undoClock;
    };

    // Opens nothing. `assetsDir` is the folder of the asset bundle (its "base" folder holds the
    // carried packs).
    AppState(std::unique_ptr<SqlPlatform> platform, QString assetsDir, Options options = {}, QObject* parent = nullptr);
    ~AppState() override;

    // The start sequence; `done` runs once it has ended, with or without success. Never throws: a
    // failing step sets startError, ready, reports kind "data" at "start" and notifies. Both
    // switches are false for a start with a "qf:" link.
    void init(bool coreLater, bool firstRunPages, std::function<void()> done = {});
    // After the first drawn frame: opens the put-off core, then a second later the other
    // installed languages one at a time at quiet moments.
    void afterFirstPage();
    // Opens the closed languages one by one, each after `lull`; stops quietly when the databases
    // are reopened meanwhile; notifies once at the end.
    void openRemainingLanguages();

    // Tells every listener, then notes errorPlace() in the session log.
    void notifyListeners();
    // "start" before ready, else the tab with the place ("reader en john 3", "search (no datasets)").
    QString errorPlace() const override;

    // --- Lifecycle (the toolkit's application-state changes) ---

    // Connects QGuiApplication::applicationStateChanged and starts the 60 s and 900 s timers.
    void startLifecycle();
    void onApplicationState(Qt::ApplicationState state);
    // The window came to the front with focus.
    void resume();
    // The window was shown (not yet focused).
    void shown();
    // Inactive, hidden or suspended: the session log records "away", the alive stamp is written
    // and user data saved. Harmless before or after a failed start.
    void away();
    // The 60 s tick: only while in front, the alive stamp and the session log's "seen".
    void aliveTick();
    // Stores "last_alive" (UTC, milliseconds, "Z") when ready and the user store exists.
    void recordAlive();
    void saveUserData(bool always);
    bool inFront() const { return m_inFront; }

    // --- Texts ---

    // The text of a key in the interface language with the placeholders filled.
    QString t(const QString& key, const TextParams& params) const;
    QString t(const QString& key, const QMap<QString, QString>& values) const override;
    QString t(const QString& key) const override;
    QString primaryLanguage() const override { return m_primary; }
    std::optional<QString> editionString(const QString& language, const QString& key) const override;

    // --- Settings (CopyFormatHost and screens) ---

    // Nothing before the user store exists.
    std::optional<QString> setting(const QString& key) const override;
    // Ignored before the user store exists.
    void setSetting(const QString& key, const QString& value) override;
    void clearSetting(const QString& key);
    // "on" true, "off" false, anything else the default.
    bool onOff(const QString& key, bool fallback) const;

    // --- Start state ---

    bool ready() const { return m_ready; }
    const std::optional<QString>& startError() const { return m_startError; }
    bool returnStart() const { return m_returnStart; }
    // Whether this start may show the first-run pages (false for a link start).
    bool firstRunPagesAllowed() const { return m_firstRunPages; }
    bool hasData() const { return m_keeper.hasData(); }
    bool datasetsClosed() const { return m_keeper.datasetsClosed(); }

    // Owned stores; null before init made them (and after a failed start).
    SqlPlatform& platform() { return *m_platform; }
    UserStore* user() const { return m_user.get(); }
    Library* library() const { return m_library.get(); }
    UserDbSaver* saver() const { return m_saver.get(); }
    DatabaseKeeper& databases() { return m_keeper; }
    const DatabaseKeeper& databases() const { return m_keeper; }
    const EditionLabels& labels() const { return m_labels; }
    const PackFonts& fonts() const { return m_fonts; }
    const QString& assetsDir() const { return m_assetsDir; }

    // Opens an installed language on demand; true when open afterwards. Notifies when `notify`.
    bool ensureOpen(const QString& code, bool notify = true);
    // Opens a put-off core now.
    void openCoreNow();
    // The families for text of a language (pack fonts, its own first).
    QStringList fontsFor(const QString& code) const { return m_fonts.fontsFor(code); }
    // The slug of a book of the core (the number when it has none).
    QString bookSlug(int book) const;

    // --- Mirror fields ---

    bool offline() const { return m_offline; }
    bool keepLangsOpen() const { return m_keepLangsOpen; }
    const QString& primary() const { return m_primary; }
    const QStringList& parallel() const { return m_parallel; }
    const QString& layout() const { return m_layout; }
    double textScale() const { return m_textScale; }
    bool tagMarks() const { return m_tagMarks; }
    bool heatMap() const { return m_heatMap; }
    bool helpIcons() const { return m_helpIcons; }
    bool prose() const { return m_prose; }
    bool barAutoHide() const { return m_barAutoHide; }
    bool timesInUtc() const { return m_timesInUtc; }
    bool feedbackMode() const { return m_feedbackMode; }
    bool checkOnStart() const { return m_checkOnStart; }
    bool redLetters() const { return m_redLetters; }
    const QString& charForms() const { return m_charForms; }
    bool problemRecordOn() const { return m_problemRecordOn; }
    int problemKeepDays() const { return m_problemKeepDays; }
    Theme themeMode() const { return m_theme; }

    // --- Place and view state ---

    int book() const { return m_book; }
    int chapter() const { return m_chapter; }
    std::optional<int> verse() const { return m_verse; }
    int tab() const { return m_tab; }
    int moreTab() const { return m_moreTab; }
    // Switching to search hands over the reader's place as the origin (none from another tab);
    // switching to more opens its settings page; leaving and returning to the reader parks and
    // resumes the reading trail. The tab already shown changes nothing.
    void setTab(int tab);
    // The more tab on that page, without the steps of a tab change.
    void setMoreTab(int page);
    // The more tab's languages and data packs page.
    void openLibrary();
    // The search tab has been opened in this run.
    bool searchTabOpened() const { return m_searchTabOpened; }

    // --- Reading place and languages ---

    // The primary chapter lined up with the open parallel editions; empty without the primary open.
    QList<AlignedRow> rowsFor(int book, int chapter);
    // Arrives at a place of the primary edition, clamped to what it holds (see Arrivals below). Throws
    // what the user store throws when "last_loc" cannot be saved (the place is then left as it was).
    void open(int book, int chapter, std::optional<int> verse = std::nullopt);
    // Opens the chapter n steps away, across books (nothing when there is none), keeping an engaged
    // bookmark engaged; it then follows to the new chapter.
    void stepChapter(int n);
    bool canStep(int n);
    // The chapter n steps from (book, chapter) in the primary edition, across books; nothing
    // without one or without the primary open.
    std::optional<BookChapter> neighbourChapter(int book, int chapter, int n);
    // The unit the reader last came to rest on (notePlace); nothing since an arrival.
    std::optional<Unit> restUnit() const;
    // Switches the primary language to an installed edition; false when it cannot be opened or is
    // already primary. With `offerUndo` the former language is offered back for 30 seconds.
    bool setPrimary(const QString& code, bool offerUndo = false);
    // Adds or removes a parallel language (opening it first when added).
    void toggleParallel(const QString& code);
    // Switches back to the offered former language; false when there is no offer.
    bool undoPrimary();
    void dismissLangUndo();
    void languageSheetOpened();
    void languageSheetClosed();
    LanguageUndo& langUndo() { return *m_langUndo; }

    // --- Arrivals and the selected word ---
    // Every arrival ends the visit, closes the trail view, raises placeVersion, stores "last_loc"
    // first (a failing store throws and leaves the place as it was), records the visit and notifies.

    // Selects a verse of the current chapter (or none), stores "last_loc", refreshes the visit's
    // line and notifies.
    void selectVerse(std::optional<int> verse);
    // The reading screen scrolled to another chapter: the place follows without a visit or trail
    // change; an engaged bookmark follows. Nothing for the current chapter.
    void readingAt(int book, int chapter);
    // Arrives at the unit holding a King James verse in `inLang` (when open, else the primary); with
    // `aimKjv` held in another chapter, at that chapter with no verse and the aim set. Nothing when
    // the edition does not hold the verse.
    void openKjv(const Ref& kjv, const std::optional<Ref>& aimKjv = std::nullopt,
                 const std::optional<QString>& inLang = std::nullopt);
    // Arrives at a word's verse (in `lang` when open, else the primary) and selects the word.
    void openWord(const QString& lang, const Ref& ref, int index, const QStringList& ids, const QString& surface);
    // Selects a word (or none); a word with Strong's ids writes a word-study history line. Notifies.
    void selectWord(const std::optional<WordSelection>& selection);
    // setPrimary with the undo offer, opening an installed edition first (openingLang() meanwhile).
    void choosePrimary(const QString& code);
    // toggleParallel, opening an installed edition first (openingLang() meanwhile).
    void chooseParallel(const QString& code);
    // Raised by one at every arrival and primary switch.
    qint64 placeVersion() const { return m_placeVersion; }
    // A native verse of the current chapter to scroll to on arrival, instead of the selected verse.
    const std::optional<Ref>& aim() const { return m_aim; }
    const std::optional<WordSelection>& selectedWord() const { return m_selectedWord; }
    // The language being opened for choosePrimary or chooseParallel; nothing otherwise.
    const std::optional<QString>& openingLang() const { return m_openingLang; }
    // The primary edition, else the first open one; null when none is open.
    LangDb* lang() const;
    // The code of a native verse in the primary language (with the parallels and layout).
    QString locationCodeAt(const Ref& at) const;

    // --- History ---
    // Nothing (or an empty answer) before the user store exists. Store errors pass to the caller.

    // The reader rests on a unit: its pending left-off place; starts the reading run.
    void notePlace(const Unit& unit);
    // Writes the pending left-off place into the visit's line.
    void flushPlace();
    // A selected verse read in a language; the line id, nothing while history is not recorded.
    std::optional<qint64> recordVerse(const QString& lang, const Unit& unit);
    // Reopens a read line in a language and continues that visit.
    void replayRead(const HistoryEntry& entry, const QString& lang);
    // The line one history step back (direction < 0) or forward would open.
    std::optional<HistoryEntry> histTarget(int direction);
    // History stepping opened the line. Notifies.
    void histMoved(const HistoryEntry& entry);
    void forgetBackSteps(bool cleared = false);
    // Whether the screen shows what the line stands for.
    bool viewIs(const HistoryEntry& entry) const;
    HistoryKeep historyKeep() const;
    // Stores the choice, cuts once at once and notifies.
    void setHistoryKeep(const HistoryKeep& keep);
    // Lines and spans a cut by `keep` would remove now.
    int historyCutCount(const HistoryKeep& keep) const;
    // The keeping rule, once per run; the number of lines and spans removed.
    int cutHistoryOnce();
    // Every line and span; the visit fields stay and nothing is notified.
    void clearHistory();
    // The line history stepping moved to; nothing at the newest line.
    std::optional<qint64> historyPos() const;
    std::optional<qint64> visitId() const;
    // Whether the device back steps back in history; deviceBackChanged follows it.
    bool deviceBack() const;
    // The search screen's trimmed query, for viewIs of search lines.
    void setSearchShown(const QString& query);

    // --- Trail and reading mark ---

    // The units at the top and the foot of the view at rest; nothing while history is not recorded.
    void trailShow(const Unit& first, const Unit& last);
    // The view came to rest: the engaged bookmark follows the resting unit's verse, and the reading
    // mark moves once the reader has read on since the arrival.
    void restReading();
    // The stored mark; nothing when unset or malformed.
    std::optional<Ref> readingMark() const;
    // "none" without a mark, "absent" when the primary edition lacks it, else arrives and "ok".
    QString goToReadingMark();

    // --- Bookmarks and tag walk ---
    // Nothing (or an empty answer) before the user store exists. Store errors pass to the caller.

    std::optional<qint64> activeBookmark();
    bool bookmarkEngaged();
    // A new engaged bookmark at a native verse of the current chapter; its id (0 without a store).
    qint64 newBookmarkHere(const Ref& ref);
    void moveBookmarkHere(qint64 id, const Ref& ref);
    void undoBookmarkMove(qint64 id, const QString& code);
    // False when the bookmark is gone or its code does not apply.
    bool goToBookmark(qint64 id);
    void bookmarkChanged(qint64 id);
    void setBookmarkFlow(qint64 id, bool flow);
    bool bookmarkBarOpen();
    void setBookmarkBar(bool open);
    // Turns an older anchor into a bookmark or makes the first one; never fails; does not notify.
    void settleBookmarks();
    // Raised whenever bookmarks or the active bookmark change.
    qint64 bookmarksVersion() const;
    // The walk at its first verse the primary edition has; nothing for a tag without such a verse.
    std::optional<TagWalk> startWalk(qint64 tagId);
    // False without a walk or past either end (the place stays).
    bool walkStep(int n);
    void stopWalk();
    const std::optional<TagWalk>& walk() const;

    // --- Location codes ---

    QString locationCode() const;
    QString locationLink() const;
    // Applies a place or search code; a refused code changes nothing and comes back as the error.
    Status applyLocationCode(const QString& text);
    const SearchHandOver& search() const { return m_search; }
    SearchHandOver& search() { return m_search; }
    // Shows the search tab for a search from a place (the reader's when none) with a scope word
    // ("book", "chapter" or empty); the query box takes the focus. Notifies.
    void openSearch(std::optional<SearchFrom> from = std::nullopt, const QString& scope = {});
    // Reopens a search history line, in `lang` when that edition is open. Notifies.
    void replaySearch(const HistoryEntry& entry, const QString& lang);

    // --- Settings operations ---
    // Each stores first and changes its field only once stored; a failing store throws to the caller.

    void setLayout(const QString& layout);
    void setTextScale(double scale);
    void setTheme(Theme theme);
    void setProblemKeepDays(int days);
    void setCharForms(const QString& forms);
    // Turns the process-wide Offline gate first (cutting running transfers when on).
    void setOfflineMode(bool on);
    // Turned on, opens the closed languages one after another, 30 ms apart.
    void setKeepLangsOpen(bool on);
    void setTagMarks(bool on);
    void setHeatMap(bool on);
    void setHelpIcons(bool on);
    void setProse(bool on);
    // Turned off, the hidden bar shows again.
    void setBarAutoHide(bool on);
    void setTimesInUtc(bool on);
    void setFeedbackMode(bool on);
    void setCheckOnStart(bool on);
    void setRedLetters(bool on);
    // Other readers' notes shown; the community engine stores and keeps the choice.
    void setShowOthersNotes(bool on);
    bool showOthersNotes() const;
    // Wires the session log and the problem record to the switch again.
    void setProblemRecord(bool on);

    // Immersive reading; leaving it shows the bar again. Unchanged: nothing.
    void setImmersive(bool on);
    // Hiding only while auto-hide is on; showing always. Unchanged: nothing.
    void setBarHidden(bool hidden);
    bool immersive() const { return m_immersive; }
    bool barHidden() const { return m_barHidden; }
    // Words of Jesus in red: always in English, elsewhere as the switch says.
    bool redFor(const QString& lang) const;
    // Empties the problem record, the session log and the stored record.
    void deleteProblemRecord();
    // After a settings import: settles the bookmarks, then takes in what the import wrote.
    void applyImportedSettings();

    // The start mirror text last written; nothing before the mirror started.
    const std::optional<QString>& mirrorText() const { return m_mirrorText; }

    // A screen changed user data directly: notifies.
    void userDataChanged() { notifyListeners(); }

    // --- Background chores ---

    BackgroundChores& chores() { return m_chores; }
    const BackgroundChores& chores() const { return m_chores; }
    // (Re)starts the 5 s wait before the tidying of the problem record and the session log, which
    // then runs hourly.
    void tidyProblemRecordLater();
    // Starts filling the owed visit counts: 2 s, then a step every 300 ms while owed.
    void countHeatLater();
    // The daily update check of the start: nothing on a return start, with the daily check off,
    // while Offline or without data; waits for a put-off core first. `done` runs once at the end.
    void keepDataFresh(std::function<void()> done = {});
    // The daily update check when it is due (catalogue, then the newest release); `done` runs
    // once at the end, also when nothing was due.
    void checkUpdatesNow(std::function<void()> done = {});
    // Whether the daily update check is due; stamps "update_check_last" when it is.
    bool takeDailyCheck();
    // Asks the data site for the newest release of this build's channel and keeps it.
    void askAppVersion(std::function<void()> done = {});
    void noteLatestApp(const std::optional<QString>& build, const QString& url);
    // Installed packs with another build on the website; 0 without a catalogue.
    int updatesWaiting() const;
    std::optional<QDateTime> lastUpdateCheck() const { return m_chores.lastUpdateCheck(); }
    // A screen reached (or failed to reach) a website: records it and notifies.
    void noteContact(bool ok);
    const std::optional<QDateTime>& contactAt() const { return m_chores.contactAt(); }
    bool contactOk() const { return m_chores.contactOk(); }
    const std::optional<QList<DatasetInfo>>& siteDatasets() const { return m_chores.siteDatasets(); }
    const std::optional<QString>& updateError() const { return m_chores.updateError(); }
    bool checkingUpdates() const { return m_chores.checkingUpdates(); }
    const std::optional<QString>& latestAppBuild() const { return m_chores.latestAppBuild(); }
    const std::optional<QString>& latestAppUrl() const { return m_chores.latestAppUrl(); }
    // Checks the comments of every readable language once the core is ready. Gives the report;
    // nothing without data or on a failure (reported as "data", "comments refresh", with a failed
    // contact). A skipped check records no contact.
    void refreshComments(std::function<void(std::optional<PullReport>)> done = {});
    // Pulls other readers' notes of a language the first time it is shown in this run, when there
    // is data, their notes are shown and Offline is off. Failures are ignored.
    void pullNotesOnFirstOpen(const QString& lang);
    const QSet<QString>& notesPulled() const { return m_notesPulled; }

    // --- Notes ---

    // "notes_daily_pull" and "notes_auto_publish": on only when stored "on". The setters store
    // "on" or "off" (throwing what the store throws) and notify.
    bool dailyNotesPull() const;
    void setDailyNotesPull(bool on);
    bool autoPublishNotes() const;
    void setAutoPublishNotes(bool on);
    // A new message box over the user store. Throws std::logic_error before the user store exists.
    MessageBox messages();
    // Marks the drafts among the ids ready, then publishes those ids. Gives nothing while Offline
    // (the ready notes wait), else the report; a keyring that does not answer or an unexpected
    // error comes back as the failure.
    void sendNotesNow(const QSet<qint64>& ids, std::function<void(Result<std::optional<PublishReport>>)> done = {});
    // The daily pull of other readers' notes and of the moderation messages: nothing on a return
    // start, with the daily pull off or while Offline; 10 s later while the core is put off.
    // Failures end it quietly. `done` runs once at the end.
    void dailyNotesCheck(std::function<void()> done = {});
    // As takeDailyCheck for the daily notes pull ("notes_daily_last").
    bool takeDailyNotes();
    // The community engine and its store on the user connection; null before init made them.
    Community* community() const { return m_community.get(); }
    CommunityStore* communityStore() const { return m_communityStore.get(); }

    // --- Packs ---

    // Progress of the running download of website packs (its own notifier).
    DatasetDownloads& downloads() { return m_downloads; }
    // The carried-pack install of this start, for the start screen and the library.
    bool baseInstalling() const;
    qint64 baseBytesDone() const;
    qint64 baseBytesTotal() const;
    // "damaged", "no_room" or "other" once a carried install failed.
    std::optional<QString> baseFailure() const;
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
    // The queue of downloads asked for and not yet tried ("download_queue"); best effort.
    void queueDownloads(const QStringList& names);
    void unqueueDownload(const QString& name);
    QStringList unfinishedDownloads() const;
    void clearUnfinishedDownloads();
    // Calls back once the core is as open as it will get: at once when nothing is put off, else
    // after the put-off core opened (waiting for a core installed behind the first page), or after
    // the databases were closed meanwhile.
    void coreReady(std::function<void()> then);
    // Closes everything, then opens the core and every installed language; notifies.
    void reloadDatasets();

    // --- First run ---

    // The first-run model while the pages show; null otherwise.
    FirstRun* firstRun() const { return m_firstRun.get(); }
    // "pending:…", "done" or "before" as last read or written; nothing at first.
    std::optional<QString> firstRunRecord() const;
    // Downloads the languages the first run still owes, one at a time after a pause; `done` runs
    // once it stops. Called after the first page.
    void firstRunDownloads(std::function<void()> done = {});
    // Gives up every pending first-run download and records "done"; a running download goes on.
    void stopFirstRunDownloads();

Q_SIGNALS:
    void changed();
    void deviceBackChanged(bool deviceBack);

private:
    void stepsBeforeInstall(bool firstRunPages);
    void stepsAfterInstall(bool coreLater);
    // Runs one part of the start; a throw ends the start (failStart) and gives false.
    bool startStep(const std::function<void()>& step);
    void failStart(const QString& error, const QString& stack);
    void finishInit();

    void afterOpen();
    void clampLocation();
    void loadFonts();
    // Opens the closed languages one at a time, each after `wait`.
    using Wait = std::function<void(QObject* context, std::function<void()> then)>;
    void openRemaining(Wait wait);
    void openRemainingSoon();
    // Opens an installed, closed language before a choice takes it, with openingLang set meanwhile.
    void openForChoice(const QString& code);
    void readShowChoices();
    void readLetterChoices();
    bool readCheckOnStart();
    Theme readTheme();
    void readLastPlace();
    void readReturnStart();
    void wireProblemRecord();
    void startMirror();
    void onSetting(const QString& key, const QString& value);
    void writeMirror();
    QDateTime now() const;
    void storeSwitch(const QString& key, bool on, bool& field);
    std::optional<int> bookOfSlug(const QString& slug) const;

    std::unique_ptr<SqlPlatform> m_platform;
    QString m_assetsDir;
    Options m_options;
    std::unique_ptr<UserDbSaver> m_saver;
    std::unique_ptr<UserStore> m_user;
    std::unique_ptr<Library> m_library;
    DatabaseKeeper m_keeper;
    EditionLabels m_labels;
    PackFonts m_fonts;

    bool m_ready = false;
    bool m_initStarted = false;
    bool m_firstRunPages = false;
    std::optional<QString> m_startError;
    bool m_returnStart = false;
    std::function<void()> m_initDone;

    bool m_offline = false;
    bool m_keepLangsOpen = false;
    QString m_primary = QStringLiteral("en");
    QStringList m_parallel;
    QString m_layout = QStringLiteral("auto");
    double m_textScale = 1.0;
    bool m_tagMarks = true;
    bool m_heatMap = true;
    bool m_helpIcons = true;
    bool m_prose = false;
    bool m_barAutoHide = false;
    bool m_timesInUtc = false;
    bool m_feedbackMode = true;
    bool m_checkOnStart = true;
    bool m_redLetters = true;
    QString m_charForms = QStringLiteral("print");
    bool m_problemRecordOn = false;
    int m_problemKeepDays = 7;
    Theme m_theme = Theme::System;

    int m_book = 43;
    int m_chapter = 1;
    std::optional<int> m_verse;
    int m_tab = 0;
    int m_moreTab = 0;
    bool m_searchTabOpened = false;
    bool m_immersive = false;
    bool m_barHidden = false;
    std::unique_ptr<LanguageUndo> m_langUndo;
    SearchHandOver m_search;

    // --- Arrivals, history, trail, bookmarks and the tag walk ---
    struct ReaderLoc
    {
        QString lang;
        int book = 0;
        int chapter = 0;
        std::optional<int> verse;
    };
    // The one arrival at a place.
    void apply(const ReaderLoc& place, const std::optional<Ref>& aim = std::nullopt);
    // Makes the visits, mark, bookmarks and walker on the new user store.
    void makeReadingParts();
    // The reading trail, made at its first use (also before the start has ended).
    ReadingTrail& trail();
    // Trail calls of the lifecycle, which must not throw out of a lifecycle handler.
    void trailLeave(bool away);
    void trailBack();

    qint64 m_placeVersion = 0;
    bool m_stepping = false;
    std::optional<Ref> m_aim;
    std::optional<WordSelection> m_selectedWord;
    std::optional<QString> m_openingLang;
    ReadingRun m_readingRun;
    std::unique_ptr<ReadingTrail> m_trail;
    std::unique_ptr<HistoryVisits> m_visits;
    std::unique_ptr<ReadingMark> m_readingMark;
    std::unique_ptr<BookmarkState> m_bookmarks;
    std::unique_ptr<TagWalker> m_walker;

    StartMirror m_mirror;
    bool m_mirrorStarted = false;
    std::optional<QString> m_mirrorText;

    bool m_inFront = false;
    bool m_lifecycleStarted = false;
    bool m_afterFirstPageStarted = false;
    bool m_openingRemaining = false;
    QTimer m_aliveTimer;
    QTimer m_flushTimer;

    // --- Background chores ---
    BackgroundChores::Allowed allowed() const;
    SettingsAccess lateUserSettings();
    void askLatestApp(std::function<void(std::optional<QString>, QString)> answer);
    BackgroundChores m_chores;
    QSet<QString> m_notesPulled;

    // --- Notes ---
    void makeCommunity();
    std::unique_ptr<CredentialStore> m_credentials;
    std::unique_ptr<KeyVault> m_vault;
    std::unique_ptr<CommunityStore> m_communityStore;
    std::unique_ptr<Community> m_community;

    // --- Packs ---
    void makePackParts();
    void closeDatasets();
    void releaseCoreWaiters();
    // Calls back once a put-off core has opened (or the databases were closed), without opening it.
    void afterCoreOpened(std::function<void()> then);
    void rememberListedName(const DatasetInfo& entry);
    DatasetDownloads m_downloads;
    std::unique_ptr<PackSettings> m_packSettings;
    std::unique_ptr<PackInstaller> m_packInstaller;
    std::unique_ptr<BaseInstaller> m_baseInstaller;
    std::vector<std::function<void()>> m_coreWaiters;
    bool m_coreWaitsForBase = false;

    // --- First run ---
    struct FirstRunList;
    void showFirstRunPages(std::function<void()> then);
    void firstRunAnswered(const FirstRunChoice& choice);
    void setFirstRunRecord(const QString& record);
    void takeFirstRunList(std::function<void(std::optional<QList<DatasetInfo>>)> done);
    void firstRunDrop(const QString& code, bool given = false);
    void forgetFirstRun();
    std::unique_ptr<FirstRunDownloads> m_firstRunDownloads;
    std::unique_ptr<FirstRun> m_firstRun;
    std::shared_ptr<FirstRunList> m_firstRunList;
    bool m_firstRunShown = false;
};

} // namespace qf
