/*
 * Checks how a dictionary clip goes from a lemma number to sound: building its address, choosing
 * between an installed pack and the site, fetching, playing, and giving way to other audio. The
 * fixture joins a controller to a fake backend and a local HTTP server, so a test reads what was
 * played from the backend and what was sent from the server's counters. Answers arrive through
 * callbacks, so playNow runs the event loop until one lands. AudioFocus, NetGate and RequestList
 * are shared by the whole process and have to be reset before each fixture test.
 */
#include "data/audio/words/LemmaAudioController.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "data/audio/playback/AudioFocus.h"
#include "data/audio/playback/VerseAudio.h"
#include "data/audio/words/AudioStore.h"
#include "data/audio/words/LemmaClip.h"
#include "data/audio/words/ReaderIndex.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/audio/AudioFixtures.h"
#include "support/audio/FakeAudioBackend.h"
#include "support/audio/FakeReadingAudioStore.h"
#include "support/audio/FakeSlicePlayer.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// A pack store whose installed clips are the files the test names; `broken` throws instead.
class ClipStore : public AudioStore
{
public:
    bool isInstalled(const QString&) override { return true; }
    std::optional<QString> builtAt(const QString&) override { return std::nullopt; }
    void install(const QString&, const QString&, const QByteArray&, QObject*, Progress,
                 std::function<void(Status)>) override
    {
    }
    void remove(const QString&) override {}
    std::optional<qint64> bytesOnDevice(const QString&) override { return std::nullopt; }
    std::optional<QString> packText(const QString&, const QString&) override { return std::nullopt; }
    // The lookup key joins all three arguments, so set "modern", id "G25" and format "m4a" find
    // "modern/G25.m4a". A key that was not inserted gives nullopt, which callers see as not
    // installed, even though isInstalled answers true for every set.
    std::optional<LocalClip> localClip(const QString& set, const QString& id, const QString& format) override
    {
        if (broken)
            throw std::runtime_error("store broke");
        const auto found = clips.constFind(set + u'/' + id + u'.' + format);
        if (found == clips.constEnd())
            return std::nullopt;
        return LocalClip{*found};
    }

    QHash<QString, QString> clips; // set/id.format -> path
    bool broken = false;
};

class LemmaAudioControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These singletons outlive a test: an Offline switch or a focus owner left by one test
        // would otherwise change the next one.
        AudioFocus::instance().resetForTests();
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
        ASSERT_TRUE(server.start());
    }
    void TearDown() override
    {
        NetGate::instance().resetForTests();
        AudioFocus::instance().resetForTests();
    }

    LemmaAudioController::Options options(const QString& site)
    {
        LemmaAudioController::Options options;
        options.site = site;
        // The controller owns the backend it gets from this factory; the fixture keeps only a raw
        // pointer to look inside. That pointer stays null until the controller calls the factory,
        // and it must not be used once the controller is gone.
        options.makeBackend = [this] {
            auto made = std::make_unique<test::FakeAudioBackend>();
            backend = made.get();
            return made;
        };
        return options;
    }

    // Plays and waits for the answer.
    std::optional<Status> playNow(LemmaAudioController& controller, const ClipSource& source, const QString& key)
    {
        std::optional<Status> answer;
        controller.play(source, key, [&answer](Status status) { answer = status; });
        // nullopt means no answer came within three seconds, which is different from an answer
        // that carries an error. Tests therefore assert the optional first and then look at
        // isOk().
        if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 3000))
            return std::nullopt;
        return answer;
    }

    test::TempDir dir;
    test::LocalHttpServer server;
    test::FakeAudioBackend* backend = nullptr;
};

} // namespace

TEST(LemmaClip, AddressesFollowTheClipPathsAndRefuseOtherNumbers)
{
    const QString site = u"http://audio.test"_s;
    struct Case
    {
        const char* name;
        QString got;
        QString expected;
    };
    // An accepted number is a capital letter, digits and perhaps a small letter, as in H1234a. The
    // dictionary form uses the plain G25.m4a under reader, while any other form is filed by its
    // index, so form 7 becomes forms/G25/7.m4a. A number holding a path, a lower-case prefix or a
    // missing site gives an empty address rather than a partly built one.
    const Case cases[] = {
        {"phonetic", lemmaClipUrl(site, u"G25"_s, LemmaClip::Strongs),
         u"http://audio.test/assets/audio/lemma/strongs/G25.m4a"_s},
        {"modern with a letter", lemmaClipUrl(site, u"H1234a"_s, LemmaClip::Modern),
         u"http://audio.test/assets/audio/lemma/modern/H1234a.m4a"_s},
        {"dictionary form", readerFormUrl(site, u"G25"_s, ReaderForm{u"ἀγαπάω"_s, 0, true}),
         u"http://audio.test/assets/audio/lemma/reader/G25.m4a"_s},
        {"other form", readerFormUrl(site, u"G25"_s, ReaderForm{u"ἠγάπησεν"_s, 7, false}),
         u"http://audio.test/assets/audio/lemma/reader/forms/G25/7.m4a"_s},
        {"path in the number", lemmaClipUrl(site, u"G25/../../x"_s, LemmaClip::Strongs), QString()},
        {"lower case", lemmaClipUrl(site, u"g25"_s, LemmaClip::Strongs), QString()},
        {"no site", lemmaClipUrl(QString(), u"G25"_s, LemmaClip::Strongs), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(LemmaClip, AnInstalledClipComesFirstAndABrokenStoreCountsAsNone)
{
    ClipStore store;
    store.clips.insert(u"modern/G25.m4a"_s, u"/packs/modern/G25.m4a"_s);
    // In a pack a reader form is one flat file, id and index joined by an underscore, unlike the
    // site's forms/G25/7.m4a.
    store.clips.insert(u"reader/G25_7.m4a"_s, u"/packs/reader/G25_7.m4a"_s);
    const QString site = u"http://audio.test"_s;
    EXPECT_EQ(chooseClipSource(store, site, u"G25"_s, LemmaClip::Modern),
              (ClipSource{true, u"/packs/modern/G25.m4a"_s}));
    // Only the modern set has G25 here, so asking for strongs falls back to the site address with
    // the local flag false.
    EXPECT_EQ(chooseClipSource(store, site, u"G25"_s, LemmaClip::Strongs),
              (ClipSource{false, lemmaClipUrl(site, u"G25"_s, LemmaClip::Strongs)}));
    EXPECT_EQ(readerFormLocal(store, u"G25"_s, ReaderForm{u"x"_s, 7, false}),
              (ClipSource{true, u"/packs/reader/G25_7.m4a"_s}));
    // The last field marks the dictionary form, which is not looked up under G25_7 even though its
    // index is 7. Nothing is installed for it, so the answer is empty.
    EXPECT_FALSE(readerFormLocal(store, u"G25"_s, ReaderForm{u"x"_s, 7, true}));
    // From here localClip throws. The chooser has to absorb that and fall back to a source that is
    // not local, so a failing pack store cannot stop the site clip from being offered.
    store.broken = true;
    EXPECT_FALSE(chooseClipSource(store, site, u"G25"_s, LemmaClip::Modern).local);
}

TEST_F(LemmaAudioControllerTest, AnInstalledClipPlaysFromMemoryWhileOfflineAndItsKeyClearsAtTheEnd)
{
    const QString path = dir.path(u"G25.m4a"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(300, 'a'));
    file.close();
    // Offline goes on before the play, so success here shows that a local clip does not pass
    // through the gate.
    NetGate::instance().setOffline(true);
    LemmaAudioController controller(options(server.baseUrl()));
    QSignalSpy keys(&controller, &LemmaAudioController::playingKeyChanged);
    const std::optional<Status> answer = playNow(controller, {true, path}, u"G25/strongs"_s);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isOk());
    EXPECT_EQ(controller.playingKey(), u"G25/strongs"_s);
    ASSERT_TRUE(backend);
    // The order matters: whatever was playing is stopped before the new bytes are set, and
    // playback resumes only after that. The 300 is the size of the file written above, which shows
    // the backend received its bytes and not a path.
    EXPECT_EQ(backend->calls, (QStringList{u"stop"_s, u"source audio/mp4 300"_s, u"resume"_s}));
    EXPECT_EQ(server.totalRequests(), 0);
    EXPECT_EQ(AudioFocus::instance().owner(), &controller);

    backend->sendCompleted();
    EXPECT_TRUE(controller.playingKey().isEmpty());
    // Two signals: one when the key was set at the start, one when it was cleared by the
    // completion.
    EXPECT_EQ(keys.size(), 2);
    // Focus is handed back at the end, so the finished controller no longer counts as the one
    // playing.
    EXPECT_EQ(AudioFocus::instance().owner(), nullptr);
}

TEST_F(LemmaAudioControllerTest, ASiteClipIsFetchedThroughTheClientAndRefusedWhileOffline)
{
    server.route(u"/assets/audio/lemma/strongs/G25.m4a"_s, 200, QByteArray(120, 'c'));
    LemmaAudioController controller(options(server.baseUrl()));
    const QString address = lemmaClipUrl(server.baseUrl(), u"G25"_s, LemmaClip::Strongs);
    std::optional<Status> answer = playNow(controller, {false, address}, u"G25/strongs"_s);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isOk());
    // The served body is 120 bytes long, so this size ties the backend's source to the fetched
    // clip.
    EXPECT_EQ(backend->source.size(), 120);
    EXPECT_EQ(server.requestCount(u"/assets/audio/lemma/strongs/G25.m4a"_s), 1);

    NetGate::instance().setOffline(true);
    // The first clip never completed, so its key is still set when this second play starts. The
    // refused play has to clear it, or the key would name a clip that is not being heard.
    answer = playNow(controller, {false, address}, u"G25/strongs"_s);
    ASSERT_TRUE(answer);
    ASSERT_FALSE(answer->isOk());
    EXPECT_EQ(answer->error().kind, ErrorKind::Offline);
    EXPECT_TRUE(controller.playingKey().isEmpty());
    EXPECT_EQ(server.totalRequests(), 1) << "nothing is sent while Offline is on";
    // A refused request still leaves a line in the list, marked as refused, although the server's
    // count stays at one.
    ASSERT_FALSE(RequestList::instance().lines().isEmpty());
    EXPECT_TRUE(RequestList::instance().lines().last().refused);
}

TEST_F(LemmaAudioControllerTest, AMissingClipFailsAndOnlyA404AnswerCountsAsMissing)
{
    // G9 answers 500 while G25 has no route, which gives the 404 case. Together they separate a
    // broken server from a clip that does not exist.
    server.route(u"/assets/audio/lemma/strongs/G9.m4a"_s, 500, {});
    LemmaAudioController controller(options(server.baseUrl()));
    const QString missing = lemmaClipUrl(server.baseUrl(), u"G25"_s, LemmaClip::Strongs);
    const std::optional<Status> answer = playNow(controller, {false, missing}, u"G25/strongs"_s);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->isOk());
    EXPECT_TRUE(controller.playingKey().isEmpty());

    struct Case
    {
        const char* name;
        QString address;
        bool expected;
    };
    // Only a definite 404 counts as missing. A 500 or a failed connection says nothing about
    // whether the clip exists, so both must report false.
    const Case cases[] = {
        {"404", missing, true},
        {"500", lemmaClipUrl(server.baseUrl(), u"G9"_s, LemmaClip::Strongs), false},
        {"no server", u"http://127.0.0.1:1/x.m4a"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<bool> got;
        controller.clipIsMissing(c.address, [&got](bool isMissing) { got = isMissing; });
        ASSERT_TRUE(QTest::qWaitFor([&got] { return got.has_value(); }, 5000));
        EXPECT_EQ(*got, c.expected);
    }
    const QList<test::LocalHttpServer::Request>& requests = server.requests();
    ASSERT_FALSE(requests.isEmpty());
    // Entry 0 is the fetch made by the play above and entry 1 is the first clipIsMissing check,
    // which asks with HEAD so that no clip body is transferred.
    EXPECT_EQ(requests[1].method, QByteArray("HEAD"));
}

TEST_F(LemmaAudioControllerTest, TheLastPlayStartedIsTheOneHeard)
{
    server.route(u"/assets/audio/lemma/strongs/G25.m4a"_s,
                 test::LocalHttpServer::Reply{200, QByteArray(50, 's'), {}, 200});
    // The bodies differ in length, 50 bytes for strongs and 70 for modern, so the backend's source
    // size tells which clip won.
    server.route(u"/assets/audio/lemma/modern/G25.m4a"_s, 200, QByteArray(70, 'm'));
    LemmaAudioController controller(options(server.baseUrl()));
    std::optional<Status> first;
    controller.play({false, lemmaClipUrl(server.baseUrl(), u"G25"_s, LemmaClip::Strongs)}, u"G25/strongs"_s,
                    [&first](Status status) { first = status; });
    // Started before the first play has answered, so the controller has to drop the pending one
    // when its reply arrives.
    const std::optional<Status> second =
        playNow(controller, {false, lemmaClipUrl(server.baseUrl(), u"G25"_s, LemmaClip::Modern)}, u"G25/modern"_s);
    ASSERT_TRUE(second && second->isOk());
    EXPECT_EQ(controller.playingKey(), u"G25/modern"_s);
    EXPECT_EQ(backend->source.size(), 70);
    EXPECT_FALSE(first) << "the replaced play answers nothing";
}

TEST_F(LemmaAudioControllerTest, AVerseAndADictionaryClipStopEachOther)
{
    test::TimingShape shape;
    test::FakeReadingAudioStore store;
    store.putChapter(u"el/mat_1"_s, test::timingFile(shape), test::recordingBytes(test::recordingLength(shape)));
    test::FakeSlicePlayer* slices = nullptr;
    VerseAudio::Options verseOptions;
    verseOptions.makePlayer = [&slices] {
        auto made = std::make_unique<test::FakeSlicePlayer>();
        // As with the clip backend, the player belongs to VerseAudio and the test only borrows a
        // pointer, null until the factory runs. The wait below therefore tests slices before
        // reading its plays.
        slices = made.get();
        return made;
    };
    VerseAudio verses(verseOptions);
    const QString path = dir.path(u"G25.m4a"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("clip");
    file.close();
    LemmaAudioController controller(options(QString()));

    // The clip must hold the focus first, or the verse that follows would have nothing to stop.
    ASSERT_TRUE(playNow(controller, {true, path}, u"G25/strongs"_s));
    verses.playVerse(VersePlan{u"el"_s, u"mat"_s, 1, {HePart{2, 0, 0}}, false}, &store);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slices && !slices->plays.isEmpty(); }, 3000));
    EXPECT_TRUE(controller.playingKey().isEmpty()) << "the verse stopped the clip";
    EXPECT_EQ(backend->calls.last(), u"stop"_s);

    // Now the other way round: the clip takes the focus while the verse is playing, and the verse
    // has to clear its key and stop its player.
    ASSERT_TRUE(playNow(controller, {true, path}, u"G25/modern"_s));
    EXPECT_EQ(controller.playingKey(), u"G25/modern"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return verses.state()->key.isEmpty(); }, 2000)) << "the clip stopped the verse";
    EXPECT_GE(slices->stops, 1);
}
