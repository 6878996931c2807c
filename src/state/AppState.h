#pragma once
// The one application-wide state: it owns the storage platform, the user store and its saver, the
// data-pack library, the open packs and every facet for the life of the process, and mirrors the
// user settings the interface reads. Screens reach each operation through its facet (reading(),
// history(), bookmarks(), settings(), view(), packs(), chores(), notes(), search()). Each facet is
// made with the services it uses and a host of what it asks of the others (filled here), and holds
// no store until the start attaches one, so it can be built without the state. Each facet tells its
// own changes through typed signals; after a change the state announces what moved in the store
// underneath (the history lines, the comments) and notes the place in the session log. Lives on the
// interface thread.

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include "data/user/MirrorFields.h"
#include "state/StartFailure.h"
#include "state/StateOptions.h"
#include "state/StateServices.h"
#include "state/texts/InterfaceTexts.h"

namespace qf {

class Bookmarks;
class Chores;
class DatabaseKeeper;
class DatasetDownloads;
class EditionLabels;
class FilePicker;
class History;
class IoReadingAudioStore;
class Lifecycle;
class Library;
class Notes;
class Packs;
class PackFonts;
class Reading;
class ReadingDownloads;
struct SearchHandOver;
class Settings;
class IoAudioStore;
class SqlPlatform;
class StartSequence;
class StateAttachments;
class Tags;
class UserData;
class UserDbSaver;
class UserStore;
class ViewState;

class AppState : public QObject, public StateServices
{
    Q_OBJECT

public:
    using Theme = ThemeMode;
    using Options = StateOptions;

    // Opens nothing. `assetsDir` is the folder of the asset bundle (its "base" folder holds the
    // carried packs).
    AppState(std::unique_ptr<SqlPlatform> platform, QString assetsDir, Options options = {}, QObject* parent = nullptr);
    ~AppState() override;

    // Sends the history's and the comments' signals if the change moved their rows in the store,
    // then notes errorPlace() in the session log.
    void announceStoreMoves();
    // "start" before ready, else the tab with the place ("reader en john 3", "search (no datasets)").
    QString errorPlace() const override;

    // --- Texts ---

    // The text of a key in the interface language with the placeholders filled.
    QString t(const QString& key, const TextParams& params) const;
    QString t(const QString& key, const QMap<QString, QString>& values) const override;
    QString t(const QString& key) const;
    QString primaryLanguage() const override { return m_fields.primary; }
    std::optional<QString> editionString(const QString& language, const QString& key) const override;

    // --- Start state ---

    bool ready() const { return m_ready; }
    // The failed start's error, scrubbed and without type names; nothing after a good start.
    const std::optional<QString>& startError() const { return m_startError; }
    // What the start error page shows: the part that failed, where it is, the technical text.
    const std::optional<StartFailure>& startFailure() const { return m_startFailure; }
    bool returnStart() const { return m_returnStart; }
    // Whether this start may show the first-run pages (false for a link start).
    bool firstRunPagesAllowed() const { return m_firstRunPages; }
    // The state's clock.
    QDateTime now() const;
    const Options& options() const { return m_options; }

    // --- Owned stores; user(), library() and saver() are null before init made them ---

    SqlPlatform& platform() { return *m_platform; }
    UserStore* user() const { return m_user.get(); }
    // Whether the start has made the user store: before it every facet answers empty.
    bool userStoreOpen() const { return m_user != nullptr; }
    Library* library() const { return m_library.get(); }
    UserDbSaver* saver() const { return m_saver.get(); }
    DatabaseKeeper& databases() const { return *m_keeper; }
    EditionLabels& labels() const { return *m_labels; }
    PackFonts& fonts() const { return *m_fonts; }
    const QString& assetsDir() const { return m_assetsDir; }
    // The word-audio pack store under the data root; made at first use, after the platform's init.
    IoAudioStore& audioStore();
    // The recorded chapters on the device, under the data root (made on first use, after init),
    // and the queue of their downloads.
    IoReadingAudioStore& readingAudioStore();
    ReadingDownloads& readingDownloads() const { return *m_readingDownloads; }
    // The progress of the running download of website packs (its own notifier).
    DatasetDownloads& datasetDownloads() const { return *m_datasetDownloads; }
    // The host's file picker (the one of the options, else one whose every pick fails).
    FilePicker& filePicker() const { return *m_options.filePicker; }

    // --- Facets ---

    // The start sequence (init, afterFirstPage) and the lifecycle duties.
    StartSequence& start() const { return *m_start; }
    Lifecycle& lifecycle() const { return *m_lifecycle; }

    Reading& reading() const { return *m_reading; }
    History& history() const { return *m_history; }
    Bookmarks& bookmarks() const { return *m_bookmarks; }
    Tags& tags() const { return *m_tags; }
    UserData& userData() const { return *m_userData; }
    Settings& settings() const { return *m_settings; }
    ViewState& view() const { return *m_view; }
    Packs& packs() const { return *m_packs; }
    Chores& chores() const { return *m_chores; }
    Notes& notes() const { return *m_notes; }
    SearchHandOver& search() const { return *m_search; }
    // The caches screens share, by type; they live as long as the state and go first.
    StateAttachments& attachments() const { return *m_attachments; }

    // --- Mirror fields ---

    const MirrorFields& fields() const { return m_fields; }
    bool offline() const { return m_fields.offline; }
    bool keepLangsOpen() const { return m_fields.keepLangsOpen; }
    const QString& primary() const { return m_fields.primary; }
    const QStringList& parallel() const { return m_fields.parallel; }
    ParallelLayout layout() const { return m_fields.layout; }
    double textScale() const { return m_fields.textScale; }
    bool tagMarks() const { return m_fields.tagMarks; }
    bool heatMap() const { return m_fields.heatMap; }
    bool helpIcons() const { return m_fields.helpIcons; }
    bool prose() const { return m_fields.prose; }
    bool barAutoHide() const { return m_fields.barAutoHide; }
    bool timesInUtc() const { return m_fields.timesInUtc; }
    bool feedbackMode() const { return m_fields.feedbackMode; }
    bool checkOnStart() const { return m_fields.checkOnStart; }
    bool redLetters() const { return m_fields.redLetters; }
    CharForms charForms() const { return m_fields.charForms; }
    bool problemRecordOn() const { return m_fields.problemRecordOn; }
    int problemKeepDays() const { return m_fields.problemKeepDays; }
    Theme themeMode() const { return m_fields.theme; }

private:
    // The start makes the stores and sets the start state.
    friend class StartSequence;

    std::unique_ptr<SqlPlatform> m_platform;
    std::unique_ptr<IoAudioStore> m_audioStore;
    QString m_assetsDir;
    Options m_options;
    MirrorFields m_fields;
    std::unique_ptr<UserDbSaver> m_saver;
    std::unique_ptr<UserStore> m_user;
    std::unique_ptr<Library> m_library;
    std::unique_ptr<DatabaseKeeper> m_keeper;
    std::unique_ptr<EditionLabels> m_labels;
    std::unique_ptr<PackFonts> m_fonts;
    std::unique_ptr<IoReadingAudioStore> m_readingAudio;
    std::unique_ptr<ReadingDownloads> m_readingDownloads;
    std::unique_ptr<DatasetDownloads> m_datasetDownloads;

    bool m_ready = false;
    bool m_firstRunPages = false;
    std::optional<QString> m_startError;
    std::optional<StartFailure> m_startFailure;
    bool m_returnStart = false;

    // Destroyed in reverse: the packs and the community engine first, while the stores they use live.
    std::unique_ptr<SearchHandOver> m_search;
    std::unique_ptr<Reading> m_reading;
    std::unique_ptr<History> m_history;
    std::unique_ptr<Bookmarks> m_bookmarks;
    std::unique_ptr<Tags> m_tags;
    std::unique_ptr<UserData> m_userData;
    std::unique_ptr<ViewState> m_view;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Chores> m_chores;
    std::unique_ptr<Notes> m_notes;
    std::unique_ptr<Packs> m_packs;
    std::unique_ptr<StartSequence> m_start;
    std::unique_ptr<Lifecycle> m_lifecycle;
    // Last, so that what hangs off the state goes before everything it may use.
    std::unique_ptr<StateAttachments> m_attachments;
};

} // namespace qf
