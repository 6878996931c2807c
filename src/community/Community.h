#pragma once
// The community engine, one per process: publishing the user's ticked notes as signed requests,
// the signed edit and deletion of the user's own entries, the author name, the posting terms and
// the site address. Everything runs on the interface thread; network answers arrive later through
// callbacks. Publish runs are chained so that two never overlap. Private keys are only usable once
// the store's KeyVault is unlocked; a keyring that does not answer is reported, never bypassed.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "community/AuthorId.h"
#include "community/CommentPull.h"
#include "community/CommunityProtocol.h"
#include "community/CommunityStore.h"
#include "community/PageParser.h"
#include "community/SendQueue.h"
#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "platform/Json.h"
#include "platform/Result.h"
#include "platform/net/HttpClient.h"

namespace qf {

class CommunityStore;
class Hiding;
class UserStore;

struct PublishReport
{
    int sent = 0;
    int refused = 0;
    int failed = 0;
    std::optional<QString> stopKey; // "app.pub_offline", "app.pub_slow_down" or "app.no_community_site"

    bool operator==(const PublishReport&) const = default;
};

class Community : public QObject
{
    Q_OBJECT

public:
    using BookSlug = std::function<std::optional<QString>(int book)>;
    using BookOfSlug = std::function<std::optional<int>(const QString& slug)>;
    // The time notes are signed and sent at; the wall clock when none is given.
    using Clock = std::function<QDateTime()>;

    // Hands the user store the own-tag hook of the backup export. `site` is used as it comes.
    Community(UserStore& user, CommunityStore& store, BookSlug bookSlug, BookOfSlug bookOfSlug, QString site,
              HttpClientFactory newClient = {}, QObject* parent = nullptr, Clock clock = {});
    ~Community() override;

    static QString defaultSite();

    // Publishes the ticked notes ("ready" or "failed"), all or those in `only`; new notes are
    // signed with the live ID of id `signWith`, else the default one (made when there is none).
    // Fails with the keyring's error (nothing changed) or an unexpected error (what was written
    // for earlier notes stays).
    void publishTicked(std::optional<QSet<qint64>> only, std::optional<qint64> signWith,
                       std::function<void(Result<PublishReport>)> done);
    void editEntry(const QString& poolKey, const Comment& entry, const QString& text, const QString& lang,
                   std::function<void(Answer)> done);
    void deleteEntry(const QString& poolKey, const Comment& entry, const QString& lang,
                     std::function<void(Answer)> done);

    bool isMine(const Comment& entry, const QString& poolKey);
    std::optional<AuthorId> signerOfEntry(const Comment& entry, const QString& poolKey);
    // Live IDs other than the chosen one, with the number of ticked notes that keep them.
    QList<std::pair<AuthorId, int>> notesKeepingTheirId(std::optional<qint64> signWith);
    std::optional<AuthorId> signerOfNote(const OutboxNote& note);
    std::optional<Pool> poolOfNote(const OutboxNote& note);

    QString author();
    void setAuthor(const QString& name);
    bool termsAgreed();
    void agreeTerms();
    // Trimmed, trailing "/" removed; a different address empties the comment cache.
    void setSite(const QString& address);
    // Back to the built-in site (none when the build names none), emptying the comment cache when
    // that is another site; "community_site" is left for the caller.
    void resetSite();
    const QString& site() const { return m_site; }
    // False when no community site is set: publishing, pulls, messages and the report queue then
    // end at once with "app.no_community_site" and send nothing.
    bool hasSite() const { return !m_site.isEmpty(); }

    // Pulling other readers' comments and bringing the outbox in line with them.
    CommentPull& comments() { return *m_pull; }
    // Hiding other readers' comments and people, and whether others' comments show at all.
    Hiding& hiding() { return *m_hiding; }
    // Feedback, reports and block notices waiting to be sent.
    SendQueue& queue() { return *m_queue; }

    // Feedback, reports and block notices; each hides first (reports and blocks), queues, then
    // sends the queue; `done` gets whether anything is left waiting and whether the site turned
    // the queued body down (then it left the queue, with the site's reason).
    void sendNote(const QString& kind, const QString& lang, const QString& page, const QString& text,
                  std::function<void(QueuedFate)> done);
    void reportComment(const Comment& comment, const QString& page, const QString& lang, const QString& reason,
                       std::function<void(QueuedFate)> done);
    void blockPerson(const Comment& comment, const QString& page, const QString& lang,
                     std::function<void(QueuedFate)> done);

    CommunityStore& store() { return m_store; }
    std::unique_ptr<HttpClient> newClient();
    // The time-out of one signed request (15 s).
    void setSendTimeoutMs(int ms) { m_sendTimeoutMs = ms; }

private:
    struct Run;
    struct Signed
    {
        AuthorId signer;
        QString nid;
    };

    void enqueueRun(std::function<void(std::function<void()>)> run);
    void runEnded();
    void startRun(const std::shared_ptr<Run>& run);
    void sendStep(const std::shared_ptr<Run>& run);
    void stopRest(const std::shared_ptr<Run>& run, const QString& stopKey);
    std::optional<Signed> signerAndNid(const OutboxNote& note, const std::optional<AuthorId>& chosen);
    std::optional<std::pair<AuthorId, Request>> ownFirst(const Pool& pool, const Comment& entry, const QString& op,
                                                         const QString& text, const QString& lang);
    // Once the vault opens, signs `op` on the entry under the user's ID that made it and hands the
    // request on; a locked keyring, a refusal or an entry that is not the user's is answered to `done`.
    void signOwnEntry(const QString& poolKey, const Comment& entry, const QString& op, const QString& text,
                      const QString& lang, std::function<void(Answer)> done,
                      std::function<void(const Pool&, const AuthorId&, const Request&)> signedThen);
    std::optional<OutboxNote> noteOfHash(const QString& hash);
    std::optional<Ref> refOfPool(const Pool& pool);
    void queueAndSend(const Json& body, std::function<void(QueuedFate)> done);
    void send(const Request& request, std::function<void(Answer)> done);

    UserStore& m_user;
    CommunityStore& m_store;
    BookSlug m_bookSlug;
    BookOfSlug m_bookOfSlug;
    HttpClientFactory m_newClient;
    QString m_site;
    Clock m_clock;
    int m_sendTimeoutMs = 15000;
    bool m_running = false;
    std::deque<std::function<void()>> m_waitingRuns;
    std::unique_ptr<Hiding> m_hiding;
    std::unique_ptr<SendQueue> m_queue;
    std::unique_ptr<CommentPull> m_pull;
};

} // namespace qf
