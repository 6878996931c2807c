/*
 * Checks how a UserStore keeps settings: writing, reading one, several or all of them, clearing,
 * and who is told about a change. Each test gets a fresh store in memory, whose two callbacks feed
 * a counter for the saver and a list for the listener. A successful write reaches both, a clear
 * reaches only the saver, and a failed write reaches neither. Two tests go past the API with SQL
 * of their own, to force a failure and to plant rows that the API would not write.
 */
#include <memory>

#include <QList>
#include <QPair>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "data/user/UserStoreTestSupport.h"
#include "platform/Errors.h"

using namespace qf;
using namespace qf::test;

namespace {

class UserStoreSettings : public ::testing::Test
{
protected:
    UserStoreSettings()
        : store(std::make_unique<UserStore>(
              SqlDatabase::openMemory(), [this] { ++changes; }, clock.function()))
    {
        // The start of a store makes a change call of its own, so the count goes back to 0 and the
        // tests see only their own writes. The listener is attached after that and hears nothing
        // of the start.
        changes = 0;
        store->onSetting = [this](const QString& key, const QString& value) { heard.append({key, value}); };
    }

    ManualClock clock;
    int changes = 0;
    QList<QPair<QString, QString>> heard;
    // Declared last on purpose of order: the callbacks use the members above, which are built
    // before the store and destroyed after it.
    std::unique_ptr<UserStore> store;
};

} // namespace

TEST_F(UserStoreSettings, WriteReadClear)
{
    const QString key = QStringLiteral("theme");
    EXPECT_EQ(store->setting(key), std::nullopt);
    store->setSetting(key, QStringLiteral("x"));
    EXPECT_EQ(store->setting(key), QStringLiteral("x"));
    EXPECT_EQ(changes, 1);
    store->clearSetting(key);
    EXPECT_EQ(store->setting(key), std::nullopt);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(heard.size(), 1) << "clearing does not tell the listener";
    EXPECT_EQ(store->settingReader()(key), std::nullopt);
}

TEST_F(UserStoreSettings, AnyTextIsStoredAndReadBackUnchanged)
{
    // A null QString equals an empty one, so the first case shows that a value was stored at all:
    // an absent setting would read as nullopt. The text with a NUL inside fails if a length is
    // taken up to the terminator, and the one with quotes fails if values are pasted into the SQL.
    // The long one has 100,000 characters of two UTF-8 bytes each.
    const QString values[] = {
        QString(),
        QStringLiteral(" padded "),
        QStringLiteral("x'); DROP TABLE setting; --"),
        QStringLiteral("line\nbreak\ttab\r\n"),
        QString::fromUtf16(u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA \U0001F600 \u2605"),
        QString(QStringLiteral("nul") + QChar(u'\0') + QStringLiteral("inside")),
        QStringLiteral("{\"v\":1,\"s\":{\"primary\":\"en\"}}"),
        QStringLiteral("%1 %2 ?1 ? :name @x $y"),
        QString(100'000, QChar(u'\u00E9')),
    };
    int i = 0;
    for (const QString& value : values) {
        SCOPED_TRACE(i);
        const QString key = QStringLiteral("k") + QString::number(i++);
        store->setSetting(key, value);
        // Three ways of reading have to agree: the single lookup, the map of all settings and the
        // map of chosen keys.
        EXPECT_EQ(store->setting(key), value);
        EXPECT_EQ(store->allSettings().value(key), value);
        EXPECT_EQ(store->settingsOf({key}).value(key), value);
    }
    // Keys are text like any other.
    store->setSetting(values[2], QStringLiteral("v"));
    EXPECT_EQ(store->setting(values[2]), QStringLiteral("v"));
}

TEST_F(UserStoreSettings, ListenerHearsEveryWriteEvenOfTheSameValue)
{
    store->setSetting(QStringLiteral("layout"), QStringLiteral("side"));
    store->setSetting(QStringLiteral("layout"), QStringLiteral("side"));
    ASSERT_EQ(heard.size(), 2);
    EXPECT_EQ(heard[1], qMakePair(QStringLiteral("layout"), QStringLiteral("side")));
    EXPECT_EQ(changes, 2);
}

TEST_F(UserStoreSettings, FailedWriteTellsNeitherSaverNorListener)
{
    // The trigger makes the INSERT itself fail, so the callbacks must not run until the write has
    // gone through.
    store->db().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON setting WHEN NEW.key='bad' BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_THROW(store->setSetting(QStringLiteral("bad"), QStringLiteral("v")), SqlError);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(UserStoreSettings, SettingsOfGivesOnlyStoredKeys)
{
    const QStringList keys = {QStringLiteral("primary"), QStringLiteral("parallel"), QStringLiteral("theme"),
                              QStringLiteral("layout")};
    EXPECT_TRUE(store->settingsOf(keys).isEmpty());
    // An empty list of keys gives an empty map, not all settings.
    EXPECT_TRUE(store->settingsOf({}).isEmpty());
    store->setSetting(QStringLiteral("primary"), QStringLiteral("en"));
    store->setSetting(QStringLiteral("theme"), QStringLiteral("dark"));
    store->setSetting(QStringLiteral("layout"), QStringLiteral("stack"));
    // Stored but not asked for, while "parallel" is asked for but not stored. Neither may turn up
    // in the result.
    store->setSetting(QStringLiteral("other"), QStringLiteral("1"));
    const QMap<QString, QString> expected = {{QStringLiteral("primary"), QStringLiteral("en")},
                                             {QStringLiteral("theme"), QStringLiteral("dark")},
                                             {QStringLiteral("layout"), QStringLiteral("stack")}};
    EXPECT_EQ(store->settingsOf(keys), expected);

    store->setSetting(QStringLiteral("last_loc"), QStringLiteral("qf:en/jhn/3/16"));
    EXPECT_EQ(store->settingPair(),
              (QMap<QString, QString>{{QStringLiteral("last_loc"), QStringLiteral("qf:en/jhn/3/16")}}));
}

TEST_F(UserStoreSettings, MalformedRowsAreSkippedOrShownAsText)
{
    // Blobs keep their type in a text column; numbers would be turned into text by SQLite.
    store->db().exec(QStringLiteral("INSERT INTO setting(key, value) VALUES ('n', x'3432'), (x'37', 'seven')"));
    // The blob x'3432' holds the bytes of "42" and x'37' the byte of "7". The readers differ on
    // such a value: allSettings() shows it as text, settingsOf() leaves it out and setting()
    // throws a type error.
    const QMap<QString, QString> all = store->allSettings();
    EXPECT_EQ(all.value(QStringLiteral("n")), QStringLiteral("42"));
    EXPECT_FALSE(all.contains(QStringLiteral("7"))) << "a key that is not text is skipped";
    EXPECT_TRUE(store->settingsOf({QStringLiteral("n")}).isEmpty());
    try {
        (void)store->setting(QStringLiteral("n"));
        FAIL() << "a value that is not text is a type error";
    } catch (const QfError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Type);
    }
}

TEST_F(UserStoreSettings, KeepingIsOffOnlyForOff)
{
    EXPECT_TRUE(store->keeping());
    // Only the exact lower-case "off" counts, so "OFF" and the empty text keep the history on, as
    // does a setting that was never written.
    const struct
    {
        const char* value;
        bool keeping;
    } cases[] = {{"off", false}, {"on", true}, {"yes", true}, {"", true}, {"OFF", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        store->setSetting(QStringLiteral("history_on"), QString::fromLatin1(c.value));
        EXPECT_EQ(store->keeping(), c.keeping);
    }
}
