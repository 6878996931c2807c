/*
 * Drives IoPlatform on real files under temporary data roots: installing, listing, opening and
 * removing packs, sweeping part files, finding the root, unpacking and hashing. A platform has to
 * be initialised before its folders can be used, which the fixture does for its tests. Installs,
 * unpacking and hashing report later, so install() and await() turn the event loop until the
 * answer is there. The rename tests build platforms of their own, because they pass in a rename
 * function that fails on demand and records what it saw.
 */
#include "platform/SqlPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/Errors.h"
#include "platform/IoPlatform.h"
#include "support/SqlFixture.h"
#include "support/TempDataRoot.h"
#include "support/TempDir.h"

using namespace qf;

namespace {

// The longest a wait may last. Waits end as soon as their condition holds, so only a failing test
// spends all of it.
constexpr int kWaitMs = 10000;

// Packs the data as one gzip member in a single deflate call, which can only end the stream at
// once because the output buffer is sized for the worst case beforehand.
QByteArray gzip(const QByteArray& data)
{
    z_stream stream{};
    // 15 is the largest window, and the added 16 makes zlib write a gzip header and trailer
    // instead of its own.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound needs the initialised stream, since the bound depends on the settings chosen
    // there.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 64, Qt::Uninitialized);
    // zlib may declare its input pointer as non-const, but deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case, so the unused end is cut off.
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Turns the event loop while waiting, because result() alone would block this thread and hold up
// work that needs the loop.
template <class T> T await(const QFuture<T>& future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, kWaitMs));
    return future.result();
}

// Runs one install and turns the event loop until it reports.
Status install(SqlPlatform& platform, const QString& name, const QByteArray& bytes)
{
    // Bounds the callback's life: the platform drops the report once its context is gone, as
    // EndsQuietlyWhenTheAskerIsGone checks, so a late one does not write to the local outcome.
    QObject context;
    std::optional<Status> outcome;
    platform.installDataset(name, bytes, &context, [&](Status status) { outcome = std::move(status); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs)) << name.toStdString();
    // After a timeout the caller gets a failure of kind Other, so tests that expect Io or Argument
    // fail on it as well.
    return outcome.value_or(Status::failure(ErrorKind::Other, QStringLiteral("no outcome")));
}

QStringList filesIn(const QString& folder)
{
    // Hidden entries, folders and system entries are included so that a leftover of these kinds
    // shows up too. A link to a device, as the full disk test makes, is listed only through
    // QDir::System. Sorting by name lets callers compare whole lists.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Gives each test its own data root and an initialised platform working in it.
class SqlPlatformTest : public ::testing::Test
{
protected:
    void SetUp() override { m_platform.init(); }

    QString datasets() const { return QDir(m_home.root()).filePath(QStringLiteral("datasets")); }
    QString dataset(const QString& name) const { return QDir(datasets()).filePath(name); }
    // Gives empty bytes for a file that cannot be opened, so a missing file and an empty one look
    // alike here.
    QByteArray contentOf(const QString& name) const
    {
        QFile file(dataset(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared before the platform so that the root is there first and is taken down last.
    test::TempDataRoot m_home;
    IoPlatform m_platform;
};

} // namespace

// Holds the naming rule at its edges: "core.sqlite", or "lang_" with 1 to 32 ASCII letters,
// digits, hyphens or underscores and then ".sqlite", with case significant.
TEST(DatasetFileName, AcceptsCoreAndLanguagePacksOnly)
{
    const QString code32(32, QLatin1Char('a'));
    const QString good[] = {
        QStringLiteral("core.sqlite"),        QStringLiteral("lang_en.sqlite"),
        QStringLiteral("lang_En-9_x.sqlite"), QStringLiteral("lang_") + code32 + QStringLiteral(".sqlite"),
        QStringLiteral("lang_-.sqlite"),
    };
    for (const QString& name : good) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(isDatasetFileName(name));
    }
    // The 33 character code is one past the limit. The name ending in a line break matters because
    // the end anchor of many pattern languages also matches just before a final one.
    const QString bad[] = {
        QString(),
        QStringLiteral("../x.sqlite"),
        QStringLiteral("lang_en/../../x.sqlite"),
        QStringLiteral("CORE.sqlite"),
        QStringLiteral("core.SQLITE"),
        QStringLiteral("core"),
        QStringLiteral("lang_.sqlite"),
        QStringLiteral("lang_") + code32 + QStringLiteral("a.sqlite"),
        QStringLiteral("lang_en.sqlite.part"),
        QStringLiteral("lang_e n.sqlite"),
        QStringLiteral("lang_e.n.sqlite"),
        QStringLiteral("lang_\u00E9.sqlite"),
        QStringLiteral("LANG_en.sqlite"),
        QStringLiteral("/tmp/core.sqlite"),
        QStringLiteral("core.sqlite\n"),
    };
    for (const QString& name : bad) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(isDatasetFileName(name));
    }
}

// Each way in refuses a bad name in its own manner: installing reports an Argument failure, asking
// for the size gives no value, and removing or opening throws ArgumentError.
TEST_F(SqlPlatformTest, RefusedNamesWriteNothingAnywhere)
{
    const QString names[] = {QStringLiteral("../x.sqlite"), QStringLiteral("CORE.sqlite"),
                             QStringLiteral("lang_") + QString(33, QLatin1Char('a')) + QStringLiteral(".sqlite"),
                             QStringLiteral("lang_en.sqlite.part"), QString()};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const Status status = install(m_platform, name, QByteArrayLiteral("bytes"));
        ASSERT_FALSE(status.isOk());
        EXPECT_EQ(status.error().kind, ErrorKind::Argument);
        EXPECT_EQ(status.error().key, QStringLiteral("not a dataset file name"));
        EXPECT_FALSE(m_platform.datasetBytes(name).has_value());
        // Caught by hand because EXPECT_THROW would not let the error's fields be read.
        try {
            m_platform.removeDataset(name);
            ADD_FAILURE() << "remove accepted the name";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.name(), QStringLiteral("name"));
            EXPECT_EQ(error.message(), QStringLiteral("not a dataset file name"));
            EXPECT_EQ(error.invalidValue(), name);
        }
        EXPECT_THROW(m_platform.openDataset(name), ArgumentError);
    }
    // Three levels are checked because a name such as "../x.sqlite" would land beside the datasets
    // folder, not in it.
    EXPECT_TRUE(filesIn(datasets()).isEmpty()) << filesIn(datasets()).join(u' ').toStdString();
    EXPECT_EQ(filesIn(m_home.root()), QStringList{QStringLiteral("datasets")});
    EXPECT_EQ(filesIn(m_home.home()), QStringList{QStringLiteral("quillfold")});
}

TEST_F(SqlPlatformTest, InstallsListsSizesOpensAndRemovesPacks)
{
    test::TempDir scratch;
    // Only this pack has to be a real database, as it is opened later. Installing does not look
    // inside the bytes, which is why plain text can serve as core.sqlite.
    const QString built = test::buildSqlite(scratch.path(QStringLiteral("pack.sqlite")),
                                            QStringLiteral("CREATE TABLE meta(k TEXT, v TEXT);"
                                                           "INSERT INTO meta VALUES('lang', 'en');"));
    QFile file(built);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pack = file.readAll();

    ASSERT_TRUE(install(m_platform, QStringLiteral("lang_en.sqlite"), pack).isOk());
    ASSERT_TRUE(install(m_platform, QStringLiteral("core.sqlite"), QByteArrayLiteral("old")).isOk());
    EXPECT_EQ(m_platform.datasetBytes(QStringLiteral("core.sqlite")), 3);
    // Installing over a pack replaces it.
    ASSERT_TRUE(install(m_platform, QStringLiteral("core.sqlite"), QByteArrayLiteral("newer")).isOk());
    EXPECT_EQ(contentOf(QStringLiteral("core.sqlite")), QByteArrayLiteral("newer"));
    EXPECT_EQ(m_platform.datasetBytes(QStringLiteral("lang_en.sqlite")), pack.size());
    EXPECT_FALSE(m_platform.datasetBytes(QStringLiteral("lang_de.sqlite")).has_value());

    // Any file ending in ".sqlite" is listed, sorted; part files and folders are not.
    QFile::copy(built, dataset(QStringLiteral("Hand.sqlite")));
    QFile::copy(built, dataset(QStringLiteral("lang_fr.sqlite.part")));
    QDir().mkpath(dataset(QStringLiteral("folder.sqlite")));
    // Listing goes by the ending alone: "Hand.sqlite" appears although isDatasetFileName would
    // refuse it. It comes first because capitals sort before small letters.
    EXPECT_EQ(m_platform.listDatasets(), (QStringList{QStringLiteral("Hand.sqlite"), QStringLiteral("core.sqlite"),
                                                      QStringLiteral("lang_en.sqlite")}));

    SqlDatabase db = m_platform.openDataset(QStringLiteral("lang_en.sqlite"));
    SqlStatement row = db.prepare(QStringLiteral("SELECT v FROM meta WHERE k = ?1"), QStringLiteral("lang"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), QStringLiteral("en"));
    // SQLite creates a missing file when opened in its usual mode, so the next check makes sure
    // that a failed open left no empty pack behind.
    EXPECT_THROW(m_platform.openDataset(QStringLiteral("lang_de.sqlite")), SqlError);
    EXPECT_FALSE(QFileInfo::exists(dataset(QStringLiteral("lang_de.sqlite"))));

    m_platform.removeDataset(QStringLiteral("core.sqlite"));
    m_platform.removeDataset(QStringLiteral("core.sqlite")); // a missing file is no error
    EXPECT_FALSE(QFileInfo::exists(dataset(QStringLiteral("core.sqlite"))));

    SqlDatabase user = m_platform.openUserDb();
    // Writing a table makes sure that there is something on disk before the file is looked for.
    // The user database lies in the root, beside the datasets folder.
    user.exec(QStringLiteral("CREATE TABLE t(x)"));
    EXPECT_TRUE(QFileInfo::exists(QDir(m_home.root()).filePath(QStringLiteral("user.sqlite"))));
}

TEST_F(SqlPlatformTest, FailedWriteKeepsTheOldPackAndLeavesNoPartFile)
{
    ASSERT_TRUE(install(m_platform, QStringLiteral("lang_en.sqlite"), QByteArrayLiteral("old pack")).isOk());
    // The part file leads to a device that is always full, as a full disk would be.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dataset(QStringLiteral("lang_en.sqlite.part"))));

    // The bytes go through the link into the full device, so the write fails before any rename.
    // The installed pack is therefore never touched.
    const Status status = install(m_platform, QStringLiteral("lang_en.sqlite"), QByteArray(1 << 20, 'x'));
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().kind, ErrorKind::Io);
    EXPECT_EQ(contentOf(QStringLiteral("lang_en.sqlite")), QByteArrayLiteral("old pack"));
    // The link itself has to be gone too, or it would show in this list.
    EXPECT_EQ(filesIn(datasets()), QStringList{QStringLiteral("lang_en.sqlite")});
}

// Only files named like a pack plus a single ".part" are swept. Folders, other names and a doubled
// ".part" stay.
TEST_F(SqlPlatformTest, SweepRemovesStalePartFilesOnlyAndSaysWhatItFreed)
{
    ASSERT_TRUE(install(m_platform, QStringLiteral("lang_en.sqlite"), QByteArrayLiteral("installed")).isOk());
    // The file closes when the lambda ends, so its bytes are on disk before the sweep measures
    // them. A failed ASSERT leaves only the lambda, not the test.
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dataset(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put(QStringLiteral("lang_en.sqlite.part"), QByteArray(1000, 'x'));
    put(QStringLiteral("core.sqlite.part"), QByteArray(24, 'x'));
    // Not a pack's part file: left alone.
    put(QStringLiteral("notes.txt.part"), "keep");
    put(QStringLiteral("lang_en.sqlite.part.part"), "keep");
    QDir().mkpath(dataset(QStringLiteral("lang_de.sqlite.part")));

    const PartSweep sweep = m_platform.removeStaleParts();
    EXPECT_EQ(sweep.files, 2);
    // 1000 and 24 bytes from the two pack part files; the two "keep" files are not counted.
    EXPECT_EQ(sweep.bytes, 1024);
    EXPECT_EQ(contentOf(QStringLiteral("lang_en.sqlite")), QByteArrayLiteral("installed"));
    EXPECT_EQ(filesIn(datasets()),
              (QStringList{QStringLiteral("lang_de.sqlite.part"), QStringLiteral("lang_en.sqlite"),
                           QStringLiteral("lang_en.sqlite.part.part"), QStringLiteral("notes.txt.part")}));
    EXPECT_EQ(m_platform.removeStaleParts().files, 0);
}

// Replaces the rename step to check both ends of the retry rule: success after some failures, and
// giving up at the limit.
TEST(SqlPlatformRename, RetriesAFailingRenameOnTimers)
{
    test::TempDataRoot home;
    int attempts = 0;
    int failures = 2;
    // The rename function has to call the platform, which is built from the options afterwards, so
    // it goes through a pointer filled in later.
    IoPlatform* platformSeen = nullptr;
    QStringList listedMeanwhile;
    IoPlatform::Options options;
    options.rename = [&](const QString& from, const QString& to) {
        if (attempts++ == 0)
            listedMeanwhile = platformSeen->listDatasets();
        // Counts down from 2: attempts one and two find 2 and 1 and fail, and the third finds 0
        // and goes on.
        if (failures-- > 0)
            return std::make_error_code(std::errc::device_or_resource_busy);
        // QFile::rename does not replace an existing file, so the old pack is removed first. If
        // there were none, the removal would fail and give io_error, so this test needs the old
        // pack in place.
        return QFile::remove(to) && QFile::rename(from, to) ? std::error_code()
                                                            : std::make_error_code(std::errc::io_error);
    };
    IoPlatform platform(options);
    platformSeen = &platform;
    platform.init();
    const QString datasets = QDir(home.root()).filePath(QStringLiteral("datasets"));
    QFile old(QDir(datasets).filePath(QStringLiteral("core.sqlite")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    // Two failures, then the rename goes through (after waits of 200 and 400 ms).
    ASSERT_TRUE(install(platform, QStringLiteral("core.sqlite"), QByteArrayLiteral("new")).isOk());
    EXPECT_EQ(attempts, 3);
    // While the part file waited for its rename, only the old pack was listed.
    EXPECT_EQ(listedMeanwhile, QStringList{QStringLiteral("core.sqlite")});
    EXPECT_EQ(filesIn(datasets), QStringList{QStringLiteral("core.sqlite")});
    // Opened again by its path, so it reads the file that now bears the name and not the one
    // replaced.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArrayLiteral("new"));
    old.close();

    // A rename that keeps failing gives up after five attempts; the old pack stays and only the
    // part file is left beside it.
    attempts = 0;
    // More failures than there are attempts, so no attempt can succeed.
    failures = 100;
    const Status status = install(platform, QStringLiteral("core.sqlite"), QByteArrayLiteral("newest"));
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().kind, ErrorKind::Io);
    EXPECT_EQ(attempts, IoPlatform::kRenameAttempts);
    EXPECT_EQ(filesIn(datasets), (QStringList{QStringLiteral("core.sqlite"), QStringLiteral("core.sqlite.part")}));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArrayLiteral("new"));
}

// Two installs of one name are started back to back. The second may not begin to write until the
// first has finished, retries included.
TEST(SqlPlatformRename, InstallsOfOneNameTakeTurns)
{
    test::TempDataRoot home;
    QList<QByteArray> renamed; // the part file's bytes at each attempt
    bool failOnce = true;
    IoPlatform::Options options;
    options.rename = [&](const QString& from, const QString& to) {
        QFile part(from);
        // A missing part file is recorded as "(none)", so it would show up in the compared list.
        renamed << (part.open(QIODevice::ReadOnly) ? part.readAll() : QByteArray("(none)"));
        // Gives true once and false from then on, so only the very first attempt fails.
        if (std::exchange(failOnce, false))
            return std::make_error_code(std::errc::device_or_resource_busy);
        // The result is ignored because the first install finds no earlier pack to remove.
        QFile::remove(to);
        return QFile::rename(from, to) ? std::error_code() : std::make_error_code(std::errc::io_error);
    };
    IoPlatform platform(options);
    platform.init();

    // The first install waits for its rename retry; the second must not write its part file
    // under it meanwhile.
    QObject context;
    std::optional<Status> first;
    std::optional<Status> second;
    platform.installDataset(QStringLiteral("lang_en.sqlite"), QByteArrayLiteral("first"), &context,
                            [&](Status status) { first = status; });
    platform.installDataset(QStringLiteral("lang_en.sqlite"), QByteArrayLiteral("second"), &context,
                            [&](Status status) { second = status; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && second; }, kWaitMs));
    EXPECT_TRUE(first->isOk());
    EXPECT_TRUE(second->isOk());
    // The first install fails once and is tried again with its own bytes, then the second goes
    // through. Had the second written the shared part file during the wait, the middle entry would
    // read "second".
    EXPECT_EQ(renamed, (QList<QByteArray>{"first", "first", "second"}));
    QFile installed(QDir(home.root()).filePath(QStringLiteral("datasets/lang_en.sqlite")));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), QByteArrayLiteral("second"));
}

TEST(SqlPlatformRename, EndsQuietlyWhenTheAskerIsGone)
{
    test::TempDataRoot home;
    IoPlatform::Options options;
    QHash<QString, int> attempts;
    // No rename succeeds here, and attempts are counted by target name so that the two installs
    // can be told apart.
    options.rename = [&](const QString&, const QString& to) {
        ++attempts[QFileInfo(to).fileName()];
        return std::make_error_code(std::errc::device_or_resource_busy);
    };
    IoPlatform platform(options);
    platform.init();
    bool called = false;
    // On the heap, so that it can be deleted while its install is still waiting to retry.
    auto* gone = new QObject;
    platform.installDataset(QStringLiteral("core.sqlite"), QByteArrayLiteral("x"), gone,
                            [&](Status) { called = true; });
    // The asker must go after the first attempt and before the second, so the wait ends at exactly
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return attempts.value(QStringLiteral("core.sqlite")) == 1; }, kWaitMs));
    delete gone;

    // A later install's second attempt comes after the first one's retry would have.
    QObject context;
    platform.installDataset(QStringLiteral("lang_en.sqlite"), QByteArrayLiteral("y"), &context, [](Status) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return attempts.value(QStringLiteral("lang_en.sqlite")) == 2; }, kWaitMs));
    // Still one attempt: the pending retry was dropped along with its asker, and the callback did
    // not run.
    EXPECT_EQ(attempts.value(QStringLiteral("core.sqlite")), 1);
    EXPECT_FALSE(called);
}

// Goes through the sources of the data root: an empty QF_HOME falls back to the support folder, a
// filled one wins over it, and with neither init fails.
TEST(SqlPlatformInit, FindsTheDataRootOnce)
{
    test::TempDir base;
    const QString support = base.path(QStringLiteral("support"));
    IoPlatform::Options options;
    options.appSupportFolder = [&] { return support; };

    {
        // QF_HOME set but empty counts as unset.
        test::TempDataRoot home;
        qputenv("QF_HOME", QByteArray());
        // Building a platform does not settle the root; only init does, and until then listing
        // throws.
        EXPECT_TRUE(createPlatform()->root().isEmpty());
        IoPlatform platform(options);
        EXPECT_TRUE(platform.root().isEmpty());
        EXPECT_THROW(platform.listDatasets(), QfError);
        platform.init();
        EXPECT_EQ(platform.root(), QDir(support).filePath(QStringLiteral("quillfold")));
        EXPECT_TRUE(QFileInfo(QDir(platform.root()).filePath(QStringLiteral("datasets"))).isDir());
        // The root is found once, so a second init is an error and not a fresh search.
        EXPECT_THROW(platform.init(), QfError);
    }
    {
        // A QF_HOME that does not exist yet is created with the root and its datasets folder.
        test::TempDataRoot home;
        const QString deep = base.path(QStringLiteral("a/b/c"));
        qputenv("QF_HOME", deep.toUtf8());
        // The options still name a support folder, so a root under the deep path shows that
        // QF_HOME comes first.
        IoPlatform platform(options);
        platform.init();
        EXPECT_EQ(platform.root(), QDir(deep).filePath(QStringLiteral("quillfold")));
        EXPECT_TRUE(QFileInfo(QDir(deep).filePath(QStringLiteral("quillfold/datasets"))).isDir());
    }
    {
        // With neither source init throws and the root stays empty. Installing afterwards reports
        // its failure through the status instead of throwing.
        test::TempDataRoot home;
        qunsetenv("QF_HOME");
        IoPlatform::Options none;
        none.appSupportFolder = [] { return QString(); };
        IoPlatform platform(none);
        EXPECT_THROW(platform.init(), QfError);
        EXPECT_TRUE(platform.root().isEmpty());
        EXPECT_FALSE(install(platform, QStringLiteral("core.sqlite"), QByteArrayLiteral("x")).isOk());
    }
}

// A lost folder has to be an error, because an empty list would look the same as having no packs
// installed.
TEST_F(SqlPlatformTest, ListingFailsWhenTheDatasetsFolderIsGone)
{
    ASSERT_TRUE(QDir(datasets()).removeRecursively());
    try {
        (void)m_platform.listDatasets();
        ADD_FAILURE() << "listing a missing folder succeeded";
    } catch (const QfError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Io);
    }
}

// The bytes come back as they are, not unpacked, even with a ".gz" name and gzip's first two
// bytes. A missing file and a folder both give no value.
TEST_F(SqlPlatformTest, ReadsLocalFiles)
{
    test::TempDir dir;
    const QString path = dir.write(QStringLiteral("pack.sqlite.gz"), QByteArrayLiteral("\x1f\x8b bytes"));
    EXPECT_EQ(m_platform.readLocalFile(path), QByteArrayLiteral("\x1f\x8b bytes"));
    EXPECT_FALSE(m_platform.readLocalFile(dir.path(QStringLiteral("missing"))).has_value());
    EXPECT_FALSE(m_platform.readLocalFile(dir.path()).has_value());
}

TEST_F(SqlPlatformTest, GunzipTellsDamagedStreamsApart)
{
    QByteArray data(300000, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run. Sixteen letters carry four bits each, so
    // the data packs to roughly half its size, and a cut or a flip in the middle lands well inside
    // the compressed body.
    QRandomGenerator random(7);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(random.bounded(16) + 'a');
    const QByteArray packed = gzip(data);

    const Result<QByteArray> whole = await(m_platform.gunzip(packed));
    ASSERT_TRUE(whole.isOk()) << whole.error().toString().toStdString();
    EXPECT_EQ(whole.value(), data);
    // A gzip file may hold several members in a row, and their contents are joined. Bytes after a
    // member that do not form another one are damage, as the trailing garbage case shows.
    const Result<QByteArray> two = await(m_platform.gunzip(packed + gzip("tail")));
    ASSERT_TRUE(two.isOk());
    EXPECT_EQ(two.value(), data + "tail");
    // An empty member unpacks to nothing and still succeeds. The fallback text keeps a failure
    // from passing for that empty result.
    EXPECT_EQ(await(m_platform.gunzip(gzip({}))).valueOr("failed"), QByteArray());

    // The last eight bytes of a gzip member are its checksum and then its length, four each, so
    // the sixth byte from the end lies in the checksum. Every case must give the same kind of
    // error, an empty input included.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } broken[] = {
        {"truncated", test::truncated(packed, 10)},
        {"cut in the middle", packed.left(packed.size() / 2)},
        {"flipped body byte", test::flipped(packed, packed.size() / 2)},
        {"flipped checksum", test::flipped(packed, packed.size() - 6)},
        {"not gzip", QByteArrayLiteral("PK\x03\x04 not a gzip stream")},
        {"empty", QByteArray()},
        {"trailing garbage", packed + "garbage"},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        const Result<QByteArray> result = await(m_platform.gunzip(c.bytes));
        ASSERT_FALSE(result.isOk());
        EXPECT_EQ(result.error().kind, ErrorKind::DamagedDownload);
    }

    IoPlatform::Options small;
    // The limit itself is still allowed: 5000 unpacked bytes fail as a damaged download, while
    // exactly 1000 pass.
    small.maxUnpackedBytes = 1000;
    IoPlatform capped(small);
    const Result<QByteArray> bomb = await(capped.gunzip(gzip(QByteArray(5000, '\0'))));
    ASSERT_FALSE(bomb.isOk());
    EXPECT_EQ(bomb.error().kind, ErrorKind::DamagedDownload);
    EXPECT_TRUE(await(capped.gunzip(gzip(QByteArray(1000, '\0')))).isOk());
}

TEST_F(SqlPlatformTest, Sha256IsLowerCaseHex)
{
    // The digests of "abc" and of empty input are well-known SHA-256 test values, so they do not
    // depend on the code under test.
    EXPECT_EQ(await(m_platform.sha256(QByteArrayLiteral("abc"))),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(await(m_platform.sha256({})),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    const QString digest = await(m_platform.sha256(QByteArray(1 << 20, '\xff')));
    // 32 bytes at two digits each. Dropping the leading zero of a small byte would make the text
    // shorter.
    ASSERT_EQ(digest.size(), 64);
    for (const QChar c : digest)
        EXPECT_TRUE(QStringLiteral("0123456789abcdef").contains(c)) << digest.toStdString();
}
