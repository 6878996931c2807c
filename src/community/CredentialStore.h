#pragma once
// The platform's secure credential storage (the user's keychain), behind a small asynchronous
// interface: every answer comes later on the interface thread, never inside the call. A storage
// that cannot be reached answers an Error of kind Keychain; nothing falls back to plain files.

#include <functional>
#include <map>
#include <optional>

#include <QByteArray>
#include <QString>

#include "platform/Result.h"

namespace qf {

class CredentialStore
{
public:
    // The secret, or nothing when the storage holds no entry of that name.
    using ReadDone = std::function<void(Result<std::optional<QByteArray>>)>;
    using WriteDone = std::function<void(Status)>;

    virtual ~CredentialStore() = default;

    virtual void read(const QString& name, ReadDone done) = 0;
    virtual void write(const QString& name, const QByteArray& secret, WriteDone done) = 0;
};

// The message key of a storage that did not answer.
inline constexpr const char* keyringUnavailableKey = "app.keyring_unavailable";

// Keeps secrets in memory; for tests. While `reachable` is false every call fails like a
// keyring that does not answer.
class MemoryCredentialStore : public CredentialStore
{
public:
    void read(const QString& name, ReadDone done) override;
    void write(const QString& name, const QByteArray& secret, WriteDone done) override;

    bool reachable = true;
    int reads = 0;
    int writes = 0;
    std::map<QString, QByteArray> entries;
};

} // namespace qf
