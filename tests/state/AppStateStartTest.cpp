// Starts on damaged data: carried packs restored from the bundle, other packs set aside and offered
// again, an unreadable user database kept untouched until the reader agrees to start fresh, and a
// data folder that cannot be made. Nothing that was whole is lost.
#include <QFile>

#include "AppStateFixture.h"
#include "platform/IoPlatform.h"
#include "platform/diagnostics/SessionLogStore.h"
#include "state/StartSequence.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::AppStateWiring;

// The ways a pack file is found damaged on the device.
enum class Damage
{
    // Destroys the start of the SQLite header, so the file is no longer recognised as a database.
    Overwritten, // its first bytes
    Truncated,
    Emptied,
    SchemaOverwritten, // the table list after an intact header, at the file's own size
};

// Opened for reading and writing, so what the case does not touch stays as it is. The ASSERT
// macros need a void function, and a failure in here leaves only this function, not the test that
// called it.
void damage(const QString& path, Damage how)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    switch (how) {
    case Damage::Overwritten:
        file.write(QByteArray(64, 'x'));
        break;
    case Damage::Truncated:
        // The header survives but describes more pages than the file still holds.
        ASSERT_TRUE(file.resize(file.size() / 2));
        break;
    case Damage::Emptied:
        ASSERT_TRUE(file.resize(0));
        break;
    case Damage::SchemaOverwritten:
        // The SQLite file header takes the first 100 bytes, and the root page of the schema table
        // follows it. Writing from there leaves the header valid and wrecks what it leads to.
        ASSERT_TRUE(file.seek(100));
        file.write(QByteArray(1000, 'x'));
        break;
    }
}

QByteArray contents(const QString& path)
{
    // A file that is missing or cannot be opened gives an empty array, the same as an empty file,
    // so compare against bytes known not to be empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class AppStateStartTest : public AppStateWiring
{
protected:
    QString pack(const QString& name) const { return datasets() + u'/' + name; }

    // A second run on the same device: the state goes, the user database and the packs stay.
    AppState& startAgain(bool coreLater = false)
    {
        // The old state is destroyed before the new one is built, so that two never share the user
        // database. References to the earlier state are dead from here on.
        m_state.reset();
        return start(coreLater);
    }
};

TEST_F(AppStateStartTest, ADamagedCarriedPackIsRestoredFromTheBundleAndTheReaderIsToldOnce)
{
    const struct
    {
        const char* name;
        QString file;
        Damage how;
        // The empty default lets the rows with a single damaged pack leave this out.
        QString also = {}; // a second pack damaged the same way
    } cases[] = {
        {"English overwritten", u"lang_en.sqlite"_s, Damage::Overwritten},
        {"English truncated", u"lang_en.sqlite"_s, Damage::Truncated},
        {"English emptied", u"lang_en.sqlite"_s, Damage::Emptied},
        {"core overwritten", u"core.sqlite"_s, Damage::Overwritten},
        {"core truncated", u"core.sqlite"_s, Damage::Truncated},
        {"English failing its check with header and size intact", u"lang_en.sqlite"_s, Damage::SchemaOverwritten},
        {"both truncated", u"lang_en.sqlite"_s, Damage::Truncated, u"core.sqlite"_s},
    };
    const QString coreTold = u"The shared Bible data on this device was damaged and has been restored."_s;
    const QString englishTold = u"The English (KJV) Bible on this device was damaged and has been restored."_s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins on an empty device. The state goes first because it has the files
        // open; then the packs, the user database and the collected reports of the previous case
        // are cleared.
        m_state.reset();
        QDir(datasets()).removeRecursively();
        QDir().mkpath(datasets());
        QFile::remove(root() + u"/user.sqlite"_s);
        reports.clear();
        // The packs are carried, not installed: the first start has to lay them down in the empty
        // folder itself.
        carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
        AppState& first = start(false);
        ASSERT_TRUE(first.databases().hasData());
        EXPECT_TRUE(first.start().notices().isEmpty());
        // Taken after the first start, so the restored file is later compared with what that start
        // had put there.
        const QByteArray whole = contents(pack(c.file));
        // The theme and the place live in the user database. They are set here to show that
        // restoring a pack leaves the reader's own data alone.
        first.settings().setSetting(u"theme"_s, u"dark"_s);
        first.reading().open(43, 3, 16);

        damage(pack(c.file), c.how);
        if (!c.also.isEmpty())
            damage(pack(c.also), c.how);
        // The variable "first" must not be used after this line, because the state it refers to is
        // gone.
        AppState& state = startAgain();
        EXPECT_TRUE(state.databases().hasData());
        EXPECT_EQ(state.primary(), u"en"_s);
        EXPECT_EQ(contents(pack(c.file)), whole);
        EXPECT_FALSE(QFile::exists(pack(c.file) + u".damaged"_s)) << "kept only until the restored pack opened";
        EXPECT_EQ(state.settings().setting(u"theme"_s), u"dark"_s);
        EXPECT_EQ(state.reading().chapter(), 3);
        // The expected notice follows from the damaged file; the "both truncated" row starts with
        // the English text and gains the one for the core below.
        QStringList told{c.file == u"core.sqlite"_s ? coreTold : englishTold};
        if (!c.also.isEmpty())
            told.append(coreTold);
        // Each restored pack is told once.
        QStringList notices = state.start().notices();
        // Both lists are sorted, so the order of the two notices does not matter here, but a
        // missing or doubled one still fails.
        notices.sort();
        told.sort();
        EXPECT_EQ(notices, told);
        // Telling the reader is not enough: the damage must also reach the collected problem
        // reports.
        EXPECT_TRUE(reports.contains(u"data pack check"_s)) << reports.join(u", "_s).toStdString();
        state.start().dismissNotices();
        EXPECT_TRUE(state.start().notices().isEmpty());

        // Restored once: the next start has nothing to say.
        EXPECT_TRUE(startAgain().start().notices().isEmpty());
    }
}

TEST_F(AppStateStartTest, APackTheBuildDoesNotCarryIsSetAsideAndTheOtherEditionIsSaidToBeShown)
{
    carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
    AppState& first = start(false);
    const QByteArray sv = swedish();
    // Swedish is put on the device after the start and is not among the carried packs, so there is
    // no copy in the bundle to restore it from.
    install(u"lang_sv.sqlite"_s, sv);
    // Records the pack as installed, which gives the next start an entry to remove. Without it the
    // check on installedBuilds below would pass whatever happened.
    first.user()->markInstalled(u"lang_sv.sqlite"_s, QString::fromLatin1(kSiteBuild), sv.size());
    // Makes the damaged pack the chosen primary, which brings about the second notice, on the
    // edition shown instead.
    first.settings().setSetting(u"primary"_s, u"sv"_s);

    damage(pack(u"lang_sv.sqlite"_s), Damage::Truncated);
    AppState& state = startAgain();
    EXPECT_EQ(state.primary(), u"en"_s);
    // The file is renamed, not deleted: it is gone under its own name and found again with
    // ".damaged" behind it.
    EXPECT_FALSE(QFile::exists(pack(u"lang_sv.sqlite"_s)));
    EXPECT_TRUE(QFile::exists(pack(u"lang_sv.sqlite.damaged"_s)));
    EXPECT_FALSE(state.user()->installedBuilds().contains(u"lang_sv.sqlite"_s)) << "offered again by the library";
    // Compared unsorted, so the order counts: first what happened to the pack, then what is shown
    // in its place.
    EXPECT_EQ(state.start().notices(),
              (QStringList{u"The SV Bible on this device was damaged. Download it again in the library."_s,
                           u"SV could not be opened, so English (KJV) is shown instead."_s}));
    // The reader's choice stays for when the edition is back.
    EXPECT_EQ(state.settings().setting(u"primary"_s), u"sv"_s);
}

TEST_F(AppStateStartTest, AnUnreadableUserDatabaseIsKeptUntilTheReaderChoosesAFreshOne)
{
    carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
    // About 3800 bytes of plain text with no SQLite header, so the failure comes from the content
    // and not from a file that is too short.
    const QByteArray garbage = QByteArray("these are not the bytes of a database ").repeated(100);
    QFile file(root() + u"/user.sqlite"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    // Closed before the start so that the bytes are on disk and nothing else holds the file.
    file.close();

    noSites = true; // the fixture must not open the file either
    AppState& state = make();
    bool done = false;
    state.start().init(false, false, [&done] { done = true; });
    // The callback runs for a failed start as well, so its coming says only that the start has
    // ended; startFailure tells how.
    ASSERT_TRUE(waitFor([&done] { return done; }));
    ASSERT_TRUE(state.startFailure());
    EXPECT_EQ(state.startFailure()->kind, StartFailure::Kind::UserStore);
    EXPECT_EQ(state.startFailure()->path, root() + u"/user.sqlite"_s);
    EXPECT_FALSE(state.startFailure()->technical.isEmpty());
    // The text for the reader must be free of type names and the word "Error"; the detail belongs
    // in the technical field checked above.
    EXPECT_FALSE(state.startError()->contains(u"qf::"_s)) << state.startError()->toStdString();
    EXPECT_FALSE(state.startError()->contains(u"Error"_s)) << state.startError()->toStdString();
    EXPECT_EQ(contents(root() + u"/user.sqlite"_s), garbage) << "never written";
    // No store exists after this failure, so code working with such a state has to expect a null
    // pointer here.
    EXPECT_EQ(state.user(), nullptr);

    // The start keeps the callback given to init and calls it again after a fresh start. The flag
    // is lowered first, or the wait below would end at once on the old result.
    done = false;
    const Status fresh = state.start().startFresh();
    ASSERT_TRUE(fresh.isOk()) << fresh.toString().toStdString();
    ASSERT_TRUE(waitFor([&done] { return done; })) << "the start and its continuation run again";
    EXPECT_FALSE(state.startError());
    EXPECT_TRUE(state.databases().hasData());
    ASSERT_NE(state.user(), nullptr);
    // The unreadable file is moved aside under a name with the day in it, and its bytes are still
    // the ones written above.
    EXPECT_EQ(contents(root() + u"/user.sqlite.damaged-2026-12-19"_s), garbage);
    // A second fresh start is refused: the start did not fail.
    EXPECT_FALSE(state.start().startFresh().isOk());
}

// A user database as an earlier run left it, with enough rows to span several pages.
QByteArray soundUserDb(const QString& path)
{
    {
        // The inner block closes the store before the file is read, so that the bytes returned are
        // the finished database.
        UserStore store(SqlDatabase::openReadWrite(path), [] {});
        // 200 values of 100 characters make 20,000 bytes of text, at least five pages of SQLite's
        // usual 4096 bytes. Cutting such a file in half therefore loses real content. The letter
        // changes with the row: row 27 holds a run of "b".
        for (int i = 0; i < 200; ++i)
            store.setSetting(u"key_"_s + QString::number(i), QString(100, QChar(u'a' + i % 26)));
    }
    return contents(path);
}

QByteArray sqliteFile(const QString& path, const QString& sql)
{
    {
        // The connection is closed at the end of the inner block, before the bytes are read. The
        // SQL may hold several statements.
        SqlDatabase db = SqlDatabase::openReadWrite(path);
        db.exec(sql);
    }
    return contents(path);
}

TEST_F(AppStateStartTest, ADamagedUserDatabaseStaysByteForByteAsItWas)
{
    // The real platform, which keeps the file in write-ahead mode once it is found sound.
    test::TempDir home;
    // This path has to match where the real platform keeps its user database below QF_HOME, which
    // is set further down.
    const QString file = home.path(u"quillfold/user.sqlite"_s);
    const struct
    {
        const char* name;
        // Returns the bytes of the damaged file. Some rows build them in the place of the real
        // file, so the loop clears up after the call and writes the bytes once more.
        std::function<QByteArray()> make;
    } cases[] = {
        {"random bytes", [] { return QByteArray("not a database, only bytes ").repeated(200); }},
        {"settings of the wrong shape",
         [&] { return sqliteFile(file, u"CREATE TABLE setting(a, b); INSERT INTO setting VALUES (1, 2);"_s); }},
        {"tags of the wrong shape", [&] { return sqliteFile(file, u"CREATE TABLE tag(x);"_s); }},
        {"history of the wrong shape", [&] { return sqliteFile(file, u"CREATE TABLE history(x);"_s); }},
        {"truncated",
         [&] {
             // The database is sound up to the cut, so its header still reads well and only the
             // missing pages give it away.
             soundUserDb(file);
             QFile cut(file);
             EXPECT_TRUE(cut.resize(cut.size() / 2));
             return contents(file);
         }},
        {"a newer schema format",
         [&] {
             // The rest of the file is sound, so nothing but the format number can make the start
             // turn it down.
             QByteArray bytes = soundUserDb(file);
             bytes[47] = 5; // the schema format number, big-endian at 44..47; SQLite knows 1 to 4
             return bytes;
         }},
    };
    // The variable holds for the whole process, so it is taken away again at the end and later
    // tests do not land in this folder.
    qputenv("QF_HOME", home.path().toLocal8Bit());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty folder, so nothing a previous start left behind can play
        // a part.
        QDir(home.path(u"quillfold"_s)).removeRecursively();
        QDir().mkpath(home.path(u"quillfold/datasets"_s));
        const QByteArray before = c.make();
        // Making the bytes may leave SQLite side files. A write-ahead log next to the file would
        // be read as part of the database, and the bytes alone would no longer decide the outcome.
        QFile::remove(file + u"-wal"_s);
        QFile::remove(file + u"-shm"_s);
        {
            // The block closes the file, so the bytes are fully written before the state opens it.
            QFile write(file);
            ASSERT_TRUE(write.open(QIODevice::WriteOnly));
            write.write(before);
        }
        AppState::Options options;
        options.clock = [this] { return now; };
        // Built for this case only and destroyed at the end of the round, before the next round
        // clears the folder.
        AppState state(std::make_unique<IoPlatform>(), m_assetFiles.path(), std::move(options));
        bool done = false;
        state.start().init(false, false, [&done] { done = true; });
        ASSERT_TRUE(waitFor([&done] { return done; }));
        ASSERT_TRUE(state.startFailure());
        EXPECT_EQ(state.startFailure()->kind, StartFailure::Kind::UserStore) << state.startError()->toStdString();
        // Compared inside EXPECT_TRUE, so a failure prints the message and not thousands of bytes.
        EXPECT_TRUE(contents(file) == before) << "the file was written";
        // Turning on write-ahead mode changes the header and creates this side file. It may
        // therefore happen only after the content was found readable, which none of these files
        // is.
        EXPECT_FALSE(QFile::exists(file + u"-wal"_s));
    }
    qunsetenv("QF_HOME");
}

TEST_F(AppStateStartTest, ASoundUserDatabaseIsKeptInWriteAheadModeOnceChecked)
{
    test::TempDir home;
    qputenv("QF_HOME", home.path().toLocal8Bit());
    {
        // The block ends the state, and with it the connection, before the home variable is
        // cleared.
        AppState::Options options;
        options.clock = [this] { return now; };
        AppState state(std::make_unique<IoPlatform>(), m_assetFiles.path(), std::move(options));
        bool done = false;
        state.start().init(false, false, [&done] { done = true; });
        ASSERT_TRUE(waitFor([&done] { return done; }));
        ASSERT_FALSE(state.startFailure());
        SqlStatement mode = state.user()->db().prepare(u"PRAGMA journal_mode"_s);
        ASSERT_TRUE(mode.next());
        EXPECT_EQ(mode.textOr(0), u"wal"_s);
    }
    qunsetenv("QF_HOME");
}

TEST_F(AppStateStartTest, AUserDatabaseThatCannotBeWrittenIsSaidToBeSoAndNeverMovedAside)
{
    const struct
    {
        const char* name;
        bool folder; // the folder is write-protected, else the file
    } cases[] = {{"file read-only", false}, {"folder read-only", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir home;
        qputenv("QF_HOME", home.path().toLocal8Bit());
        QDir().mkpath(home.path(u"quillfold/datasets"_s));
        const QString file = home.path(u"quillfold/user.sqlite"_s);
        // A sound database: the only thing wrong in this test is that it may not be written.
        const QByteArray before = soundUserDb(file);
        // The store is shared with the session log, so the test can read what was recorded after
        // the start has failed.
        auto log = std::make_shared<MemorySessionLogStore>();
        sessionLog().begin(log, u"linux"_s);

        IoPlatform::Options io;
        const QString locked = c.folder ? home.path(u"quillfold"_s) : file;
        // Answers "not writable" for one path only and leaves the real file permissions alone, so
        // the result does not depend on the user running the test. Both paths are cleaned first,
        // so a doubled slash makes no difference. In the folder case the database file itself is
        // still reported writable, so the start has to ask about the folder too.
        io.writable = [locked](const QString& path) { return QDir::cleanPath(path) != QDir::cleanPath(locked); };
        AppState::Options options;
        options.clock = [this] { return now; };
        AppState state(std::make_unique<IoPlatform>(io), m_assetFiles.path(), std::move(options));
        bool done = false;
        state.start().init(false, false, [&done] { done = true; });
        ASSERT_TRUE(waitFor([&done] { return done; }));
        qunsetenv("QF_HOME");
        ASSERT_TRUE(state.startFailure());
        EXPECT_EQ(state.startFailure()->kind, StartFailure::Kind::UserStoreReadOnly);
        // The path named is the database file in both cases, also when it is the folder that is
        // locked.
        EXPECT_EQ(state.startFailure()->path, file);
        // Starting fresh would move good data out of the way, so it is refused for this kind of
        // failure.
        EXPECT_FALSE(state.start().startFresh().isOk()) << "a sound file is never moved aside";
        EXPECT_TRUE(contents(file) == before);
        // The pattern stands for any day, so no file set aside under another date is missed.
        EXPECT_TRUE(QDir(home.path(u"quillfold"_s)).entryList({u"user.sqlite.damaged-*"_s}).isEmpty());
        // The run is recorded, so that the next start can tell what happened.
        ASSERT_TRUE(log->read());
        EXPECT_TRUE(log->read()->contains(u"cannot be written"_s)) << log->read()->toStdString();
    }
}

TEST_F(AppStateStartTest, AStartThatFailedOnTheUserDatabaseWritesTheSessionLog)
{
    auto log = std::make_shared<MemorySessionLogStore>();
    // The log has to be begun before the start, as the failure is written during it.
    sessionLog().begin(log, u"linux"_s);
    QFile file(root() + u"/user.sqlite"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("no database here ").repeated(100));
    file.close();
    // Keeps the fixture from opening the user database to store its own settings in it, which
    // would fail on these bytes before the start is reached.
    noSites = true;
    AppState& state = make();
    bool done = false;
    state.start().init(false, false, [&done] { done = true; });
    ASSERT_TRUE(waitFor([&done] { return done; }));
    ASSERT_TRUE(state.startFailure());
    // Read before parsing, because the store gives an empty optional as long as nothing was
    // written.
    ASSERT_TRUE(log->read()) << "nothing written";
    const std::optional<Json> record = parseJson(*log->read());
    ASSERT_TRUE(record);
    // The record is JSON with an "error" object; its kind names the phase in which the run failed,
    // and the message must not be empty.
    EXPECT_EQ(jsonString((*record)["error"], "kind"), u"start"_s);
    EXPECT_FALSE(jsonString((*record)["error"], "msg").isEmpty());
}

TEST_F(AppStateStartTest, ADataFolderThatIsAFileEndsTheStartAndSaysWhereWithoutTouchingIt)
{
    test::TempDir home;
    // A plain file takes the name the data folder needs, so the folder cannot be created.
    home.write(u"quillfold"_s, "a file where the folder should be");
    qputenv("QF_HOME", home.path().toLocal8Bit());
    AppState::Options options;
    options.clock = [this] { return now; };
    AppState state(std::make_unique<IoPlatform>(), m_assetFiles.path(), std::move(options));
    bool done = false;
    state.start().init(false, false, [&done] { done = true; });
    ASSERT_TRUE(waitFor([&done] { return done; }));
    // The start is over and has its paths, so the variable can go before the checks.
    qunsetenv("QF_HOME");
    ASSERT_TRUE(state.startFailure());
    EXPECT_EQ(state.startFailure()->kind, StartFailure::Kind::DataFolder);
    // Here the failure names the folder, not the user database inside it, which was never reached.
    EXPECT_EQ(state.startFailure()->path, home.path(u"quillfold"_s));
    EXPECT_EQ(home.read(u"quillfold"_s), QByteArray("a file where the folder should be"));
    EXPECT_FALSE(state.start().startFresh().isOk()) << "only an unreadable user database can be replaced";
}

} // namespace
} // namespace qf
