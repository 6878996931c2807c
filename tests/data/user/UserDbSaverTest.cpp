/*
 * Checks that a saver with a zero delay flushes before changed() returns, and that a failed flush
 * leaves it dirty until a later save succeeds. The callbacks only count and record, so no disk is
 * involved. The second test uses changed() as the change hook of a real store.
 */
#include "data/user/UserDbSaver.h"

#include <QList>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "data/user/UserStoreTestSupport.h"
#include "platform/Errors.h"

using namespace qf;
using namespace qf::test;

TEST(UserDbSaver, FlushesOnEveryChangeAndRetriesAfterAFailure)
{
    int flushes = 0;
    bool fail = false;
    QList<Error> errors;
    UserDbSaver saver(
        [&] {
            ++flushes;
            return fail ? Status::failure(ErrorKind::Io, QStringLiteral("disk")) : Status::ok();
        },
        std::chrono::milliseconds(0), [&](const Error& error) { errors.append(error); });

    EXPECT_TRUE(saver.saveNow().isOk());
    EXPECT_EQ(flushes, 0) << "a clean saver does not flush";
    EXPECT_TRUE(saver.saveNow(true).isOk());
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(saver.saves(), 1);

    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(saver.changed().isOk());
    EXPECT_EQ(flushes, 11);
    EXPECT_EQ(saver.changes(), 10);
    EXPECT_FALSE(saver.dirty());

    fail = true;
    EXPECT_FALSE(saver.changed().isOk());
    EXPECT_TRUE(saver.dirty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].kind, ErrorKind::Io);
    // saveNow() hands the failure back as its result without calling the error callback, so errors
    // still holds one entry at the end. The saver stays dirty, so the next saveNow() flushes
    // without being forced.
    EXPECT_FALSE(saver.saveNow().isOk()) << "the failure goes to whoever saves";
    fail = false;
    EXPECT_TRUE(saver.saveNow().isOk());
    EXPECT_FALSE(saver.dirty());
    EXPECT_EQ(errors.size(), 1);
}

TEST(UserDbSaver, IsTheStoresChangeHook)
{
    int flushes = 0;
    UserDbSaver saver([&] { return ++flushes, Status::ok(); }, std::chrono::milliseconds(0), {});
    ManualClock clock;
    UserStore store(
        SqlDatabase::openMemory(), [&] { (void)saver.changed(); }, clock.function());
    // Opening the store may already report changes, so counting starts from here.
    const int afterStart = saver.changes();
    store.setSetting(QStringLiteral("a"), QStringLiteral("1"));
    store.clearSetting(QStringLiteral("a"));
    EXPECT_EQ(saver.changes(), afterStart + 2);
    EXPECT_EQ(flushes, saver.changes());
}
