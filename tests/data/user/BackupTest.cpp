/*
 * Tests the export of a user's data to JSON and the import of such a file into another store. The
 * export tests look at the exact text, at what stays out of it and at which settings may travel.
 * The import tests feed whole, damaged and random files to a fresh or filled store, then compare
 * full dumps of the database, so that a refused file leaves no trace and a repeated one adds
 * nothing. The helper Store ties an in-memory database to a clock set by hand and counts the
 * change notices.
 */
#include "data/user/Backup.h"

#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "data/user/BackupImport.h"
#include "data/user/UserStore.h"
#include "data/user/UserStoreTestSupport.h"
#include "platform/Errors.h"
#include "platform/Json.h"
#include "support/SqlFixture.h"

using namespace qf;
using namespace qf::test;

namespace {

// The clock and the counter stand before store because members are built in that order: the
// UserStore takes the clock's function and may already report a change while it is being
// constructed. The callback holds this, so a Store must stay where it was made; a moved one would
// go on counting in the old object.
struct Store
{
    ManualClock clock;
    int changes = 0;
    std::unique_ptr<UserStore> store;

    Store()
        : store(std::make_unique<UserStore>(
              SqlDatabase::openMemory(), [this] { ++changes; }, clock.function()))
    {
    }
    // With this, store->x reaches the UserStore while store.x reaches the helpers of this struct.
    UserStore* operator->() { return store.get(); }
    SqlDatabase& db() { return store->db(); }
    QString dump() { return fullDump(store->db()); }
    qint64 count(const QString& table)
    {
        // A table name cannot be bound as a parameter, so it is joined to the text. The callers
        // pass literals.
        SqlStatement row = db().prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        row.next();
        return row.integer(0);
    }
};

void loadFixture(Store& store)
{
    store.db().exec(fixtureText(QStringLiteral("user_backup.sql")));
    // Answers for one pair of key and note id alone, so a test can tell an own tag that was asked
    // for from one that is stored in the row.
    store->ownTagOf = [](const QString& keyFp, const QString& nid) {
        return keyFp == QStringLiteral("fp-secret-1") && nid == QStringLiteral("n42") ? QStringLiteral("asked-own")
                                                                                      : QString();
    };
}

Json parsed(const QString& text)
{
    auto value = parseJson(text);
    EXPECT_TRUE(value.has_value());
    // If parsing fails, the check above records it and the caller goes on with a null value
    // instead of reading an empty optional.
    return value.value_or(Json());
}

QString withoutExported(const QString& text)
{
    Json document = parsed(text);
    // The time of export is the one member that differs between two exports of the same data, so
    // it goes before texts are compared.
    document.erase("exported");
    return dumpJsonText(document);
}

QString backupOf(const Json& members)
{
    // Adds the format mark that the import looks for, so a test need only write the members it is
    // about. A member of the same name in the argument would replace the mark.
    Json document = {{"format", "quillfold-user-1"}};
    for (auto it = members.begin(); it != members.end(); ++it)
        document[it.key()] = it.value();
    return dumpJsonText(document);
}

void expectFormatError(const std::function<void()>& work, const QString& message)
{
    try {
        work();
        ADD_FAILURE() << "no error";
    } catch (const QfError& error) {
        // The kind is checked as well as the beginning of the message. An exception of another
        // type is not caught here and fails the test by itself.
        EXPECT_EQ(error.kind(), ErrorKind::Format);
        EXPECT_TRUE(error.message().startsWith(message)) << error.message().toStdString();
    }
}

} // namespace

// --- Export ---

TEST(BackupExport, FixtureExportsTheExpectedBytesWithoutKeyMaterial)
{
    Store store;
    loadFixture(store);
    // A fixed clock makes the exported time part of the expected bytes.
    store.clock.now = 1'700'000'123'456;
    const QString text = store->exportJson();
    // The fixture file is trimmed because it may end in a line break, which the export does not
    // write.
    EXPECT_EQ(text, fixtureText(QStringLiteral("user_backup_expected.json")).trimmed());
    EXPECT_FALSE(text.contains(QStringLiteral("fp-secret-1")));
    EXPECT_FALSE(text.contains(QStringLiteral("PRIVATE-KEY")));
    EXPECT_FALSE(text.contains(QStringLiteral("key_fp")));
}

TEST(BackupExport, FreshDatabaseHasTheStarOnlyAndNoAnchor)
{
    Store store;
    store->setSetting(QStringLiteral("layout"), QStringLiteral("stacked"));
    // Neither a test nor the store refuses an unknown key when it is set; it is the export that
    // leaves it out, as the settings compared below show.
    store->setSetting(QStringLiteral("layout_typo"), QStringLiteral("stacked"));
    const Json document = parsed(store->exportJson());
    QStringList members;
    for (auto it = document.begin(); it != document.end(); ++it)
        members << fromStd(it.key());
    // The order of the members is part of the check. It is not alphabetical, so Json has to keep
    // its members in the order in which they were written.
    EXPECT_EQ(members.join(QLatin1Char(',')),
              QStringLiteral("format,exported,tags,tagged,history,trail,outbox,bookmarks,tag_sets,anchor,settings"));
    ASSERT_EQ(document["tags"].size(), 1u);
    EXPECT_EQ(document["tags"][0]["name"], "★");
    EXPECT_EQ(document["tags"][0]["builtin"], 1);
    EXPECT_TRUE(document["anchor"].is_null());
    EXPECT_EQ(dumpJsonText(document["settings"]), QStringLiteral(R"({"layout":"stacked"})"));
    for (const char* name : {"tagged", "history", "trail", "outbox", "bookmarks", "tag_sets"})
        EXPECT_EQ(document[name], Json::array()) << name;
    EXPECT_TRUE(document["exported"].get<std::string>().ends_with("Z"));
}

TEST(BackupExport, WithoutLinesHistoryAndTrailAreEmpty)
{
    Store store;
    loadFixture(store);
    const Json document = parsed(store->exportJson(false));
    EXPECT_EQ(document["history"], Json::array());
    EXPECT_EQ(document["trail"], Json::array());
    // Without lines the tagged verses still travel; the switch empties the two lists of reading
    // and nothing else checked here.
    EXPECT_EQ(document["tagged"].size(), 4u);
    EXPECT_EQ(parsed(store->exportJson())["history"].size(), 3u);
}

TEST(BackupExport, CarriedSettingsTakeOnlyValuesThatPassTheirRule)
{
    struct Case
    {
        const char* key;
        QString value;
        bool accepted;
    };
    // The pairs mark the edges of the rules. A text scale passes at 0.8 and at 1.8 but not at 2.0,
    // a number of days at 1000000 but not one higher or at 0, and a number with a leading zero is
    // refused. "en" with a line break at its end must fail, which a pattern whose end also matches
    // before a final line break would let through.
    const Case cases[] = {
        {"theme", QStringLiteral("dark"), true},
        {"theme", QStringLiteral("Dark"), false},
        {"text_scale", QStringLiteral("1.8"), true},
        {"text_scale", QStringLiteral("0.8"), true},
        {"text_scale", QStringLiteral("2.0"), false},
        {"text_scale", QStringLiteral("1.000000001"), false},
        {"text_scale", QStringLiteral("abc"), false},
        {"primary", QStringLiteral("en"), true},
        {"primary", QStringLiteral("zh-Hant"), true},
        {"primary", QStringLiteral("EN"), false},
        {"primary", QStringLiteral("en\n"), false},
        {"parallel", QString(), true},
        {"parallel", QStringLiteral("de,fr_CA"), true},
        {"parallel", QStringLiteral("de,"), false},
        {"copy_format", QStringLiteral("numbers=1;rich=0;skip_first=1"), true},
        {"copy_format", QStringLiteral("numbers=1;bold=1"), false},
        {"copy_format", QStringLiteral("numbers=1;"), false},
        {"copy_format", QStringLiteral("numbers==1"), false},
        {"copy_format", QString(), false},
        {"community_name", QStringLiteral("Anna"), true},
        {"community_name", QStringLiteral("Anna "), false},
        {"community_name", QStringLiteral("An\u200Bna"), false},
        {"community_name", QStringLiteral("An\tna"), false},
        {"community_name", QStringLiteral("An\u007Fna"), false},
        {"community_name", QString(101, QLatin1Char('a')), false},
        {"hidden_comments", QStringLiteral(R"(["0123456789abcdef"])"), true},
        {"hidden_comments", QStringLiteral(R"(["0123456789ABCDEF"])"), false},
        {"hidden_comments", QStringLiteral("not json"), false},
        {"hidden_comments", QStringLiteral(R"({"a":1})"), false},
        {"hidden_people", QStringLiteral(R"(["0123abcd",7])"), false},
        {"history_keep_days", QStringLiteral("1000000"), true},
        {"history_keep_days", QStringLiteral("1000001"), false},
        {"history_keep_days", QStringLiteral("0"), false},
        {"history_keep_lines", QStringLiteral("0120"), false},
        {"problem_report_days", QStringLiteral("all"), true},
        {"problem_keep_days", QStringLiteral("all"), false},
        {"ol_gloss", QStringLiteral("on"), false},
        {"history_keep", QStringLiteral("365d"), true},
        {"offline", QStringLiteral("on"), false},
        {"community_site", QStringLiteral("https://x.example"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.toStdString());
        EXPECT_EQ(Backup::accepts(QString::fromLatin1(c.key), c.value), c.accepted);
    }
    // The total guards the list itself: a setting added to it or taken from it fails here until
    // someone has decided on its rule and changed the number.
    EXPECT_EQ(Backup::carriedSettings().size(), 36);
}

TEST(BackupExport, HiddenPeopleTravelSplitOnceEachAndOverlongListsStayHome)
{
    // The entry joined by + becomes two, the second 0123abcd is dropped as a repeat, and "nope" as
    // no key. A list that cannot be read turns into an empty one, while the theme shown below
    // passes through unchanged, since checking a value is the task of accepts.
    EXPECT_EQ(Backup::carriedForm(QStringLiteral("hidden_people"),
                                  QStringLiteral(R"(["0123abcd+89abcdef","0123abcd","nope"])")),
              QStringLiteral(R"(["0123abcd","89abcdef"])"));
    EXPECT_EQ(Backup::carriedForm(QStringLiteral("hidden_people"), QStringLiteral("{")), QStringLiteral("[]"));
    EXPECT_EQ(Backup::carriedForm(QStringLiteral("theme"), QStringLiteral("x")), QStringLiteral("x"));

    Store store;
    Json list = Json::array();
    // The 2501 pairs split into 5002 different keys, from 00000000 to 00001389 in hexadecimal, so
    // no repeat shortens the list before its length is judged.
    for (int i = 0; i < 2501; ++i)
        list.push_back(QStringLiteral("%1+%2")
                           .arg(2 * i, 8, 16, QLatin1Char('0'))
                           .arg(2 * i + 1, 8, 16, QLatin1Char('0'))
                           .toStdString());
    store->setSetting(QStringLiteral("hidden_people"), dumpJsonText(list));
    EXPECT_FALSE(parsed(store->exportJson())["settings"].contains("hidden_people"));
}

TEST(BackupExport, TextIsWhatTheJsonLibraryWritesForAwkwardStrings)
{
    Store store;
    // The string holds quotes, a backslash, control characters, a character beyond the 16-bit
    // range and, at its end, half of a surrogate pair, which has no valid UTF-8 form.
    const QString awkward = QStringLiteral("q\"b\\s/ \b\f\n\r\t\x01\x1f\x7f é ★ \U0001F600 \u2028") + QChar(0xD800);
    store->createTag(awkward, -5);
    store->setTagged(store->createTag(QStringLiteral("x"), 0), Ref{1, 1, 1}, true);
    // SQLite lets a column hold a value of another type, so a blob in label and a fraction in
    // position must also come out as valid JSON.
    store.db().run(QStringLiteral("UPDATE tagged SET note=?, label=CAST('blob' AS BLOB), position=2.5"), awkward);
    store->setSetting(QStringLiteral("anchor"), awkward);
    const QString text = store->exportJson();
    const auto document = parseJson(text);
    ASSERT_TRUE(document.has_value());
    // Parsing the export and writing it again must give the same text, which ties its escapes,
    // spacing and numbers to those of dumpJsonText.
    EXPECT_EQ(dumpJsonText(*document), text);
    // The first 24 UTF-16 units are everything before the lone surrogate: the emoji takes two of
    // them, and U+2028 is the last. What stands in place of the surrogate is left open.
    EXPECT_EQ(fromStd((*document)["tagged"][0]["note"].get<std::string>()).left(24), awkward.left(24));
}

TEST(BackupExport, OwnTagsAndTagSets)
{
    Store store;
    loadFixture(store);
    Json document = parsed(store->exportJson());
    EXPECT_EQ(document["outbox"][0]["own"], "");
    EXPECT_EQ(document["outbox"][1]["own"], "asked-own");
    // The answer of ownTagOf goes first and the stored tag is the fallback. With a callback that
    // knows nothing, the same note shows stored-own instead of asked-own.
    store->ownTagOf = [](const QString&, const QString&) { return QString(); };
    document = parsed(store->exportJson());
    EXPECT_EQ(document["outbox"][1]["own"], "stored-own");

    // A set with all its tags deleted stays home.
    store->deleteTag(3);
    EXPECT_EQ(parsed(store->exportJson())["tag_sets"], Json::array());
}

// --- Import ---

TEST(BackupImport, RoundTripGivesTheSameFileAndASecondImportAddsNothing)
{
    Store source;
    loadFixture(source);
    const QString text = source->exportJson();

    Store target;
    // The sum counts tagged verses, history lines, trail rows, outbox notes and bookmarks, 13 in
    // all. Tags and settings are brought in too but are not part of it.
    EXPECT_EQ(target->importJson(text), 4 + 3 + 1 + 3 + 2);
    EXPECT_EQ(target.changes, 2); // the start, then the import once
    EXPECT_EQ(target->oldNotes(), 1);
    EXPECT_EQ(target->importedKeys(), (QSet<QString>{QStringLiteral("theme"), QStringLiteral("text_scale"),
                                                     QStringLiteral("primary"), QStringLiteral("hidden_people")}));
    // The later clock makes sure that the new rows keep the times of the file: a row stamped on
    // import would differ from the source here.
    target.clock.now += 5000;
    EXPECT_EQ(withoutExported(target->exportJson()), withoutExported(text));

    const QString before = target.dump();
    // The dump is compared as well as the count, because a second run could add nothing and still
    // alter rows that are there.
    EXPECT_EQ(target->importJson(text), 0);
    EXPECT_EQ(target.dump(), before);
    EXPECT_EQ(withoutExported(target->exportJson()), withoutExported(text));
}

TEST(BackupImport, WhatIsNotABackupIsRefusedAndChangesNothing)
{
    Store store;
    loadFixture(store);
    const QString before = store.dump();
    // All of these are valid JSON, so the refusal has to come from the shape or the format mark: a
    // newer number, the mark inside an array, or the mark as a bare string. The next group is text
    // that does not parse.
    const QString texts[] = {
        QStringLiteral("[]"),
        QStringLiteral("{}"),
        QStringLiteral(R"({"format":"quillfold-user-2","tags":[{"name":"X"}]})"),
        QStringLiteral(R"({"format":["quillfold-user-1"]})"),
        QStringLiteral("\"quillfold-user-1\""),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        expectFormatError([&] { store->importJson(text); }, QStringLiteral("Not a Quillfold export file"));
    }
    for (const QString& text :
         {QStringLiteral("not json"), QString(), QStringLiteral(R"({"format":"quillfold-user-1")")})
        expectFormatError([&] { store->importJson(text); }, QStringLiteral("Not a Quillfold export file"));
    EXPECT_EQ(store.dump(), before);
}

TEST(BackupImport, TooLargeTextIsRefusedBeforeParsing)
{
    Store store;
    QString text = backupOf({{"tags", Json::array({{{"name", "Big"}}})}});
    // JSON allows spaces after the document, so this text would parse and bring in the tag Big.
    // Its size is the one thing wrong with it, and the store keeps just its star.
    text.append(QString(BackupImport::kMaxBytes, QLatin1Char(' ')));
    expectFormatError([&] { store->importJson(text); }, QStringLiteral("The file is too large"));
    EXPECT_EQ(store.count(QStringLiteral("tag")), 1);
}

TEST(BackupImport, BadRowsAreSkippedAndGoodOnesImported)
{
    Store store;
    // Bad members differ in kind: wrong type, missing field, unknown sort, a number too large for
    // 64 bits. The tagged row for BadSort is sound in itself but falls with its tag, which was
    // refused. In history, ts 2 names a verse without its nverse and is skipped, while ts 1 has no
    // place at all and is fine.
    const Json members = Json::parse(R"({
        "tags": [{"name": "Good"}, {"name": ""}, {"name": "BadSort", "sort": "random"}, {"name": 5},
                 {"name": "BadColor", "color": 1.5}, "not a row"],
        "tagged": [{"tag": "Good", "book": 1, "kchapter": 1, "kverse": 1},
                   {"tag": "Good", "book": 1, "kchapter": 1},
                   {"tag": "Good", "book": 1, "kchapter": 1, "kverse": 2, "note": 7},
                   {"tag": "BadSort", "book": 1, "kchapter": 1, "kverse": 3},
                   {"tag": "Good", "book": 1, "kchapter": 1, "kverse": 4, "ts": 99999999999999999999}],
        "history": [{"ts": 1, "kind": "read", "lang": "en"},
                    {"ts": 2, "kind": "read", "lang": "en", "book": 1, "kchapter": 1, "kverse": 1, "nchapter": 1},
                    {"ts": 3, "kind": "read", "lang": "en", "book": 1, "kchapter": 1, "kverse": 1, "nchapter": 1,
                     "nverse": 1, "left_book": 1, "left_kchapter": 1, "left_kverse": 2, "left_nchapter": 1,
                     "left_nverse": "2"},
                    {"ts": "4", "kind": "read", "lang": "en"}],
        "trail": [{"ts": 1, "te": 2, "secs": 1, "lang": "en", "book": 1, "nchapter": 1, "nverse": 1, "book_to": 1,
                   "nchapter_to": 1, "nverse_to": 1, "kbook": 1, "kchapter": 1, "kverse": 1, "kbook_to": 1,
                   "kchapter_to": 1, "kverse_to": 1},
                  {"ts": 1, "te": 2, "lang": "en"}],
        "outbox": [{"ts": 1, "book": 1, "kchapter": 1, "kverse": 1, "lang": "en", "text": "t", "status": "failed",
                    "nid": "n1", "own": "o1"},
                   {"ts": 2, "book": 1, "kchapter": 1, "kverse": 1, "lang": "en", "text": "t", "status": 5},
                   {"ts": 3, "book": 1, "kchapter": 1, "kverse": 1, "lang": "en", "text": "t", "status": "published"},
                   {"ts": 4, "book": 1, "kchapter": 1, "kverse": 1, "lang": "en", "text": "t", "status": "removed",
                    "key_fp": "fp"},
                   {"ts": 5, "book": 1, "kchapter": 1, "kverse": 1, "lang": "en", "text": "t", "status": "published",
                    "nid": "n5"},
                   {"ts": 6, "book": 1, "kchapter": 1, "kverse": 1, "lang": "en", "text": "t", "status": "published",
                    "own": "o6"}],
        "bookmarks": [{"ts": 10, "code": "qf:en/john/1", "color": 9}, {"ts": 11, "code": 5},
                      {"ts": 12, "code": "qf:en/john/2", "color": 0, "flow": 0},
                      {"ts": 10, "code": "qf:en/john/3"},
                      {"ts": 13, "code": "qf:en/john/4", "flow": 7}]
    })");
    // In order: one tagged verse, two history lines, one trail row, five notes and three
    // bookmarks. Of the six notes the one with the number 5 as its status is lost; of the five
    // bookmarks, the one with a number as its code and the second at ts 10.
    EXPECT_EQ(store->importJson(backupOf(members)), 1 + 2 + 1 + 5 + 3);
    // A sent note needs both its id and its own mark (or a key) to be one the engine manages.
    EXPECT_EQ(store->oldNotes(), 3);

    QStringList tags;
    for (const UserTag& tag : store->tags())
        tags << tag.name;
    EXPECT_EQ(tags, (QStringList{QStringLiteral("★"), QStringLiteral("Good")}));

    SqlStatement line = store.db().prepare(QStringLiteral("SELECT left_book, left_nverse FROM history WHERE ts=3"));
    ASSERT_TRUE(line.next());
    EXPECT_TRUE(line.isNull(0)); // one left value was text, so all five arrive empty
    EXPECT_TRUE(line.isNull(1));

    // A failed note arrives as a draft, to be sent anew, so the id and own mark of the earlier
    // attempt are cleared.
    SqlStatement note = store.db().prepare(QStringLiteral("SELECT status, nid, own_tag FROM outbox WHERE ts=1"));
    ASSERT_TRUE(note.next());
    EXPECT_EQ(note.text(0), QStringLiteral("draft"));
    EXPECT_EQ(note.text(1), QString());
    EXPECT_EQ(note.text(2), QString());

    SqlStatement marks = store.db().prepare(QStringLiteral("SELECT ts, color, used, flow FROM bookmark ORDER BY ts"));
    // Colour 9 at ts 10 is out of range and becomes slot 0. The row at ts 13 has no colour and
    // takes 1, as 0 is in use by then. The time of last use starts as ts. A missing flow, or one
    // that is neither 0 nor 1, becomes 1, and the 0 at ts 12 is kept.
    const std::tuple<qint64, qint64, qint64, qint64> expected[] = {{10, 0, 10, 1}, {12, 0, 12, 0}, {13, 1, 13, 1}};
    for (const auto& [ts, color, used, flow] : expected) {
        ASSERT_TRUE(marks.next());
        EXPECT_EQ(marks.integer(0), ts);
        EXPECT_EQ(marks.integer(1), color) << ts;
        EXPECT_EQ(marks.integer(2), used);
        EXPECT_EQ(marks.integer(3), flow);
    }
    EXPECT_FALSE(marks.next());
}

TEST(BackupImport, NoteOfAnUnknownStatusArrivesReadableWithItsStatusAsItStood)
{
    Store store;
    // The status "held" stands for one that this program does not know. It must not cost the user
    // the note, nor be rewritten: it reads as Other inside, and the export below gives the word
    // back.
    const Json members = Json::parse(R"({
        "outbox": [{"ts": 5, "book": 43, "kchapter": 3, "kverse": 16, "lang": "en", "text": "kept", "status": "held",
                    "nid": "n5", "own": "o5"}]
    })");
    EXPECT_EQ(store->importJson(backupOf(members)), 1);
    EXPECT_EQ(store->oldNotes(), 0);

    const QList<OutboxNote> notes = store->notes(Ref{43, 3, 16});
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].text, QStringLiteral("kept"));
    EXPECT_EQ(notes[0].status.value(), NoteStatus::Other);
    EXPECT_FALSE(notes[0].status.ticked()) << "never sent by a publish run";
    EXPECT_EQ(notes[0].nid, QStringLiteral("n5")) << "only a draft loses its note id";

    const Json written = Json::parse(store->exportJson().toStdString());
    ASSERT_EQ(written["outbox"].size(), 1u);
    EXPECT_EQ(written["outbox"][0]["status"], "held");
}

TEST(BackupImport, BookmarkColoursPastTheLastSlotTakeAFreshOne)
{
    Store store;
    // The colours have eight slots, 0 to 7, so the pair 7 and 8 stands on both sides of the limit.
    const Json members = Json::parse(R"({
        "bookmarks": [{"ts": 20, "code": "qf:en/john/1", "color": 7}, {"ts": 21, "code": "qf:en/john/2", "color": 8}]
    })");
    store->importJson(backupOf(members));
    SqlStatement marks = store.db().prepare(QStringLiteral("SELECT color FROM bookmark ORDER BY ts"));
    ASSERT_TRUE(marks.next());
    EXPECT_EQ(marks.integer(0), 7); // the last slot is kept
    ASSERT_TRUE(marks.next());
    EXPECT_EQ(marks.integer(0), 0); // one past it is refused: the least used slot
}

TEST(BackupImport, AnErrorInTheMiddleLeavesTheDatabaseAsItWas)
{
    Store source;
    loadFixture(source);
    const QString text = source->exportJson();

    Store target;
    target->setSetting(QStringLiteral("layout"), QStringLiteral("columns"));
    // The trigger makes the database itself refuse the first bookmark, so the import fails on a
    // file that is sound. The error is an SqlError, not the Format error of a bad file, and what
    // was written for the other tables must be rolled back with it.
    target.db().exec(QStringLiteral(
        "CREATE TRIGGER refuse_bookmarks BEFORE INSERT ON bookmark BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString before = target.dump();
    const int changes = target.changes;
    EXPECT_THROW(target->importJson(text), SqlError);
    EXPECT_EQ(target.dump(), before);
    // The state outside the database must not run ahead of it: no imported keys are remembered and
    // no change is announced for an import that was undone.
    EXPECT_TRUE(target->importedKeys().isEmpty());
    EXPECT_EQ(target.changes, changes);

    target.db().exec(QStringLiteral("DROP TRIGGER refuse_bookmarks"));
    // The full 13 rows show that the failed run left neither rows that would count as known nor an
    // open transaction.
    EXPECT_EQ(target->importJson(text), 13);
}

TEST(BackupImport, SettingsMergeWithoutOverwritingAndOthersNeverTravel)
{
    Store store;
    store->setSetting(QStringLiteral("theme"), QStringLiteral("dark"));
    store->setSetting(QStringLiteral("offline"), QStringLiteral("off"));
    store->setSetting(QStringLiteral("anchor_moved"), QStringLiteral("1.1.1"));
    // The store starts ten entries short of 5000. The file brings one that is already here and
    // twenty new ones, so ten fit: incoming[1] lands at 4990 and incoming[10] at 4999, and the
    // rest are dropped. The entries already present keep their places.
    Json present = Json::array();
    for (int i = 0; i < 4990; ++i)
        present.push_back(QStringLiteral("%1").arg(i, 16, 16, QLatin1Char('0')).toStdString());
    store->setSetting(QStringLiteral("hidden_comments"), dumpJsonText(present));

    Json incoming = Json::array();
    incoming.push_back(present[0]); // already hidden here
    for (int i = 0; i < 20; ++i)
        incoming.push_back(QStringLiteral("%1").arg(100000 + i, 16, 16, QLatin1Char('0')).toStdString());
    // A setting that exists here wins, as theme shows; a list of hidden comments is merged
    // instead. The name loses its spaces and the zero-width one. The scale of 3 and the number for
    // char_forms fail their rules, and the sites, offline and anchor_moved are not taken from a
    // file whatever they hold.
    const Json settings = {
        {"theme", "light"},
        {"layout", "stacked"},
        {"text_scale", "3"},
        {"community_name", " Ben\u200B "},
        {"hidden_comments", dumpJson(incoming).toStdString()},
        {"offline", "on"},
        {"data_site", "https://elsewhere.example"},
        {"community_site", "https://elsewhere.example"},
        {"anchor_moved", "2.2.2"},
        {"tag_sets", "[]"},
        {"char_forms", 5},
    };
    // The result counts rows and not settings, so it is 0 although three settings change.
    EXPECT_EQ(store->importJson(backupOf({{"settings", settings}, {"anchor", "1.1.1"}})), 0);
    EXPECT_EQ(store->setting(QStringLiteral("theme")), QStringLiteral("dark"));
    EXPECT_EQ(store->setting(QStringLiteral("layout")), QStringLiteral("stacked"));
    EXPECT_EQ(store->setting(QStringLiteral("text_scale")), std::nullopt);
    EXPECT_EQ(store->setting(QStringLiteral("community_name")), QStringLiteral("Ben"));
    EXPECT_EQ(store->setting(QStringLiteral("offline")), QStringLiteral("off"));
    EXPECT_EQ(store->setting(QStringLiteral("data_site")), std::nullopt);
    EXPECT_EQ(store->setting(QStringLiteral("community_site")), std::nullopt);
    EXPECT_EQ(store->setting(QStringLiteral("anchor_moved")), QStringLiteral("1.1.1"));
    EXPECT_EQ(store->setting(QStringLiteral("anchor")), std::nullopt); // already turned into a bookmark
    EXPECT_EQ(store->setting(QStringLiteral("char_forms")), std::nullopt);
    const Json merged = parsed(*store->setting(QStringLiteral("hidden_comments")));
    ASSERT_EQ(merged.size(), 5000u);
    EXPECT_EQ(merged[4990], incoming[1]);
    EXPECT_EQ(merged[4999], incoming[10]);
    // Keys that were refused or already set here are missing: theme was in the file but did not
    // take effect.
    EXPECT_EQ(store->importedKeys(), (QSet<QString>{QStringLiteral("layout"), QStringLiteral("community_name"),
                                                    QStringLiteral("hidden_comments")}));

    // An anchor that ends in .auto is not taken over. The plain form of the same place is, as this
    // store has no anchor and has not yet moved that one.
    EXPECT_EQ(store->importJson(backupOf({{"anchor", "43.3.16.auto"}})), 0);
    EXPECT_EQ(store->setting(QStringLiteral("anchor")), std::nullopt);
    EXPECT_EQ(store->importJson(backupOf({{"anchor", "43.3.16"}})), 0);
    EXPECT_EQ(store->setting(QStringLiteral("anchor")), QStringLiteral("43.3.16"));
}

TEST(BackupImport, TagsMatchByExactNameAndTheFileStarLandsOnOurs)
{
    Store store;
    const qint64 prayer = store->createTag(QStringLiteral("Prayer"), 7);
    store->setTagSort(prayer, QStringLiteral("bcv"));
    const Json members = Json::parse(R"({
        "tags": [{"name": "Prayer", "color": 99, "sort": "custom"}, {"name": "prayer"},
                 {"name": "Starred", "builtin": 1, "color": 5}],
        "tagged": [{"tag": "Prayer", "book": 1, "kchapter": 1, "kverse": 1},
                   {"tag": "Starred", "book": 2, "kchapter": 2, "kverse": 2, "book_to": 2, "kchapter_to": 2,
                    "kverse_to": 5},
                   {"tag": "Nowhere", "book": 3, "kchapter": 3, "kverse": 3}]
    })");
    // Two of the three tagged rows find their tag. Starred is no name in this store, but its
    // builtin flag leads it to the star; Nowhere is not listed among the tags of the file, and the
    // import does not create it from a tagged row.
    EXPECT_EQ(store->importJson(backupOf(members)), 2);
    const QList<UserTag> tags = store->tags();
    ASSERT_EQ(tags.size(), 3);
    EXPECT_EQ(tags[0].name, QStringLiteral("★"));
    EXPECT_EQ(tags[0].count, 1);
    EXPECT_EQ(tags[1].name, QStringLiteral("Prayer"));
    // A tag that is already here keeps its own colour and order; the file says 99 and custom.
    EXPECT_EQ(tags[1].color, 7);
    EXPECT_EQ(tags[1].sort, QStringLiteral("bcv"));
    EXPECT_EQ(tags[1].count, 1);
    // Names are compared with their case, so prayer is a new tag beside Prayer.
    EXPECT_EQ(tags[2].name, QStringLiteral("prayer"));
    const QList<TaggedVerse> starred = store->taggedVerses(store->starId());
    ASSERT_EQ(starred.size(), 1);
    EXPECT_EQ(starred[0].to, (Ref{2, 2, 5}));
}

TEST(BackupImport, ReceivedTagSetsAreAddedOnce)
{
    Store store;
    store->createTag(QStringLiteral("Hope"), 0);
    // The first set is kept, with its name cleaned and the unknown tag Gone left out. The second
    // has the same cleaned name and ts and counts as the same set. Lost has no known tag left, the
    // next has no name, and the last no ts.
    const Json sets = Json::parse(R"([
        {"name": "  Study \u200b", "by": "Ben", "ts": 5, "tags": {"Hope": "Hoffnung", "Gone": "x"}},
        {"name": "Study", "by": "Other", "ts": 5, "tags": {"Hope": "again"}},
        {"name": "Lost", "ts": 6, "tags": {"Gone": "x"}},
        {"name": "", "ts": 7, "tags": {"Hope": "x"}},
        {"name": "NoTs", "tags": {"Hope": 3}}
    ])");
    EXPECT_EQ(store->importJson(backupOf({{"tag_sets", sets}})), 0);
    // The file names tags by name and the setting by id. Hope is the first tag after the star and
    // so has id 2 here, which need not be its id in the store that sent the set.
    EXPECT_EQ(store->setting(QStringLiteral("tag_sets")),
              QStringLiteral(R"([{"name":"Study","by":"Ben","ts":5,"tags":{"2":"Hoffnung"}}])"));
    EXPECT_EQ(store->importJson(backupOf({{"tag_sets", sets}})), 0);
    EXPECT_EQ(parsed(*store->setting(QStringLiteral("tag_sets"))).size(), 1u);
}

TEST(BackupImport, DecodesAsTheJsonLibraryDoesWithoutItsDepthOrCopies)
{
    QByteArray wide = "{";
    // The names repeat after k29, so k0 to k9 occur twice, with the later values 30 to 39. The
    // parser must treat repeated names as the library does, in value and in position.
    for (int i = 0; i < 40; ++i)
        wide += "\"k" + QByteArray::number(i % 30) + "\":" + QByteArray::number(i) + ",";
    // 18446744073709551615 is the largest unsigned 64-bit number and would lose digits as a
    // floating-point value.
    wide += "\"z\":[1,2.5,-3,18446744073709551615,true,null,\"\\u00e9\",{}]}";
    const QByteArray texts[] = {
        fixtureText(QStringLiteral("user_backup_expected.json")).toUtf8(),
        wide,
        R"({"b":1,"a":2,"b":3})",
        R"([[],{},"x",[{"a":[{"b":{}}]}]])",
        "7",
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.left(60).toStdString());
        const auto ours = BackupImport::parseUntrusted(text);
        ASSERT_TRUE(ours.has_value());
        EXPECT_EQ(dumpJson(*ours), dumpJson(*parseJson(text)));
    }
    // Besides broken syntax, these are input after the end of the document, no input, and 600
    // nested arrays, which is valid JSON but too deep. The text with a zero byte is given its
    // length of 9, since it would otherwise end at that byte and pass as {}.
    for (const QByteArray& text : {QByteArray("{\"a\":}"), QByteArray("[1,"), QByteArray("[1] 2"), QByteArray(),
                                   QByteArray("{}\0{\"a\":}", 9), QByteArray(600, '[') + QByteArray(600, ']')})
        EXPECT_FALSE(BackupImport::parseUntrusted(text).has_value()) << text.left(20).toStdString();
}

// Any bytes at all are refused or imported whole: never a crash, never half a file.
TEST(BackupImport, FuzzedInputIsRefusedOrImportedWhole)
{
    Store source;
    loadFixture(source);
    const QByteArray good = source->exportJson().toUtf8();
    const Json goodDocument = parsed(QString::fromUtf8(good));

    // The fixed seed gives the same inputs on each run, so a failure can be repeated. A new call
    // of random in between shifts the inputs that follow it.
    std::mt19937 random(20261219);
    // The result lies between 0 and n - 1, and n must not be 0, since it is the divisor.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Makes values that fit badly where a string, a row or a list is expected: other types, the
    // limits of 64-bit numbers, and arrays nested 300 deep.
    const auto strange = [&]() -> Json {
        switch (pick(9)) {
        case 0:
            return nullptr;
        case 1:
            return true;
        case 2:
            return 1.5;
        case 3:
            return std::numeric_limits<std::uint64_t>::max();
        case 4:
            return std::numeric_limits<qint64>::min();
        case 5:
            return "text";
        case 6:
            return Json::array({1, "x"});
        case 7:
            return Json::object({{"a", 1}});
        default:
            return Json::parse(std::string(300, '[') + std::string(300, ']'));
        }
    };

    QList<QByteArray> inputs;
    for (int i = 0; i < 20; ++i) {
        QByteArray bytes(pick(400), Qt::Uninitialized);
        for (char& c : bytes)
            c = char(random());
        inputs << bytes;
        // The length lies between 1 and one less than the whole, so the cut text is neither empty
        // nor complete.
        inputs << truncated(good, 1 + pick(int(good.size()) - 1));
        inputs << flipped(good, pick(int(good.size())));
    }
    for (int i = 0; i < 30; ++i) {
        Json document = goodDocument;
        // Three changes go into one document, and an earlier one may have replaced a list or a row
        // by something else. The type checks before the row and the member are picked are there
        // for that; without them, picking from an empty list would divide by zero.
        for (int k = 0; k < 3; ++k) {
            const char* arrays[] = {"tags", "tagged", "history", "trail", "outbox", "bookmarks", "tag_sets"};
            Json& array = document[arrays[pick(7)]];
            if (!array.is_array() || array.empty() || pick(5) == 0) {
                document[arrays[pick(7)]] = strange();
                continue;
            }
            Json& row = array[size_t(pick(int(array.size())))];
            if (!row.is_object() || row.empty() || pick(6) == 0) {
                row = strange();
                continue;
            }
            auto member = row.begin();
            std::advance(member, pick(int(row.size())));
            member.value() = strange();
        }
        if (pick(4) == 0)
            document["settings"] = Json::object({{"theme", strange()}, {"layout", "stacked"}});
        inputs << dumpJson(document);
    }
    // A parser that calls itself for each bracket would run out of stack on these. The next inputs
    // hide the same depth inside a file with the right mark, a number beyond the range of a
    // double, and a negative zero as a time.
    inputs << QByteArray(100000, '[') << QByteArray(100000, '{');
    inputs << QByteArray(R"({"format":"quillfold-user-1","tags":)") + QByteArray(100000, '[');
    inputs << QByteArray(R"({"format":"quillfold-user-1","tags":[{"name":"X","color":1e999}]})");
    inputs << QByteArray(R"({"format":"quillfold-user-1","history":[{"ts":-0,"kind":"read","lang":"en"}]})");

    int refused = 0;
    for (const QByteArray& bytes : inputs) {
        Store target;
        const QString before = target.dump();
        try {
            // fromUtf8 puts replacement characters where the bytes are not valid UTF-8, so the
            // import gets a proper string even from random bytes.
            target->importJson(QString::fromUtf8(bytes));
        } catch (const QfError& error) {
            // A refusal has to be a Format error. An SQL error that came through here would mean
            // that a bad value had got as far as the database.
            EXPECT_EQ(error.kind(), ErrorKind::Format);
            EXPECT_EQ(target.dump(), before);
            ++refused;
            continue;
        }
        // Whatever went in can be written out and read back.
        Store copy;
        copy->importJson(target->exportJson());
        EXPECT_EQ(withoutExported(copy->exportJson()), withoutExported(target->exportJson()));
    }
    // The loops and the lines after them give 95 inputs. The two bounds ask for at least 36
    // refused and at least 16 imported, so that neither path goes untested if the mutations or the
    // parser change.
    EXPECT_GT(refused, 35);
    EXPECT_LT(refused, int(inputs.size()) - 15);
}

TEST(BackupImport, NewLinesAreCountedAsVisitsWhetherOrNotCountsAreOwed)
{
    Store source;
    // Of the 40 lines, every fourth is a topic without a place and the other 30 are readings, so
    // the counts have to pass over lines that name no verse.
    for (int i = 0; i < 40; ++i)
        if (i % 4)
            insertLine(source.db(), 1000 + i, QStringLiteral("read"), 1 + i % 3, 1 + i % 5, 1 + i % 7);
        else
            insertLine(source.db(), 1000 + i, QStringLiteral("topic"), std::nullopt, std::nullopt, std::nullopt);
    const QString text = source->exportJson();

    {
        Store target;
        insertLine(target.db(), 5, QStringLiteral("read"), 1, 1, 1);
        // For i = 1 the loop above gives ts 1001 and the place 2, 2, 2, exactly this line. It is
        // therefore not imported again, which leaves 39 of 40.
        insertLine(target.db(), 1001, QStringLiteral("read"), 2, 2, 2); // the same visit as one in the file
        EXPECT_EQ(target->importJson(text), 39);
        // Where nothing was owed before, the import must finish the counts itself and leave
        // nothing for later.
        EXPECT_FALSE(target->heatOwed());
        EXPECT_EQ(heatRows(target.db()), expectedHeat(target.db()));
        // Later lines are counted by the triggers again.
        insertLine(target.db(), 9000, QStringLiteral("read"), 3, 3, 3);
        EXPECT_EQ(heatRows(target.db()), expectedHeat(target.db()));
    }
    {
        Store target;
        insertLine(target.db(), 5, QStringLiteral("read"), 1, 1, 1);
        // Now the count of everything is still to be done when the import comes. If the imported
        // lines were counted at once and then again by the fill steps, they would show up twice in
        // the comparison below.
        target->recountHeat(); // everything owed
        EXPECT_EQ(target->importJson(text), 40);
        // Each call does a part of the owed work, and the loop runs until one returns false.
        while (target->heatFillStep()) {
        }
        EXPECT_EQ(heatRows(target.db()), expectedHeat(target.db()));
    }
}
