#pragma once
// One running program per user and data root. A start first offers its arguments to a program
// already running there over a local socket; when one takes them this start ends. Otherwise it
// becomes the one that answers later starts. A socket left by a killed run is taken over; nothing
// here ever refuses a start or waits for long.

#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace qf::host {

class RunningInstance : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        Handed,  // a running program took the arguments: this start ends
        Serving, // this program now answers later starts
        Alone,   // neither (the name could not be taken): start anyway, without answering
    };

    // The server name for a user and a data root: the same pair always gives the same name, and a
    // test with its own data root never meets the user's program.
    static QString serverName(const QString& user, const QString& dataRoot);
    // Where the socket of a name lives: the user's own runtime folder when there is one (no other
    // user can take the name there), else the system's temporary folder.
    static QString socketPath(const QString& name);

    // `name` as serverName gives it.
    explicit RunningInstance(const QString& name, QObject* parent = nullptr);
    ~RunningInstance() override;

    // Offers `arguments` (the program name first) to a running program, waiting at most
    // `waitMs` for its answer; else starts serving. Call once, before the window shows.
    Outcome claim(const QStringList& arguments, int waitMs = 2000);
    const QString& path() const { return m_path; }

Q_SIGNALS:
    // A later start's arguments, program name first.
    void arrived(const QStringList& arguments);

private:
    bool handOver(const QStringList& arguments, int waitMs);
    bool serve();
    void take(QLocalSocket* socket);

    QString m_path;
    QLocalServer* m_server = nullptr;
};

// The framed message a start sends: its arguments. Exposed for tests of what a peer may send.
QByteArray encodeArrival(const QStringList& arguments);
// Reads a whole message from the front of `buffer`: the arguments once complete, removing them from
// the buffer; nothing while more bytes are needed. Sets `refused` for a message that is too large or
// not one of ours (the peer is then dropped).
std::optional<QStringList> decodeArrival(QByteArray& buffer, bool& refused);

} // namespace qf::host
