/*
 * Tests tag sets, groups of tags received from another reader's file, from name cleaning to
 * storage. An import creates tags named after the set and records the set in the "tag_sets"
 * setting. From there a set is merged into the user's own tags, kept as it is, or removed, and is
 * addressed by its index in the list that TagSet::readAll returns. The tests compare store
 * contents and database dumps before and after, including for damaged files.
 */
#include "data/user/TagSet.h"

#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "data/user/TagSetFile.h"
#include "data/user/UserStore.h"
#include "data/user/UserStoreTestSupport.h"
#include "platform/Errors.h"
#include "platform/Json.h"
#include "support/SqlFixture.h"

using namespace qf;
using namespace qf::test;

namespace {

// Gives each test a fresh in-memory store with a manual clock, so times in the results are
// predictable and nothing carries over between tests.
class TagSets : public ::testing::Test
{
protected:
    TagSets()
        : store(std::make_unique<UserStore>(
              SqlDatabase::openMemory(), [] {}, clock.function())),
          files(*store)
    {
    }

    QStringList tagNames()
    {
        QStringList names;
        for (const UserTag& tag : store->tags())
            names << tag.name;
        return names;
    }

    // Compares names with case, so "Prayer" doesn't find "prayer". The tag is returned as a copy:
    // after a merge or removal it still shows the old state and has to be looked up again.
    std::optional<UserTag> tagNamed(const QString& name)
    {
        for (const UserTag& tag : store->tags())
            if (tag.name == name)
                return tag;
        return std::nullopt;
    }

    // A file from another reader with Prayer (two verses, one with a note) and Hope.
    QString sharedFile()
    {
        // The file is deliberately uneven. "Prayer" is listed twice with different colours, some
        // entries give just a tag and a verse, and the last entry names a tag that the file
        // doesn't define. An import is expected to yield two tags, Prayer with two verses and the
        // first colour, 255.
        return QString::fromUtf8(R"({"format":"quillfold-user-1","exported":"2026-01-01T00:00:00.000Z",
            "tag_set":{"by":" Ben\u200e "},
            "tags":[{"name":"Prayer","color":255,"builtin":0,"created":1,"sort":"bcv"},
                    {"name":"Hope","color":16,"builtin":0,"created":2,"sort":"added"},
                    {"name":"Prayer","color":1}],
            "tagged":[{"tag":"Prayer","kind":"verse","key":"","lang":"","label":"","book":43,"kchapter":3,
                       "kverse":16,"book_to":43,"kchapter_to":3,"kverse_to":16,"note":"secret","ts":5,"position":2},
                      {"tag":"Prayer","book":45,"kchapter":8,"kverse":28},
                      {"tag":"Hope","book":58,"kchapter":11,"kverse":1},
                      {"tag":"Elsewhere","book":1,"kchapter":1,"kverse":1}]})");
    }

    // Members are built in this order: the store takes its time function from the clock, and files
    // is constructed from *store. Moving one above what it uses would make it read an unbuilt
    // member.
    ManualClock clock;
    std::unique_ptr<UserStore> store;
    TagSetFile files;
};

} // namespace

TEST(NameCleaning, RemovesHiddenMarksAndStrayJoiners)
{
    struct Case
    {
        const char* name;
        QString input;
        QString expected;
    };
    // Direction marks and zero-width spaces go, but the joiners U+200C and U+200D depend on their
    // neighbours. Between Persian letters U+200C stays, between Latin letters it goes. After a
    // virama U+200D stays even before Latin or at the end, while U+200C before Latin goes. A run
    // of joiners shrinks to one, also when another hidden mark sits inside it.
    const Case cases[] = {
        {"marks inside", QStringLiteral("An\u200Ena\u200B Lee"), QStringLiteral("Anna Lee")},
        {"isolates and BOM", QStringLiteral("\uFEFF\u2066Ben\u2069\u202E"), QStringLiteral("Ben")},
        {"trimmed", QStringLiteral("  Ben \t"), QStringLiteral("Ben")},
        {"ZWNJ between Persian letters", QStringLiteral("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"),
         QStringLiteral("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645")},
        {"ZWNJ between Latin letters", QStringLiteral("a\u200Cb"), QStringLiteral("ab")},
        {"ZWJ after a Devanagari virama before Latin", QStringLiteral("\u0915\u094D\u200Dx"),
         QStringLiteral("\u0915\u094D\u200Dx")},
        {"ZWJ after a virama at the end", QStringLiteral("\u0915\u094D\u200D"), QStringLiteral("\u0915\u094D\u200D")},
        {"ZWNJ after a virama before Latin", QStringLiteral("\u0915\u094D\u200Cx"), QStringLiteral("\u0915\u094Dx")},
        {"a run keeps one", QStringLiteral("\u0645\u200C\u200D\u200C\u0645"), QStringLiteral("\u0645\u200C\u0645")},
        {"hidden mark inside a run", QStringLiteral("\u0645\u200B\u200C\u0645"), QStringLiteral("\u0645\u200C\u0645")},
        {"joiner first", QStringLiteral("\u200C\u0645"), QStringLiteral("\u0645")},
        {"astral Arabic block", QStringLiteral("\U00010EC5\u200C\U00010EC6"),
         QStringLiteral("\U00010EC5\u200C\U00010EC6")},
        {"emoji kept whole", QStringLiteral("x\U0001F600"), QStringLiteral("x\U0001F600")},
        {"lone surrogate kept", QString(QChar(0xD800)) + QStringLiteral("a"),
         QString(QChar(0xD800)) + QStringLiteral("a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UserStore::cleanName(c.input), c.expected);
    }
}

TEST(NameCleaning, ShortNamesAreCutAtSixtyUnitsAndTrimmed)
{
    // The cut at 60 units leaves 59 letters and a space, so trimming has to happen after the cut
    // to give 59.
    EXPECT_EQ(TagSet::clean(QString(59, QLatin1Char('a')) + QStringLiteral(" bcd")), QString(59, QLatin1Char('a')));
    EXPECT_EQ(TagSet::clean(QStringLiteral("  \u200BStudy  ")), QStringLiteral("Study"));
    // The emoji takes two UTF-16 units, the 60th and 61st. A plain cut at 60 would leave half a
    // surrogate pair, so the whole character is dropped.
    const QString pairAtTheCut = QString(59, QLatin1Char('a')) + QStringLiteral("\U0001F600");
    EXPECT_EQ(TagSet::clean(pairAtTheCut), QString(59, QLatin1Char('a')));
}

TEST_F(TagSets, DamagedSettingReadsAsNoSets)
{
    // The last two are valid JSON but not arrays, and they must read as an empty list just like
    // broken text.
    const QString values[] = {QStringLiteral("not json"), QStringLiteral(R"({"name":"x"})"), QStringLiteral("7")};
    for (const QString& value : values) {
        store->setSetting(QStringLiteral("tag_sets"), value);
        EXPECT_TRUE(TagSet::readAll(*store).isEmpty()) << value.toStdString();
    }
    store->setSetting(
        QStringLiteral("tag_sets"),
        QStringLiteral(R"([{"name":"A"},{"name":"B","by":3,"ts":1.5,"tags":{"2":"x","y":"z","3":4}},5])"));
    // Damage is handled piece by piece. The bare "A" and the number 5 are dropped, while "B"
    // survives: its numeric "by" becomes empty, its fractional "ts" becomes 0, and of its tags
    // just "2":"x" has both a numeric id and a text name.
    const QList<TagSet> sets = TagSet::readAll(*store);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0], (TagSet{QStringLiteral("B"), QString(), 0, {{2, QStringLiteral("x")}}}));
    EXPECT_EQ(dumpJsonText(sets[0].toJson()), QStringLiteral(R"({"name":"B","by":"","ts":0,"tags":{"2":"x"}})"));
}

TEST_F(TagSets, ExportCarriesTheChosenTagsWithoutNotes)
{
    const qint64 prayer = store->createTag(QStringLiteral("Prayer"), 255);
    const qint64 hope = store->createTag(QStringLiteral("Hope"), 16);
    store->setTagged(prayer, Ref{43, 3, 16}, true);
    store->setTagged(hope, Ref{58, 11, 1}, true);
    store->setFavorite(QStringLiteral("strongs"), QStringLiteral("G26"), QStringLiteral("en"), QStringLiteral("agape"),
                       true);
    const QList<TaggedVerse> entries = store->taggedVerses(prayer);
    // This note is set so that the export has something to leave out.
    store->setEntryNote(entries[0].id, QStringLiteral("private"));

    // The unknown name "Nope" is skipped without an error, and Hope stays out because it isn't
    // requested. The star is asked for second but comes out first, so the request doesn't set the
    // order.
    const QString text = files.exportTagSet(QStringLiteral(" Ann\u200B "),
                                            {QStringLiteral("Prayer"), QStringLiteral("★"), QStringLiteral("Nope")});
    EXPECT_FALSE(text.contains(QStringLiteral("private")));
    const Json file = *parseJson(text);
    QStringList members;
    for (auto it = file.begin(); it != file.end(); ++it)
        members << fromStd(it.key());
    EXPECT_EQ(members, (QStringList{QStringLiteral("format"), QStringLiteral("exported"), QStringLiteral("tag_set"),
                                    QStringLiteral("tags"), QStringLiteral("tagged")}));
    EXPECT_EQ(dumpJsonText(file["tag_set"]), QStringLiteral(R"({"by":"Ann"})"));
    ASSERT_EQ(file["tags"].size(), 2u);
    EXPECT_EQ(file["tags"][0]["name"], "★");
    EXPECT_EQ(file["tags"][1]["name"], "Prayer");
    ASSERT_EQ(file["tagged"].size(), 2u);
    // The "note" member is missing altogether rather than empty. The whole text is compared, so a
    // new or reordered member fails here.
    EXPECT_EQ(dumpJsonText(file["tagged"][0]),
              QStringLiteral(R"({"tag":"Prayer","kind":"verse","key":"","lang":"","label":"","book":43,"kchapter":3,)"
                             R"("kverse":16,"book_to":43,"kchapter_to":3,"kverse_to":16,"ts":1700000000000,)"
                             R"("position":null})"));
    EXPECT_EQ(file["tagged"][1]["key"], "G26");
    EXPECT_EQ(TagSetFile::tagSetBy(text), QStringLiteral("Ann"));
    // An ordinary backup and unparsable text both give an empty name, so the caller can ask
    // without catching an error.
    EXPECT_EQ(TagSetFile::tagSetBy(store->exportJson()), QString());
    EXPECT_EQ(TagSetFile::tagSetBy(QStringLiteral("{")), QString());
}

TEST_F(TagSets, ImportNamesTagsAfterTheSetAndCountsClashes)
{
    // This tag occupies the name that Hope would get, differing just in case. The clash check
    // ignores case, so the import has to move on to "Hope (Study group) 2".
    store->createTag(QStringLiteral("hope (study group)"), 0);
    const TagSet first = files.importTagSet(sharedFile(), QStringLiteral("  Study group "));
    EXPECT_EQ(first.name, QStringLiteral("Study group"));
    EXPECT_EQ(first.by, QStringLiteral("Ben"));
    EXPECT_EQ(first.ts, clock.now / 1000);
    const auto prayer = tagNamed(QStringLiteral("Prayer (Study group)"));
    const auto hope = tagNamed(QStringLiteral("Hope (Study group) 2"));
    ASSERT_TRUE(prayer && hope);
    EXPECT_EQ(prayer->color, 255);
    EXPECT_EQ(prayer->sort, QStringLiteral("bcv"));
    EXPECT_EQ(prayer->count, 2);
    EXPECT_EQ(first.tags, (QList<std::pair<qint64, QString>>{{prayer->id, QStringLiteral("Prayer")},
                                                             {hope->id, QStringLiteral("Hope")}}));
    // The first Prayer entry in the file carries the note "secret", which must not reach the
    // store.
    for (const TaggedVerse& entry : store->taggedVerses(prayer->id))
        EXPECT_EQ(entry.note, QString());

    // Importing the same file again makes a separate set instead of updating the first. Its
    // numbers continue past the names in use: Prayer gets 2, and Hope gets 3 because 2 is taken.
    const TagSet second = files.importTagSet(sharedFile(), QStringLiteral("Study group"));
    EXPECT_TRUE(tagNamed(QStringLiteral("Prayer (Study group) 2")));
    EXPECT_TRUE(tagNamed(QStringLiteral("Hope (Study group) 3")));
    const QList<TagSet> sets = TagSet::readAll(*store);
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0], first);
    EXPECT_EQ(sets[1], second);
    // The ids keep the order of the file's tags in the stored setting.
    const Json stored = *parseJson(*store->setting(QStringLiteral("tag_sets")));
    QStringList sources;
    for (auto it = stored[1]["tags"].begin(); it != stored[1]["tags"].end(); ++it)
        sources << fromStd(it.value().get<std::string>());
    EXPECT_EQ(sources, (QStringList{QStringLiteral("Prayer"), QStringLiteral("Hope")}));

    // A name that is empty after cleaning gets a default, and one of 80 letters is cut to 60.
    EXPECT_EQ(files.importTagSet(sharedFile(), QStringLiteral(" \u200B ")).name, QStringLiteral("Shared tags"));
    EXPECT_EQ(files.importTagSet(sharedFile(), QString(80, QLatin1Char('x'))).name, QString(60, QLatin1Char('x')));
}

TEST_F(TagSets, WhatIsNoTagSetFileIsRefusedAndWritesNothing)
{
    // The dump is taken before the attempts, so a refused file that left even a partial change
    // behind would show up.
    const QString before = fullDump(store->db());
    for (const QString& text :
         {QStringLiteral("[1]"), QStringLiteral(R"({"format":"other"})"), QStringLiteral("{"), QString()})
        EXPECT_THROW(files.importTagSet(text, QStringLiteral("x")), QfError) << text.toStdString();
    EXPECT_EQ(fullDump(store->db()), before);
}

TEST_F(TagSets, TheFileStarArrivesAsATagAndMergesIntoOursWithoutDoubles)
{
    // Our star already holds one of the file's three entries, so the later merge meets a
    // duplicate.
    store->setTagged(store->starId(), Ref{1, 1, 1}, true);
    const QString file = QString::fromUtf8(R"({"format":"quillfold-user-1",
        "tags":[{"name":"★","color":4294551589,"builtin":1}],
        "tagged":[{"tag":"★","book":1,"kchapter":1,"kverse":1},{"tag":"★","book":2,"kchapter":2,"kverse":2},
                  {"tag":"★","kind":"strongs","key":"H1","lang":"he","label":"av","book":0,"kchapter":0,"kverse":0}]})");
    files.importTagSet(file, QStringLiteral("Ann"));
    const auto received = tagNamed(QStringLiteral("★ (Ann)"));
    ASSERT_TRUE(received);
    // The file marks its star as built in, but the received tag must be an ordinary one, since the
    // store has its own star.
    EXPECT_FALSE(received->builtin);
    EXPECT_EQ(received->count, 3);

    files.mergeTagSet(0);
    EXPECT_FALSE(tagNamed(QStringLiteral("★ (Ann)")));
    // One entry of ours and three received, less the shared verse, makes three.
    EXPECT_EQ(store->taggedVerses(store->starId()).size(), 3);
    EXPECT_TRUE(store->isFavorite(QStringLiteral("strongs"), QStringLiteral("H1")));
    EXPECT_TRUE(TagSet::readAll(*store).isEmpty());
}

TEST_F(TagSets, MergeJoinsAnOwnTagOfAnotherCaseAndKeepsItsColour)
{
    const qint64 own = store->createTag(QStringLiteral("prayer"), 77);
    store->setTagged(own, Ref{43, 3, 16}, true);
    files.importTagSet(sharedFile(), QStringLiteral("set"));
    const qint64 received = tagNamed(QStringLiteral("Prayer (set)"))->id;
    // Sorted by book, the received verses are 43 3:16 and 45 8:28. Index 1 picks the second, the
    // one our own tag doesn't have yet.
    const TaggedVerse moved = store->taggedVerses(received, QStringLiteral("bcv"))[1];
    files.mergeTagSet(0);
    // Our "prayer" absorbs the received tag and keeps its spelling. Hope has no counterpart here,
    // so it stays as a tag and loses the set's suffix.
    EXPECT_EQ(tagNames(), (QStringList{QStringLiteral("★"), QStringLiteral("Hope"), QStringLiteral("prayer")}));
    EXPECT_EQ(tagNamed(QStringLiteral("prayer"))->color, 77);
    EXPECT_EQ(tagNamed(QStringLiteral("Hope"))->color, 16);
    const QList<TaggedVerse> entries = store->taggedVerses(own, QStringLiteral("bcv"));
    ASSERT_EQ(entries.size(), 2);
    // An unchanged id and time show that the entry was moved to our tag, not created anew.
    EXPECT_EQ(entries[1].id, moved.id);
    EXPECT_EQ(entries[1].time, moved.time);
}

TEST_F(TagSets, KeepAndRemoveForgetTheSetAndSkipWhatIsGone)
{
    files.importTagSet(sharedFile(), QStringLiteral("one"));
    files.importTagSet(sharedFile(), QStringLiteral("two"));
    const qint64 hopeOne = tagNamed(QStringLiteral("Hope (one)"))->id;
    // Deleting one of the set's tags leaves the stored set pointing at an id that no longer
    // exists, which the removal below has to tolerate.
    store->deleteTag(hopeOne);
    store->setTagged(tagNamed(QStringLiteral("Prayer (one)"))->id, Ref{1, 1, 1}, true);

    const QString before = fullDump(store->db());
    // Two sets are stored, so the valid indexes are 0 and 1. Anything outside them must do nothing
    // and raise no error.
    files.removeTagSet(2);
    files.keepTagSet(-1);
    files.mergeTagSet(7);
    EXPECT_EQ(fullDump(store->db()), before);

    files.removeTagSet(0);
    EXPECT_FALSE(tagNamed(QStringLiteral("Prayer (one)")));
    EXPECT_TRUE(tagNamed(QStringLiteral("Prayer (two)")));
    // With the first set gone, "two" has moved from index 1 to 0. Keeping it drops the set's
    // record but leaves its tags in place.
    files.keepTagSet(0);
    EXPECT_TRUE(tagNamed(QStringLiteral("Prayer (two)")));
    EXPECT_TRUE(TagSet::readAll(*store).isEmpty());
}

TEST_F(TagSets, ABackupTravelsItsReceivedSetsByName)
{
    files.importTagSet(sharedFile(), QStringLiteral("Study"));
    const QString backup = store->exportJson();
    UserStore other(
        SqlDatabase::openMemory(), [] {}, clock.function());
    other.createTag(QStringLiteral("Filler"), 0); // the ids differ over there
    other.importJson(backup);
    const QList<TagSet> sets = TagSet::readAll(other);
    ASSERT_EQ(sets.size(), 1);
    ASSERT_EQ(sets[0].tags.size(), 2);
    EXPECT_EQ(sets[0].tags[0].second, QStringLiteral("Prayer"));
    QString name;
    // Looks the set's first id up among the other store's tags: an id copied over unchanged from
    // the backup would point at the wrong tag or none.
    for (const UserTag& tag : other.tags())
        if (tag.id == sets[0].tags[0].first)
            name = tag.name;
    EXPECT_EQ(name, QStringLiteral("Prayer (Study)"));
}

// Tag-set files from anyone: refused or imported, never a crash or a half-made set.
TEST_F(TagSets, FuzzedFilesAreRefusedOrImportedWhole)
{
    const QByteArray good = sharedFile().toUtf8();
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(1219);
    int refused = 0;
    for (int i = 0; i < 80; ++i) {
        // Odd rounds truncate and even rounds flip. The modulo by size - 1 plus 1 gives values
        // from 1 to size - 1, so neither 0 nor the full size is passed.
        QByteArray bytes = i % 2 ? truncated(good, 1 + qsizetype(random() % unsigned(good.size() - 1)))
                                 : flipped(good, qsizetype(random() % unsigned(good.size())));
        // Deep nesting tests the parser's handling of depth, at 300 levels here and 50000 below.
        // The replacement has no effect where the damage has already removed the quoted name.
        if (i % 10 == 0)
            bytes.replace("\"Hope\"", QByteArray(300, '[') + QByteArray(300, ']'));
        if (i % 10 == 5)
            bytes.replace("\"Hope\"", QByteArray(50000, '[') + QByteArray(50000, ']'));
        // Taken anew in each round, because earlier imports that succeeded have changed the store.
        const QString before = fullDump(store->db());
        try {
            const TagSet set = files.importTagSet(QString::fromUtf8(bytes), QStringLiteral("f"));
            // A new set goes to the end of the stored list, so the last one must equal what the
            // import returned.
            EXPECT_EQ(TagSet::readAll(*store).last(), set);
        } catch (const QfError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::Format);
            EXPECT_EQ(fullDump(store->db()), before);
            ++refused;
        }
    }
    // Guards the test itself: if nearly all the damaged files were imported, the refusal checks
    // above would hardly run.
    EXPECT_GT(refused, 20);
}
