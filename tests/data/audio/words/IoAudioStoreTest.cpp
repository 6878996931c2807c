/*
 * Checks the store that installs audio packs, which are zip archives of clips with an index.json,
 * and answers questions about them. An install unpacks into a folder named after the set with
 * .part added, moves the old pack aside to .old and then moves the new one in, so many tests look
 * at what these folders hold after a finished, failed or interrupted install. Packs are built in
 * memory by strongsPack() and index(). installNow() returns its result directly, while install()
 * works on another thread and reports through callbacks. The last tests cover the rules for stamps
 * and clip names, and a store without a root.
 */
#include "data/audio/words/IoAudioStore.h"

#include <QDir>
#include <QDirIterator>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include "support/StoredZipWriter.h"
#include "support/TempDir.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Joins the text without escaping, so the arguments must not contain quotes or backslashes.
QByteArray index(const char* set, const char* format, const char* builtAt = "2026-01-01T00:00:00Z")
{
    return QByteArray(R"({"set": ")") + set + R"(", "format": ")" + format + R"(", "built_at": ")" + builtAt +
           R"(", "count": 2})";
}

// The stamp and the text of the H430 clip can be set, so that a test can tell which of two
// installs is on the disk.
QByteArray strongsPack(const char* builtAt = "2026-01-01T00:00:00Z", const QByteArray& clip = "clip of H430")
{
    return test::zipOf(
        {{"H430.m4a", clip}, {"G26.m4a", "clip of G26"}, {"index.json", index("strongs", "m4a", builtAt)}});
}

class IoAudioStoreTest : public ::testing::Test
{
protected:
    QString root() const { return dir.path(u"quillfold"_s); }
    QString audio(const QString& name = {}) const
    {
        return root() + u"/audio"_s + (name.isEmpty() ? u""_s : u'/' + name);
    }

    // Every file under the audio folder with its content, to see that nothing changed.
    QStringList disk() const
    {
        QStringList files;
        // Folders are listed too, with empty content, so that even an empty one left behind makes
        // a difference.
        QDirIterator it(audio(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            files.append(QDir(audio()).relativeFilePath(path) + u'=' +
                         (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString()));
        }
        // QDirIterator promises no order, so two listings can be compared only once they are
        // sorted.
        files.sort();
        return files;
    }

    test::TempDir dir;
};

} // namespace

TEST_F(IoAudioStoreTest, InstallsAPackAndAnswersItsClipsStampAndSize)
{
    IoAudioStore store(root());
    EXPECT_FALSE(store.isInstalled(u"strongs"_s));
    // A set that is not installed has no size at all, which is not the same as a size of 0.
    EXPECT_FALSE(store.bytesOnDevice(u"strongs"_s));

    QList<double> progress;
    ASSERT_TRUE(store.installNow(u"strongs"_s, u"m4a"_s, strongsPack(), [&](double f) { progress.append(f); }));
    // A pack this small reports only its start and its end; the worker test below shows the steps
    // between.
    EXPECT_EQ(progress, (QList<double>{0.0, 1.0}));
    EXPECT_TRUE(store.isInstalled(u"strongs"_s));
    EXPECT_FALSE(store.isInstalled(u"modern"_s));
    EXPECT_FALSE(store.isInstalled(u"other"_s));
    EXPECT_EQ(store.builtAt(u"strongs"_s), u"2026-01-01T00:00:00Z"_s);
    EXPECT_EQ(dir.read(u"quillfold/audio/strongs/H430.m4a"_s), "clip of H430");
    // The index is written back from what was parsed.
    EXPECT_EQ(dir.read(u"quillfold/audio/strongs/index.json"_s),
              R"({"set":"strongs","format":"m4a","built_at":"2026-01-01T00:00:00Z","count":2})");
    EXPECT_FALSE(QFileInfo::exists(audio(u"strongs.part"_s)));

    const std::optional<LocalClip> clip = store.localClip(u"strongs"_s, u"H430"_s, u"m4a"_s);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->path, audio(u"strongs/H430.m4a"_s));
    // Both files are put there by hand. The mp3 is therefore refused by rule and not because it is
    // missing, and the ogg is found although the pack was installed as m4a.
    dir.write(u"quillfold/audio/strongs/H430.mp3"_s, "x");
    dir.write(u"quillfold/audio/strongs/G26.ogg"_s, "x");
    EXPECT_FALSE(store.localClip(u"strongs"_s, u"H430"_s, u"mp3"_s)) << "only m4a and ogg";
    EXPECT_TRUE(store.localClip(u"strongs"_s, u"G26"_s, u"ogg"_s));
    EXPECT_FALSE(store.localClip(u"strongs"_s, u"H430_1"_s, u"m4a"_s));
    // This path leads back to a clip that does exist, so only a check of the id itself can refuse
    // it.
    EXPECT_FALSE(store.localClip(u"strongs"_s, u"../strongs/H430"_s, u"m4a"_s));
    EXPECT_FALSE(store.localClip(u"modern"_s, u"H430"_s, u"m4a"_s));
    EXPECT_FALSE(store.packText(u"strongs"_s, u"index.json"_s)) << "only the reader's two index files";
}

TEST_F(IoAudioStoreTest, ReaderPackTakesFormClipsAndItsIndexFiles)
{
    IoAudioStore store(root());
    // H430_12.m4a is accepted because the set is the reader; the table of bad packs below has the
    // same name refused for strongs.
    const QByteArray pack = test::zipOf({{"H430_12.m4a", "form"},
                                         {"reader_index.json", R"({"G26": {}})"},
                                         {"forms_index.json", "{}"},
                                         {"index.json", index("reader", "m4a")}});
    ASSERT_TRUE(store.installNow(u"reader"_s, u"m4a"_s, pack, {}));
    EXPECT_TRUE(store.localClip(u"reader"_s, u"H430_12"_s, u"m4a"_s));
    EXPECT_EQ(store.packText(u"reader"_s, u"reader_index.json"_s), uR"({"G26": {}})"_s);
    EXPECT_EQ(store.packText(u"reader"_s, u"forms_index.json"_s), u"{}"_s);
    EXPECT_FALSE(store.packText(u"strongs"_s, u"reader_index.json"_s));
}

TEST_F(IoAudioStoreTest, ABadPackSaysWhyAndLeavesTheDiskAsItWas)
{
    IoAudioStore store(root());
    ASSERT_TRUE(store.installNow(u"strongs"_s, u"m4a"_s, strongsPack(), {}));
    dir.write(u"quillfold/audio/strongs.part/H1.m4a"_s, "left by a cut install");
    // The listing holds a good pack and a stray .part folder, and a refused archive may touch
    // neither. An install therefore has to check the whole archive before it clears or writes
    // anything, or the .part folder would change.
    const QStringList before = disk();

    // Cases about a clip carry this valid index, so that the clip is the only reason to refuse
    // them.
    const QByteArray goodIndex = index("strongs", "m4a");
    const struct
    {
        const char* name;
        QString set;
        QByteArray archive;
        // Holds only the end of the message; the loop adds the fixed beginning. The reason names
        // the entry at fault or what the index says, with null for a missing format, as in
        // "index.json says strongs null".
        QString reason;
    } cases[] = {
        {"unknown set", u"voices"_s, strongsPack(), u"unknown set voices"_s},
        {"not a zip", u"strongs"_s, "plain bytes", u"not a zip file"_s},
        {"a folder in a name", u"strongs"_s, test::zipOf({{"clips/H430.m4a", "x"}, {"index.json", goodIndex}}),
         u"clips/H430.m4a is not a plain file name"_s},
        {"compressed", u"strongs"_s, test::zipOf({{"H430.m4a", "x", 8}, {"index.json", goodIndex}}),
         u"H430.m4a is compressed"_s},
        {"other format", u"strongs"_s, test::zipOf({{"H430.ogg", "x"}, {"index.json", goodIndex}}),
         u"H430.ogg is not a m4a clip"_s},
        {"form clip outside the reader", u"strongs"_s, test::zipOf({{"H430_12.m4a", "x"}, {"index.json", goodIndex}}),
         u"H430_12.m4a is not a m4a clip"_s},
        {"readme", u"strongs"_s, test::zipOf({{"readme.txt", "x"}, {"index.json", goodIndex}}),
         u"readme.txt is not a m4a clip"_s},
        {"no extension", u"strongs"_s, test::zipOf({{"H430", "x"}, {"index.json", goodIndex}}),
         u"H430 is not a m4a clip"_s},
        {"no index", u"strongs"_s, test::zipOf({{"H430.m4a", "x"}}), u"no index.json"_s},
        {"index not JSON", u"strongs"_s, test::zipOf({{"H430.m4a", "x"}, {"index.json", "{set"}}),
         u"index.json does not read"_s},
        {"index a list", u"strongs"_s, test::zipOf({{"index.json", "[]"}}), u"index.json does not read"_s},
        {"index not UTF-8", u"strongs"_s, test::zipOf({{"index.json", "{\"set\": \"\xff\"}"}}),
         u"index.json does not read"_s},
        {"index of another set", u"strongs"_s, test::zipOf({{"index.json", index("modern", "m4a")}}),
         u"index.json says modern m4a"_s},
        {"index without a format", u"strongs"_s, test::zipOf({{"index.json", R"({"set": "strongs"})"}}),
         u"index.json says strongs null"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Status status = store.installNow(c.set, u"m4a"_s, c.archive, {});
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().kind, ErrorKind::BadPack);
        EXPECT_EQ(status.error().key, u"the audio pack cannot be read: "_s + c.reason);
        // Compared inside the loop, so a pack that leaves a trace fails under its own name.
        EXPECT_EQ(disk(), before);
    }
}

TEST_F(IoAudioStoreTest, AFailedSwapKeepsTheOldPackAndTheNextInstallClearsTheLeftover)
{
    QString failMoveOf; // the rename whose source ends so fails
    // Moves for real unless the source path ends with failMoveOf, so a test picks the failing step
    // by naming the folder that is moved. The check for empty is needed because every path ends
    // with the empty string, and then no move would work.
    auto rename = [&](const QString& from, const QString& to) {
        return !(!failMoveOf.isEmpty() && from.endsWith(failMoveOf)) && QDir().rename(from, to);
    };
    // The lambda holds failMoveOf by reference, so setting it later changes the rename that this
    // store already uses.
    IoAudioStore store(root(), rename);
    ASSERT_TRUE(store.installNow(u"strongs"_s, u"m4a"_s, strongsPack("first", "old clip"), {}));

    // With strongs.part the new pack cannot move in after the old one has gone aside, so the store
    // has to bring the old one back. With /strongs the old pack cannot even move aside. Either way
    // the first pack must still answer.
    for (const QString& step : {u"strongs.part"_s, u"/strongs"_s}) {
        SCOPED_TRACE(step.toStdString());
        failMoveOf = step;
        const Status status = store.installNow(u"strongs"_s, u"m4a"_s, strongsPack("second", "new clip"), {});
        EXPECT_FALSE(status);
        EXPECT_EQ(status.error().kind, ErrorKind::Io);
        EXPECT_TRUE(store.isInstalled(u"strongs"_s));
        EXPECT_EQ(store.builtAt(u"strongs"_s), u"first"_s);
        EXPECT_EQ(dir.read(u"quillfold/audio/strongs/H430.m4a"_s), "old clip");
    }
    // The failed swap leaves the unpacked pack here. The next install has to start over from it
    // and end with neither .part nor .old on the disk.
    EXPECT_TRUE(QFileInfo::exists(audio(u"strongs.part"_s)));

    failMoveOf.clear();
    ASSERT_TRUE(store.installNow(u"strongs"_s, u"m4a"_s, strongsPack("third", "new clip"), {}));
    EXPECT_EQ(store.builtAt(u"strongs"_s), u"third"_s);
    EXPECT_EQ(dir.read(u"quillfold/audio/strongs/H430.m4a"_s), "new clip");
    EXPECT_FALSE(QFileInfo::exists(audio(u"strongs.part"_s)));
    EXPECT_FALSE(QFileInfo::exists(audio(u"strongs.old"_s)));

    store.remove(u"strongs"_s);
    EXPECT_FALSE(store.isInstalled(u"strongs"_s));
    // The listing includes folders, so an empty one means that remove() took the set's folder away
    // and not just its files.
    EXPECT_EQ(disk(), QStringList{});
}

TEST_F(IoAudioStoreTest, APackLeftAsideByAStoppedSwapIsPutBack)
{
    // Stopped after the old pack moved aside, before the new one moved in.
    dir.write(u"quillfold/audio/modern.old/index.json"_s, index("modern", "m4a", "kept"));
    dir.write(u"quillfold/audio/modern.old/H1.m4a"_s, "clip");
    // The unfinished pack has a stamp of its own, so reading "kept" below shows that the store
    // went back to .old and did not take .part.
    dir.write(u"quillfold/audio/modern.part/index.json"_s, index("modern", "m4a", "new"));
    // Stopped after the new pack moved in, before the old one was deleted.
    dir.write(u"quillfold/audio/strongs/index.json"_s, index("strongs", "m4a", "new"));
    // With both folders present the one in place wins and .old is deleted; putting .old back here
    // would undo a finished install.
    dir.write(u"quillfold/audio/strongs.old/index.json"_s, index("strongs", "m4a", "old"));

    // The leftovers are on the disk before the store is made, as after a restart. No call asks for
    // the repair, yet both .old folders must be gone once the store has answered.
    IoAudioStore store(root());
    EXPECT_EQ(store.builtAt(u"modern"_s), u"kept"_s);
    EXPECT_TRUE(store.localClip(u"modern"_s, u"H1"_s, u"m4a"_s));
    EXPECT_EQ(store.builtAt(u"strongs"_s), u"new"_s);
    EXPECT_FALSE(QFileInfo::exists(audio(u"strongs.old"_s)));
    EXPECT_FALSE(QFileInfo::exists(audio(u"modern.old"_s)));
}

TEST_F(IoAudioStoreTest, SizeIsMeasuredOncePerBuildStamp)
{
    IoAudioStore store(root());
    ASSERT_TRUE(store.installNow(u"strongs"_s, u"m4a"_s, strongsPack("one"), {}));
    const qint64 first = store.bytesOnDevice(u"strongs"_s).value_or(-1);
    // The index counts towards the size too. Its length is read from the disk because the store
    // writes a shorter text than index() made.
    EXPECT_EQ(first, QByteArray("clip of H430").size() + QByteArray("clip of G26").size() +
                         dir.read(u"quillfold/audio/strongs/index.json"_s).size());

    dir.write(u"quillfold/audio/strongs/extra.bin"_s, "12345");
    EXPECT_EQ(store.bytesOnDevice(u"strongs"_s), first) << "cached under the same stamp";

    const QByteArray newIndex = index("strongs", "m4a", "two");
    dir.write(u"quillfold/audio/strongs/index.json"_s, newIndex);
    // The new stamp makes the store measure again, and now the 5 bytes of extra.bin are included.
    EXPECT_EQ(store.bytesOnDevice(u"strongs"_s),
              QByteArray("clip of H430").size() + QByteArray("clip of G26").size() + 5 + newIndex.size());

    // A pack without a stamp is kept under the empty one.
    dir.write(u"quillfold/audio/strongs/index.json"_s, R"({"set": "strongs"})");
    const qint64 unstamped = store.bytesOnDevice(u"strongs"_s).value_or(-1);
    dir.write(u"quillfold/audio/strongs/more.bin"_s, "123");
    // The 3 bytes of more.bin do not show, because two readings without a stamp count as the same
    // build.
    EXPECT_EQ(store.bytesOnDevice(u"strongs"_s), unstamped);
}

TEST_F(IoAudioStoreTest, InstallRunsOnAWorkerAndReportsOnTheCallersThread)
{
    // Writing 501 files on a loaded machine (or under the sanitizers) can take seconds: a bound only.
    constexpr int kPatience = 30000;
    IoAudioStore store(root());
    QObject context;
    QList<QByteArray> clips;
    // The names run from H1 to H501. That is one clip more than two steps of 250, so both steps
    // are reported before the end.
    for (int i = 0; i < 501; ++i)
        clips.append("H" + QByteArray::number(i + 1) + ".m4a");
    QList<test::ZipEntry> entries;
    for (const QByteArray& name : clips)
        entries.append({name, "x"});
    entries.append({"index.json", index("strongs", "m4a")});

    QList<double> progress;
    bool onCaller = true;
    std::optional<Status> result;
    store.install(
        u"strongs"_s, u"m4a"_s, test::zipOf(entries), &context,
        [&](double f) {
            // Once false this stays false, so a later call on the right thread cannot hide an
            // earlier one on the wrong thread.
            onCaller = onCaller && QThread::currentThread() == context.thread();
            progress.append(f);
        },
        [&](Status s) { result = s; });
    // Waits for the result and for the last progress call, so the test does not depend on which of
    // them is delivered first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value() && !progress.isEmpty() && progress.last() == 1.0; },
                                kPatience));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(onCaller);
    // The fractions are of 501, the number of clips: the index is the 502nd entry of the archive
    // and is not counted.
    EXPECT_EQ(progress, (QList<double>{0.0, 250.0 / 501, 500.0 / 501, 1.0}));
    EXPECT_TRUE(store.isInstalled(u"strongs"_s));

    std::optional<Status> refused;
    // A refusal found on the worker comes back through the same callback as a success, and an
    // empty progress function is accepted.
    store.install(u"strongs"_s, u"m4a"_s, "not a zip", &context, {}, [&](Status s) { refused = s; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.has_value(); }, kPatience));
    EXPECT_EQ(refused->error().kind, ErrorKind::BadPack);
}

TEST(AudioPackRules, BuildStampsAndClipIds)
{
    // A stamp has to be a string with something in it. An empty string, a number, a missing key, a
    // list and text that is not JSON all give no value.
    const struct
    {
        const char* text;
        std::optional<QString> stamp;
    } stamps[] = {
        {"[]", std::nullopt},
        {"not json", std::nullopt},
        {R"({"built_at": ""})", std::nullopt},
        {R"({"built_at": 20260101})", std::nullopt},
        {R"({"set": "strongs"})", std::nullopt},
        {R"({"built_at": "2026-01-01T00:00:00Z"})", u"2026-01-01T00:00:00Z"_s},
    };
    for (const auto& c : stamps) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(packBuiltAt(c.text), c.stamp);
    }
    // One letter may follow the digits, but not two. Only in the reader set may an underscore and
    // a form number come after them, and there four digits pass while five do not.
    EXPECT_TRUE(isClipIdOf(u"strongs"_s, u"H1234a"_s));
    EXPECT_FALSE(isClipIdOf(u"strongs"_s, u"H1234ab"_s));
    EXPECT_FALSE(isClipIdOf(u"modern"_s, u"H430_12"_s));
    EXPECT_TRUE(isClipIdOf(u"reader"_s, u"G26_1234"_s));
    EXPECT_FALSE(isClipIdOf(u"reader"_s, u"G26_12345"_s));
    EXPECT_EQ(readerFormClipName(u"H430"_s, 12), u"H430_12"_s);
}

TEST(IoAudioStoreWithoutRoot, InstallsNothingAndFindsNothing)
{
    // The braces matter: with parentheses this line would declare a function called store instead
    // of making an object.
    IoAudioStore store{QString()};
    EXPECT_FALSE(store.installNow(u"strongs"_s, u"m4a"_s, strongsPack(), {}));
    EXPECT_FALSE(store.isInstalled(u"strongs"_s));
    EXPECT_FALSE(store.builtAt(u"strongs"_s));
    // There is no result to check here; the call only has to return when there is no root.
    store.remove(u"strongs"_s);
}
