#pragma once
// A user database in a temporary file with the community store on its connection, an in-memory
// credential storage and a clock tests move by hand.

#include <memory>

#include <QTest>

#include <gtest/gtest.h>

#include "community/CommunityStore.h"
#include "community/CredentialStore.h"
#include "community/KeyVault.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "support/TempDir.h"

namespace qf::test {

struct CommunityFixture
{
    TempDir dir;
    qint64 now = 1'700'000'000'000;
    int changes = 0;
    MemoryCredentialStore credentials;
    std::unique_ptr<UserStore> user;
    std::unique_ptr<KeyVault> vault;
    std::unique_ptr<CommunityStore> store;

    QString dbPath() const { return dir.path(QStringLiteral("user.sqlite")); }

    void open(bool unlock = true)
    {
        store.reset();
        user.reset();
        user = std::make_unique<UserStore>(
            SqlDatabase::openReadWrite(dbPath()), [] {}, [this] { return now; });
        vault = std::make_unique<KeyVault>(credentials);
        store = std::make_unique<CommunityStore>(
            user->db(), *vault, [this] { ++changes; }, [this] { return now; });
        if (unlock) {
            ASSERT_TRUE(unlockVault().isOk());
        }
    }

    Status unlockVault()
    {
        std::optional<Status> result;
        vault->unlock([&](Status status) { result = status; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        return result.value_or(Status::failure(ErrorKind::Other, QStringLiteral("no answer")));
    }

    // Every byte of the database file and its journal files.
    QByteArray fileBytes() const
    {
        QByteArray all;
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")})
            if (dir.exists(QStringLiteral("user.sqlite") + suffix))
                all += dir.read(QStringLiteral("user.sqlite") + suffix);
        return all;
    }
};

} // namespace qf::test
