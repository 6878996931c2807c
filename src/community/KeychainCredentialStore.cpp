/*
 * Reads and writes named secrets through asynchronous QtKeychain jobs. Each call sets up one job,
 * connects its finished signal and starts it; the answer reaches the caller through the done
 * callback. The handlers capture only that callback, so this object may go before the answer
 * comes.
 */
#include "community/KeychainCredentialStore.h"

#include <qt6keychain/keychain.h>

namespace qf {

namespace {

Error keychainError(const QKeychain::Job& job)
{
    return Error{ErrorKind::Keychain, QString::fromLatin1(keyringUnavailableKey), job.errorString()};
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

void KeychainCredentialStore::read(const QString& name, ReadDone done)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    // The job deletes itself after finishing, so nothing here owns it.
    job->setAutoDelete(true);
    // Without a secure backend the job fails instead of using plain-text storage.
    job->setInsecureFallback(false);
    job->setKey(name);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* finished) {
        auto* reader = static_cast<QKeychain::ReadPasswordJob*>(finished);
        // A missing entry is a success with an empty optional, not an error. KeyVault relies on
        // the difference: it creates a new key only in that case.
        if (reader->error() == QKeychain::NoError)
            done(std::optional<QByteArray>(reader->binaryData()));
        else if (reader->error() == QKeychain::EntryNotFound)
            done(std::optional<QByteArray>());
        else
            done(keychainError(*reader));
    });
    job->start();
}

void KeychainCredentialStore::write(const QString& name, const QByteArray& secret, WriteDone done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(name);
    job->setBinaryData(secret);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* finished) {
        done(finished->error() == QKeychain::NoError ? Status::ok() : Status(keychainError(*finished)));
    });
    job->start();
}

} // namespace qf
