#pragma once
// One stored signature ID and what ties notes to it: note ids, own tags and the test whether a
// comment entry is the user's own.

#include <functional>
#include <memory>

#include <QDateTime>
#include <QSet>
#include <QString>

#include "community/DeviceKey.h"

namespace qf {

struct AuthorId
{
    qint64 id = 0;
    QString label;
    QDateTime created; // local time
    bool isDefault = false;
    bool deleted = false; // marked deleted, or its stored private key is empty
    QString fingerprint;  // 16 hex digits
    QString privateHex;   // empty for a deleted ID

    // The signing key, built once from privateHex; null when privateHex is empty or not a valid
    // key. Errors other than a format error pass on.
    const DeviceKey* key() const;

    bool operator==(const AuthorId& other) const;

private:
    mutable std::shared_ptr<const DeviceKey> m_key;
    mutable bool m_keyBuilt = false;
};

// A new note id: 32 lower-case hex digits from the secure random source.
QString newNid();

// HMAC-SHA-256 under the 32 private-key bytes of the own-tag prefix followed by the note id, as
// its first 16 lower-case hex digits. Throws QfError of kind Format when privateHex is not hex.
QString ownTag(const QString& privateHex, const QString& nid);

// Whether a comment entry is the user's own. `mine` holds the fingerprints of every local ID,
// deleted ones included; sentEntry(poolKey, hash) and sentNid(nid) look into the own-note records.
// An entry with a signer fingerprint is own exactly when mine holds it.
bool entryIsMine(const QString& hash, const QString& signerFp, const QSet<QString>& mine, const QString& nid,
                 const QString& poolKey, const std::function<bool(const QString&, const QString&)>& sentEntry,
                 const std::function<bool(const QString&)>& sentNid);

// 32 bytes from the first 64 hex digits (either case). Throws QfError of kind Format on fewer
// than 64 digits or a non-hex character among them.
QByteArray bytesOfHex(const QString& hex);
// The hex padded on the left with "0" to 64 digits.
QString padHex64(const QString& hex);

} // namespace qf
