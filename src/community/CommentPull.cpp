/*
 * Fetches comment files from the site into the cache and brings the user's own notes in line with
 * what the cache then holds. A pull reads the index, requests changed books one at a time over a
 * single client, and reconciles after the last one; with an unusable index, HTML pages can fill
 * in. Steps are chained callbacks sharing one heap object, so they check that the owner still
 * exists before using it. Reconciling counts only copies fetched after a note was sent.
 */
#include "community/CommentPull.h"

#include <memory>

#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include "community/AuthorId.h"
#include "community/CommentFiles.h"
#include "community/Community.h"
#include "community/CommunityStore.h"
#include "community/Hiding.h"
#include "community/PageParser.h"
#include "community/SiteRequest.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SiteAddresses.h"

namespace qf {

namespace {

constexpr int kMostPages = 12;

Error errorOf(const std::exception& error)
{
    if (const auto* typed = dynamic_cast<const QfError*>(&error))
        return typed->toError();
    return Error{ErrorKind::Other, QString::fromUtf8(error.what()), {}};
}

// Makes spacing irrelevant to comparisons: words parted by a line break and two spaces equal the
// same words parted by one space.
QString squash(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return QString(text).replace(space, QStringLiteral(" ")).trimmed();
}

// One plain GET; nothing on any error or time-out. The client must outlive the call.
void get(HttpClient& client, const QString& site, const SiteRequest& request, int timeoutMs,
         std::function<void(std::optional<HttpResponse>)> done)
{
    HttpRequest http;
    http.url = QUrl(site + request.path);
    http.headTimeoutMs = timeoutMs;
    http.chunkTimeoutMs = timeoutMs;
    // The error detail is dropped; a present response says nothing about its status, so callers
    // test for 200 themselves.
    client.fetch(http, {}, [done = std::move(done)](Result<HttpResponse> answer) {
        if (answer)
            done(std::move(answer).value());
        else
            done(std::nullopt);
    });
}

// Ends a client from inside one of its own callbacks.
void closeClient(std::unique_ptr<HttpClient>& client)
{
    if (!client)
        return;
    client->close();
    // Destroying the client now would pull it from under its own running callback, so it is left
    // to the event loop; release keeps the unique_ptr from deleting it as well.
    client.release()->deleteLater();
}

// An empty list gives false, so callers that read a missing hash as a removal must rule out an
// empty list first.
bool holdsHash(const QList<StoredPool>& copies, const QString& hash)
{
    for (const StoredPool& copy : copies) {
        for (const Comment& entry : parseBody(copy.body)) {
            if (entry.hash == hash)
                return true;
        }
    }
    return false;
}

QList<StoredPool> copiesAfter(const QList<StoredPool>& copies, const QDateTime& time)
{
    QList<StoredPool> after;
    for (const StoredPool& copy : copies) {
        // Strictly later: a copy fetched at the very moment of sending does not count as evidence.
        if (copy.fetched > time)
            after.append(copy);
    }
    return after;
}

} // namespace

CommentPull::CommentPull(UserStore& user, CommunityStore& store, Community& community, std::function<bool()> showOthers,
                         QObject* parent)
    : QObject(parent), m_user(user), m_store(store), m_community(community), m_showOthers(std::move(showOthers))
{
}

// Answers through done, at once when the pull is skipped or no site is set. A book that cannot be
// fetched or parsed is noted in the report and the walk goes on, while an exception from the store
// ends the run as a failure.
void CommentPull::pull(const QStringList& langs, const QSet<QString>& force, bool mine,
                       std::function<void(Result<PullReport>)> done)
{
    if (!m_showOthers() && !mine) {
        PullReport skipped;
        skipped.skipped = true;
        done(skipped);
        return;
    }
    if (!m_community.hasSite()) {
        done(Result<PullReport>(noCommunitySiteError()));
        return;
    }
    // State of one pull, kept alive by the callbacks that share it. The step function in next
    // captures the run that holds it, a cycle that must be cut when the run ends.
    struct Run
    {
        PullReport report;
        QStringList langs;
        QSet<QString> force;
        QList<std::pair<QString, QString>> books;
        std::unique_ptr<HttpClient> client;
        std::function<void(Result<PullReport>)> done;
        std::function<void(qsizetype)> next;
        QString site;
    };
    auto run = std::make_shared<Run>();
    run->langs = langs;
    run->force = force;
    run->done = std::move(done);
    run->client = m_community.newClient();
    run->site = m_community.site();
    QPointer<CommentPull> self(this);

    // Ends the run: closes the client, optionally reconciles, breaks the step cycle.
    auto finish = [run, self](bool doReconcile) {
        closeClient(run->client);
        const auto reply = run->done;
        const PullReport result = run->report;
        const QPointer<CommentPull> owner = self;
        // This may run inside the step function; it goes when this call returns, after its last use.
        const std::function<void(qsizetype)> doomed = std::move(run->next);
        // A moved-from std::function may still hold something, so it is emptied outright to break
        // the cycle.
        run->next = nullptr;
        if (!owner)
            return;
        try {
            if (doReconcile)
                owner->reconcile();
        } catch (const std::exception& error) {
            reply(Result<PullReport>(errorOf(error)));
            return;
        }
        reply(result);
    };

    // Passes over books that need no request, starts one request and returns; the answer calls it
    // again with index + 1, so one request is open at a time. With five books of which only number
    // 3 changed, the first call skips 0 to 2 and requests 3, and the second skips 4 and finishes.
    run->next = [run, self, finish](qsizetype index) {
        if (!self) {
            finish(false);
            return;
        }
        for (; index < run->books.size(); ++index) {
            // Named copies, not structured bindings: lambdas below capture them.
            const QString key = run->books.at(index).first;
            const QString stamp = run->books.at(index).second;
            const qsizetype slash = key.indexOf(u'/');
            if (slash < 0)
                continue;
            // Splits at the first slash: "en/ruth" gives language "en" and book "ruth". A key
            // without a slash was passed over above.
            const QString lang = key.left(slash);
            const QString book = key.mid(slash + 1);
            if (!run->langs.contains(lang))
                continue;
            try {
                // Stamps are compared for equality, not order, so any different stamp brings the
                // book in again; a forced key is fetched even when they agree.
                if (self->m_store.fileAt(lang, book) == stamp && !run->force.contains(key))
                    continue;
            } catch (const std::exception& error) {
                closeClient(run->client);
                const auto reply = run->done;
                run->next = nullptr;
                reply(Result<PullReport>(errorOf(error)));
                return;
            }
            const Result<SiteRequest> request = bookCommentsRequest(lang, book);
            if (!request) {
                run->report.failed.insert(key);
                continue;
            }
            get(*run->client, run->site, *request, self->m_timeoutMs,
                [run, self, finish, index, key, lang, book, stamp](std::optional<HttpResponse> answer) {
                    if (!self) {
                        finish(false);
                        return;
                    }
                    if (!answer || answer->head.status != 200) {
                        run->report.failed.insert(key);
                    } else if (Result<BookComments> parsed = BookComments::parse(answer->body); !parsed) {
                        // A 200 answer with a bad body is reported; a lost connection or another
                        // status just marks the book as failed.
                        reportError(ReportKind::Data, QStringLiteral("comments file will not parse"),
                                    QStringLiteral("comments ") + lang + u'/' + book);
                        run->report.failed.insert(key);
                    } else {
                        BookComments file = std::move(parsed).value();
                        // The index's stamp is stored, not the file's own, because the next pull
                        // compares the cached stamp with the index; a differing value would have
                        // the book fetched each time.
                        file.lang = lang;
                        file.book = book;
                        file.at = stamp;
                        try {
                            self->m_store.replaceBook(file);
                        } catch (const std::exception& error) {
                            closeClient(run->client);
                            const auto reply = run->done;
                            run->next = nullptr;
                            reply(Result<PullReport>(errorOf(error)));
                            return;
                        }
                        ++run->report.files;
                    }
                    run->next(index + 1);
                });
            return;
        }
        finish(true);
    };

    get(*run->client, run->site, commentsIndexRequest(), m_timeoutMs,
        [run, finish](std::optional<HttpResponse> answer) {
            // No answer sets error and leaves indexOk true; a bad status or an unreadable body
            // clears indexOk instead. refreshPlace and check turn to HTML pages only in the second
            // case.
            if (!answer) {
                run->report.error = QStringLiteral("no connection");
                finish(false);
                return;
            }
            if (answer->head.status != 200) {
                run->report.indexOk = false;
                finish(false);
                return;
            }
            Result<CommentIndex> index = CommentIndex::parse(answer->body);
            if (!index) {
                reportError(ReportKind::Data, QStringLiteral("comments index will not parse"),
                            QStringLiteral("comments index"));
                run->report.indexOk = false;
                finish(false);
                return;
            }
            run->books = index->books;
            run->next(0);
        });
}

// Forces the given books of lang past their stamps, while other books follow theirs. Answers true
// when the index was read and no forced book failed, or when the page fallback succeeded; a
// skipped pull, no connection or a gone owner gives false.
void CommentPull::refreshPlace(const QString& lang, const QString& page, const QStringList& books,
                               const QStringList& further, bool mine, std::function<void(Result<bool>)> done)
{
    QSet<QString> force;
    for (const QString& book : books)
        force.insert(lang + u'/' + book);
    QStringList langs{lang};
    for (const QString& other : further) {
        if (!langs.contains(other))
            langs.append(other);
    }
    QPointer<CommentPull> self(this);
    pull(langs, force, mine, [self, lang, page, books, force, done](Result<PullReport> pulled) {
        if (!pulled) {
            done(Result<bool>(pulled.error()));
            return;
        }
        const PullReport report = *pulled;
        if (!self || report.skipped || report.error) {
            done(false);
            return;
        }
        auto rest = [self, lang, books, force, report, done](bool pageOk) {
            if (!self) {
                done(false);
                return;
            }
            try {
                const auto held = self->m_store.heldFiles();
                for (const QString& book : books) {
                    if (!held.contains(std::make_pair(lang, book)))
                        self->m_store.dropBookPools(lang, book);
                }
            } catch (const std::exception& error) {
                done(Result<bool>(errorOf(error)));
                return;
            }
            // Without an index no book was requested, so the page's result is the whole answer.
            if (!report.indexOk) {
                done(pageOk);
                return;
            }
            for (const QString& key : report.failed) {
                if (force.contains(key)) {
                    done(false);
                    return;
                }
            }
            done(true);
        };
        if (!report.indexOk) {
            self->pullPage(lang, page, [rest, done](Result<bool> pageOk) {
                if (!pageOk)
                    done(pageOk);
                else
                    rest(*pageOk);
            });
            return;
        }
        rest(true);
    });
}

void CommentPull::pullPage(const QString& lang, const QString& page, std::function<void(Result<bool>)> done)
{
    const Result<SiteRequest> request = placePageRequest(page);
    if (!request || !m_community.hasSite()) {
        done(false);
        return;
    }
    // std::function needs a copyable callback and a unique_ptr cannot be captured in one, so a
    // shared pointer holds it.
    auto client = std::make_shared<std::unique_ptr<HttpClient>>(m_community.newClient());
    QPointer<CommentPull> self(this);
    get(**client, m_community.site(), *request, m_timeoutMs,
        [self, client, lang, done](std::optional<HttpResponse> answer) {
            closeClient(*client);
            if (!self || !answer || answer->head.status != 200) {
                done(false);
                return;
            }
            const auto pools = poolsOfPage(QString::fromUtf8(answer->body));
            if (pools.isEmpty()) {
                done(false);
                return;
            }
            try {
                const auto held = self->m_store.heldFiles();
                QList<std::pair<QString, QString>> kept;
                for (const auto& pool : pools) {
                    const std::optional<Pool> parsed = Pool::parse(pool.first);
                    if (parsed && held.contains(std::make_pair(lang, parsed->bookSlug())))
                        continue; // that book's comment file stays its source
                    kept.append(pool);
                }
                self->m_store.putPools(lang, kept);
                self->reconcile();
            } catch (const std::exception& error) {
                done(Result<bool>(errorOf(error)));
                return;
            }
            done(true);
        });
}

bool CommentPull::repairDone()
{
    return m_user.setting(Setting::CommentsRepair) == QStringLiteral("done");
}

// Until the repair is recorded, held files of the wanted languages are forced and pools without a
// file behind them are dropped. It pulls with mine off, so it is skipped while other readers'
// notes are off.
void CommentPull::check(const QStringList& langs, std::function<void(Result<PullReport>)> done)
{
    const bool repair = !repairDone();
    QSet<QString> force;
    if (repair) {
        for (const auto& [lang, book] : m_store.heldFiles()) {
            if (langs.contains(lang))
                force.insert(lang + u'/' + book);
        }
    }
    QPointer<CommentPull> self(this);
    pull(langs, force, false, [self, langs, force, repair, done](Result<PullReport> pulled) {
        if (!pulled || !self || pulled->skipped) {
            done(pulled);
            return;
        }
        PullReport report = *pulled;
        QStringList pages;
        try {
            const bool forcedOk = std::none_of(report.failed.begin(), report.failed.end(),
                                               [&](const QString& key) { return force.contains(key); });
            // Pools are dropped only after a complete pass; one forced book in the failed set
            // leaves the repair for a later check.
            if (repair && !report.error && report.indexOk && forcedOk) {
                const auto held = self->m_store.heldFiles();
                for (const auto& book : self->m_store.pooledBooks()) {
                    if (langs.contains(book.first) && !held.contains(book))
                        self->m_store.dropBookPools(book.first, book.second);
                }
                self->reconcile();
                // Written last, so an exception above leaves the repair due.
                self->m_user.setSetting(Setting::CommentsRepair, QStringLiteral("done"));
            }
            if (report.indexOk || report.error) {
                done(report);
                return;
            }
            // Pages are read only for places with something unsettled: sent notes, then pending
            // operations. If there are more than twelve, the end of that list is left out.
            for (const OutboxNote& note : self->m_user.notesWithStatus(NoteStatus::Sent)) {
                if (const std::optional<Pool> pool = self->m_community.poolOfNote(note);
                    pool && !pages.contains(pool->page))
                    pages.append(pool->page);
            }
            for (const PendingOp& op : self->m_store.ops()) {
                if (const std::optional<Pool> pool = Pool::parse(op.poolKey); pool && !pages.contains(pool->page))
                    pages.append(pool->page);
            }
        } catch (const std::exception& error) {
            done(Result<PullReport>(errorOf(error)));
            return;
        }
        self->pagesInTurn(pages.mid(0, kMostPages), [report, done](int stored) mutable {
            report.pages = stored;
            done(report);
        });
    });
}

// Fetches one page after another and adds up the stored ones on the way back: stored, failed,
// stored gives 1 + (0 + (1 + 0)) = 2. A failed page counts as 0 and does not stop the rest.
void CommentPull::pagesInTurn(QStringList pages, std::function<void(int)> done)
{
    if (pages.isEmpty()) {
        done(0);
        return;
    }
    const QString page = pages.takeFirst();
    QPointer<CommentPull> self(this);
    pullPage(QStringLiteral("en"), page, [self, pages, done](Result<bool> stored) {
        const int one = stored && *stored ? 1 : 0;
        if (!self) {
            done(one);
            return;
        }
        self->pagesInTurn(pages, [one, done](int rest) { done(one + rest); });
    });
}

// A note with no site recorded counts as belonging to the current one.
bool CommentPull::sentToThisSite(const OutboxNote& note) const
{
    return note.site.isEmpty() || note.site == m_community.site();
}

// Moves notes to the state the stored copies show: Sent or Removed to Published when the entry is
// there, Published to Removed when it is gone. It makes no request of its own. The order matters,
// as later steps use the hashes claimed by earlier ones.
void CommentPull::reconcile()
{
    rememberSentNotes();
    carryHiddenPeople();

    // Read once, so an operation cleared just below still counts as pending for the rest of this
    // pass.
    QHash<QString, PendingOp> ops;
    for (const PendingOp& op : m_store.ops())
        ops.insert(op.hash, op);
    QSet<QString> known;
    for (const OutboxNote& note : m_user.notes()) {
        if (!note.entryHash.isEmpty())
            known.insert(note.entryHash);
    }

    for (const PendingOp& op : ops) {
        // An edit or delete is settled once a newer copy lacks the old hash; with no newer copy
        // nothing is known and it stays.
        const QList<StoredPool> copies = copiesAfter(m_store.copiesOf(op.poolKey), op.at);
        if (!copies.isEmpty() && !holdsHash(copies, op.hash))
            m_store.clearOp(op.hash);
    }

    const auto published = [&](const OutboxNote& note, const QString& hash) {
        // Claimed at once, so a second note with the same text cannot take the same entry in this
        // pass.
        known.insert(hash);
        NoteChange change;
        change.status = NoteStatus::Published;
        change.entryHash = hash;
        m_user.updateNote(note.id, change);
    };

    QList<std::pair<OutboxNote, Pool>> sent;
    for (const OutboxNote& note : m_user.notesWithStatus(NoteStatus::Sent)) {
        if (!sentToThisSite(note))
            continue;
        if (const std::optional<Pool> pool = m_community.poolOfNote(note))
            sent.append({note, *pool});
    }
    for (const auto& sentNote : sent) {
        // References, not structured bindings: a lambda below captures them.
        const auto& note = sentNote.first;
        const auto& pool = sentNote.second;
        if (!note.sentAt)
            continue;
        const qint64 sentMs = note.sentAt->toMSecsSinceEpoch();
        QList<Comment> gathered;
        for (const StoredPool& copy : copiesAfter(m_store.copiesOf(pool.key()), *note.sentAt))
            gathered += parseBody(copy.body);
        const auto free = [&](const Comment& entry) {
            // An entry with a pending operation is the version about to go, so it must not be
            // matched to a note.
            return !known.contains(entry.hash) && !ops.contains(entry.hash);
        };
        const QString text = squash(note.text);

        if (!note.nid.isEmpty()) {
            const Comment* found = nullptr;
            for (const Comment& entry : gathered) {
                // An edit keeps its note id, so an entry seen before the sending may be the old
                // version; it counts only if its text equals the note's.
                if (entry.nid == note.nid && free(entry) &&
                    (!m_store.seenBefore(entry.hash, sentMs) || squash(entry.orig) == text))
                    found = &entry;
            }
            if (found) {
                published(note, found->hash);
                continue;
            }
        }
        if (note.keyFp.isEmpty())
            continue;
        QList<Comment> candidates;
        for (const Comment& entry : gathered) {
            if (!entry.nid.isEmpty() || entry.keyFp != note.keyFp || !free(entry))
                continue;
            // Newer copies can repeat an entry; keeping one per hash makes the size test below
            // count distinct entries.
            candidates.removeIf([&](const Comment& earlier) { return earlier.hash == entry.hash; });
            candidates.append(entry);
        }
        if (candidates.isEmpty())
            continue;
        std::optional<QString> match;
        for (const Comment& entry : candidates) {
            if (squash(entry.orig) == text)
                match = entry.hash;
        }
        // A lone entry with different text is accepted only if this signer has one sent note in
        // the pool and the entry was not seen before the sending. With two such notes it could be
        // either one's, so neither takes it.
        if (!match && candidates.size() == 1) {
            const auto sameSigner = std::count_if(sent.begin(), sent.end(), [&](const auto& other) {
                return other.second == pool && other.first.keyFp == note.keyFp;
            });
            if (sameSigner == 1 && !m_store.seenBefore(candidates.first().hash, sentMs))
                match = candidates.first().hash;
        }
        if (match)
            published(note, *match);
    }

    for (const OutboxNote& note : m_user.notesWithStatus(NoteStatus::Removed)) {
        const std::optional<Pool> pool = m_community.poolOfNote(note);
        if (!sentToThisSite(note) || !pool || !note.sentAt || note.entryHash.isEmpty())
            continue;
        if (holdsHash(copiesAfter(m_store.copiesOf(pool->key()), *note.sentAt), note.entryHash)) {
            // The entry is back in a newer copy. The loop below reads this note again and leaves
            // it as Published.
            NoteChange change;
            change.status = NoteStatus::Published;
            m_user.updateNote(note.id, change);
        }
    }

    for (const OutboxNote& note : m_user.notesWithStatus(NoteStatus::Published)) {
        const std::optional<Pool> pool = m_community.poolOfNote(note);
        if (!sentToThisSite(note) || !pool || !note.sentAt || note.entryHash.isEmpty() || ops.contains(note.entryHash))
            continue;
        const QList<StoredPool> copies = copiesAfter(m_store.copiesOf(pool->key()), *note.sentAt);
        // A note sent at 10:00 ignores a copy from 9:50; a 10:30 copy without its hash makes it
        // Removed, and with no later copy it stays Published.
        if (!copies.isEmpty() && !holdsHash(copies, note.entryHash)) {
            NoteChange change;
            change.status = NoteStatus::Removed;
            m_user.updateNote(note.id, change);
        }
    }

    // Repeated because matches found above have put entry hashes on notes, which the first call
    // could not pass on.
    rememberSentNotes();
    m_store.rememberOwnEntries();
}

void CommentPull::rememberSentNotes()
{
    linkImportedNotes();
    const QSet<QString> mine = m_store.myFingerprints();
    if (mine.isEmpty())
        return;
    for (const OutboxNote& note : m_user.notes()) {
        if (!note.status.sentOnce())
            continue;
        if (!mine.contains(note.keyFp) || !sentToThisSite(note))
            continue;
        if (const std::optional<Pool> pool = m_community.poolOfNote(note))
            m_store.recordOwnNote(note.author, note.keyFp, note.nid, pool->key(), note.entryHash);
    }
}

// Finds the signer of a note that has a note id and an own tag but no fingerprint, by computing
// the tag with each live id's private key and comparing. A note without a match is left alone and
// tried again on the next call.
void CommentPull::linkImportedNotes()
{
    QList<OutboxNote> imported;
    for (const OutboxNote& note : m_user.notes()) {
        if (note.keyFp.isEmpty() && !note.ownTag.isEmpty() && !note.nid.isEmpty())
            imported.append(note);
    }
    if (imported.isEmpty())
        return;
    const QList<AuthorId> ids = m_store.authorIds();
    for (const OutboxNote& note : imported) {
        for (const AuthorId& id : ids) {
            if (id.deleted)
                continue;
            const QString tag = id.privateHex.isEmpty() ? QString() : ownTag(id.privateHex, note.nid);
            if (tag == note.ownTag) {
                NoteChange change;
                change.keyFp = id.fingerprint;
                m_user.updateNote(note.id, change);
                break;
            }
        }
    }
}

// Turns a 16-character entry into entry+mark once a cached comment carries both that fingerprint
// and a mark, then drops an 8-character entry whose mark is now part of a combined one.
// "0123456789abcdef" and "a1b2c3d4" become "0123456789abcdef+a1b2c3d4" if such a comment exists.
void CommentPull::carryHiddenPeople()
{
    const QString& key = settingKey(Setting::HiddenPeople);
    const QStringList entries = Hiding::readList(m_user, key);
    // Ends early when nothing is left to convert, before the whole comment cache is read.
    if (std::none_of(entries.begin(), entries.end(),
                     [](const QString& entry) { return entry.size() == 16 && !entry.contains(u'+'); }))
        return;
    QHash<QString, QString> marks;
    for (const PooledComment& pooled : m_store.allComments()) {
        if (!pooled.comment.who.isEmpty() && !pooled.comment.keyFp.isEmpty())
            marks.insert(pooled.comment.keyFp, pooled.comment.who);
    }
    bool changed = false;
    QStringList carried;
    for (const QString& entry : entries) {
        if (marks.contains(entry)) {
            carried.append(entry + u'+' + marks.value(entry));
            changed = true;
        } else {
            carried.append(entry);
        }
    }
    if (!changed)
        return;
    QSet<QString> combinedMarks;
    for (const QString& entry : carried) {
        if (entry.contains(u'+'))
            combinedMarks.insert(entry.mid(entry.lastIndexOf(u'+') + 1));
    }
    QStringList kept;
    for (const QString& entry : carried) {
        if (entry.size() != 8 || !combinedMarks.contains(entry))
            kept.append(entry);
    }
    Hiding::writeList(m_user, key, kept);
}

} // namespace qf
