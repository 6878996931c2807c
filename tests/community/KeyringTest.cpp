// Against a real Secret Service: run by its own CTest entry inside dbus-run-session with a
// gnome-keyring-daemon; skipped anywhere else.
#include <QTest>

#include <gtest/gtest.h>

#include "community/CredentialStore.h"
#include "community/DeviceKey.h"
#include "community/KeyVault.h"
#include "community/KeychainCredentialStore.h"

using namespace qf;

namespace {

bool underSecretService()
{
    return qEnvironmentVariableIsSet("QF_KEYRING_TEST");
}

} // namespace

TEST(Keyring, VaultKeyIsMadeOnceAndKeptBySecretService)
{
    if (!underSecretService())
        GTEST_SKIP() << "needs the keyring session of its own CTest entry";
    const QString service = QStringLiteral("Quillfold test ") + QString::fromLatin1(secureRandomBytes(4).toHex());
    KeychainCredentialStore keychain(service);

    std::optional<Status> unlocked;
    KeyVault first(keychain);
    // The daemon may still be registering its service just after it started.
    for (int attempt = 0; attempt < 5 && !(unlocked && unlocked->isOk()); ++attempt) {
        if (attempt > 0)
            QTest::qWait(300);
        unlocked.reset();
        first.unlock([&](Status status) { unlocked = status; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return unlocked.has_value(); }, 20000));
    }
    ASSERT_TRUE(unlocked->isOk()) << unlocked->toString().toStdString();
    const QString sealed = first.seal(QStringLiteral("secret hex"), QStringLiteral("fp"));

    // A second vault (the next start) reads the same key back from the keyring.
    unlocked.reset();
    KeyVault second(keychain);
    second.unlock([&](Status status) { unlocked = status; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return unlocked.has_value(); }, 20000));
    ASSERT_TRUE(unlocked->isOk());
    EXPECT_EQ(second.open(sealed, QStringLiteral("fp")), QStringLiteral("secret hex"));
    EXPECT_EQ(second.open(sealed, QStringLiteral("other")), std::nullopt);
}

TEST(Keyring, NoSecretServiceIsAKeychainError)
{
    if (underSecretService())
        GTEST_SKIP() << "a keyring is running";
    // No session bus here (or one without a Secret Service): QtKeychain answers an error.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillfold-test-bus");
    KeychainCredentialStore keychain(QStringLiteral("Quillfold test"));
    std::optional<Status> unlocked;
    KeyVault vault(keychain);
    vault.unlock([&](Status status) { unlocked = status; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return unlocked.has_value(); }, 30000));
    ASSERT_FALSE(unlocked->isOk());
    EXPECT_EQ(unlocked->error().kind, ErrorKind::Keychain);
    EXPECT_FALSE(vault.ready());
}
