#pragma once
// The credential storage of the platform through QtKeychain (the Secret Service on Linux, the
// Keychain on macOS). Entries live under one service name; binary secrets are stored as such.

#include <QString>

#include "community/CredentialStore.h"

namespace qf {

class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Quillfold"));

    void read(const QString& name, ReadDone done) override;
    void write(const QString& name, const QByteArray& secret, WriteDone done) override;

private:
    QString m_service;
};

} // namespace qf
