#include "RunningInstance.h"

#include <memory>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

namespace qf::host {

namespace {

constexpr quint32 kMagic = 0x51464c31; // "QFL1"
// Far more than any link; a peer sending more is not one of ours.
constexpr quint32 kMaxMessage = 64 * 1024;
constexpr char kTaken = '\x01';

} // namespace

QByteArray encodeArrival(const QStringList& arguments)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << arguments;
    }
    QByteArray frame;
    QDataStream head(&frame, QIODevice::WriteOnly);
    head.setVersion(QDataStream::Qt_6_4);
    head << kMagic << quint32(body.size());
    return frame + body;
}

std::optional<QStringList> decodeArrival(QByteArray& buffer, bool& refused)
{
    refused = false;
    if (buffer.size() < 8)
        return std::nullopt;
    QDataStream head(buffer);
    head.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint32 size = 0;
    head >> magic >> size;
    if (magic != kMagic || size > kMaxMessage) {
        refused = true;
        return std::nullopt;
    }
    if (quint32(buffer.size() - 8) < size)
        return std::nullopt;
    const QByteArray body = buffer.mid(8, qsizetype(size));
    buffer.remove(0, 8 + qsizetype(size));
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_4);
    QStringList arguments;
    in >> arguments;
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        refused = true;
        return std::nullopt;
    }
    return arguments;
}

QString RunningInstance::serverName(const QString& user, const QString& dataRoot)
{
    const QByteArray key = user.toUtf8() + '\n' + QDir::cleanPath(dataRoot).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("quillfold-") + QString::fromLatin1(digest);
}

QString RunningInstance::socketPath(const QString& name)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return QDir(runtime).filePath(name);
    return QDir(QDir::tempPath()).filePath(name);
}

RunningInstance::RunningInstance(const QString& name, QObject* parent) : QObject(parent), m_path(socketPath(name)) {}

RunningInstance::~RunningInstance() = default;

RunningInstance::Outcome RunningInstance::claim(const QStringList& arguments, int waitMs)
{
    // Two starts at once: the lock makes one of them the server and the other its first caller.
    // A lock left by a killed run is stale and taken over by QLockFile.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(5000);
    // Without the lock (a start that hangs while holding it) this one still goes on.
    (void)lock.tryLock(waitMs);
    if (handOver(arguments, waitMs))
        return Outcome::Handed;
    return serve() ? Outcome::Serving : Outcome::Alone;
}

bool RunningInstance::handOver(const QStringList& arguments, int waitMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(waitMs))
        return false;
    socket.write(encodeArrival(arguments));
    if (!socket.waitForBytesWritten(waitMs))
        return false;
    // The running program answers once it has the arguments; a program that hangs or drops the
    // connection took nothing, and this start goes on by itself.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(waitMs))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

bool RunningInstance::serve()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path)) {
        // Nobody answered on the name, so what holds it is a socket of a run that ended badly.
        QLocalServer::removeServer(m_path);
        if (!m_server->listen(m_path)) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            take(socket);
    });
    return true;
}

void RunningInstance::take(QLocalSocket* socket)
{
    socket->setParent(this);
    auto buffer = std::make_shared<QByteArray>();
    QPointer<QLocalSocket> guard(socket);
    const auto read = [this, guard, buffer] {
        if (!guard)
            return;
        buffer->append(guard->readAll());
        bool refused = false;
        const std::optional<QStringList> arguments = decodeArrival(*buffer, refused);
        if (refused) {
            guard->abort();
            guard->deleteLater();
            return;
        }
        if (!arguments)
            return;
        guard->putChar(kTaken);
        guard->flush();
        guard->disconnectFromServer();
        Q_EMIT arrived(*arguments);
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that connects and says nothing is dropped after a while.
    QTimer::singleShot(5000, socket, [guard] {
        if (guard)
            guard->abort();
    });
    read();
}

} // namespace qf::host
