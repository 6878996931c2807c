// The notes facet built on its own: a user store in memory, no packs, and a host that records what
// the facet asks of the rest of the program.
#include "state/notes/Notes.h"

#include <memory>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "community/Community.h"
#include "community/CredentialStore.h"
#include "community/MessageBox.h"
#include "community/PageParser.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

class NotesTest : public ::testing::Test
{
protected:
    // make() uses this, the keeper and the fields, so notes has to stay the last member: members
    // are built in declaration order, whatever the order written here.
    NotesTest() : platform(dir.path()), keeper(platform, {}), user(SqlDatabase::openMemory(), [] {}), notes(make()) {}

    std::unique_ptr<Notes> make()
    {
        NotesHost host;
        host.credentials = [] { return std::make_unique<MemoryCredentialStore>(); };
        // A key that was not set answers nullopt, so the facet's own defaults apply.
        host.setting = [this](Setting key) -> std::optional<QString> {
            const auto found = settings.find(key);
            return found == settings.end() ? std::nullopt : std::optional<QString>(found->second);
        };
        host.setSwitch = [this](Setting key, bool on) { settings[key] = on ? u"on"_s : u"off"_s; };
        host.bookSlug = [](int book) { return book == 43 ? std::optional<QString>(u"john"_s) : std::nullopt; };
        host.bookOfSlug = [](const QString& slug) { return slug == u"john"_s ? std::optional<int>(43) : std::nullopt; };
        host.clock = [] { return QDateTime(QDate(2026, 12, 19), QTime(12, 0), Qt::UTC); };
        host.notify = [this] { ++notified; };
        host.userStoreWritten = [] {};
        // Runs the continuation at once, so no test here has to wait for a core.
        host.whenCoreReady = [](std::function<void()> then) { then(); };
        host.returnStart = [this] { return returnStart; };
        host.contact = [this](bool reached) { contacts.append(reached); };
        // Always grants the stamp and counts the request, so a count of zero shows that the facet
        // never asked.
        host.takeDailyNotes = [this] {
            ++stampsTaken;
            return true;
        };
        return std::make_unique<Notes>(keeper, fields, std::move(host));
    }

    // Returns the new note's id, or 0 when there is no store to write to.
    qint64 addJohn316() { return notes->addNote(Ref{43, 3, 16}, u"en"_s, u"So loved"_s, u"overview"_s, u"verse"_s); }

    test::TempDir dir;
    test::FakePlatform platform;
    DatabaseKeeper keeper;
    MirrorFields fields;
    UserStore user;
    std::map<Setting, QString> settings;
    bool returnStart = false;
    int notified = 0;
    int stampsTaken = 0;
    QList<bool> contacts;
    std::unique_ptr<Notes> notes;
};

TEST_F(NotesTest, BeforeTheStoreItAnswersEmptyAndWritesNothing)
{
    // Watches from before the first call, so a signal sent for a write that did not happen is
    // caught.
    QSignalSpy changed(notes.get(), &Notes::notesChanged);
    EXPECT_EQ(addJohn316(), 0);
    notes->deleteNote(1);
    notes->markMessagesSeen();
    EXPECT_EQ(notes->ownNoteCount(), 0);
    EXPECT_TRUE(notes->ownNotes().isEmpty());
    EXPECT_TRUE(notes->noteMessages().isEmpty());
    EXPECT_FALSE(notes->communityReady());
    // With no store to ask, others' notes count as shown.
    EXPECT_TRUE(notes->showOthersNotes());
    EXPECT_FALSE(notes->hideCommentHere(Comment{}));

    // The outer optional tells whether the callback ran at all, the Result whether it failed, and
    // the inner optional whether there is a report.
    std::optional<Result<std::optional<PublishReport>>> sent;
    notes->sendNotesNow({1}, [&](Result<std::optional<PublishReport>> result) { sent = std::move(result); });
    // No events are processed in between, so the callback must have run before sendNotesNow
    // returned.
    ASSERT_TRUE(sent.has_value());
    EXPECT_FALSE(sent->isOk());

    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(user.notes().isEmpty());
}

TEST_F(NotesTest, EachWriteIsStoredThenTold)
{
    notes->attach(user);
    QSignalSpy changed(notes.get(), &Notes::notesChanged);

    const qint64 id = addJohn316();
    ASSERT_GT(id, 0);
    EXPECT_EQ(user.note(id)->text, u"So loved"_s);
    EXPECT_EQ(notes->ownNotes(Ref{43, 3, 16}).size(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(notified, 1);

    // Copied before the delete, because restoreNote needs the whole note once the stored one is
    // gone.
    const OutboxNote kept = *notes->ownNote(id);
    notes->deleteNote(id);
    EXPECT_EQ(notes->ownNoteCount(), 0);
    // The note returns under its old id, so anything that refers to it by id still finds it.
    EXPECT_EQ(notes->restoreNote(kept), id);
    EXPECT_EQ(notes->ownNote(id)->text, u"So loved"_s);
    // Add, delete and restore are three writes, and each gives exactly one signal and one call to
    // the host.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(notified, 3);
}

TEST_F(NotesTest, TheEngineTakesTheSiteSettingAndWhileOfflineReadyNotesWait)
{
    // Has to be set before makeCommunity, which takes the site from the settings.
    settings[Setting::CommunitySite] = u"https://notes.example"_s;
    fields.offline = true;
    notes->attach(user);
    notes->makeCommunity();
    ASSERT_TRUE(notes->communityReady());
    EXPECT_EQ(notes->site(), u"https://notes.example"_s);

    const qint64 id = addJohn316();
    std::optional<Result<std::optional<PublishReport>>> sent;
    notes->sendNotesNow({id}, [&](Result<std::optional<PublishReport>> result) { sent = std::move(result); });
    ASSERT_TRUE(sent.has_value());
    ASSERT_TRUE(sent->isOk());
    // Being offline is not an error: the result is ok but holds no report, and the note stays
    // Ready to be sent later.
    EXPECT_FALSE(sent->value().has_value());
    EXPECT_EQ(user.note(id)->status, NoteStatus::Ready);
    // No contact is reported, neither reached nor failed, since none was tried.
    EXPECT_TRUE(contacts.isEmpty());

    QSignalSpy comments(notes.get(), &Notes::commentsChanged);
    notes->setShowOthersNotes(false);
    EXPECT_FALSE(notes->showOthersNotes());
    // Hiding others' notes changes which comments are shown, so views of them have to be told
    // once.
    EXPECT_EQ(comments.count(), 1);
}

TEST_F(NotesTest, TheDailyCheckTakesNoStampWhenItMayNotRun)
{
    struct Case
    {
        const char* name;
        bool returning;
        bool pullOn;
        bool offline;
        QString site;
    };
    // Each row blocks the check for one reason. The first, for example, has the pull on, a site
    // and a connection, so only the return start can stop it.
    const Case cases[] = {
        {"a return start", true, true, false, u"https://notes.example"_s},
        {"the daily pull off", false, false, false, u"https://notes.example"_s},
        {"offline", false, true, true, u"https://notes.example"_s},
        {"no site", false, true, false, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings[Setting::CommunitySite] = c.site;
        // A new facet for each row, made after the site is set, so that no engine from the row
        // before is used.
        notes = make();
        notes->attach(user);
        notes->makeCommunity();
        returnStart = c.returning;
        fields.offline = c.offline;
        // Goes through the facet rather than the settings map, so the switch is also shown to read
        // back as written.
        notes->setDailyNotesPull(c.pullOn);
        EXPECT_EQ(notes->dailyNotesPull(), c.pullOn);
        bool done = false;
        notes->dailyNotesCheck([&done] { done = true; });
        // The caller may be waiting on this callback, so a skipped check still has to call it, and
        // at once.
        EXPECT_TRUE(done);
        // The count is not reset between rows, so one stamp taken in any of them fails the rest. A
        // stamp spent on a check that cannot run would use up the day.
        EXPECT_EQ(stampsTaken, 0);
    }
}

} // namespace
} // namespace qf
