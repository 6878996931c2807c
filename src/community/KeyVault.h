#pragma once
// The key that protects signature IDs' private keys at rest. It lives in the credential storage;
// unlock() fetches it once (or makes and stores one on first use) and keeps it in memory for the
// process. Sealed values are "qf1:" + base64 of a 12-byte nonce, the AES-256/GCM ciphertext and
// its tag, bound to a context text (the key's fingerprint), so a sealed key cannot be moved to
// another row unnoticed.

#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/Result.h"

namespace qf {

class CredentialStore;

class KeyVault
{
public:
    explicit KeyVault(CredentialStore& store);
    KeyVault(const KeyVault&) = delete;
    KeyVault& operator=(const KeyVault&) = delete;
    ~KeyVault();

    bool ready() const { return !m_key.isEmpty(); }
    // Runs done(ok) at once when ready; else asks the storage (one request for every waiting
    // caller). A storage that does not answer gives its Keychain error; the vault stays locked
    // and the next unlock() asks again.
    void unlock(std::function<void(Status)> done);

    // Throws QfError(Keychain) while locked.
    QString seal(const QString& secret, const QString& context) const;
    // The secret, or nothing while locked or when the value was not sealed under this key and
    // context (or is damaged).
    std::optional<QString> open(const QString& sealed, const QString& context) const;

    static bool isSealed(const QString& value);

    // The name of the entry in the credential storage.
    static QString entryName();

private:
    void finish(const Status& status);

    CredentialStore& m_store;
    QByteArray m_key;
    std::vector<std::function<void(Status)>> m_waiting;
};

} // namespace qf
