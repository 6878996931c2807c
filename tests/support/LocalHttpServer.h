#pragma once
// An HTTP/1.1 server on 127.0.0.1 and a port the system picks, for tests that need the network.
// Start it in the test, give the client url(path), stop it (or let it go out of scope) at the end.
//
// Each path answers with a Reply set by route(); unknown paths get 404. A Reply can carry any
// status, headers and body, wait before the head (delayMs), send its body in timed pieces
// (chunkSize and chunkIntervalMs), or stall after part of it (stallAfter: the head and that many
// body bytes, then silence with the connection held open). A "Range: bytes=a-b" request gets 206
// with that slice when the Reply allows ranges. Every request is counted and kept (method, path,
// headers) for the test to check. Each answer closes its connection.

#include <map>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace qf::test {

class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;            // wait before the head (precise timers: never early)
        qint64 stallAfter = -1;     // >= 0: send this many body bytes, then nothing more
        int chunkSize = 0;          // > 0: send the body in pieces of this size...
        int chunkIntervalMs = 0;    // ...this far apart
        bool ranges = true;         // honour "Range: bytes=a-b" with 206 and Content-Range
        bool announceLength = true; // send Content-Length
    };

    struct Request
    {
        QByteArray method;
        QString path; // without the query
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const; // case-insensitive; empty when absent
    };

    explicit LocalHttpServer(QObject* parent = nullptr);
    ~LocalHttpServer() override;

    // Listens on 127.0.0.1, port 0. False when the system refuses.
    bool start();
    // Closes the listener and every open connection, stalled ones included.
    void stop();

    quint16 port() const;
    // "http://127.0.0.1:<port>" + path (path begins with "/").
    QUrl url(const QString& path) const;
    QString baseUrl() const;

    // The answer for an exact path.
    void route(const QString& path, Reply reply);
    void route(const QString& path, int status, QByteArray body);

    int requestCount(const QString& path) const;
    int totalRequests() const { return static_cast<int>(m_requests.size()); }
    const QList<Request>& requests() const { return m_requests; }

Q_SIGNALS:
    void requestReceived(const QString& path);

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);
    void sendPiece(QPointer<QTcpSocket> socket, QByteArray rest, int chunkSize, int intervalMs);

    QTcpServer m_server;
    std::map<QString, Reply> m_routes;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
};

} // namespace qf::test
