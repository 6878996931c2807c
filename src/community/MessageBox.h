#pragma once
// The site's messages on what was decided about the user's notes and removal requests. Each
// signature ID has its own message file under a box id; the messages are kept in the setting
// "note_messages" and the ids the user has seen in "note_messages_seen".

#include <functional>
#include <memory>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/Json.h"
#include "platform/net/HttpClient.h"

namespace qf {

class Community;
class UserStore;

struct NoteMessage
{
    QString id;       // at most 80
    QString at;       // at most 40; the display order sorts on it
    QString kind;     // "request" or "note"
    QString nid;      // at most 40
    QString page;     // at most 120
    QString lang;     // at most 10
    QString about;    // at most 120
    QString decision; // "kept", "removed", "restored" or "not_translated"
    QString reason;   // at most 600
    QString box;      // the box id it came from; empty for messages stored before boxes were kept

    // The nine message keys in order, then "box" when known.
    Json toJson() const;
    bool operator==(const NoteMessage&) const = default;
};

// The messages of a message file or of the stored setting, in list order; never fails.
QList<NoteMessage> parseMessages(const QByteArray& utf8);

// The box id of a signature ID's key fingerprint: 16 lower-case hex digits.
QString messageBoxId(const QString& fingerprint);

class MessageBox
{
public:
    explicit MessageBox(UserStore& store);

    // Fetches the message files of every signature ID on the device, deleted ones included,
    // through the community's site and client factory.
    void fetch(Community& community, std::function<void(bool)> done);
    // Fetches the message file of every fingerprint (repeats and empty ones left out) from the
    // site; `done` gets true when at least one was answered (200 or 404). A box whose request
    // failed keeps its stored messages. Nothing is written when no box answered. The MessageBox
    // may go before `done` runs; the store must stay.
    void fetch(const QStringList& fingerprints, const QString& site, const HttpClientFactory& clients,
               std::function<void(bool)> done);

    // The kept messages, greatest "at" first.
    QList<NoteMessage> all();
    int unread();
    // Records every kept message as seen; writes only when that changes the seen list.
    void markAllSeen();
    void keep(const QList<NoteMessage>& messages);

private:
    QSet<QString> seen();

    UserStore& m_store;
};

} // namespace qf
