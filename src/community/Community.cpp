/*
 * Signs and sends the user's notes, edits and deletes entries already published, and owns the
 * parts that hide, queue and pull comments. Publish runs are chained so that one is active at a
 * time; a run first binds its notes to a signer and a note id, then sends them one by one. Edits
 * and deletes bypass that chain but use the same send. Work continues in callbacks, which check
 * through a QPointer that this object still exists before using it.
 */
#include "community/Community.h"

#include <algorithm>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "community/CommunityStore.h"
#include "community/CredentialStore.h"
#include "community/Hiding.h"
#include "community/KeyVault.h"
#include "community/SendQueue.h"
#include "community/SignedStrings.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/SiteAddresses.h"
#include "platform/net/TimeLimit.h"

namespace qf {

namespace {

// Covers both a deleted note and one whose status changed, as either can happen while a request is
// out.
bool ticked(const std::optional<OutboxNote>& note)
{
    return note && note->status.ticked();
}

Answer answerOf(Outcome outcome, QString message, bool offline = false)
{
    Answer answer;
    answer.outcome = outcome;
    answer.message = std::move(message);
    answer.offline = offline;
    return answer;
}

Error errorOf(const std::exception& error)
{
    if (const auto* known = dynamic_cast<const QfError*>(&error))
        return Error{known->kind(), known->message(), QString::fromUtf8(known->what())};
    return Error{ErrorKind::Other, QString::fromUtf8(error.what()), {}};
}

} // namespace

// State of one publish run, shared by its callbacks. The list of ids is fixed at the start and
// next points past the note taken last, so what lies from next on is still to be sent.
struct Community::Run
{
    // No value means no filter, while an empty set lets no note through.
    std::optional<QSet<qint64>> only;
    std::optional<qint64> signWith;
    std::function<void(Result<PublishReport>)> done;
    std::function<void()> ended; // tells the chain
    PublishReport report;
    QList<qint64> ids;
    qsizetype next = 0;
    std::optional<AuthorId> chosen;

    // Answers the caller once, then tells the chain; later calls do nothing.
    void finish(Result<PublishReport> result)
    {
        // Both functions are moved out and cleared before either is called, so a call that comes
        // back here finds nothing left.
        auto answer = std::move(done);
        auto tellChain = std::move(ended);
        done = {};
        ended = {};
        if (answer)
            answer(std::move(result));
        if (tellChain)
            tellChain();
    }
};

Community::Community(UserStore& user, CommunityStore& store, BookSlug bookSlug, BookOfSlug bookOfSlug, QString site,
                     HttpClientFactory newClient, QObject* parent, Clock clock)
    : QObject(parent), m_user(user), m_store(store), m_bookSlug(std::move(bookSlug)),
      m_bookOfSlug(std::move(bookOfSlug)), m_newClient(std::move(newClient)), m_site(std::move(site)),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
    m_user.ownTagOf = [this](const QString& fp, const QString& nid) { return m_store.ownTagFor(fp, nid); };
    m_hiding = std::make_unique<Hiding>(m_user, m_store, *this, m_bookSlug);
    // The site is read when asked for, so a later setSite reaches the queue without rebuilding it.
    m_queue = std::make_unique<SendQueue>(
        m_user, [this] { return m_site; }, SessionLog::builtStamp(), m_newClient);
    m_pull = std::make_unique<CommentPull>(m_user, m_store, *this, [this] { return m_hiding->showOthers(); });
}

Community::~Community()
{
    // The user store lives on, and a hook left in it would call into a destroyed object.
    m_user.ownTagOf = {};
}

void Community::sendNote(const QString& kind, const QString& lang, const QString& page, const QString& text,
                         std::function<void(QueuedFate)> done)
{
    queueAndSend(m_queue->noteBody(kind, lang, page, text), std::move(done));
}

void Community::reportComment(const Comment& comment, const QString& page, const QString& lang, const QString& reason,
                              std::function<void(QueuedFate)> done)
{
    m_hiding->hideCommentHere(comment);
    queueAndSend(SendQueue::reportBody(comment, page, lang, reason), std::move(done));
}

void Community::blockPerson(const Comment& comment, const QString& page, const QString& lang,
                            std::function<void(QueuedFate)> done)
{
    m_hiding->hidePersonHere(comment);
    queueAndSend(SendQueue::blockBody(comment, page, lang), std::move(done));
}

void Community::queueAndSend(const Json& body, std::function<void(QueuedFate)> done)
{
    m_queue->queue(body);
    SendQueue* queue = m_queue.get();
    // The callback hears only how many messages are left, so the body is kept to work out the fate
    // of this one.
    m_queue->send(std::nullopt, [queue, body, done = std::move(done)](int left) {
        if (done)
            done(queue->fateOf(body, left));
    });
}

QString Community::defaultSite()
{
    return builtInCommunitySite();
}

std::unique_ptr<HttpClient> Community::newClient()
{
    return netClient(m_newClient);
}

// --- Settings ---

QString Community::author()
{
    return m_user.setting(Setting::CommunityName).value_or(QString());
}

void Community::setAuthor(const QString& name)
{
    m_user.setSetting(Setting::CommunityName, cleanAuthor(name));
}

bool Community::termsAgreed()
{
    return m_user.setting(Setting::PostingTerms) == QStringLiteral("agreed");
}

void Community::agreeTerms()
{
    m_user.setSetting(Setting::PostingTerms, QStringLiteral("agreed"));
}

void Community::setSite(const QString& address)
{
    QString site = address.trimmed();
    // Paths such as "/_c" are appended as they are, so trailing slashes must go; an address ending
    // in two of them loses both.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    if (site.isEmpty() || site == m_site)
        return;
    m_site = site;
    m_user.setSetting(Setting::CommunitySite, site);
    m_store.clearComments();
}

void Community::resetSite()
{
    const QString site = defaultSite();
    if (site == m_site)
        return;
    m_site = site;
    m_store.clearComments();
}

// --- Notes and entries ---

std::optional<Pool> Community::poolOfNote(const OutboxNote& note)
{
    const std::optional<QString> slug = m_bookSlug ? m_bookSlug(note.kjv.book) : std::nullopt;
    if (!slug || slug->isEmpty())
        return std::nullopt;
    Pool pool;
    // A chapter note ignores its verse number, and any level other than "book" and "chapter" gets
    // the verse page.
    if (note.level == QLatin1String("book"))
        pool.page = *slug;
    else if (note.level == QLatin1String("chapter"))
        pool.page = chapterPage(*slug, note.kjv.chapter);
    else
        pool.page = versePage(*slug, note.kjv.chapter, note.kjv.verse);
    pool.section = note.anchor;
    return pool;
}

std::optional<AuthorId> Community::signerOfNote(const OutboxNote& note)
{
    return m_store.authorIdByFp(note.keyFp);
}

bool Community::isMine(const Comment& entry, const QString& poolKey)
{
    return entryIsMine(
        entry.hash, entry.keyFp, m_store.myFingerprints(), entry.nid, poolKey,
        [this](const QString& pkey, const QString& hash) { return m_store.sentEntry(pkey, hash); },
        [this](const QString& nid) { return m_store.sentNid(nid); });
}

std::optional<AuthorId> Community::signerOfEntry(const Comment& entry, const QString& poolKey)
{
    if (!isMine(entry, poolKey))
        return std::nullopt;
    // The recorded signer wins; the fingerprint in the entry itself is used when the store knows
    // none.
    QString fp = m_store.signerOf(entry.hash, entry.nid, poolKey);
    if (fp.isEmpty())
        fp = entry.keyFp;
    return m_store.authorIdByFp(fp);
}

// Counts, per author id, the ticked notes already bound to that id although another one is chosen.
// With A chosen, three bound notes of B and one unbound note give (B, 3); the chosen id itself is
// left out.
QList<std::pair<AuthorId, int>> Community::notesKeepingTheirId(std::optional<qint64> signWith)
{
    const QList<AuthorId> live = m_store.authorIds();
    std::optional<AuthorId> chosen;
    for (const AuthorId& id : live)
        if (signWith && id.id == *signWith)
            chosen = id;
    if (!chosen)
        chosen = m_store.defaultId();
    QList<OutboxNote> tickedNotes = m_user.notesWithStatus(NoteStatus::Ready);
    tickedNotes += m_user.notesWithStatus(NoteStatus::Failed);
    QList<std::pair<AuthorId, int>> out;
    for (const AuthorId& id : live) {
        if (chosen && id.fingerprint == chosen->fingerprint)
            continue;
        int count = 0;
        for (const OutboxNote& note : tickedNotes)
            if (!note.nid.isEmpty() && note.keyFp == id.fingerprint)
                ++count;
        if (count > 0)
            out.append({id, count});
    }
    return out;
}

// Keeps a note's earlier pair while its key is at hand, so a second try goes out under the same
// note id as the first. An unbound note, or one whose id is no longer known, gets the chosen
// signer and a fresh id.
std::optional<Community::Signed> Community::signerAndNid(const OutboxNote& note, const std::optional<AuthorId>& chosen)
{
    if (!note.nid.isEmpty()) {
        const auto first = m_store.authorIdByFp(note.keyFp);
        if (first && first->key())
            return Signed{*first, note.nid};
        // A Failed note may have reached the site already, so it does not get a second identity
        // when its signer is known but has no key; sendStep then refuses it.
        if (first && note.status == NoteStatus::Failed)
            return std::nullopt;
    }
    if (chosen && chosen->key())
        return Signed{*chosen, newNid()};
    return std::nullopt;
}

// --- The publish chain ---

void Community::enqueueRun(std::function<void(std::function<void()>)> run)
{
    // run receives a function to call once when it is over; calling it twice would let two runs go
    // at the same time. The guard covers an end that comes after this object is gone.
    QPointer<Community> self(this);
    auto start = [self, run = std::move(run)] {
        run([self] {
            if (self)
                self->runEnded();
        });
    };
    if (m_running) {
        m_waitingRuns.push_back(std::move(start));
        return;
    }
    m_running = true;
    start();
}

void Community::runEnded()
{
    if (m_waitingRuns.empty()) {
        m_running = false;
        return;
    }
    // m_running stays true during the handover, so a run requested before the timer fires still
    // queues up behind this one.
    auto next = std::move(m_waitingRuns.front());
    m_waitingRuns.pop_front();
    // The next run starts on a later turn, after the previous caller has had its report.
    QTimer::singleShot(0, this, std::move(next));
}

void Community::publishTicked(std::optional<QSet<qint64>> only, std::optional<qint64> signWith,
                              std::function<void(Result<PublishReport>)> done)
{
    auto run = std::make_shared<Run>();
    run->only = std::move(only);
    run->signWith = signWith;
    run->done = std::move(done);
    // A waiting run is started by a timer tied to this object, so the captured this is valid
    // whenever the run starts.
    enqueueRun([this, run](std::function<void()> ended) {
        run->ended = std::move(ended);
        startRun(run);
    });
}

// Lists the notes, unlocks the vault, binds signers and hands over to sendStep. The list is made
// when the run starts, not when it was requested, so a waiting run does not pick up a note that
// the run before it has sent.
void Community::startRun(const std::shared_ptr<Run>& run)
{
    const auto finish = [run](Result<PublishReport> result) { run->finish(std::move(result)); };
    try {
        QList<OutboxNote> listed = m_user.notesWithStatus(NoteStatus::Ready);
        listed += m_user.notesWithStatus(NoteStatus::Failed);
        for (const OutboxNote& note : listed)
            if (!run->only || run->only->contains(note.id))
                run->ids.append(note.id);
        // Joins the two status lists into one order by id: Ready 4 and 9 with Failed 2 gives 2, 4,
        // 9.
        std::sort(run->ids.begin(), run->ids.end());
    } catch (const std::exception& error) {
        finish(errorOf(error));
        return;
    }
    // Ends before the vault is unlocked, so an empty run does not touch the keys.
    if (run->ids.isEmpty()) {
        finish(run->report);
        return;
    }
    if (!hasSite()) {
        // Nothing is signed or sent; the notes wait with the reason.
        const QString stopKey = noCommunitySiteError().key;
        try {
            stopRest(run, stopKey);
        } catch (const std::exception& error) {
            finish(errorOf(error));
            return;
        }
        run->report.stopKey = stopKey;
        finish(run->report);
        return;
    }
    QPointer<Community> self(this);
    m_store.vault().unlock([self, run, finish](Status unlocked) {
        if (!self) {
            finish(Error{ErrorKind::Other, QStringLiteral("the community engine is gone"), {}});
            return;
        }
        if (!unlocked) {
            finish(unlocked.error());
            return;
        }
        try {
            for (const AuthorId& id : self->m_store.authorIds())
                if (run->signWith && id.id == *run->signWith)
                    run->chosen = id;
            if (!run->chosen)
                run->chosen = self->m_store.ensureAuthorId();
            // Pin pass: every note is bound to its note id before anything goes out.
            for (const qint64 id : run->ids) {
                const auto note = self->m_user.note(id);
                if (!ticked(note))
                    continue;
                // A note without a signer stays unbound here; sendStep refuses it with a reason.
                if (const auto bound = self->signerAndNid(*note, run->chosen)) {
                    NoteChange change;
                    change.nid = bound->nid;
                    change.keyFp = bound->signer.fingerprint;
                    self->m_user.updateNote(id, change);
                }
            }
        } catch (const std::exception& error) {
            finish(errorOf(error));
            return;
        }
        self->sendStep(run);
    });
}

// Sends the next ticked note and returns; its answer handler calls this again, so one request is
// out at a time. The loop goes round only for notes that need no request, either no longer ticked
// or refused on the spot. Past the last note the run ends with its report.
void Community::sendStep(const std::shared_ptr<Run>& run)
{
    const auto finish = [run](Result<PublishReport> result) { run->finish(std::move(result)); };
    try {
        while (run->next < run->ids.size()) {
            // Advanced first, so a stop after this note's answer does not overwrite the note
            // itself.
            const qint64 id = run->ids[run->next++];
            const auto note = m_user.note(id);
            if (!ticked(note))
                continue;
            const auto pool = poolOfNote(*note);
            const auto bound = signerAndNid(*note, run->chosen);
            QString refusal;
            std::optional<Request> request;
            if (!pool) {
                refusal = QStringLiteral("app.pub_err_place");
            } else if (!bound) {
                refusal = QStringLiteral("app.sig_gone_send");
            } else {
                try {
                    request = buildRequest(*bound->signer.key(), author(), note->lang, bound->nid, m_clock(), *pool,
                                           note->text);
                } catch (const NotSendable& refused) {
                    refusal = refused.key();
                }
            }
            if (!request) {
                NoteChange change;
                change.status = NoteStatus::Refused;
                change.server = refusal;
                m_user.updateNote(id, change);
                ++run->report.refused;
                continue;
            }
            // The id is on the note before the site can see it, so if no answer is handled, a
            // later try can still use it.
            NoteChange pin;
            pin.nid = bound->nid;
            pin.keyFp = bound->signer.fingerprint;
            m_user.updateNote(id, pin);
            QPointer<Community> self(this);
            const Signed signer = *bound;
            const QString poolKey = pool->key();
            send(*request, [self, run, id, signer, poolKey, request = *request, finish](Answer answer) {
                if (!self) {
                    finish(Error{ErrorKind::Other, QStringLiteral("the community engine is gone"), {}});
                    return;
                }
                try {
                    const auto now = self->m_user.note(id);
                    // The note may have been changed or deleted while the request was out; if it
                    // is no longer ticked, the answer is neither stored nor counted.
                    if (ticked(now)) {
                        NoteChange change;
                        change.server = answer.message;
                        if (answer.outcome == Outcome::Accepted) {
                            change.status = NoteStatus::Sent;
                            // Taken from the request, so the note holds the text that was signed
                            // even if the draft changed meanwhile.
                            change.text = request.value(QStringLiteral("text"));
                            change.author = request.value(QStringLiteral("author"));
                            change.sentAt = self->m_clock();
                            // The hash is unknown until CommentPull::reconcile finds the entry; an
                            // old one must not remain.
                            change.entryHash = QString();
                            change.keyFp = signer.signer.fingerprint;
                            change.nid = request.value(QStringLiteral("nid"));
                            change.site = self->m_site;
                            self->m_user.updateNote(id, change);
                            self->m_store.recordOwnNote(request.value(QStringLiteral("author")),
                                                        signer.signer.fingerprint, request.value(QStringLiteral("nid")),
                                                        poolKey);
                            ++run->report.sent;
                        } else if (answer.outcome == Outcome::Refused) {
                            change.status = NoteStatus::Refused;
                            self->m_user.updateNote(id, change);
                            ++run->report.refused;
                        } else {
                            change.status = NoteStatus::Failed;
                            self->m_user.updateNote(id, change);
                            ++run->report.failed;
                        }
                    }
                    // The following notes would meet the same obstacle, so they are marked and the
                    // run ends normally with a stop key. Another failure affects just its own
                    // note.
                    if (answer.offline || answer.busy) {
                        const QString stopKey =
                            answer.offline ? QStringLiteral("app.pub_offline") : QStringLiteral("app.pub_slow_down");
                        run->report.stopKey = stopKey;
                        self->stopRest(run, stopKey);
                        finish(run->report);
                        return;
                    }
                } catch (const std::exception& error) {
                    finish(errorOf(error));
                    return;
                }
                self->sendStep(run);
            });
            return;
        }
    } catch (const std::exception& error) {
        finish(errorOf(error));
        return;
    }
    finish(run->report);
}

void Community::stopRest(const std::shared_ptr<Run>& run, const QString& stopKey)
{
    // With ids 2, 4, 9 and a stop after 4, next is 2 and only 9 is marked; note 4 keeps the
    // message of its own answer.
    for (qsizetype i = run->next; i < run->ids.size(); ++i) {
        const auto note = m_user.note(run->ids[i]);
        if (!ticked(note))
            continue;
        NoteChange change;
        change.status = NoteStatus::Failed;
        change.server = stopKey;
        m_user.updateNote(run->ids[i], change);
    }
}

// --- Sending ---

void Community::send(const Request& request, std::function<void(Answer)> done)
{
    if (!hasSite()) {
        // Answered on a later turn, so callers get their callback after send has returned, as with
        // a real request.
        QTimer::singleShot(0, this,
                           [done = std::move(done)] { done(answerOf(Outcome::Failed, noCommunitySiteError().key)); });
        return;
    }
    // One request with its time limit and callback. The timer and the response race, and the first
    // to call end settles the exchange.
    struct Exchange
    {
        std::unique_ptr<HttpClient> client;
        TimeLimit limit;
        std::function<void(Answer)> done;

        void end(Answer answer)
        {
            limit.stop();
            // end can run inside the client's own callback, so the client is handed to deleteLater
            // instead of being destroyed here.
            if (client) {
                client->close();
                client.release()->deleteLater();
            }
            if (auto callback = std::move(done)) {
                done = {};
                callback(std::move(answer));
            }
        }
    };
    auto exchange = std::make_shared<Exchange>();
    exchange->client = newClient();
    exchange->done = std::move(done);

    HttpRequest http;
    http.method = QStringLiteral("POST");
    http.url = QUrl(m_site + QStringLiteral("/_c"));
    http.headers = {{"Content-Type", "application/json"},
                    {"Referer", (m_site + QStringLiteral("/app")).toUtf8()},
                    {"User-Agent", "Quillfold-app"}};
    http.body = request.jsonText().toUtf8();
    // Our own timer bounds the whole exchange; the client's own limits stay just above it.
    http.headTimeoutMs = m_sendTimeoutMs + 1000;
    http.chunkTimeoutMs = m_sendTimeoutMs + 1000;

    // The timer belongs to the exchange, so a strong capture would keep the exchange alive through
    // itself. Running out of time counts as offline, which makes a publish run stop.
    exchange->limit.start(m_sendTimeoutMs, [weak = std::weak_ptr<Exchange>(exchange)] {
        if (auto live = weak.lock())
            live->end(answerOf(Outcome::Failed, QStringLiteral("no answer from the site"), true));
    });
    // This strong capture keeps the exchange alive while the client works; releasing the client in
    // end undoes that loop.
    exchange->client->fetch(http, {}, [exchange](Result<HttpResponse> response) {
        if (!response) {
            exchange->end(answerOf(Outcome::Failed,
                                   QStringLiteral("no connection (") + response.error().key + QLatin1Char(')'), true));
            return;
        }
        const int status = response->head.status;
        Answer answer = readAnswer(status, response->body);
        // A 4xx is the site saying no (a 408 or 429 excepted): never a note that got through.
        if (status >= 400 && status < 500 && status != 408 && status != 429 && answer.outcome != Outcome::Refused) {
            // A Refused note is not listed by later runs, while a Failed one would be sent again.
            // 408 and 429 speak of timing, so a later try can succeed there.
            answer.outcome = Outcome::Refused;
            answer.queued = false;
        }
        exchange->end(std::move(answer));
    });
}

// --- Own entries ---

std::optional<std::pair<AuthorId, Request>>
Community::ownFirst(const Pool& pool, const Comment& entry, const QString& op, const QString& text, const QString& lang)
{
    // No result means the entry is not the user's; NotSendable below means it is, but its key is
    // gone. signOwnEntry turns the two into different messages.
    if (!isMine(entry, pool.key()))
        return std::nullopt;
    const auto signer = signerOfEntry(entry, pool.key());
    if (!signer || !signer->key())
        throw NotSendable(QStringLiteral("app.sig_gone"));
    QString nid = entry.nid;
    // The entry's own note id comes first, then the stored one. An edit without either gets a new
    // id, so that reconcile can match its new version; a delete may go with none.
    if (nid.isEmpty())
        nid = m_store.nidOf(entry.hash, pool.key());
    if (nid.isEmpty() && op == QLatin1String("edit"))
        nid = newNid();
    // Uses the name and language of the published entry, not the current settings; lang is used
    // when the entry has no language.
    Request request = buildRequest(*signer->key(), entry.author, entry.lang.isEmpty() ? lang : entry.lang, nid,
                                   m_clock(), pool, text, op, entry.hash);
    return std::pair<AuthorId, Request>{*signer, std::move(request)};
}

std::optional<OutboxNote> Community::noteOfHash(const QString& hash)
{
    for (const OutboxNote& note : m_user.notesWithStatus(NoteStatus::Published))
        if (note.entryHash == hash)
            return note;
    return std::nullopt;
}

std::optional<Ref> Community::refOfPool(const Pool& pool)
{
    const QStringList parts = pool.page.split(QLatin1Char('/'));
    const std::optional<int> book = m_bookOfSlug ? m_bookOfSlug(parts.value(0)) : std::nullopt;
    if (!book)
        return std::nullopt;
    int numbers[2] = {0, 0};
    // Reverses poolOfNote: "ruth/2/4" gives chapter 2 and verse 4, "ruth/2" leaves the verse 0,
    // and "ruth" leaves both 0. A part that is not a number gives no reference.
    for (int i = 1; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        numbers[i - 1] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return Ref{*book, numbers[0], numbers[1]};
}

void Community::editEntry(const QString& poolKey, const Comment& entry, const QString& text, const QString& lang,
                          std::function<void(Answer)> done)
{
    const QString clean = cleanText(text);
    // Compared after cleaning, so a change that cleaning undoes counts as none. An empty text is
    // refused and not taken as a deletion.
    if (clean.isEmpty() || clean == entry.orig) {
        done(answerOf(Outcome::Refused, QStringLiteral("nothing changed")));
        return;
    }
    QPointer<Community> self(this);
    signOwnEntry(poolKey, entry, QStringLiteral("edit"), clean, lang, done,
                 [self, poolKey, entry, clean, done](const Pool& pool, const AuthorId& signer, const Request& request) {
                     self->send(request, [self, poolKey, pool, entry, clean, signer, request, done](Answer answer) {
                         if (self && answer.outcome == Outcome::Accepted) {
                             try {
                                 const QString nid = request.value(QStringLiteral("nid"));
                                 // Marks the old hash as pending until reconcile sees a newer copy
                                 // without it.
                                 self->m_store.setOp(entry.hash, poolKey, QStringLiteral("edit"));
                                 self->m_store.recordOwnNote(entry.author, signer.fingerprint, nid, poolKey,
                                                             entry.hash);
                                 std::optional<qint64> noteId;
                                 // An own entry may have no Published note here; then one is made
                                 // at the entry's place, so the edit can be followed like a sent
                                 // note.
                                 if (const auto note = self->noteOfHash(entry.hash))
                                     noteId = note->id;
                                 else if (const auto ref = self->refOfPool(pool))
                                     noteId = self->m_user.addNote(*ref, request.value(QStringLiteral("lang")), clean,
                                                                   pool.section, pool.level());
                                 if (noteId) {
                                     NoteChange change;
                                     change.text = clean;
                                     // Back to Sent with the hash cleared below: the edited entry
                                     // comes with another hash, which reconcile finds by the note
                                     // id.
                                     change.status = NoteStatus::Sent;
                                     change.author = entry.author;
                                     change.sentAt = self->m_clock();
                                     change.server = answer.message;
                                     change.entryHash = QString();
                                     change.keyFp = signer.fingerprint;
                                     change.nid = nid;
                                     change.site = self->m_site;
                                     self->m_user.updateNote(*noteId, change);
                                 }
                             } catch (const std::exception& error) {
                                 // The site has accepted the edit by now, so trouble in the local
                                 // records is reported and the caller still gets the accepted
                                 // answer.
                                 reportException(error, QStringLiteral("Community::editEntry"));
                             }
                         }
                         done(answer);
                     });
                 });
}

void Community::deleteEntry(const QString& poolKey, const Comment& entry, const QString& lang,
                            std::function<void(Answer)> done)
{
    QPointer<Community> self(this);
    signOwnEntry(poolKey, entry, QStringLiteral("delete"), QString(), lang, done,
                 [self, poolKey, entry, done](const Pool&, const AuthorId&, const Request& request) {
                     self->send(request, [self, poolKey, entry, done](Answer answer) {
                         if (self && answer.outcome == Outcome::Accepted) {
                             try {
                                 self->m_store.setOp(entry.hash, poolKey, QStringLiteral("delete"));
                                 if (const auto note = self->noteOfHash(entry.hash)) {
                                     NoteChange change;
                                     // The note keeps its text as a draft. Its note id is cleared
                                     // so that publishing it again gets a fresh one.
                                     change.status = NoteStatus::Draft;
                                     change.entryHash = QString();
                                     change.nid = QString();
                                     change.server = answer.message;
                                     self->m_user.updateNote(note->id, change);
                                 }
                             } catch (const std::exception& error) {
                                 reportException(error, QStringLiteral("Community::deleteEntry"));
                             }
                         }
                         done(answer);
                     });
                 });
}

// Shared first half of edits and deletes: unlocks the vault, checks that the entry is the user's
// and builds the signed request. Known refusals go to done; otherwise signedThen gets the request.
// If this object is gone, neither is called.
void Community::signOwnEntry(const QString& poolKey, const Comment& entry, const QString& op, const QString& text,
                             const QString& lang, std::function<void(Answer)> done,
                             std::function<void(const Pool&, const AuthorId&, const Request&)> signedThen)
{
    QPointer<Community> self(this);
    m_store.vault().unlock([self, poolKey, entry, op, text, lang, done = std::move(done),
                            signedThen = std::move(signedThen)](Status unlocked) {
        if (!self)
            return;
        if (!unlocked) {
            done(answerOf(Outcome::Failed, unlocked.error().key));
            return;
        }
        const auto pool = Pool::parse(poolKey);
        // Stays empty for a pool key that does not parse and for someone else's entry, and both
        // get the same refusal.
        std::optional<std::pair<AuthorId, Request>> own;
        try {
            if (pool)
                own = self->ownFirst(*pool, entry, op, text, lang);
        } catch (const NotSendable& refused) {
            done(answerOf(Outcome::Refused, refused.key()));
            return;
        }
        if (!own) {
            done(answerOf(Outcome::Refused, QStringLiteral("app.sig_not_mine")));
            return;
        }
        signedThen(*pool, own->first, own->second);
    });
}

} // namespace qf
