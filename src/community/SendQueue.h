#pragma once
// The queue of feedback notes, reports and block notices for the site's feedback address, kept in
// the setting "reports_waiting". A body leaves the queue only when the site has taken it (200) or
// turned it down for good (400), so nothing is lost while the network or Offline stops it. Sends
// run one after another; a send reads the queue again before storing, so bodies queued meanwhile
// survive it.

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>

#include "community/PageParser.h"
#include "platform/Json.h"
#include "platform/net/HttpClient.h"

namespace qf {

class UserStore;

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
    // gets the number of bodies left waiting.
    void send(std::optional<Json> only, std::function<void(int)> done);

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

    UserStore& m_store;
    std::function<QString()> m_site;
    QString m_version;
    HttpClientFactory m_clients;
    std::optional<Json> m_lastQueued;
    std::deque<Run> m_chain; // the front runs
    std::unique_ptr<HttpClient> m_client;
};

} // namespace qf
