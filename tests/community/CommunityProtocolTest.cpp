/*
 * Checks the part of the community exchange that needs neither network nor database: building and
 * signing a request, naming pages, pools and sections, and reading the site's answer. buildRequest
 * is held against prepared vectors and then probed for its key order and its limits. Its refusals
 * arrive as NotSendable, which the refusal helper turns into plain strings for a table. Answers go
 * in as a status and raw bytes. The section table behind useSectionsFromData is shared by the
 * whole process, so the test that changes it has to put it back.
 */
#include "community/CommunityProtocol.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "Vectors.h"
#include "community/DeviceKey.h"
#include "community/SignedStrings.h"
#include "community/SiteRequest.h"

using namespace qf;
using qf::test::communityVectors;
using qf::test::vectorText;

namespace {

// A fixed key keeps the signer the same from run to run. The tests using it look at structure and
// refusals, not at signature values.
const QString keyHex = QStringLiteral("c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721");
// Page and section both contain slashes, so this pool shows that a key is split at its # and not
// at a slash.
const Pool johnPool{QStringLiteral("John/3/16"), QStringLiteral("Discussion_/_Insights")};
// UTC in whole seconds; the delete request below must give it back as ts in this same form.
const QDateTime when = QDateTime::fromString(QStringLiteral("2026-03-05T07:08:09Z"), Qt::ISODate);

// The refusal key of buildRequest, or "sent".
QString refusal(const QString& text, const QString& lang = QStringLiteral("en"), const QString& op = {},
                const QString& prev = {}, const QString& section = QStringLiteral("Notes_and_References"))
{
    // Static, so the key is parsed once and not for each row of the table below.
    static const DeviceKey key = DeviceKey::fromPrivateHex(keyHex);
    // The request itself is dropped, as what counts is whether buildRequest returns or throws. An
    // exception that is not a NotSendable passes through and fails the test instead of looking
    // like a refusal.
    try {
        (void)buildRequest(key, QStringLiteral("A"), lang, {}, when, Pool{QStringLiteral("John/3/16"), section}, text,
                           op, prev);
        return QStringLiteral("sent");
    } catch (const NotSendable& error) {
        return error.key();
    }
}

} // namespace

// Compares each vector at three stages: the JSON body, the string that gets signed and the
// signature. The last check signs a second time and expects equal text, so it relies on signing
// being deterministic.
TEST(CommunityProtocol, SignedStringsAndBodiesMatchIndependentVectors)
{
    const Json& vectors = communityVectors();
    const DeviceKey key = DeviceKey::fromPrivateHex(vectorText(vectors["operationKey"]));
    // With an empty list the loop would pass without having checked anything.
    ASSERT_FALSE(vectors["operations"].empty());
    for (const Json& v : vectors["operations"]) {
        const Json& in = v["input"];
        SCOPED_TRACE(vectorText(in["name"]).toStdString());
        // An unreadable time gives an invalid QDateTime and no exception, so it is caught here
        // before it can turn into a puzzling body mismatch.
        const QDateTime time = QDateTime::fromString(vectorText(in["time"]), Qt::ISODateWithMs);
        ASSERT_TRUE(time.isValid());
        const Pool pool{vectorText(in["page"]), vectorText(in["section"])};
        const Request request =
            buildRequest(key, vectorText(in["author"]), vectorText(in["lang"]), vectorText(in["nid"]), time, pool,
                         vectorText(in["text"]), vectorText(in["op"]), vectorText(in["prev"]));
        // Compared as text, so key order and escaping count as well as the values.
        EXPECT_EQ(request.jsonText(), vectorText(v["body"]));
        EXPECT_EQ(noteRequest(request, QStringLiteral("http://127.0.0.1:9")).body, vectorText(v["body"]).toUtf8());
        // Every signed item is the body's text under the matching key; only the note text is hashed.
        const QString nid = request.value(QStringLiteral("nid"));
        // The arguments run alphabetically by key, from anchor to verse, which is not the order of
        // the body. They are read back from the request and not from the vector, so whatever
        // buildRequest did to its input is included.
        EXPECT_EQ(signatureBase(request.value(QStringLiteral("anchor")), request.value(QStringLiteral("author")),
                                request.value(QStringLiteral("lang")), nid, request.value(QStringLiteral("op")),
                                request.value(QStringLiteral("prev")), request.value(QStringLiteral("text")),
                                request.value(QStringLiteral("ts")), request.value(QStringLiteral("verse"))),
                  vectorText(v["signed"]));
        // Signs the vector's string and not one computed here, so this fails if buildRequest
        // signed anything else.
        EXPECT_EQ(request.value(QStringLiteral("sig")), key.signB64(vectorText(v["signed"])));
    }
}

// Covers a new note, an edit and a delete. An empty op, prev or nid leaves its key out of the
// body, while an empty author keeps its key.
TEST(CommunityProtocol, BodyKeepsItsKeyOrder)
{
    const DeviceKey key = DeviceKey::fromPrivateHex(keyHex);
    const auto keysOf = [](const Request& request) {
        QStringList keys;
        for (const auto& member : request.body)
            keys << member.first;
        return keys.join(QLatin1Char(','));
    };
    EXPECT_EQ(keysOf(buildRequest(key, {}, QStringLiteral("en"), {}, when, johnPool, QStringLiteral("hi"))),
              QStringLiteral("verse,anchor,lang,text,author,pubkey,sig,ts,alg"));
    // op, prev and nid slot in between author and pubkey; the keys around them keep their places.
    const Request edit = buildRequest(key, {}, QStringLiteral("en"), QStringLiteral("0123456789abcdef"), when, johnPool,
                                      QStringLiteral("hi"), QStringLiteral("edit"), QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(keysOf(edit), QStringLiteral("verse,anchor,lang,text,author,op,prev,nid,pubkey,sig,ts,alg"));
    // A delete discards the text it is given but keeps the key. value() and has() are checked
    // together so that an empty text is not mistaken for a missing one.
    const Request gone = buildRequest(key, {}, QStringLiteral("en"), {}, when, johnPool, QStringLiteral("kept?"),
                                      QStringLiteral("delete"), QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(gone.value(QStringLiteral("text")), QString());
    EXPECT_TRUE(gone.has(QStringLiteral("text")));
    EXPECT_EQ(gone.value(QStringLiteral("ts")), QStringLiteral("2026-03-05T07:08:09Z"));
}

// The rows sit close to the limits, so moving a limit by one changes a result: 3000 units are
// sent, 3001 are refused, and a prev of 15 digits instead of 16 is refused.
TEST(CommunityProtocol, RefusesUnsendableOperations)
{
    // One emoji takes two UTF-16 units in a QString, just like "hi", yet "hi" is sent and one
    // emoji is refused. The lower limit therefore counts characters, unlike the upper one, which
    // counts units.
    const QString emoji = QStringLiteral("😀");
    // Some rows pin the order of the checks: "op before text" has an empty text and a bad op, and
    // the op is what gets reported. The row "en\n" catches a pattern ending in $, which would also
    // match before a final line break.
    const struct
    {
        const char* name;
        QString key;
        const char* expected;
    } cases[] = {
        {"3000 units", refusal(QString(3000, QLatin1Char('a'))), "sent"},
        {"3001 units", refusal(QString(3001, QLatin1Char('a'))), "app.pub_err_long"},
        {"one emoji", refusal(emoji), "app.note_too_short"},
        {"two emoji", refusal(emoji + emoji), "sent"},
        {"one letter", refusal(QStringLiteral(" x ")), "app.note_too_short"},
        {"only blank lines", refusal(QStringLiteral("\r\n\r\n  \n")), "js.ci_empty"},
        {"delete of nothing",
         refusal({}, QStringLiteral("en"), QStringLiteral("delete"), QStringLiteral("0123456789abcdef")), "sent"},
        {"upper-case language", refusal(QStringLiteral("ok"), QStringLiteral("EN-gb")), "sent"},
        {"three letters", refusal(QStringLiteral("ok"), QStringLiteral("eng")), "app.pub_err_lang"},
        {"one letter", refusal(QStringLiteral("ok"), QStringLiteral("e")), "app.pub_err_lang"},
        {"language with line break", refusal(QStringLiteral("ok"), QStringLiteral("en\n")), "app.pub_err_lang"},
        {"unknown op",
         refusal(QStringLiteral("ok"), QStringLiteral("en"), QStringLiteral("move"),
                 QStringLiteral("0123456789abcdef")),
         "app.pub_err_op"},
        {"upper-case prev",
         refusal(QStringLiteral("ok"), QStringLiteral("en"), QStringLiteral("edit"),
                 QStringLiteral("0123456789abcdeF")),
         "app.pub_err_op"},
        {"15-digit prev",
         refusal(QStringLiteral("ok"), QStringLiteral("en"), QStringLiteral("edit"), QStringLiteral("0123456789abcde")),
         "app.pub_err_op"},
        {"op before text", refusal({}, QStringLiteral("en"), QStringLiteral("edit"), QStringLiteral("x")),
         "app.pub_err_op"},
        {"section with space", refusal(QStringLiteral("ok"), QStringLiteral("en"), {}, {}, QStringLiteral("Notes and")),
         "app.pub_err_place"},
        {"empty section", refusal(QStringLiteral("ok"), QStringLiteral("en"), {}, {}, QString()), "app.pub_err_place"},
        {"81-character section",
         refusal(QStringLiteral("ok"), QStringLiteral("en"), {}, {}, QString(81, QLatin1Char('a'))),
         "app.pub_err_place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key, QString::fromLatin1(c.expected));
    }
    // what() carries the key, so an uncaught NotSendable shows its reason in the test log.
    EXPECT_STREQ(NotSendable(QStringLiteral("app.pub_err_op")).what(), "NotSendable(app.pub_err_op)");
}

// The level of a pool follows from the depth of its page: John is a book, John/3 a chapter,
// John/3/16 a verse.
TEST(CommunityProtocol, PagesPoolsAndSections)
{
    // Verse 0 is raised to 1, so no page John/3/0 comes about.
    EXPECT_EQ(versePage(QStringLiteral("John"), 3, 0), QStringLiteral("John/3/1"));
    EXPECT_EQ(chapterPage(QStringLiteral("John"), 3), QStringLiteral("John/3"));
    // Three references give two pages: the first two share chapter and verse, and John/3/16 is
    // listed once.
    EXPECT_EQ(pagesOfCov(QStringLiteral("John"), {Ref{43, 3, 16}, Ref{1, 3, 16}, Ref{43, 3, 17}}),
              (QStringList{QStringLiteral("John/3/16"), QStringLiteral("John/3/17")}));

    EXPECT_EQ(johnPool.key(), QStringLiteral("Bible/John/3/16#Discussion_/_Insights"));
    EXPECT_EQ(Pool::parse(johnPool.key()), johnPool);
    EXPECT_EQ(johnPool.level(), QStringLiteral("verse"));
    // The first # ends the page, and a later one belongs to the section.
    EXPECT_EQ(Pool::parse(QStringLiteral("Bible/John/3#a#b"))->section, QStringLiteral("a#b"));
    EXPECT_EQ(Pool::parse(QStringLiteral("Bible/John/3#a"))->level(), QStringLiteral("chapter"));
    EXPECT_EQ(Pool::parse(QStringLiteral("Bible/John#a"))->level(), QStringLiteral("book"));
    EXPECT_EQ(Pool::parse(QStringLiteral("Bible/John#a"))->bookSlug(), QStringLiteral("John"));
    // Together these require the exact prefix Bible/, a page, a # and a section, with neither page
    // nor section empty.
    for (const char* bad : {"", "Bible/", "Bible/#a", "Bible/John#", "bible/John#a", "Bible/John", "Other/John#a"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Pool::parse(QString::fromLatin1(bad)).has_value());
    }
    // Equal pools must hash alike, or lookups in a hash keyed by Pool would miss.
    EXPECT_EQ(qHash(johnPool), qHash(Pool{johnPool.page, johnPool.section}));

    // An empty argument selects the built-in sections, which makes the counts below independent of
    // earlier tests.
    useSectionsFromData({});
    EXPECT_EQ(sectionsFor(QStringLiteral("chapter")).size(), 7);
    EXPECT_EQ(sectionsFor(QStringLiteral("book")).front().name, QStringLiteral("Important_Insights"));
    EXPECT_EQ(sectionsFor(QStringLiteral("anything")).front().name, QStringLiteral("Discussion_/_Insights"));
    EXPECT_EQ(sectionLabelKey(QStringLiteral("Notes_and_References")), QStringLiteral("section.notes_refs"));
    EXPECT_FALSE(sectionLabelKey(QStringLiteral("Nowhere")).has_value());

    const Section own{QStringLiteral("Own_Section"), QStringLiteral("section.own")};
    // An empty list does not clear a level: verse still has two sections. A filled list replaces
    // its level whole.
    useSectionsFromData({{QStringLiteral("verse"), {}}, {QStringLiteral("book"), {own}}});
    EXPECT_EQ(sectionsFor(QStringLiteral("verse")).size(), 2);
    EXPECT_EQ(sectionsFor(QStringLiteral("book")), QList<Section>{own});
    EXPECT_EQ(sectionLabelKey(QStringLiteral("Own_Section")), QStringLiteral("section.own"));
    EXPECT_FALSE(sectionLabelKey(QStringLiteral("Overview")).has_value());
    useSectionsFromData({});
}

// Acceptance needs status 200 and ok as a real true: ok 1 on 200 fails, and so does ok true on
// 201. With ok false and an err the answer is a refusal, except for 503 and the texts "store
// failed" and "ingest unavailable", which count as failures.
TEST(CommunityProtocol, ReadsAnswers)
{
    const struct
    {
        const char* name;
        int status;
        const char* body;
        // Filled by position: the 429 rows set the first flag and the queued row the last. All
        // three are bool, so reordering the fields of Answer would shift them without a compile
        // error.
        Answer answer;
    } cases[] = {
        {"accepted", 200, R"({"ok":true})", {Outcome::Accepted, "200 ok", false, false, false}},
        {"queued", 200, R"({"ok":true,"queued":true})", {Outcome::Accepted, "200 ok (queued)", false, false, true}},
        {"queued not true", 200, R"({"ok":true,"queued":"yes"})", {Outcome::Accepted, "200 ok", false, false, false}},
        {"ok not a boolean", 200, R"({"ok":1})", {Outcome::Failed, "200", false, false, false}},
        {"not JSON", 200, "<html>", {Outcome::Failed, "200", false, false, false}},
        {"array", 200, "[true]", {Outcome::Failed, "200", false, false, false}},
        {"busy without body", 429, "", {Outcome::Failed, "429 busy", true, false, false}},
        {"busy with reason", 429, R"({"err":"slow down"})", {Outcome::Failed, "429 slow down", true, false, false}},
        {"refused", 409, R"({"ok":false,"err":"duplicate"})", {Outcome::Refused, "409 duplicate", false, false, false}},
        {"refused with number err", 400, R"({"ok":false,"err":7})", {Outcome::Refused, "400 7", false, false, false}},
        {"store failed",
         400,
         R"({"ok":false,"err":"store failed"})",
         {Outcome::Failed, "400 store failed", false, false, false}},
        {"ingest unavailable",
         403,
         R"({"ok":false,"err":"ingest unavailable"})",
         {Outcome::Failed, "403 ingest unavailable", false, false, false}},
        {"server error", 503, R"({"ok":false,"err":"bad"})", {Outcome::Failed, "503 bad", false, false, false}},
        {"ok false without err", 400, R"({"ok":false})", {Outcome::Failed, "400", false, false, false}},
        {"null err", 400, R"({"ok":false,"err":null})", {Outcome::Failed, "400", false, false, false}},
        {"ok true on 201", 201, R"({"ok":true})", {Outcome::Failed, "201", false, false, false}},
        {"bad UTF-8 read as text",
         409,
         "{\"ok\":false,\"err\":\"\xff\"}",
         {Outcome::Refused, QStringLiteral("409 \uFFFD"), false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = readAnswer(c.status, QByteArray(c.body));
        // Comparing names first makes a wrong outcome readable in the log.
        EXPECT_EQ(outcomeName(answer.outcome), outcomeName(c.answer.outcome));
        EXPECT_EQ(answer, c.answer) << answer.message.toStdString();
    }
}

TEST(CommunityProtocol, AnswerReaderSurvivesAnyBytes)
{
    // A fixed seed gives the same 3000 inputs on each run, so a failure can be repeated.
    QRandomGenerator random(1234);
    const QList<QByteArray> seeds{R"({"ok":true,"queued":true})", R"({"ok":false,"err":"x"})", "[1,2,{}]", ""};
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = seeds.at(i % seeds.size());
        const int edits = int(random.bounded(6));
        for (int e = 0; e < edits; ++e) {
            // pos may equal the size, which means the end: for 3 bytes it runs from 0 to 3.
            // Overwriting therefore needs the pos < size check, and an end position or an empty
            // body falls through to insert.
            const int pos = bytes.isEmpty() ? 0 : int(random.bounded(int(bytes.size()) + 1));
            if (random.bounded(2) == 0 && pos < bytes.size())
                bytes[pos] = char(random.bounded(256));
            else
                bytes.insert(pos, char(random.bounded(256)));
        }
        // Runs from -50 to 649, which includes numbers that are no HTTP status.
        const int status = int(random.bounded(700)) - 50;
        const Answer answer = readAnswer(status, bytes);
        EXPECT_FALSE(answer.message.isEmpty());
        EXPECT_FALSE(answer.offline);
        // However mangled the body, no status but 200 may lead to acceptance.
        if (answer.outcome == Outcome::Accepted) {
            EXPECT_EQ(status, 200);
        }
    }
}
