#pragma once
// The notes facet of the application state: the community engine and its store on the user
// connection (kept inside: everything outside goes through the operations below), sending the
// user's notes, pulling other readers' notes and the daily notes check. The start gives it the user
// store (attach) and later has it make the engine (makeCommunity); before the store the own notes
// and messages answer empty, and before the engine every other operation does nothing, fails or
// answers as for a device that shows no one's notes and sends nothing.

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include "community/AuthorId.h"
#include "community/CommentPull.h"
#include "data/records/Records.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserRecords.h"
#include "platform/Json.h"
#include "platform/Result.h"

namespace qf {

class Community;
class CommunityStore;
class CredentialStore;
class DatabaseKeeper;
class KeyVault;
class MessageBox;
struct Answer;
struct Comment;
struct NoteChange;
struct NoteMessage;
struct OutboxNote;
struct PendingOp;
struct Pool;
struct PooledComment;
struct Ref;
struct ShownComments;
struct PublishReport;
struct QueuedFate;
class UserStore;

namespace test {
class NotesAccess;
}

// What the notes read of the rest of the program, all on the interface thread.
struct NotesHost
{
    // The keyring the signature keys live in; the system's when empty.
    std::function<std::unique_ptr<CredentialStore>()> credentials;
    std::function<std::optional<QString>(Setting)> setting;
    // Stores "on" or "off" and tells the listeners.
    std::function<void(Setting, bool on)> setSwitch;
    // A book's slug in the site's paths, and back.
    std::function<std::optional<QString>(int book)> bookSlug;
    std::function<std::optional<int>(const QString& slug)> bookOfSlug;
    // The time notes are signed and sent at.
    std::function<QDateTime()> clock;
    // Something moved in the store: the listeners and the session log hear of it.
    std::function<void()> notify;
    // The community tables on the user connection changed: the saver hears of it.
    std::function<void()> userStoreWritten;
    // Runs `then` once the core is as open as it will get.
    std::function<void(std::function<void()> then)> whenCoreReady;
    // This start comes back soon after the last one (a fresh start within a day, or the last
    // alive stamp within half an hour).
    std::function<bool()> returnStart;
    // A try to reach the site ended, reaching it or not.
    std::function<void(bool reached)> contact;
    // Takes the daily notes stamp when the pull is due and allowed.
    std::function<bool()> takeDailyNotes;
};

class Notes : public QObject
{
    Q_OBJECT

public:
    Notes(const DatabaseKeeper& databases, const MirrorFields& fields, NotesHost host, QObject* parent = nullptr);
    ~Notes() override;

    // --- Other readers' notes as this device shows them ---

    // The pools of a unit's notes (its verse, chapter and book pages over the covered verses).
    QList<Pool> poolsOfUnit(const Unit& unit, const QList<Ref>& covered) const;
    // How many of other readers' notes on the unit show here in the edition `lang`.
    int commentCount(const Unit& unit, const QString& lang, const QList<Ref>& covered) const;
    // The same for every pool whose key starts with `prefix` (one chapter's verse pools share
    // "Bible/john/3/"), read at once, by pool key; pools where none shows are left out. Throws what
    // reading the cache throws.
    QHash<QString, int> commentCountsUnder(const QString& lang, const QString& prefix) const;
    // Every cached note that shows here, those in the preferred languages first. Throws what
    // reading the cache throws.
    QList<PooledComment> shownComments(const QStringList& prefer) const;
    // The cached notes of the edition `lang` in `pools`, read once for all of them: what shows of
    // each pool, whose they are and the change on its way.
    ShownComments commentsIn(const QString& lang, const QList<Pool>& pools) const;
    // An entry of the site is the user's own, signed with this ID, with this change on its way.
    bool isMine(const Comment& entry, const QString& poolKey) const;
    std::optional<AuthorId> signerOfEntry(const Comment& entry, const QString& poolKey) const;
    std::optional<PendingOp> pendingChange(const QString& hash) const;
    // The ID an own note went out under; nothing for a note never sent.
    std::optional<AuthorId> signerOfNote(const OutboxNote& note) const;
    // The signature IDs on this device, and the ID publishing signs with: the chosen one while it
    // exists, else the default one.
    QList<AuthorId> signatureIds() const;
    // How many notes went out under the ID with this fingerprint (0 before the engine exists).
    int notesSentUnder(const QString& fingerprint) const;
    std::optional<qint64> signerInEffect(std::optional<qint64> chosen) const;
    // Live IDs other than `signWith`, with the number of ticked notes that keep them.
    QList<std::pair<AuthorId, int>> notesKeepingTheirId(std::optional<qint64> signWith) const;

    // Whether the start made the engine: before it nothing is sent, pulled or posted.
    bool communityReady() const { return m_community != nullptr; }
    // The posting terms: whether they were agreed to; agreeing stores it (throwing what the store
    // throws) and is false before the engine exists.
    bool termsAgreed() const;
    bool agreeTerms();
    // The community site in effect ("" before the engine exists).
    QString site() const;
    // Uses the site at `address` (trimmed, a trailing "/" removed), or the built-in one for nothing;
    // another site than before empties the comment cache. "community_site" is left to the caller.
    // False, changing nothing, before the engine exists.
    bool useSite(const std::optional<QString>& address);

    // "notes_daily_pull" and "notes_auto_publish": on only when stored "on". The setters store
    // "on" or "off" (throwing what the store throws) and notify.
    bool dailyNotesPull() const;
    void setDailyNotesPull(bool on);
    bool autoPublishNotes() const;
    void setAutoPublishNotes(bool on);
    // Other readers' notes shown (true before the engine exists); the engine stores the choice.
    void setShowOthersNotes(bool on);
    bool showOthersNotes() const;
    // The name the user's notes go out under ("" before the engine exists), stored cleaned of
    // invisible marks; whether typed text is that name once cleaned. Nothing is sent.
    QString author() const;
    void setAuthor(const QString& typed);
    bool isAuthor(const QString& typed) const;
    // The user's own saved notes (0 before the user store exists).
    int ownNoteCount() const;
    // What waits to go to the site: the queue's bodies and the failed notes still ticked.
    int waitingCount() const;
    // The queue's bodies alone (feedback, reports and block notices), and the last one queued.
    int queuedCount() const;
    std::optional<Json> lastQueued() const;
    // The user's own notes: one, all (or those of one King James verse), those at a chapter or
    // book; none before the user store exists.
    std::optional<OutboxNote> ownNote(qint64 id) const;
    QList<OutboxNote> ownNotes(const std::optional<Ref>& kjv = std::nullopt) const;
    QList<OutboxNote> ownNotesAt(const QString& level, int book, int chapter) const;
    // Own notes whose send failed and that are still ticked to go.
    int failedNoteCount() const;

    // Hiding other readers' notes on this device. Each sends commentsChanged;
    // false (changing nothing) before the engine exists.
    bool hideCommentHere(const Comment& comment);
    int hiddenCount() const;
    bool showHiddenAgain();
    // Hides the person's notes here, or the one note, and sends the block or the report to the
    // site. Once the send ended: commentsChanged, queueChanged, then `done` with
    // the body's fate. False, doing nothing, before the engine exists.
    bool blockPerson(const Comment& comment, const QString& page, const QString& lang,
                     std::function<void(QueuedFate)> done);
    bool reportComment(const Comment& comment, const QString& page, const QString& lang, const QString& reason,
                       std::function<void(QueuedFate)> done);
    // Sends one waiting body again; once the send ended queueChanged, then `done`
    // with its fate: whether this body still waits, whether the site turned it down, and the
    // reason of its last try. False before the engine exists.
    bool sendAgain(const Json& body, std::function<void(QueuedFate)> done);
    // Sends everything waiting in the queue; once the send ended queueChanged, then
    // `done` with how many still wait. False before the engine exists.
    bool sendQueued(std::function<void(int left)> done);
    // Queues a feedback note of `kind` about `page` and sends the queue; once the send ended
    // queueChanged, then `done` with the body's fate. False before the engine exists.
    bool sendFeedback(const QString& kind, const QString& lang, const QString& page, const QString& text,
                      std::function<void(QueuedFate)> done);

    // The moderation messages kept on this device, and how many are unread; none before the user
    // store exists.
    QList<NoteMessage> noteMessages() const;
    int unreadMessages() const;
    // The user's notes, each stored and then notified (notesChanged). Nothing (0)
    // before the user store exists; they throw what the store throws.
    void updateNote(qint64 id, const NoteChange& change);
    // A new "draft" note; its id.
    qint64 addNote(const Ref& kjv, const QString& lang, const QString& text, const QString& anchor,
                   const QString& level);
    void deleteNote(qint64 id);
    // Puts a deleted note back whole, under its old id when that is free; the id used.
    qint64 restoreNote(const OutboxNote& note);
    // The notes panels' unsaved texts by draft key, for the life of the process; never stored. A
    // blank text forgets the draft.
    std::optional<QString> noteDraft(const QString& key) const;
    void keepNoteDraft(const QString& key, const QString& text);
    // The signed edit and deletion of an own entry on the site; an accepted answer changed the
    // outbox, which is then notified. Before the engine exists the answer is a failure.
    void editEntry(const QString& poolKey, const Comment& entry, const QString& text, const QString& lang,
                   std::function<void(Answer)> done);
    void deleteEntry(const QString& poolKey, const Comment& entry, const QString& lang,
                     std::function<void(Answer)> done);
    // Publishes the ticked notes (all, or those of `only`) signed with `signWith` or the default
    // ID, then notifies. A failure before the engine exists.
    void publishTicked(std::optional<QSet<qint64>> only, std::optional<qint64> signWith,
                       std::function<void(Result<PublishReport>)> done);
    // Pulls the comment files of one place again (its books forced; the fallback page when the
    // index cannot be read), then notifies. `done` gets false when the site was not reached, the
    // pull was skipped or a forced book failed; also before the engine exists.
    void refreshPlace(const QString& lang, const QString& page, const QStringList& books, const QStringList& langs,
                      bool mine, std::function<void(bool)> done);
    // Marks the drafts among the ids ready, then publishes those ids. Gives nothing while Offline
    // (the ready notes wait), else the report; a keyring that does not answer or an unexpected
    // error comes back as the failure.
    void sendNotesNow(const QSet<qint64>& ids, std::function<void(Result<std::optional<PublishReport>>)> done = {});
    // Checks the comments of every readable language once the core is ready. Gives the report;
    // nothing without data or on a failure (reported as "data", "comments refresh", with a failed
    // contact). A skipped check records no contact.
    void refreshComments(std::function<void(std::optional<PullReport>)> done = {});
    // Pulls other readers' notes of a language the first time it is shown in this run, when there
    // is data, their notes are shown and Offline is off. Failures are ignored.
    void pullNotesOnFirstOpen(const QString& lang);
    const QSet<QString>& notesPulled() const { return m_notesPulled; }
    // The daily pull of other readers' notes and of the moderation messages: nothing on a return
    // start, with the daily pull off or while Offline; 10 s later while the core is put off.
    // Failures end it quietly. `done` runs once at the end.
    void dailyNotesCheck(std::function<void()> done = {});
    // As Chores::takeDailyCheck for the daily notes pull ("notes_daily_last").
    bool takeDailyNotes();

    // --- Signature IDs: each change emits signatureIdsChanged, then notifies ---

    // Opens the key vault (at once when it is open); gives the keyring's error when it does not
    // answer, and Other before the start made the engine.
    void unlockKeys(std::function<void(Status)> done);
    // A new ID with a fresh key (the default when it is the first). Throws what the store throws
    // (a key that cannot be stored, a locked vault) and changes nothing then; nothing before the start.
    std::optional<AuthorId> newSignatureId();
    void setDefaultSignatureId(qint64 id);
    // Trimmed and cut to 40; a blank name changes nothing.
    void renameSignatureId(qint64 id, const QString& name);
    // Wipes the key and marks a vacuum as due; another ID becomes the default when this one was.
    void deleteSignatureId(qint64 id);
    // The ID of the key and whether it is new here (a deleted one comes back); the notes are then
    // brought in line with the comment cache. Throws what the store throws; nothing before the start.
    std::optional<std::pair<AuthorId, bool>> bringInSignatureId(const QString& hex);
    // Vacuums the user database when a key was wiped since the last one; false when not due or
    // it failed (a failure is not an error here).
    bool vacuumKeysIfDue();

    // --- Moderation messages ---

    // Records every stored message as seen; emits messagesChanged and notifies only when that
    // changes the unread count. Nothing before the user store exists.
    void markMessagesSeen();
    // Fetches the messages of every signature ID; `done` gets whether any box answered. Emits
    // messagesChanged and notifies afterwards. False at once before the start made the engine.
    void fetchMessages(std::function<void(bool)> done);

    // --- For the state's own chores ---

    // Reads the send queue once, which cleans it of old forms and stores it again when that changed it.
    void tidyQueue();
    // Prepares the comment store and parses its cache on a worker in the order the comments page
    // reads it (the primary language, the parallel ones, then English), so that the page opens on a
    // parsed cache.
    void prepareComments();
    // A backup brought these setting keys in: the engine reads those it keeps again at their next use.
    void settingsImported(const QSet<QString>& keys);
    // A backup brought notes in: they are linked to their entries in the comment cache and those sent
    // under this device's IDs are remembered as sent. Throws what the store throws.
    void linkImportedNotes();

    // --- For the start ---

    // Takes the new user store.
    void attach(UserStore& user);
    // Makes the community tables and engine on the user connection; after attach.
    void makeCommunity();
    // Sends commentsChanged when the cached comments, their pending changes or the
    // own entries among them moved since the last time; the state calls it with every notice.
    void announceCommentMoves();

Q_SIGNALS:
    // The user's own notes changed (added, edited, ticked, sent or brought in line with the site).
    void notesChanged();
    // Which of other readers' notes show here changed (hidden, a person's hidden, shown again), or
    // the cached comments moved.
    void commentsChanged();
    // What waits to be sent to the community site changed (a send ended, a report was queued).
    void queueChanged();
    // The signature IDs on this device changed (made, renamed, made default, deleted, brought in).
    void signatureIdsChanged();
    // The stored moderation messages or the seen ones changed.
    void messagesChanged();

private:
    // A new message box over the user store. Throws std::logic_error before the user store exists.
    MessageBox messages() const;
    void notesMoved();
    std::function<void(QueuedFate)> afterQueued(bool hid, std::function<void(QueuedFate)> done);
    void idsMoved();

    // The tests' way to the engine and its store for their fixtures.
    friend class test::NotesAccess;

    const DatabaseKeeper& m_databases;
    const MirrorFields& m_fields;
    NotesHost m_host;
    UserStore* m_user = nullptr;
    QSet<QString> m_notesPulled;
    QHash<QString, QString> m_noteDrafts;
    std::unique_ptr<CredentialStore> m_credentials;
    std::unique_ptr<KeyVault> m_vault;
    std::unique_ptr<CommunityStore> m_communityStore;
    std::unique_ptr<Community> m_community;
    quint64 m_announcedComments = 0;
};

} // namespace qf
