#pragma once
// The queue of feedback notes, reports and block notices for the site's feedback address, kept in
// the setting "reports_waiting". A body leaves the queue only when the site has taken it (200) or
// turned it down for good (400 with the site's readable answer), so nothing is lost while the
// network or Offline stops it. How each body fared in its last send of this run is remembered, so
// a screen can say that the site did not accept it instead of calling it sent. Sends run one after
// another; a send reads the queue again before storing, so bodies queued meanwhile survive it.

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "community/PageParser.h"
#include "platform/Json.h"
#include "platform/net/HttpClient.h"

namespace qf {

class UserStore;

// How one body fared in the last send of this run that tried it.
struct SendTry
{
    enum class Fate
    {
        Taken,       // the site took it (200); it left the queue
        NotAccepted, // the site turned it down for good (400); it left the queue
        Waiting,     // no answer, Offline, no site or an answer that could not be read; it waits
    };
    Fate fate = Fate::Waiting;
    // The site's words for a refusal, or a text key ("app.no_community_site",
    // "app.comm_answer_unreadable") for a wait; empty when there is nothing to say.
    QString reason;

    bool operator==(const SendTry&) const = default;
};

// What the queueing operations of the engine answer about the body they queued.
struct QueuedFate
{
    bool waiting = false;     // something is still waiting in the queue
    bool notAccepted = false; // the site turned this body down; it is gone
    QString reason;           // as SendTry::reason

    bool operator==(const QueuedFate&) const = default;
};

class SendQueue : public QObject
{
    Q_OBJECT

public:
    // `site` gives the current site address; `version` is this build's stamp text.
    SendQueue(UserStore& store, std::function<QString()> site, QString version, HttpClientFactory clients = {},
              QObject* parent = nullptr);
    ~SendQueue() override;

    // The bodies, each an object of texts with its keys in the site's order.
    Json noteBody(const QString& kind, const QString& lang, const QString& page, const QString& text) const;
    static Json reportBody(const Comment& comment, const QString& page, const QString& lang, const QString& reason);
    static Json blockBody(const Comment& comment, const QString& page, const QString& lang);

    // The queue, cleaned of old forms (and stored again when cleaning changed it). Unreadable
    // text reads as the empty queue and is left as it is.
    QList<Json> waiting();
    int waitingCount() { return static_cast<int>(waiting().size()); }
    // Whether the same body (same JSON text) is waiting.
    bool isWaiting(const Json& body);

    // Appends the body to the queue; it becomes lastQueued.
    void queue(const Json& body);
    const std::optional<Json>& lastQueued() const { return m_lastQueued; }

    // Sends the queue, or only the bodies equal to `only`, after any send still running; `done`
    // gets the number of bodies left waiting (-1 when the queue could not be read back).
    void send(std::optional<Json> only, std::function<void(int)> done);
    // How the body fared in the last send of this run that tried it; nothing before one did.
    std::optional<SendTry> lastTry(const Json& body) const;
    // lastTry of the body and the count of what waits, as the queueing operations answer it.
    QueuedFate fateOf(const Json& body, int left) const;

private:
    struct Run
    {
        std::optional<Json> only;
        std::function<void(int)> done;
    };
    void startNext();
    void sendNow(const Run& run);
    void finishRun(const QList<Json>& sent, const std::function<void(int)>& done);
    void store(const QList<Json>& bodies);
    void remember(const Json& body, SendTry tried);

    UserStore& m_store;
    std::function<QString()> m_site;
    QString m_version;
    HttpClientFactory m_clients;
    std::optional<Json> m_lastQueued;
    QHash<QByteArray, SendTry> m_tries; // by the body's JSON text
    std::deque<Run> m_chain;            // the front runs
    std::unique_ptr<HttpClient> m_client;
};

} // namespace qf
