// The update check's and the about section's rules that need no widget, and the problem report's
// document.

#include <QTimeZone>

#include <gtest/gtest.h>

#include "state/packs/LatestApp.h"
#include "ui/diagnostics/ProblemReport.h"
#include "ui/update/AboutThisCopy.h"
#include "ui/update/UpdateCheck.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Twelve digits, year down to minute: 2026, 12, 02, 21, 13. It is passed as the own build in the
// comparisons below, so the builds beside it differ from it by as little as one minute.
const QString kStamp = u"202612022113"_s;

// The found build goes first and the own build second. Only a strictly later found build is Newer.
// An equal or earlier one is Same, and an empty one is Unknown, so a missing answer is not
// mistaken for being up to date.
TEST(UpdateCheck, CompareBuildsAndStampDay)
{
    EXPECT_EQ(compareBuilds(QString(), kStamp), UpdateState::Unknown);
    EXPECT_EQ(compareBuilds(kStamp, kStamp), UpdateState::Same);
    // One minute older than the own build still counts as Same: a copy ahead of the website is
    // offered nothing.
    EXPECT_EQ(compareBuilds(u"202612022112"_s, kStamp), UpdateState::Same);
    EXPECT_EQ(compareBuilds(u"202612022114"_s, kStamp), UpdateState::Newer);
    // The step into a new year also compares rightly, because the stamp has a fixed width and
    // starts with the year.
    EXPECT_EQ(compareBuilds(u"202701010000"_s, kStamp), UpdateState::Newer);
    EXPECT_EQ(stampDay(kStamp), u"2026-12-02"_s);
    // Text that is not exactly twelve digits comes back unchanged: eleven digits, thirteen, twelve
    // characters with a letter, and the empty string.
    for (const QString& other : {u"20261202211"_s, u"2026120221134"_s, u"20261202211x"_s, QString()})
        EXPECT_EQ(stampDay(other), other) << other.toStdString();
    EXPECT_EQ(versionLine().size(), 12);
}

// Two failures are kept apart when the file is read: an object without a usable build gives an
// empty string, and anything that is not an object gives nullopt. updateAnswer then turns both
// into app.update_failed.
TEST(UpdateCheck, TheVersionFileAndTheAnswer)
{
    EXPECT_EQ(versionFileBuild(R"({"build":"202612022114","x":1})"), u"202612022114"_s);
    // The number 202612022114 does not fit in 32 bits, so it must be read through a wider type to
    // keep its digits.
    EXPECT_EQ(versionFileBuild(R"({"build":202612022114})"), u"202612022114"_s) << "a number by its digits";
    EXPECT_EQ(versionFileBuild(R"({"other":1})"), QString());
    EXPECT_EQ(versionFileBuild(R"({"build":null})"), QString());
    // An array is valid JSON, but it is turned down just like text that does not parse.
    EXPECT_EQ(versionFileBuild("[1]"), std::nullopt);
    EXPECT_EQ(versionFileBuild("garbage"), std::nullopt);

    // The build found is one minute later than kStamp. The answer carries the day of the found
    // build, and its flag is true here and false when the check is blocked.
    EXPECT_EQ(updateAnswer(u"202612022114"_s, false, kStamp),
              (UpdateAnswer{u"app.update_newer"_s, u"2026-12-02"_s, true}));
    EXPECT_EQ(updateAnswer(kStamp, false, kStamp).key, u"app.update_latest"_s);
    EXPECT_EQ(updateAnswer(QString(), false, kStamp).key, u"app.update_failed"_s);
    EXPECT_EQ(updateAnswer(std::nullopt, false, kStamp).key, u"app.update_failed"_s);
    // Being offline outranks the build: the same later stamp that gave app.update_newer above now
    // gives app.offline_blocked with no day.
    EXPECT_EQ(updateAnswer(u"202612022114"_s, true, kStamp), (UpdateAnswer{u"app.offline_blocked"_s, {}, false}));
}

// A build that is not twelve digits drops the whole entry, while an address that is not https only
// empties the address. A caller can therefore get a build with no link to open.
TEST(UpdateCheck, LatestForChannelKeepsOnlyWellFormedEntries)
{
    struct Case
    {
        const char* name;
        const char* file;
        // nullopt stands for no entry at all, which differs from an entry with an empty address.
        std::optional<LatestApp> expected;
    };
    const Case cases[] = {
        {"good", R"({"linux":{"build":"202612022114","url":"https://x.org/d"}})",
         LatestApp{u"202612022114"_s, u"https://x.org/d"_s}},
        {"11 digits", R"({"linux":{"build":"20261202211","url":"https://x.org/d"}})", std::nullopt},
        {"13 digits", R"({"linux":{"build":"2026120221145","url":"https://x.org/d"}})", std::nullopt},
        {"a letter", R"({"linux":{"build":"20261202211a","url":"https://x.org/d"}})", std::nullopt},
        {"not https", R"({"linux":{"build":"202612022114","url":"http://x.org/d"}})",
         LatestApp{u"202612022114"_s, QString()}},
        {"another channel only", R"({"mac":{"build":"202612022114"}})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parsed value is dereferenced unchecked, so each text in the table has to be
        // well-formed JSON, even where its entry is meant to be turned down.
        EXPECT_EQ(latestForChannel(*parseJson(QByteArray(c.file)), u"linux"_s), c.expected);
    }
}

// Takes the place of the text lookup: it gives the key back, with the value in brackets when a
// placeholder is named. The expected lines then show which key and value were used and do not
// depend on wording or language.
QString look(const QString& key, const QString& name, const QString& value)
{
    return name.isEmpty() ? key : key + u'(' + value + u')';
}

TEST(AboutThisCopy, LinesFollowTheSiteThePacksAndTheContact)
{
    // Only the host is kept of an address, without scheme or path. A folder path has no host and
    // gives an empty string.
    EXPECT_EQ(copySiteHost(u"https://data.example.org/appdata/v1/"_s), u"data.example.org"_s);
    EXPECT_EQ(copySiteHost(u"/srv/packs"_s), QString());
    // The word test counts as the first label of the host and not further in, so example.test.org
    // is an ordinary host.
    EXPECT_TRUE(isTestHost(u"test.example.org"_s));
    EXPECT_FALSE(isTestHost(u"example.test.org"_s));
    EXPECT_EQ(stampLabel(kStamp), u"2026-12-02 21:13 UTC"_s);
    EXPECT_EQ(stampLabel(u"x"_s), u"x"_s);

    // One pack for each outcome: the catalogue's time equals the installed one, is a month later,
    // or is absent.
    const QList<AboutPack> packs{
        {u"Shared data"_s, u"2026-01-01T00:00:00Z"_s, u"2026-01-01T00:00:00Z"_s},
        {u"EN · KJV"_s, u"2026-01-01T00:00:00Z"_s, u"2026-02-01T10:30:00Z"_s},
        {u"ES · RV"_s, u"2026-01-01T00:00:00Z"_s, std::nullopt},
    };
    const QStringList lines =
        aboutLines(u"https://notes.example.org"_s, std::nullopt, u"file:///srv/packs"_s, packs, QString(), look);
    // Four fixed lines come first, then one for each of the three packs at 4 to 6. Without a check
    // result no closing line is added, which would make eight.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], u"app.about_site(?)"_s) << "a local folder has no website";
    EXPECT_EQ(lines[2], u"app.about_data_from(file:///srv/packs)"_s);
    EXPECT_EQ(lines[3], u"app.about_comments(https://notes.example.org)"_s);
    EXPECT_TRUE(lines[4].endsWith(u" · app.about_newest"_s)) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].contains(u" · app.data_newer(2026-02-01"_s)) << lines[5].toStdString();
    EXPECT_TRUE(lines[6].endsWith(u"ES · RV: 2026-01-01 00:00"_s))
        << "no catalogue entry, no comparison: " << lines[6].toStdString();

    // With a check result and no packs, the result becomes the last line. The test host adds its
    // remark to the site line instead of taking a line of its own.
    const QStringList test = aboutLines(u"s"_s, u"Checked the website. (2026-12-02 21:13)"_s,
                                        u"https://test.example.org/"_s, {}, u"test.example.org"_s, look);
    EXPECT_EQ(test[0], u"app.about_site(test.example.org) app.about_test_site"_s);
    EXPECT_EQ(test.back(), u"Checked the website. (2026-12-02 21:13)"_s);
}

// --- The problem report ---

ReportInput reportInput()
{
    // The report is made on 19 December at 12:00 UTC, so a one-day span begins on 18 December at
    // 12:00. The error and event times below lie just before, at or after that edge.
    ReportInput input;
    input.made = QDateTime(QDate(2026, 12, 19), QTime(12, 0), QTimeZone::utc());
    input.build = kStamp;
    input.platform = u"linux"_s;
    input.language = u"en"_s;
    // QMap sorts its keys, which puts parallel before primary. The report writes primary first, so
    // its order comes from its own list, and secret, which is not in that list, must not appear.
    input.settings = QMap<QString, QString>{
        {u"theme"_s, u"dark"_s}, {u"primary"_s, u"en"_s}, {u"parallel"_s, QString()}, {u"secret"_s, u"x"_s}};
    RecordedError recent;
    recent.kind = u"data"_s;
    recent.msg = u"boom"_s;
    recent.where = u"search John 3"_s;
    recent.place = u"reader en john 3"_s;
    recent.t = u"2026-12-18T13:00:00Z"_s; // 23 h before
    recent.last = u"2026-12-18T13:00:00Z"_s;
    // The copy keeps the first time of 23 hours before and changes only the last one to 25 hours
    // before. Leaving this error out of a one-day report therefore rests on last and not on t.
    RecordedError old = recent;
    old.where = u"library manifest"_s;
    old.last = u"2026-12-18T11:00:00Z"_s; // 25 h before
    input.errors = {recent, old};
    // An event is a time and a text. A third element that is true marks navigation, which is
    // written only together with the reading history.
    input.session = Json{{"start", "2026-12-19T10:00:00Z"},
                         {"place", "reader en john 3"},
                         {"events", Json::array({Json::array({"2026-12-18T11:59:59Z", "old"}),
                                                 Json::array({"2026-12-18T12:00:00Z", "edge"}),
                                                 Json::array({"2026-12-19T11:00:00Z", "to john 3", true})})},
                         {"last_stop", "gone"}};
    HistoryEntry search;
    search.time = QDateTime(QDate(2026, 12, 19), QTime(11, 0), QTimeZone::utc());
    search.kind = HistoryKind::Search;
    search.lang = u"en"_s;
    search.extra = u"my secret words"_s;
    HistoryEntry read = search;
    read.kind = HistoryKind::Read;
    read.kjv = Ref{43, 3, 16};
    read.extra = u"For God so loved"_s;
    input.history = QList<HistoryEntry>{search, read};
    // Only book 43 has a slug here; other numbers give an empty string.
    input.bookSlug = [](int book) { return book == 43 ? u"john"_s : QString(); };
    return input;
}

TEST(ProblemReport, MembersInOrderWithOneSpaceOfIndent)
{
    const QString text = problemReportText(reportInput(), false);
    EXPECT_TRUE(text.startsWith(u"{\n \"report\": \"Quillfold problem report\",\n \"v\": 1,\n \"made\": "_s))
        << text.toStdString();
    const Json doc = problemReport(reportInput(), false);
    // The Json type has to keep the order of insertion: one that sorts its keys would put app
    // first.
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"report", "v", "made", "covers", "record", "app", "settings", "errors",
                                              "session"}));
    // Settings in the list's order; a key never stored is absent, an empty one written empty.
    EXPECT_EQ(doc["settings"].dump(), R"({"primary":"en","parallel":"","theme":"dark"})");
    EXPECT_EQ(doc["covers"].dump(), R"({"days":1,"from":"2026-12-18T12:00:00Z","reading_history":false})");
    EXPECT_EQ(doc["app"]["platform"], "linux");
}

// The history flag does more than add the history list. It also decides whether places, navigation
// and the full text of where are written, so both settings are checked on the same input.
TEST(ProblemReport, TheSpanAndTheReadingHistoryDecideWhatIsIn)
{
    const Json without = problemReport(reportInput(), false);
    ASSERT_EQ(without["errors"].size(), 1u) << "25 hours ago is out of a one-day span";
    EXPECT_EQ(without["errors"][0]["where"], "search") << "the book and chapter are cut";
    EXPECT_FALSE(without["errors"][0].contains("place"));
    EXPECT_FALSE(without["session"].contains("place"));
    EXPECT_FALSE(without["session"].contains("last_stop"));
    EXPECT_EQ(without["session"]["events"].dump(), R"([["2026-12-18T12:00:00Z","edge"]])")
        << "before the edge out, at it in, navigation out";
    EXPECT_FALSE(without.contains("history"));

    const Json with = problemReport(reportInput(), true);
    EXPECT_EQ(with["errors"][0]["where"], "search John 3");
    EXPECT_EQ(with["errors"][0]["place"], "reader en john 3");
    // The navigation event is back, but the one from 11:59:59 stays out: the flag does not widen
    // the span.
    EXPECT_EQ(with["session"]["events"].size(), 2u);
    // The marker true is used for choosing and is not written out.
    EXPECT_EQ(with["session"]["events"][1].dump(), R"(["2026-12-19T11:00:00Z","to john 3"])");
    ASSERT_EQ(with["history"].size(), 2u);
    EXPECT_FALSE(with["history"][0].contains("what")) << "search words are never written";
    // The place 43, 3, 16 is written as slug, chapter and verse, the slug coming from bookSlug.
    // Comparing the dump also fixes the order of the keys.
    EXPECT_EQ(
        with["history"][1].dump(),
        R"({"t":"2026-12-19T11:00:00Z","kind":"read","lang":"en","book":"john","chapter":3,"verse":16,"what":"For God so loved"})");

    ReportInput all = reportInput();
    all.days = u"all"_s;
    // Zero keep days means no limit, and the record says so in words instead of writing 0.
    all.keepDays = 0;
    const Json everything = problemReport(all, false);
    EXPECT_EQ(everything["covers"]["days"], "all");
    // With no lower bound the key from is still written, as null.
    EXPECT_TRUE(everything["covers"]["from"].is_null());
    EXPECT_EQ(everything["errors"].size(), 2u);
    // History is off here too, yet both words stay, whereas "search John 3" was cut to "search".
    EXPECT_EQ(everything["errors"][1]["where"], "library manifest") << "two listed words stay";
    EXPECT_EQ(everything["record"]["keep_days"], "until turned off");
}

TEST(ProblemReport, SpanAndRangeRules)
{
    // With no stored choice the span is the shortest one, a single day.
    EXPECT_EQ(reportDays(std::nullopt), u"1"_s);
    EXPECT_EQ(reportDays(u"14"_s), u"1"_s) << "an unknown span counts as one day";
    EXPECT_EQ(reportDays(u"all"_s), u"all"_s);
    const QDateTime made(QDate(2026, 12, 19), QTime(12, 0), QTimeZone::utc());
    // Three days back from the 19th is the 16th at the same time of day.
    EXPECT_EQ(reportSince(u"3"_s, made), u"2026-12-16T12:00:00Z"_s);
    EXPECT_EQ(reportSince(u"all"_s, made), std::nullopt);
    // Without a bound even a value that is no time passes. With a bound such a value is out.
    EXPECT_TRUE(inRange(Json(1), std::nullopt));
    EXPECT_FALSE(inRange(Json(1), u"2026"_s));
    // The bound itself belongs to the range.
    EXPECT_TRUE(inRange(Json("2026-12-16T12:00:00Z"), u"2026-12-16T12:00:00Z"_s));
}

} // namespace
} // namespace qf
