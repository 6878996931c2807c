/*
 * Exercises the first start: the model that offers languages and takes one answer, the text
 * records of pending languages and failed tries, and the loop that downloads what is pending. The
 * model tests use no server; they hand in the site's list through listCame or report its failure
 * through listFailedNow. The download tests run a real PackInstaller against a local server and
 * build a new loop for each start, so a try count passes from one start to the next through the
 * settings. Their results are read from the stored first_run, first_run_tries and primary values.
 */
#include "state/packs/FirstRun.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/net/NetGate.h"
#include "state/packs/FirstRunDownloads.h"
#include "state/packs/PackInstaller.h"
#include "state/packs/PackSiteFixture.h"
#include "state/texts/FirstRunTexts.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The label is set only when given, so that nameOf can be tested both with a name from the site
// and without one. The two sizes differ on purpose: sizeOf must answer the packed 2000, not the
// 5000 of the unpacked file.
DatasetInfo langEntry(const QString& code, const QString& label = {})
{
    DatasetInfo entry;
    entry.name = u"lang_"_s + code + u".sqlite"_s;
    entry.kind = DatasetKind::Lang;
    if (!label.isEmpty())
        entry.label = label;
    entry.bytes = 5000;
    entry.gzBytes = 2000;
    return entry;
}

TEST(FirstRun, TheOfferStartsWithTheDevicesLanguage)
{
    // Device languages are tried in order, without their region: nl is not in the table, so de-AT
    // decides and gives de. If none is known the offer starts with English.
    const struct
    {
        const char* name;
        QStringList device;
        QString first;
    } cases[] = {
        {"Brazilian Portuguese", {u"pt-BR"_s, u"en"_s}, u"pt"_s},
        {"old Hebrew code", {u"iw"_s}, u"he"_s},
        {"not in the table", {u"nl-NL"_s}, u"en"_s},
        {"second language known", {u"nl"_s, u"de-AT"_s}, u"de"_s},
        {"none", {}, u"en"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstRun model(true, c.device);
        EXPECT_EQ(model.chosen(), c.first);
        // The rest must keep the table's own order; only the first code moves to the front.
        QStringList rest = firstRunCodes();
        rest.removeAll(c.first);
        EXPECT_EQ(model.order(), QStringList{c.first} + rest);
    }
    // Old codes become the current ones (IN to id, ji to yi), both - and _ cut off the region, and
    // en-GB with en-US leave one en.
    EXPECT_EQ(FirstRun::deviceCodes({u"IN"_s, u"ji_IL"_s, u"en-GB"_s, u"en-US"_s}),
              (QStringList{u"id"_s, u"yi"_s, u"en"_s}));
}

TEST(FirstRun, TheWebsiteListReordersTheOffer)
{
    // Table codes on the site: those with the other site codes, sorted, the device language first.
    FirstRun model(true, {u"en"_s});
    // One hand-picked language and one ticked extra are missing from the list that comes below, so
    // both must go: the choice returns to en and ja leaves the extras, while de stays ticked. Only
    // the lost choice is told through notOffered.
    model.choose(u"fr"_s);
    model.toggle(u"de"_s);
    model.toggle(u"ja"_s);
    QSignalSpy changed(&model, &FirstRun::changed);
    model.listCame({langEntry(u"nl"_s, u"Nederlands"_s), langEntry(u"en"_s), langEntry(u"de"_s)});
    // Order, choice and extras all change, yet listeners hear of it once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.order(), (QStringList{u"en"_s, u"de"_s, u"nl"_s}));
    EXPECT_EQ(model.notOffered(), u"fr"_s); // picked by hand, not on the site
    EXPECT_EQ(model.chosen(), u"en"_s);
    EXPECT_EQ(model.extras(), (QSet<QString>{u"de"_s}));
    // A name comes from the site's label first, then from the built-in table, and last from the
    // code in capitals.
    EXPECT_EQ(model.nameOf(u"nl"_s), u"Nederlands"_s);
    EXPECT_EQ(model.nameOf(u"de"_s), u"Deutsch"_s);
    EXPECT_EQ(model.nameOf(u"xx"_s), u"XX"_s);
    EXPECT_EQ(model.sizeOf(u"de"_s), 2000);
    // No value, rather than 0, marks a language the site does not list.
    EXPECT_FALSE(model.sizeOf(u"fr"_s).has_value());
    EXPECT_EQ(model.others(), (QStringList{u"de"_s, u"nl"_s})); // English comes with the build

    // Only codes outside the table: the list's order, the device language first.
    FirstRun other(false, {u"af"_s});
    other.listCame({langEntry(u"nl"_s), langEntry(u"af"_s)});
    EXPECT_EQ(other.order(), (QStringList{u"af"_s, u"nl"_s}));
    EXPECT_EQ(other.others(), (QStringList{u"nl"_s}));
}

TEST(FirstRun, PagesAnswerOnceWithTheTickedLanguagesInOfferOrder)
{
    FirstRun model(true, {u"de"_s});
    EXPECT_FALSE(model.waitsForConnection());
    // Before this call the model has no reason to wait; a failed list turns the chosen German into
    // a language that must wait for a connection.
    model.listFailedNow();
    EXPECT_TRUE(model.waitsForConnection()); // German waits; English is carried
    // Ticked as fr, then ar, but the answer below holds ar, fr: extras follow the order of the
    // offer, not that of the clicks.
    model.toggle(u"fr"_s);
    model.toggle(u"ar"_s);
    model.toggle(u"de"_s); // the chosen one cannot be ticked
    model.next();
    EXPECT_EQ(model.page(), 2);
    QSignalSpy answered(&model, &FirstRun::answered);
    model.start();
    // The second call stands for a double press and must not send a second answer.
    model.start();
    ASSERT_EQ(answered.count(), 1);
    EXPECT_EQ(*model.answer(), (FirstRunChoice{u"de"_s, {u"ar"_s, u"fr"_s}}));
    // The text is in the chosen language, with {name} filled in from the pairs.
    EXPECT_EQ(
        model.text(u"app.first_run_waits"_s, {{u"name"_s, u"Deutsch"_s}}),
        u"Deutsch wird heruntergeladen, sobald eine Verbindung besteht. Bis dahin wird die englische Bibel gezeigt."_s);
}

TEST(FirstRun, TextsFallBackToEnglishThenTheKey)
{
    // firstRunOwn answers only from the language's own texts and is empty otherwise; firstRunText
    // goes on to English and then to the key itself, so it has something to show for an unknown
    // key too.
    EXPECT_EQ(firstRunOwn(u"he"_s, u"name"_s), u"עברית"_s);
    EXPECT_FALSE(firstRunOwn(u"nl"_s, u"app.back"_s).has_value());
    EXPECT_EQ(firstRunText(u"nl"_s, u"app.back"_s), u"Back"_s);
    EXPECT_EQ(firstRunText(u"ja"_s, u"app.no_such_key"_s), u"app.no_such_key"_s);
    EXPECT_EQ(firstRunText(u"en"_s, u"app.start_loading"_s, {{u"done"_s, u"3"_s}, {u"total"_s, u"9"_s}}),
              u"Loading the Bible text: 3 of 9 MB"_s);
    // Every language has every key with the same placeholders.
    for (const QString& lang : firstRunCodes())
        for (const QString& key : {u"app.first_run_waits"_s, u"app.first_run_not_offered"_s, u"app.start_loading"_s}) {
            // Read with firstRunOwn because the fallback of firstRunText would compare English
            // with itself and hide a missing translation.
            const QString text = *firstRunOwn(lang, key);
            const QString english = *firstRunOwn(u"en"_s, key);
            // Compared both ways: a placeholder lost in translation fails, and so does one that
            // English lacks.
            for (const QString& ph : {u"{name}"_s, u"{done}"_s, u"{total}"_s})
                EXPECT_EQ(text.contains(ph), english.contains(ph)) << lang.toStdString() << key.toStdString();
        }
}

TEST(FirstRun, RecordForms)
{
    // Entries that are no language code, such as xx1, are skipped, and FR with fr leaves one fr.
    // Without the "pending:" prefix nothing is pending, even if the rest looks like a list of
    // codes.
    EXPECT_EQ(FirstRun::pendingOf(u"pending:de,xx1,FR,fr"_s), (QStringList{u"de"_s, u"fr"_s}));
    EXPECT_TRUE(FirstRun::pendingOf(u"done"_s).isEmpty());
    EXPECT_TRUE(FirstRun::pendingOf(u"de,fr"_s).isEmpty());
    EXPECT_EQ(FirstRun::recordOf({}), u"done"_s);
    // English with the carried packs and nothing ticked downloads nothing; without them it waits.
    EXPECT_EQ(FirstRun::recordOf(FirstRun::pendingFor({u"en"_s, {}}, true)), u"done"_s);
    // The flag says whether the English packs are carried. Without them English itself has to be
    // downloaded, so the same choice gives pending:en instead of done.
    EXPECT_EQ(FirstRun::recordOf(FirstRun::pendingFor({u"en"_s, {}}, false)), u"pending:en"_s);
    EXPECT_EQ(FirstRun::recordOf(FirstRun::pendingFor({u"de"_s, {u"fr"_s}}, true)), u"pending:de,fr"_s);
    EXPECT_EQ(FirstRun::recordOf({u"de"_s, u"fr"_s}), u"pending:de,fr"_s);
    // An entry needs a code and a count: bad has no count and abcd is no code. DE:3 neither
    // replaces the 2 of de nor adds a second entry.
    const auto tries = FirstRun::triesOf(u"de:2,bad,fr:1,DE:3,abcd:1"_s);
    EXPECT_EQ(tries, (QList<QPair<QString, int>>{{u"de"_s, 2}, {u"fr"_s, 1}}));
    EXPECT_EQ(FirstRun::triesRecord(tries), u"de:2,fr:1"_s);
    // A core file alone does not stop the first run. Each line after this one sets a single input
    // that does: a language file in either list, a count above zero, or one of the two optional
    // values.
    EXPECT_TRUE(FirstRun::wanted({u"core.sqlite"_s}, {}, 0, std::nullopt, std::nullopt));
    EXPECT_FALSE(FirstRun::wanted({u"lang_en.sqlite"_s}, {}, 0, std::nullopt, std::nullopt));
    EXPECT_FALSE(FirstRun::wanted({}, {u"lang_en.sqlite"_s}, 0, std::nullopt, std::nullopt));
    EXPECT_FALSE(FirstRun::wanted({}, {}, 4, std::nullopt, std::nullopt));
    EXPECT_FALSE(FirstRun::wanted({}, {}, 0, u"qf:en/john/3"_s, std::nullopt));
    EXPECT_FALSE(FirstRun::wanted({}, {}, 0, std::nullopt, u"en"_s));
}

TEST(FirstRun, ConnectionFailuresAreTheOnesWorthRetrying)
{
    // The kind alone does not decide. The Network rows differ only in their text, so the status at
    // its start counts: 408, 429, 503 and a timeout are worth another try, 403 is not.
    const struct
    {
        Error error;
        bool retry;
    } cases[] = {
        {{ErrorKind::Network, u"503 for lang_de.sqlite.gz"_s, {}}, true},
        {{ErrorKind::Network, u"408 for lang_de.sqlite.gz"_s, {}}, true},
        {{ErrorKind::Network, u"429 for lang_de.sqlite.gz"_s, {}}, true},
        {{ErrorKind::Network, u"timed out waiting for lang_de.sqlite.gz"_s, {}}, true},
        {{ErrorKind::Network, u"403 for lang_de.sqlite.gz"_s, {}}, false},
        {{ErrorKind::NotFound, u"404 for lang_de.sqlite.gz"_s, {}}, false},
        {{ErrorKind::DamagedDownload, u"the download is damaged (checksum)"_s, {}}, false},
        {{ErrorKind::Io, u"No space left on device"_s, {}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toString().toStdString());
        EXPECT_EQ(FirstRun::connectionFailure(c.error), c.retry);
    }
}

// Joins the download loop to a real installer, a local site and settings held in memory. The hooks
// stand in for the rest of the program, and chosen keeps each code the loop asks to switch to.
class FirstRunDownloadsTest : public test::PackSiteFixture
{
protected:
    void SetUp() override
    {
        PackSiteFixture::SetUp();
        PackInstaller::Hooks h;
        // A core as new as the site's, so that a language download does not fetch the core first.
        h.coreBuiltAt = [] { return std::optional<QString>(u"2026-02-01T00:00:00Z"_s); };
        makeInstaller(h);
        core = site.add(u"core.sqlite"_s, test::packBytes(scratch, u"core"_s));
    }
    // One start: a fresh loop over the stored record, run until it stops.
    void start()
    {
        FirstRunDownloads::Hooks h;
        h.readable = [this](const QString& code) {
            return platform.listDatasets().contains(u"lang_"_s + code + u".sqlite"_s);
        };
        h.hasCore = [] { return true; };
        h.anyLanguageOpen = [] { return true; };
        // Answers en whatever the settings hold. A stored primary of de thus means that the reader
        // sees English until German arrives, and the loop then has a switch to make.
        h.primary = [] { return u"en"_s; };
        h.choosePrimary = [this](const QString& code) { chosen << code; };
        // Pauses shrink to zero but still pass through the event loop, so the order of events
        // stays as in the program.
        h.pause = [](std::function<void()> go) { QTimer::singleShot(0, go); };
        FirstRunDownloads loop(settings.access(), library, *installer, h);
        loop.load();
        bool done = false;
        loop.run([&] { done = true; });
        // The callback writes to a local flag and the loop is local too, so the method waits here
        // for the end of the run before both go away.
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    }

    DatasetInfo core;
    QStringList chosen;
};

TEST_F(FirstRunDownloadsTest, PendingLanguagesDownloadInOrderAndTheReaderSwitches)
{
    site.add(u"lang_de.sqlite"_s, test::packBytes(scratch, u"de"_s));
    site.add(u"lang_fr.sqlite"_s, test::packBytes(scratch, u"fr"_s));
    site.publish();
    library.setBase(site.base());
    settings.values = {{u"first_run"_s, u"pending:de,fr"_s}, {u"primary"_s, u"de"_s}};
    start();
    EXPECT_EQ(settings.values.value(u"first_run"_s), u"done"_s);
    EXPECT_TRUE(platform.listDatasets().contains(u"lang_de.sqlite"_s));
    EXPECT_TRUE(platform.listDatasets().contains(u"lang_fr.sqlite"_s));
    // French arrives as well but causes no switch, since only de is the stored primary.
    EXPECT_EQ(chosen, (QStringList{u"de"_s}));
    // One fetch of the list serves both languages.
    EXPECT_EQ(server.requestCount(u"/appdata/v1/manifest.json"_s), 1);
}

TEST_F(FirstRunDownloadsTest, A404DropsTheLanguageAtOnceAndThePrimaryFallsBack)
{
    site.add(u"lang_de.sqlite"_s, test::packBytes(scratch, u"de"_s));
    site.publish();
    // The list still names German and only its file is gone. A 404 is no connection failure, so
    // the language is dropped after one request and leaves no try count.
    server.route(u"/appdata/v1/lang_de.sqlite.gz"_s, 404, "gone");
    library.setBase(site.base());
    settings.values = {{u"first_run"_s, u"pending:de"_s}, {u"primary"_s, u"de"_s}};
    start();
    EXPECT_EQ(settings.values.value(u"first_run"_s), u"done"_s);
    EXPECT_EQ(settings.values.value(u"primary"_s), u"en"_s);
    EXPECT_FALSE(settings.values.contains(u"first_run_tries"_s));
    EXPECT_EQ(server.requestCount(u"/appdata/v1/lang_de.sqlite.gz"_s), 1);
}

TEST_F(FirstRunDownloadsTest, A503AtThreeStartsInARowDropsTheLanguageOnTheThird)
{
    site.add(u"lang_de.sqlite"_s, test::packBytes(scratch, u"de"_s));
    site.publish();
    server.route(u"/appdata/v1/lang_de.sqlite.gz"_s, 503, "busy");
    library.setBase(site.base());
    settings.values = {{u"first_run"_s, u"pending:de"_s}, {u"primary"_s, u"de"_s}};
    start();
    // A connection failure keeps the language pending and adds one to its count: none, de:1, de:2.
    // The third failure reaches the limit, which removes the count, ends the record and sets the
    // primary back to en.
    EXPECT_EQ(settings.values.value(u"first_run_tries"_s), u"de:1"_s);
    EXPECT_EQ(settings.values.value(u"first_run"_s), u"pending:de"_s);
    start();
    EXPECT_EQ(settings.values.value(u"first_run_tries"_s), u"de:2"_s);
    EXPECT_EQ(settings.values.value(u"first_run"_s), u"pending:de"_s);
    start();
    EXPECT_FALSE(settings.values.contains(u"first_run_tries"_s));
    EXPECT_EQ(settings.values.value(u"first_run"_s), u"done"_s);
    EXPECT_EQ(settings.values.value(u"primary"_s), u"en"_s);
    // One request per start: the loop does not ask again for the failed pack within the same
    // start.
    EXPECT_EQ(server.requestCount(u"/appdata/v1/lang_de.sqlite.gz"_s), 3);
}

TEST_F(FirstRunDownloadsTest, OfflineMakesNoTry)
{
    site.add(u"lang_de.sqlite"_s, test::packBytes(scratch, u"de"_s));
    site.publish();
    library.setBase(site.base());
    // The count starts at 1 so that a start without a connection would show if it were counted: it
    // must stay de:1, not become de:2.
    settings.values = {{u"first_run"_s, u"pending:de"_s}, {u"first_run_tries"_s, u"de:1"_s}};
    NetGate::instance().setOffline(true);
    start();
    EXPECT_EQ(server.totalRequests(), 0);
    EXPECT_EQ(settings.values.value(u"first_run"_s), u"pending:de"_s);
    EXPECT_EQ(settings.values.value(u"first_run_tries"_s), u"de:1"_s);
}

TEST_F(FirstRunDownloadsTest, ALanguageMissingFromTheListIsDroppedAndTheNextTried)
{
    site.add(u"lang_fr.sqlite"_s, test::packBytes(scratch, u"fr"_s));
    site.publish();
    library.setBase(site.base());
    // German is pending with two failures but not on the site. Dropping it must remove its count
    // too, and must not keep French from being tried.
    settings.values = {{u"first_run"_s, u"pending:de,fr"_s}, {u"first_run_tries"_s, u"de:2"_s}};
    start();
    EXPECT_EQ(settings.values.value(u"first_run"_s), u"done"_s);
    EXPECT_FALSE(settings.values.contains(u"first_run_tries"_s));
    EXPECT_TRUE(platform.listDatasets().contains(u"lang_fr.sqlite"_s));
}

} // namespace
} // namespace qf
