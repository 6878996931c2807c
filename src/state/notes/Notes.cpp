/*
 * Stands between the screens and the two holders of notes: the user store with the reader's own,
 * and the community engine with other readers' notes, the send queue and the signature IDs. attach
 * must come before makeCommunity, and until both have run the calls answer with empty values,
 * false or an error. Writes to own notes end in notesMoved, and ID changes end in idsMoved.
 * Network work is handed to the engine, whose callbacks announce what changed before they pass the
 * result on. Changed comments are detected by comparing the comment store's generation with the
 * last one announced.
 */
#include "state/notes/Notes.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include <QPointer>
#include <QTimer>

#include "community/Community.h"
#include "community/CommunityStore.h"
#include "community/CredentialStore.h"
#include "community/Hiding.h"
#include "community/KeyVault.h"
#include "community/KeychainCredentialStore.h"
#include "community/MessageBox.h"
#include "community/SendQueue.h"
#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/Guarded.h"
#include "state/notes/ShownComments.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/ReadingPlace.h"
#include "state/settings/SettingValues.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kNotesDelayMs = 10 * 1000;

// Gives the comment check the same order of languages whatever order the databases list them in.
QStringList sortedCodes(QStringList codes)
{
    codes.sort();
    return codes;
}

} // namespace

Notes::Notes(const DatabaseKeeper& databases, const MirrorFields& fields, NotesHost host, QObject* parent)
    : QObject(parent), m_databases(databases), m_fields(fields), m_host(std::move(host))
{
}

// Defaulted here, where the included headers make the engine's types complete, as destroying the
// owned objects requires.
Notes::~Notes() = default;

void Notes::attach(UserStore& user)
{
    // Borrowed, not owned: the store must outlive this object and the engine built over it.
    m_user = &user;
}

void Notes::makeCommunity()
{
    if (!m_user)
        throw std::logic_error("the community engine needs the user store");
    // The order of construction follows the references: the vault uses the credentials, the
    // comment store uses the vault and the user database, and the engine uses both stores. A host
    // may supply its own credential store; otherwise the keychain is used.
    m_credentials = m_host.credentials ? m_host.credentials() : std::make_unique<KeychainCredentialStore>();
    m_vault = std::make_unique<KeyVault>(*m_credentials);
    m_communityStore = std::make_unique<CommunityStore>(m_user->db(), *m_vault, m_host.userStoreWritten);
    const QString site = m_host.setting(Setting::CommunitySite).value_or(Community::defaultSite());
    m_community = std::make_unique<Community>(*m_user, *m_communityStore, m_host.bookSlug, m_host.bookOfSlug, site,
                                              HttpClientFactory{}, nullptr, m_host.clock);
}

void Notes::announceCommentMoves()
{
    // Several store changes between two calls give one signal: with generation 4 announced and the
    // store at 6, commentsChanged goes out once and 6 is remembered. An equal generation stays
    // silent, so this may be called after work that changed nothing.
    if (!m_communityStore || m_communityStore->commentsGeneration() == m_announcedComments)
        return;
    m_announcedComments = m_communityStore->commentsGeneration();
    Q_EMIT commentsChanged();
}

// --- Switches ---

bool Notes::dailyNotesPull() const
{
    // Only the stored text "on" counts, so a setting that was never written reads as off.
    return m_host.setting(Setting::NotesDailyPull) == u"on"_s;
}

void Notes::setDailyNotesPull(bool on)
{
    m_host.setSwitch(Setting::NotesDailyPull, on);
}

bool Notes::autoPublishNotes() const
{
    return m_host.setting(Setting::NotesAutoPublish) == u"on"_s;
}

void Notes::setAutoPublishNotes(bool on)
{
    m_host.setSwitch(Setting::NotesAutoPublish, on);
}

void Notes::setShowOthersNotes(bool on)
{
    if (!m_community)
        return;
    m_community->hiding().setShowOthers(on);
    // Emitted directly, not through announceCommentMoves, so listeners hear of it even when the
    // comment store's generation has not moved.
    Q_EMIT commentsChanged();
    m_host.notify();
}

bool Notes::showOthersNotes() const
{
    // Before the engine exists the answer is that others' notes are shown.
    return m_community ? m_community->hiding().showOthers() : true;
}

// --- Name and counts ---

QString Notes::author() const
{
    return m_community ? m_community->author() : QString();
}

void Notes::setAuthor(const QString& typed)
{
    if (m_community)
        m_community->setAuthor(UserStore::cleanName(typed));
}

bool Notes::isAuthor(const QString& typed) const
{
    // Cleaned by the same function as in setAuthor, so typed text that differs only in what
    // cleaning removes still matches. Before the engine exists, author is empty and only a name
    // that cleans to nothing matches.
    return UserStore::cleanName(typed) == author();
}

int Notes::ownNoteCount() const
{
    UserStore* user = m_user;
    return user ? static_cast<int>(user->notes().size()) : 0;
}

int Notes::waitingCount() const
{
    // Counts queued messages together with ticked notes that failed to send: 2 in the queue and 3
    // failed notes, 1 of them ticked, give 3. queuedCount leaves the notes out.
    return (m_community ? m_community->queue().waitingCount() : 0) + failedNoteCount();
}

std::optional<OutboxNote> Notes::ownNote(qint64 id) const
{
    UserStore* user = m_user;
    return user ? user->note(id) : std::nullopt;
}

QList<OutboxNote> Notes::ownNotes(const std::optional<Ref>& kjv) const
{
    UserStore* user = m_user;
    return user ? user->notes(kjv) : QList<OutboxNote>();
}

QList<OutboxNote> Notes::ownNotesAt(const QString& level, int book, int chapter) const
{
    UserStore* user = m_user;
    return user ? user->notesAt(level, book, chapter) : QList<OutboxNote>();
}

int Notes::failedNoteCount() const
{
    int failed = 0;
    if (UserStore* user = m_user)
        for (const OutboxNote& note : user->notesWithStatus(NoteStatus(NoteStatus::Failed)))
            failed += note.status.ticked() ? 1 : 0;
    return failed;
}

// --- Hiding and reporting ---

bool Notes::hideCommentHere(const Comment& comment)
{
    if (!m_community)
        return false;
    m_community->hiding().hideCommentHere(comment);
    Q_EMIT commentsChanged();
    m_host.notify();
    return true;
}

int Notes::hiddenCount() const
{
    return m_community ? m_community->hiding().hiddenCount() : 0;
}

bool Notes::showHiddenAgain()
{
    if (!m_community)
        return false;
    m_community->hiding().showHiddenAgain();
    Q_EMIT commentsChanged();
    m_host.notify();
    return true;
}

std::function<void(QueuedFate)> Notes::afterQueued(bool hid, std::function<void(QueuedFate)> done)
{
    // Wraps a caller's callback so that signals and listeners come first and done runs last, when
    // the screens have already been told. hid is true for blocking and reporting, which also
    // affect the comments shown, and false for plain feedback. done may be empty.
    return [this, hid, done = std::move(done)](QueuedFate fate) {
        if (hid)
            Q_EMIT commentsChanged();
        Q_EMIT queueChanged();
        m_host.notify();
        if (done)
            done(fate);
    };
}

bool Notes::blockPerson(const Comment& comment, const QString& page, const QString& lang,
                        std::function<void(QueuedFate)> done)
{
    if (!m_community)
        return false;
    m_community->blockPerson(comment, page, lang, afterQueued(true, std::move(done)));
    return true;
}

bool Notes::reportComment(const Comment& comment, const QString& page, const QString& lang, const QString& reason,
                          std::function<void(QueuedFate)> done)
{
    if (!m_community)
        return false;
    m_community->reportComment(comment, page, lang, reason, afterQueued(true, std::move(done)));
    return true;
}

bool Notes::sendAgain(const Json& body, std::function<void(QueuedFate)> done)
{
    if (!m_community)
        return false;
    // Points into the engine owned here, so it is valid only as long as m_community is not
    // replaced.
    SendQueue* queue = &m_community->queue();
    // The number left in the queue is ignored, because the caller wants the fate of this one body.
    // A refusal wins over waiting: a body whose last try was not accepted is reported as such even
    // if the queue still holds it. With neither flag set, it is no longer queued and was not
    // refused.
    m_community->queue().send(body, [this, queue, body, done = std::move(done)](int) {
        QueuedFate fate;
        const std::optional<SendTry> tried = queue->lastTry(body);
        fate.notAccepted = tried && tried->fate == SendTry::Fate::NotAccepted;
        fate.reason = tried ? tried->reason : QString();
        fate.waiting = !fate.notAccepted && queue->isWaiting(body);
        Q_EMIT queueChanged();
        m_host.notify();
        if (done)
            done(fate);
    });
    return true;
}

bool Notes::sendQueued(std::function<void(int left)> done)
{
    if (!m_community)
        return false;
    // No body is named here, unlike in sendAgain, and done receives the number left instead of a
    // single fate.
    m_community->queue().send(std::nullopt, [this, done = std::move(done)](int left) {
        Q_EMIT queueChanged();
        m_host.notify();
        if (done)
            done(left);
    });
    return true;
}

bool Notes::sendFeedback(const QString& kind, const QString& lang, const QString& page, const QString& text,
                         std::function<void(QueuedFate)> done)
{
    if (!m_community)
        return false;
    m_community->sendNote(kind, lang, page, text, afterQueued(false, std::move(done)));
    return true;
}

int Notes::queuedCount() const
{
    return m_community ? m_community->queue().waitingCount() : 0;
}

std::optional<Json> Notes::lastQueued() const
{
    return m_community ? m_community->queue().lastQueued() : std::nullopt;
}

// --- Other readers' notes as shown here ---

QList<Pool> Notes::poolsOfUnit(const Unit& unit, const QList<Ref>& covered) const
{
    return m_community ? m_community->hiding().poolsOfUnit(unit, covered) : QList<Pool>();
}

int Notes::commentCount(const Unit& unit, const QString& lang, const QList<Ref>& covered) const
{
    return m_community ? m_community->hiding().commentCount(unit, lang, covered) : 0;
}

QHash<QString, int> Notes::commentCountsUnder(const QString& lang, const QString& prefix) const
{
    QHash<QString, int> counts;
    if (!m_community)
        return counts;
    Hiding& hiding = m_community->hiding();
    // Read once before the loop, so the pools are judged by the same hiding state and it is not
    // fetched again for each comment.
    const Hiding::Hidden hidden = hiding.hidden();
    const QHash<QString, QList<Comment>> pools = m_communityStore->commentsUnder(lang, prefix);
    for (auto pool = pools.cbegin(); pool != pools.cend(); ++pool) {
        int shown = 0;
        for (const Comment& comment : pool.value())
            if (!hiding.isHidden(comment, pool.key(), hidden))
                ++shown;
        // Pools with nothing visible are left out, so a missing key means zero: 5 comments with 2
        // hidden give 3, while 2 comments both hidden give no entry.
        if (shown > 0)
            counts.insert(pool.key(), shown);
    }
    return counts;
}

QList<PooledComment> Notes::shownComments(const QStringList& prefer) const
{
    return m_community ? m_community->hiding().shownComments(prefer) : QList<PooledComment>();
}

ShownComments Notes::commentsIn(const QString& lang, const QList<Pool>& pools) const
{
    ShownComments shown;
    if (!m_community)
        return shown;
    Hiding& hiding = m_community->hiding();
    // Read once for all pools: what hides notes and which have a change on its way.
    const Hiding::Hidden hidden = hiding.hidden();
    shown.showOthers = hidden.showOthers;
    // Pending changes by comment hash. If one hash has several, the last one listed is kept.
    QHash<QString, QString> ops;
    for (const PendingOp& op : m_communityStore->ops())
        ops.insert(op.hash, op.op);
    for (const Pool& pool : pools) {
        const QString key = pool.key();
        const QList<Comment> cached = m_communityStore->comments(lang, key);
        // A pool with nothing cached is skipped, but one whose cached comments are hidden is still
        // appended with no entries, so the two cases can be told apart.
        if (cached.isEmpty())
            continue;
        ShownComments::InPool in{pool, {}};
        for (const Comment& comment : cached) {
            // Taken before the hiding test, so hidden comments are among the cached hashes too.
            shown.cachedHashes.insert(comment.hash);
            if (hiding.isHidden(comment, key, hidden))
                continue;
            // A comment without a pending change gets an empty operation text from the lookup.
            in.entries.append({comment, m_community->isMine(comment, key), ops.value(comment.hash)});
        }
        shown.pools.append(in);
    }
    return shown;
}

bool Notes::isMine(const Comment& entry, const QString& poolKey) const
{
    return m_community && m_community->isMine(entry, poolKey);
}

std::optional<AuthorId> Notes::signerOfEntry(const Comment& entry, const QString& poolKey) const
{
    return m_community ? m_community->signerOfEntry(entry, poolKey) : std::nullopt;
}

std::optional<PendingOp> Notes::pendingChange(const QString& hash) const
{
    return m_communityStore ? m_communityStore->opFor(hash) : std::nullopt;
}

std::optional<AuthorId> Notes::signerOfNote(const OutboxNote& note) const
{
    // A note that has never been sent has no signer yet, so the engine is not asked.
    if (!m_community || !note.status.sentOnce())
        return std::nullopt;
    return m_community->signerOfNote(note);
}

QList<AuthorId> Notes::signatureIds() const
{
    return m_communityStore ? m_communityStore->authorIds() : QList<AuthorId>();
}

int Notes::notesSentUnder(const QString& fingerprint) const
{
    return m_communityStore ? m_communityStore->notesSentUnder(fingerprint) : 0;
}

QList<std::pair<AuthorId, int>> Notes::notesKeepingTheirId(std::optional<qint64> signWith) const
{
    return m_community ? m_community->notesKeepingTheirId(signWith) : QList<std::pair<AuthorId, int>>();
}

std::optional<qint64> Notes::signerInEffect(std::optional<qint64> chosen) const
{
    if (!m_communityStore)
        return std::nullopt;
    // A chosen ID counts only while it still exists. If 7 was chosen but has been deleted and the
    // default is 2, the answer is 2; with no default either, there is none.
    if (chosen)
        for (const AuthorId& id : m_communityStore->authorIds())
            if (id.id == *chosen)
                return id.id;
    if (const std::optional<AuthorId> fallback = m_communityStore->defaultId())
        return fallback->id;
    return std::nullopt;
}

bool Notes::termsAgreed() const
{
    return m_community && m_community->termsAgreed();
}

bool Notes::agreeTerms()
{
    if (!m_community)
        return false;
    m_community->agreeTerms();
    return true;
}

QString Notes::site() const
{
    return m_community ? m_community->site() : QString();
}

bool Notes::useSite(const std::optional<QString>& address)
{
    if (!m_community)
        return false;
    // An address replaces the current site; no address goes back to what resetSite sets.
    if (address)
        m_community->setSite(*address);
    else
        m_community->resetSite();
    return true;
}

// --- Drafts ---

std::optional<QString> Notes::noteDraft(const QString& key) const
{
    // Tells a missing draft from a kept one by returning nothing, not an empty text.
    const auto found = m_noteDrafts.constFind(key);
    return found == m_noteDrafts.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

void Notes::keepNoteDraft(const QString& key, const QString& text)
{
    // Blank text removes the draft, so an emptied editor does not bring old words back. Other text
    // is kept untrimmed, exactly as typed.
    if (text.trimmed().isEmpty())
        m_noteDrafts.remove(key);
    else
        m_noteDrafts.insert(key, text);
}

// --- The state's own chores ---

void Notes::tidyQueue()
{
    // The count itself is not wanted here; the call is made only for what the queue does while
    // counting.
    if (m_community)
        (void)m_community->queue().waitingCount();
}

void Notes::prepareComments()
{
    // Both steps below belong to the comment store, so before makeCommunity there is nothing to
    // prepare, and a later call is needed.
    if (!m_communityStore)
        return;
    m_communityStore->prepareLater();
    m_communityStore->parseOnWorker(this, CommunityStore::preferredLanguages(m_fields.primary, m_fields.parallel));
}

void Notes::settingsImported(const QSet<QString>& keys)
{
    // An import writes settings without passing through setShowOthersNotes, so the value the
    // hiding rules remember must be dropped. Imports that do not touch this key leave it alone.
    if (m_community && keys.contains(settingKey(Setting::ShowOthersNotes)))
        m_community->hiding().forgetShowOthers();
}

void Notes::linkImportedNotes()
{
    if (m_community)
        m_community->comments().rememberSentNotes();
}

// --- Sending and pulling ---

QList<NoteMessage> Notes::noteMessages() const
{
    // Checked here because messages throws without the user store; unreadMessages does the same.
    return m_user ? messages().all() : QList<NoteMessage>();
}

int Notes::unreadMessages() const
{
    return m_user ? messages().unread() : 0;
}

// Makes a fresh box over the user store for each call, so no box is kept between calls. Callers
// check m_user first or catch the exception.
MessageBox Notes::messages() const
{
    UserStore* user = m_user;
    if (!user)
        throw std::logic_error("the user store is made by init");
    return MessageBox(*user);
}

void Notes::notesMoved()
{
    // The common end of a change to notes. Comment changes are announced first, then the general
    // listeners, then notesChanged, so a slot of the last signal finds the others already told.
    announceCommentMoves();
    m_host.notify();
    Q_EMIT notesChanged();
}

void Notes::updateNote(qint64 id, const NoteChange& change)
{
    UserStore* user = m_user;
    if (!user)
        return;
    // If the store throws, the exception leaves before notesMoved, so listeners are not told of a
    // write that did not happen. Adding, deleting and restoring keep the same order.
    user->updateNote(id, change);
    notesMoved();
}

qint64 Notes::addNote(const Ref& kjv, const QString& lang, const QString& text, const QString& anchor,
                      const QString& level)
{
    UserStore* user = m_user;
    // 0 stands for no note made; callers must not take it for an id.
    if (!user)
        return 0;
    const qint64 id = user->addNote(kjv, lang, text, anchor, level);
    notesMoved();
    return id;
}

void Notes::deleteNote(qint64 id)
{
    UserStore* user = m_user;
    if (!user)
        return;
    user->deleteNote(id);
    notesMoved();
}

qint64 Notes::restoreNote(const OutboxNote& note)
{
    UserStore* user = m_user;
    if (!user)
        return 0;
    const qint64 id = user->restoreNote(note);
    notesMoved();
    return id;
}

void Notes::editEntry(const QString& poolKey, const Comment& entry, const QString& text, const QString& lang,
                      std::function<void(Answer)> done)
{
    if (!m_community) {
        // Called at once and without a check, so done must be callable here, as in deleteEntry,
        // publishTicked and refreshPlace. Before the engine exists it receives a default Answer.
        done(Answer{});
        return;
    }
    m_community->editEntry(poolKey, entry, text, lang, [this, done = std::move(done)](Answer answer) {
        // Only an accepted edit changes what is shown, so a refused or failed one reaches done
        // without a signal. notesMoved runs first, so done sees listeners up to date.
        if (answer.outcome == Outcome::Accepted)
            notesMoved();
        done(std::move(answer));
    });
}

void Notes::deleteEntry(const QString& poolKey, const Comment& entry, const QString& lang,
                        std::function<void(Answer)> done)
{
    if (!m_community) {
        done(Answer{});
        return;
    }
    m_community->deleteEntry(poolKey, entry, lang, [this, done = std::move(done)](Answer answer) {
        if (answer.outcome == Outcome::Accepted)
            notesMoved();
        done(std::move(answer));
    });
}

void Notes::publishTicked(std::optional<QSet<qint64>> only, std::optional<qint64> signWith,
                          std::function<void(Result<PublishReport>)> done)
{
    if (!m_community) {
        done(Error{ErrorKind::Other, u"the start has not ended"_s, {}});
        return;
    }
    m_community->publishTicked(std::move(only), signWith, [this, done = std::move(done)](Result<PublishReport> report) {
        // Runs for an error as well as for a report, unlike in editEntry, so the screens read the
        // notes again however the run ended.
        notesMoved();
        done(std::move(report));
    });
}

void Notes::refreshPlace(const QString& lang, const QString& page, const QStringList& books, const QStringList& langs,
                         bool mine, std::function<void(bool)> done)
{
    if (!m_community) {
        done(false);
        return;
    }
    // The asking itself may throw, and guarded then returns false. done is copied into the
    // callback, not moved, because it is still needed below for that case.
    const bool asked = guarded(u"place refresh"_s, [&] {
        m_community->comments().refreshPlace(lang, page, books, langs, mine, [this, done](Result<bool> answer) {
            announceCommentMoves();
            m_host.notify();
            // True only for a successful answer whose value is true; an error and a plain false
            // look the same to the caller.
            done(answer.isOk() && answer.value());
        });
    });
    if (!asked)
        done(false);
}

// Works in two stages: drafts among the ids are first made ready in the store, then the engine
// publishes those ids. Being offline ends it after the first stage with a success that holds no
// report, which a caller can tell from both an error and a finished run.
void Notes::sendNotesNow(const QSet<qint64>& ids, std::function<void(Result<std::optional<PublishReport>>)> done)
{
    auto give = [done](Result<std::optional<PublishReport>> result) {
        if (done)
            done(std::move(result));
    };
    UserStore* user = m_user;
    if (!user || !m_community) {
        give(Error{ErrorKind::Other, u"the start has not ended"_s, {}});
        return;
    }
    try {
        for (const qint64 id : ids) {
            const std::optional<OutboxNote> note = user->note(id);
            // An id without a note is skipped, and a note in another state keeps it: one already
            // marked Ready is not written again.
            if (note && note->status == NoteStatus::Draft) {
                NoteChange change;
                change.status = NoteStatus::Ready;
                user->updateNote(id, change);
            }
        }
    } catch (const QfError& error) {
        // QfError is caught first so that its own kind of error reaches the caller; other
        // exceptions are passed on as Sql errors.
        give(error.toError());
        return;
    } catch (const std::exception& error) {
        give(Error{ErrorKind::Sql, QString::fromUtf8(error.what()), {}});
        return;
    }
    // Before the offline test, because the notes have changed state even if nothing is sent now.
    notesMoved();
    if (m_fields.offline) {
        give(std::optional<PublishReport>());
        return;
    }
    // No signer is named, so the choice is left to the engine.
    m_community->publishTicked(ids, std::nullopt, [this, give](Result<PublishReport> report) {
        notesMoved();
        if (!report)
            give(report.error());
        else
            give(std::optional<PublishReport>(*report));
    });
}

// --- Signature IDs ---

void Notes::idsMoved()
{
    // The common end of a change to the IDs. The comments are checked too, since a change of IDs
    // can alter which comments count as the reader's own.
    Q_EMIT signatureIdsChanged();
    announceCommentMoves();
    m_host.notify();
}

void Notes::unlockKeys(std::function<void(Status)> done)
{
    if (!m_vault) {
        // The answer comes at once when there is no vault, otherwise whenever the vault has
        // finished; done may be empty in both cases.
        if (done)
            done(Status(Error{ErrorKind::Other, u"the start has not ended"_s, {}}));
        return;
    }
    m_vault->unlock([done = std::move(done)](Status status) {
        if (done)
            done(std::move(status));
    });
}

std::optional<AuthorId> Notes::newSignatureId()
{
    if (!m_communityStore)
        return std::nullopt;
    AuthorId made = m_communityStore->newAuthorId();
    idsMoved();
    return made;
}

void Notes::setDefaultSignatureId(qint64 id)
{
    if (!m_communityStore)
        return;
    m_communityStore->setDefaultAuthorId(id);
    idsMoved();
}

void Notes::renameSignatureId(qint64 id, const QString& name)
{
    // A blank name is ignored and the old one stays. Otherwise the name goes to the store as
    // typed, with its outer spaces.
    if (!m_communityStore || name.trimmed().isEmpty())
        return;
    m_communityStore->renameAuthorId(id, name);
    idsMoved();
}

void Notes::deleteSignatureId(qint64 id)
{
    if (!m_communityStore)
        return;
    m_communityStore->deleteAuthorId(id);
    idsMoved();
}

std::optional<std::pair<AuthorId, bool>> Notes::bringInSignatureId(const QString& hex)
{
    if (!m_communityStore || !m_community)
        return std::nullopt;
    std::pair<AuthorId, bool> brought = m_communityStore->bringInAuthorId(hex);
    // Reconciled before the signals, so that a generation moved by this step is picked up by the
    // announcement inside idsMoved and listeners read the comments as they stand with the new ID.
    m_community->comments().reconcile();
    Q_EMIT notesChanged();
    idsMoved();
    return brought;
}

bool Notes::vacuumKeysIfDue()
{
    if (!m_communityStore)
        return false;
    try {
        return m_communityStore->vacuumIfDue();
    } catch (const std::exception&) {
        // A vacuum that fails now runs with the next deletion.
        return false;
    }
}

// --- Moderation messages ---

void Notes::markMessagesSeen()
{
    if (!m_user)
        return;
    MessageBox box = messages();
    // Read before marking, since afterwards there would be nothing unread to count. The marking is
    // done either way, but listeners are told only when something was unread.
    const int unread = box.unread();
    box.markAllSeen();
    if (unread == 0)
        return;
    Q_EMIT messagesChanged();
    m_host.notify();
}

void Notes::fetchMessages(std::function<void(bool)> done)
{
    if (!m_community || !m_user) {
        if (done)
            done(false);
        return;
    }
    // The fetch may end after this object is gone. The pointer then reads null and the signals are
    // skipped, while done still runs, so it must not rely on this object.
    QPointer<Notes> self(this);
    messages().fetch(*m_community, [self, done = std::move(done)](bool any) {
        if (self) {
            Q_EMIT self->messagesChanged();
            self->m_host.notify();
        }
        if (done)
            done(any);
    });
}

void Notes::refreshComments(std::function<void(std::optional<PullReport>)> done)
{
    auto give = [done](std::optional<PullReport> report) {
        if (done)
            done(std::move(report));
    };
    // Waits for the core, so the tests for data and engine are made when the work starts, not when
    // it was asked for. Without either of them the caller gets no report.
    m_host.whenCoreReady([this, give] {
        if (!m_databases.hasData() || !m_community) {
            give(std::nullopt);
            return;
        }
        // Shared by the two ways to fail, an error answer and an exception while asking. Both are
        // reported, count as no contact and give the caller nothing.
        auto failed = [this, give](const QString& error, const QString& stack) {
            reportError(ReportKind::Data, error, u"comments refresh"_s, stack);
            m_host.contact(false);
            m_host.notify();
            give(std::nullopt);
        };
        try {
            m_community->comments().check(sortedCodes(m_databases.readableLangs()),
                                          [this, give, failed](Result<PullReport> checked) {
                                              if (!checked) {
                                                  failed(checked.error().toString(), {});
                                                  return;
                                              }
                                              const PullReport& report = *checked;
                                              // A skipped check is handed on as it is, without
                                              // recording contact either way, because it says
                                              // nothing about whether the site can be reached.
                                              if (report.skipped) {
                                                  give(report);
                                                  return;
                                              }
                                              // Contact needs an error-free report with a good
                                              // index or at least one page. No index but 3 pages
                                              // counts; no index and 0 pages does not, nor does a
                                              // report with an error, whatever it fetched.
                                              m_host.contact(!report.error && (report.indexOk || report.pages > 0));
                                              announceCommentMoves();
                                              m_host.notify();
                                              give(report);
                                          });
        } catch (const std::exception& error) {
            failed(QString::fromUtf8(error.what()), {});
        }
    });
}

void Notes::pullNotesOnFirstOpen(const QString& lang)
{
    try {
        // These returns come before the language is marked, so opening it while offline does not
        // use up its one pull.
        if (!m_databases.hasData() || !m_community || m_fields.offline || !m_community->hiding().showOthers())
            return;
        if (m_notesPulled.contains(lang))
            return;
        // Marked before the pull starts, so opening the language again meanwhile does not start a
        // second one. A pull that fails is not repeated from here either.
        m_notesPulled.insert(lang);
        m_community->comments().pull({lang}, {}, false, [this](const Result<PullReport>&) {
            announceCommentMoves();
            m_host.notify();
        });
    } catch (const std::exception&) {
        // A pull on first sight is a courtesy; the daily check pulls again.
    }
}

void Notes::dailyNotesCheck(std::function<void()> done)
{
    // Shared because the check may run later from the timer and has several nested ways to end,
    // which must lead to the same optional done.
    auto finish = std::make_shared<std::function<void()>>([done] {
        if (done)
            done();
    });
    // Without a community site the daily pull has nothing to ask and takes no daily stamp.
    if (m_host.returnStart() || !dailyNotesPull() || m_fields.offline || !m_community || !m_community->hasSite()) {
        (*finish)();
        return;
    }
    auto check = [this, finish] {
        try {
            // Asked only when the check really runs, after any delay, so a program closed during
            // the wait has not used up the day's turn.
            if (!takeDailyNotes()) {
                (*finish)();
                return;
            }
            // The report is ignored: messages are fetched even if the comment refresh failed or
            // was skipped.
            refreshComments([this, finish](std::optional<PullReport>) {
                try {
                    // Tested again because the refresh answers later; a missing engine still has
                    // to end in done.
                    if (!m_community) {
                        (*finish)();
                        return;
                    }
                    messages().fetch(*m_community, [this, finish](bool) {
                        Q_EMIT messagesChanged();
                        m_host.notify();
                        (*finish)();
                    });
                } catch (const std::exception&) {
                    (*finish)();
                }
            });
        } catch (const std::exception&) {
            (*finish)();
        }
    };
    // While the core is deferred, the check waits ten seconds to keep clear of the start. The
    // timer is bound to this object, so if it is destroyed first the check is dropped and done is
    // not called.
    if (m_databases.coreDeferred())
        QTimer::singleShot(kNotesDelayMs, this, check);
    else
        check();
}

bool Notes::takeDailyNotes()
{
    return m_host.takeDailyNotes();
}

} // namespace qf
