/*
 * Each answer is settled at the moment of the call and delivered by a zero timer on the
 * application object, so the callback runs from the event loop.
 */
#include "community/CredentialStore.h"

#include <QCoreApplication>
#include <QTimer>

namespace qf {

namespace {

Error unreachable()
{
    return Error{ErrorKind::Keychain, QString::fromLatin1(keyringUnavailableKey), QStringLiteral("no keyring")};
}

} // namespace

void MemoryCredentialStore::read(const QString& name, ReadDone done)
{
    ++reads;
    Result<std::optional<QByteArray>> answer = unreachable();
    if (reachable) {
        const auto found = entries.find(name);
        // An absent name is a successful, empty answer, distinct from the error.
        answer = found == entries.end() ? std::optional<QByteArray>() : std::optional<QByteArray>(found->second);
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done), answer] { done(answer); });
}

void MemoryCredentialStore::write(const QString& name, const QByteArray& secret, WriteDone done)
{
    ++writes;
    Status status = reachable ? Status::ok() : Status(unreachable());
    // A refused write leaves the earlier entry as it was.
    if (reachable)
        entries[name] = secret;
    QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done), status] { done(status); });
}

} // namespace qf
