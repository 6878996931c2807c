/*
 * Reads one request per connection, looks up its path in the routes and writes the reply on
 * timers, all through the event loop of the thread it lives in. onConnection hooks up each socket,
 * onReadable gathers bytes until head and body are complete, answer builds the head, and sendPiece
 * writes the body and closes. Sockets can vanish between these steps, so timers and the socket
 * list hold them through QPointer. A test must keep its event loop running for anything to be
 * answered.
 */
#include "support/LocalHttpServer.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace qf::test {

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    default:
        // A status without an entry still gets a word, so the status line keeps its usual three
        // parts.
        return "Status";
    }
}

} // namespace

QByteArray LocalHttpServer::Request::header(const QByteArray& name) const
{
    // With repeated headers the first one wins.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

LocalHttpServer::LocalHttpServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

LocalHttpServer::~LocalHttpServer()
{
    stop();
}

bool LocalHttpServer::start()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void LocalHttpServer::stop()
{
    m_server.close();
    // The sockets are deleted at once instead of by deleteLater, so none outlives this call.
    // Delayed answers and pieces still waiting then find a null pointer and do nothing.
    const auto sockets = m_sockets;
    m_sockets.clear();
    for (const auto& socket : sockets) {
        if (socket) {
            socket->abort();
            delete socket.data();
        }
    }
}

quint16 LocalHttpServer::port() const
{
    return m_server.serverPort();
}

QString LocalHttpServer::baseUrl() const
{
    return u"http://127.0.0.1:%1"_s.arg(port());
}

QUrl LocalHttpServer::url(const QString& path) const
{
    return QUrl(baseUrl() + path);
}

void LocalHttpServer::route(const QString& path, Reply reply)
{
    m_routes[path] = std::move(reply);
}

void LocalHttpServer::route(const QString& path, int status, QByteArray body)
{
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    route(path, std::move(reply));
}

int LocalHttpServer::requestCount(const QString& path) const
{
    int count = 0;
    for (const Request& request : m_requests)
        count += request.path == path ? 1 : 0;
    return count;
}

void LocalHttpServer::onConnection()
{
    // Several connections may be waiting when the signal arrives, so the queue is emptied each
    // time.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_sockets.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        // The list entry is not removed when the socket goes; its QPointer turns null, which
        // stop() checks.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LocalHttpServer::onReadable(QTcpSocket* socket)
{
    // Anything that arrives after a complete request is read and dropped, so a connection cannot
    // bring a second one.
    if (socket->property("qf_answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property("qf_buffer").toByteArray() + socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    // A request may arrive in several pieces. What has come so far stays in a property on the
    // socket, and the next call starts parsing again from the front.
    if (headEnd < 0) {
        socket->setProperty("qf_buffer", buffer);
        return;
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    // The query is cut off, so "/a?b=1" matches the route "/a".
    request.path = QString::fromUtf8(first.value(1)).section(u'?', 0, 0);
    qsizetype bodyLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            bodyLength = value.toLongLong();
    }
    // The 4 is the blank line that ends the head. With headEnd 50 and Content-Length 10 the
    // request is complete at 64 bytes; without that header the body counts as empty.
    if (buffer.size() < headEnd + 4 + bodyLength) {
        socket->setProperty("qf_buffer", buffer);
        return;
    }
    request.body = buffer.mid(headEnd + 4, bodyLength);
    socket->setProperty("qf_answered", true);
    socket->setProperty("qf_buffer", QByteArray());
    // Stored before the signal, so a slot already finds the request in requests().
    m_requests.append(request);
    Q_EMIT requestReceived(request.path);
    answer(socket, request);
}

void LocalHttpServer::answer(QTcpSocket* socket, const Request& request)
{
    const auto found = m_routes.find(request.path);
    Reply reply = found != m_routes.end() ? found->second : Reply{404, "not found", {}, 0, -1, 0, 0, true, true};

    QByteArray body = reply.body;
    int status = reply.status;
    QList<QPair<QByteArray, QByteArray>> headers = reply.headers;
    static const QRegularExpression rangePattern(u"^bytes=(\\d+)-(\\d*)$"_s);
    const auto range = rangePattern.match(QString::fromLatin1(request.header("Range")));
    // Only a single range with a start is matched; "bytes=-5" or a list of ranges gets the whole
    // body with 200.
    if (reply.ranges && status == 200 && range.hasMatch()) {
        const qint64 from = range.captured(1).toLongLong();
        const qint64 to = range.captured(2).isEmpty() ? body.size() - 1
                                                      : qMin<qint64>(range.captured(2).toLongLong(), body.size() - 1);
        if (from >= body.size() || from > to) {
            status = 416;
            headers.append({"Content-Range", "bytes */" + QByteArray::number(body.size())});
            body.clear();
        } else {
            status = 206;
            headers.append({"Content-Range", "bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) + '/' +
                                                 QByteArray::number(body.size())});
            body = body.mid(from, to - from + 1);
        }
    }

    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\n";
    // The length is that of the range slice but not of a stalled part, so a client of a stalling
    // reply goes on waiting for the rest.
    if (reply.announceLength)
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";

    const bool stall = reply.stallAfter >= 0;
    const QByteArray sent = stall ? body.left(reply.stallAfter) : body;
    // The client may disconnect during the delay, which deletes the socket; the guard is then
    // null.
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(reply.delayMs, Qt::PreciseTimer, this, [this, guarded, head, sent, stall, reply] {
        if (!guarded)
            return;
        guarded->write(head);
        if (stall) {
            guarded->write(sent);
            return;
        }
        sendPiece(guarded, sent, reply.chunkSize, reply.chunkIntervalMs);
    });
}

// Sends one piece and sets a timer for the rest: 10 bytes in pieces of 4 go out as 4, 4 and 2. A
// chunk size of 0 sends everything at once.
void LocalHttpServer::sendPiece(QPointer<QTcpSocket> socket, QByteArray rest, int chunkSize, int intervalMs)
{
    if (!socket)
        return;
    if (chunkSize <= 0 || rest.size() <= chunkSize) {
        socket->write(rest);
        // disconnectFromHost waits until the written bytes have gone out, so the last piece is not
        // cut off.
        socket->disconnectFromHost();
        return;
    }
    socket->write(rest.left(chunkSize));
    QTimer::singleShot(intervalMs, Qt::PreciseTimer, this,
                       [this, socket, rest = rest.mid(chunkSize), chunkSize, intervalMs] {
                           sendPiece(socket, rest, chunkSize, intervalMs);
                       });
}

} // namespace qf::test
