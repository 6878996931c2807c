// The reader's data as a whole on its own: an in-memory user store attached by hand and host
// functions that record the saving and the settling after a merge.
#include "state/UserData.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/sql/SqlDatabase.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The host functions note their names in one list, so a test checks their order as well as whether
// they ran.
class UserDataTest : public ::testing::Test
{
protected:
    UserDataTest()
    {
        UserDataHost host;
        host.save = [this] { calls << u"save"_s; };
        host.settle = [this] {
            // Noted before the throw, so a failed settling still appears in the list.
            calls << u"settle"_s;
            if (settleFails)
                throw std::runtime_error("settings gone");
        };
        host.merged = [this] { calls << u"merged"_s; };
        data = std::make_unique<UserData>(host);
        setErrorSink(
            [this](const QString&, const QString&, const QString& where, const QString&) { reports << where; });
    }
    // The sink refers to this object and must be removed before its members go.
    ~UserDataTest() override { setErrorSink({}); }

    // Declared before data, so it is destroyed after the object it gets attached to.
    UserStore user{SqlDatabase::openMemory(), [] {}};
    bool settleFails = false;
    QStringList calls;
    QStringList reports;
    std::unique_ptr<UserData> data;
};

TEST_F(UserDataTest, TheBackupIsSavedFirstAndAMergeIsSettledThenTold)
{
    // With no store attached there is no backup text, a merge is refused and no host function
    // runs.
    EXPECT_EQ(data->backupText(), std::nullopt);
    EXPECT_EQ(data->bringIn(u"{}"_s).outcome, BackupIntake::Outcome::Refused);
    EXPECT_TRUE(calls.isEmpty());

    data->attach(user);
    EXPECT_TRUE(data->bytesOnDevice().has_value());
    const std::optional<QString> backup = data->backupText();
    ASSERT_TRUE(backup.has_value());
    // One save belongs to each backup text, so that pending changes are in it.
    EXPECT_EQ(calls, (QStringList{u"save"_s}));

    calls.clear();
    // Text that is not a backup is turned away before settling, so nobody is told of a merge.
    EXPECT_EQ(data->bringIn(u"not a backup"_s).outcome, BackupIntake::Outcome::Refused);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(data->bringIn(*backup).outcome, BackupIntake::Outcome::Merged);
    EXPECT_EQ(calls, (QStringList{u"settle"_s, u"merged"_s}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(UserDataTest, AFailedSettlingKeepsTheMergeAndStillTellsIt)
{
    data->attach(user);
    const QString backup = data->backupText().value();
    // Drops the save noted while making the backup, leaving only the calls of the merge.
    calls.clear();
    settleFails = true;
    // The merge itself stands when settling fails. The outcome and the report carry the failure,
    // and merged is still called.
    EXPECT_EQ(data->bringIn(backup).outcome, BackupIntake::Outcome::MergedThenFailed);
    EXPECT_EQ(calls, (QStringList{u"settle"_s, u"merged"_s}));
    EXPECT_EQ(reports, (QStringList{u"settings import"_s}));
}

} // namespace
} // namespace qf
