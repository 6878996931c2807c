/*
 * Takes packs carried in an assets folder from manifest to installed file: the manifest is parsed
 * into a sorted list, loaded from disk, compared with what is installed to make a plan, and at
 * last one pack is installed through Library. The helpers build entries that pass the parser's
 * checks, so a case can break a single thing and its result can be put down to that. Several
 * refusals are compared by exact message, so a reworded text breaks these tests. The install test
 * switches process-wide network state and therefore resets it at both ends.
 */
#include "data/packs/BaseBundle.h"

#include <QTest>

#include <gtest/gtest.h>

#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "support/FakePlatform.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Sixty-four hex digits, the length of a SHA-256 in hex, so it has the right shape without
// belonging to real bytes. Cases derive from it: left(63) is one digit short and toUpper() is the
// same digest in capitals.
const QString kDigest = QString(64, u'a');

// Fills in the keys the bundle parser insists on. The packed name is the pack name plus .gz, so
// core.sqlite gives core.sqlite.gz. Tests erase or overwrite one key of the result to get a bad
// entry.
Json entry(const char* name, const char* kind = "lang", const QString& digest = kDigest,
           const char* builtAt = "2026-02-01T00:00:00Z")
{
    Json object = {{"name", name},
                   {"kind", kind},
                   {"gz", std::string(name) + ".gz"},
                   {"gz_sha256", toStd(digest)},
                   {"built_at", builtAt}};
    return object;
}

// Goes through the real JSON reader and takes value() without a check, so pass only arguments that
// DatasetInfo::fromJson accepts.
DatasetInfo info(const char* name, const char* kind = "lang", const char* builtAt = "2026-02-01T00:00:00Z")
{
    return DatasetInfo::fromJson(entry(name, kind, kDigest, builtAt)).value();
}

// Keeps the order of the entries, so comparing the result checks sorting as well as membership.
QStringList names(const QList<DatasetInfo>& entries)
{
    QStringList out;
    for (const DatasetInfo& e : entries)
        out << e.name;
    return out;
}

TEST(BaseBundle, ParseSortsTheCoreFirstThenEditionsByName)
{
    // Listed as fr, core, de, so a parser that merely kept the order would fail. The upper-case
    // digest on lang_de also shows that capitals are no reason to refuse an entry.
    const Json manifest = {{"export", "base-2026"},
                           {"files", Json::array({entry("lang_fr.sqlite"), entry("core.sqlite", "core"),
                                                  entry("lang_de.sqlite", "lang", kDigest.toUpper())})}};
    const auto parsed = BaseBundle::parse(manifest);
    ASSERT_TRUE(parsed.isOk()) << parsed.error().toString().toStdString();
    EXPECT_EQ(parsed->exportLabel, u"base-2026"_s);
    EXPECT_EQ(names(parsed->files), (QStringList{u"core.sqlite"_s, u"lang_de.sqlite"_s, u"lang_fr.sqlite"_s}));
}

TEST(BaseBundle, ParseRefusesTheWholeManifestForOneBadEntry)
{
    // Used after the table and not in it: a missing kind is the one omission here that parse
    // accepts.
    Json noKind = entry("lang_en.sqlite");
    noKind.erase("kind");
    Json badGz = entry("lang_en.sqlite");
    badGz["gz"] = "../lang_en.sqlite.gz";
    Json noGz = entry("lang_en.sqlite");
    noGz.erase("gz");
    Json noDate = entry("lang_en.sqlite");
    noDate.erase("built_at");
    // The messages fall into two groups. A wrong kind, pack name or gz path makes the entry one
    // the app does not carry; an absent gz, a digest of the wrong length or an absent date gives
    // the other text. Both end with the pack name, which tells a maintainer which entry to look
    // at.
    const struct
    {
        const char* name;
        Json bad;
        const char* message;
    } cases[] = {
        {"audio kind", entry("lang_en.sqlite", "audio"), "not a dataset the app carries: lang_en.sqlite"},
        {"not a pack name", entry("user.sqlite"), "not a dataset the app carries: user.sqlite"},
        {"gz leaves the folder", badGz, "not a dataset the app carries: lang_en.sqlite"},
        {"no gz", noGz, "no packed file, digest or date for lang_en.sqlite"},
        {"63 digits", entry("lang_en.sqlite", "lang", kDigest.left(63)),
         "no packed file, digest or date for lang_en.sqlite"},
        {"no date", noDate, "no packed file, digest or date for lang_en.sqlite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid core stands beside each bad entry, so the refusal cannot come from the rule that
        // a core must be present, which is checked separately below.
        const auto parsed = BaseBundle::parse(Json{{"files", Json::array({entry("core.sqlite", "core"), c.bad})}});
        ASSERT_FALSE(parsed.isOk());
        EXPECT_EQ(parsed.error().kind, ErrorKind::Format);
        EXPECT_EQ(parsed.error().key, QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(BaseBundle::parse(Json{{"files", Json::array({entry("core.sqlite", "core"), noKind})}}).isOk())
        << "an absent kind counts as lang";
    const auto editionsOnly = BaseBundle::parse(Json{{"files", Json::array({entry("lang_en.sqlite")})}});
    ASSERT_FALSE(editionsOnly.isOk());
    EXPECT_EQ(editionsOnly.error().key, u"no shared data in the bundle"_s);
}

TEST(BaseBundle, LoadIsQuietWithoutAManifestAndReportsABadOne)
{
    test::TempDir assets;
    QStringList problems;
    // Collects what load reports, so the tests can tell a silent empty result from a reported one.
    auto problem = [&](const QString& text) { problems << text; };
    EXPECT_FALSE(BaseBundle::load(assets.path(), problem).has_value());
    EXPECT_TRUE(problems.isEmpty());

    assets.write(u"base/base_manifest.json"_s, "{ not json");
    EXPECT_FALSE(BaseBundle::load(assets.path(), problem).has_value());
    // Only the count is checked here, so the wording of a JSON syntax error may change freely.
    EXPECT_EQ(problems.size(), 1);

    // This is valid JSON, but the empty list has no core, so the parser's own message has to reach
    // the callback.
    assets.write(u"base/base_manifest.json"_s, R"({"files":[]})");
    EXPECT_FALSE(BaseBundle::load(assets.path(), problem).has_value());
    EXPECT_EQ(problems.last(), u"no shared data in the bundle"_s);
}

TEST(BaseBundle, PlanInstallsWhatIsMissingOrOlder)
{
    // All three carry the default time 2026-02-01T00:00:00Z, against which the recorded times in
    // the cases are compared.
    const QList<DatasetInfo> carried{info("core.sqlite", "core"), info("lang_de.sqlite"), info("lang_en.sqlite")};
    // The same set goes into every case, but it counts only once an edition is installed. With
    // just the core present lang_de is planned again; with lang_en present it stays out.
    const QSet<QString> removed{u"lang_de.sqlite"_s};
    const struct
    {
        const char* name;
        QStringList installed;
        // Recorded build times by pack name. An installed pack may have none, as lang_en and
        // lang_de do in the last two cases, and is then left alone.
        QHash<QString, QString> builtAt;
        QStringList expected;
    } cases[] = {
        {"nothing installed", {}, {}, {u"core.sqlite"_s, u"lang_de.sqlite"_s, u"lang_en.sqlite"_s}},
        {"only the core: removed editions still come",
         {u"core.sqlite"_s},
         {{u"core.sqlite"_s, u"2026-02-01T00:00:00Z"_s}},
         {u"lang_de.sqlite"_s, u"lang_en.sqlite"_s}},
        {"an edition installed: removed ones stay out",
         {u"core.sqlite"_s, u"lang_en.sqlite"_s},
         {{u"core.sqlite"_s, u"2026-02-01T00:00:00Z"_s}, {u"lang_en.sqlite"_s, u"2026-02-01T00:00:00Z"_s}},
         {}},
        {"older core is replaced",
         {u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_de.sqlite"_s},
         {{u"core.sqlite"_s, u"2026-01-01T00:00:00Z"_s}},
         {u"core.sqlite"_s}},
        {"a recorded time without Z keeps the installed copy",
         {u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_de.sqlite"_s},
         {{u"core.sqlite"_s, u"2026-01-01T00:00:00"_s}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names(BaseBundle::plan(carried, c.installed, c.builtAt, removed)), c.expected);
    }
}

TEST(BaseBundle, FailureKindTellsAFullDiskFromADamagedFile)
{
    // A number in the text does not decide alone: errno = 28 gives no_room in an Io error but
    // other in an Other error, while the FileSystemException text gives no_room even there. The
    // text may also sit in the third field of Error, as in the first no_room case.
    const struct
    {
        Error error;
        const char* kind;
    } cases[] = {
        {Error{ErrorKind::DamagedDownload, u"the download is damaged (checksum)"_s, {}}, "damaged"},
        {Error{ErrorKind::Format, u"no shared data in the bundle"_s, {}}, "damaged"},
        {Error{ErrorKind::Io, u"write failed"_s, u"errno = 28"_s}, "no_room"},
        {Error{ErrorKind::Io, u"No space left on device"_s, {}}, "no_room"},
        {Error{ErrorKind::Other, u"FileSystemException: write failed, errno = 112"_s, {}}, "no_room"},
        {Error{ErrorKind::Other, u"write failed, errno = 28"_s, {}}, "other"},
        {Error{ErrorKind::Io, u"permission denied, errno = 13"_s, {}}, "other"},
        {Error{ErrorKind::Offline, u"offline: the Offline setting is on"_s, {}}, "other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toString().toStdString());
        EXPECT_EQ(BaseBundle::failureKind(c.error), QString::fromUtf8(c.kind));
    }
}

TEST(BaseBundle, CarriedPacksInstallWithoutTheNetwork)
{
    // Both objects are shared by the whole process, so lines or an offline switch left by an
    // earlier test would spoil the checks below.
    NetGate::instance().resetForTests();
    RequestList::instance().resetForTests();
    test::TempDir assets;
    test::TempDir root;
    test::TempDir scratch;
    // Two thousand equal letters pack into far fewer bytes, so the size check at the end cannot
    // pass if the packed form were installed by mistake.
    const QByteArray core = QByteArray::fromStdString(std::string(2000, 'c'));
    const QByteArray packed = test::gzip(core);
    assets.write(u"base/core.sqlite.gz"_s, packed);
    // The digest is taken over the packed bytes, since those are what the bundle hands to the
    // installer.
    Json manifest = {{"export", "set-1"},
                     {"files", Json::array({entry("core.sqlite", "core", test::sha256Hex(packed))})}};
    assets.write(u"base/base_manifest.json"_s, dumpJson(manifest));

    const auto bundle = BaseBundle::load(assets.path(), {});
    ASSERT_TRUE(bundle.has_value());
    EXPECT_EQ(bundle->exportLabel(), u"set-1"_s);
    // This path leads back to a file that exists, so Argument shows that the name itself is
    // refused. The next name is well formed and fails only because there is no such file.
    EXPECT_EQ(bundle->read(u"../base/core.sqlite.gz"_s).error().kind, ErrorKind::Argument);
    EXPECT_EQ(bundle->read(u"missing.gz"_s).error().kind, ErrorKind::NotFound);

    test::FakePlatform platform(root.path());
    platform.init();
    // The data site is unreachable and Offline is on: carried packs need neither.
    NetGate::instance().setOffline(true);
    Library library(platform, u"https://127.0.0.1:9/appdata/v1/"_s);
    QObject context;
    std::optional<Status> done;
    // The bundle's reader takes the place of the download; the rest of the install runs as it does
    // for a remote pack.
    library.install(bundle->files()[0], {}, bundle->reader(), &context, [&](Status s) { done = s; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, 5000));
    EXPECT_TRUE(done->isOk()) << done->toString().toStdString();
    EXPECT_EQ(platform.datasetBytes(u"core.sqlite"_s), core.size());
    // A refused request would also leave a line in this list, so an empty list means that no
    // request was even tried.
    EXPECT_TRUE(RequestList::instance().lines().isEmpty());
    NetGate::instance().resetForTests();
}

} // namespace
} // namespace qf
