// Hearing the reader's chapter from a real recording: John 3 and 4 of the carried King James, each
// word spoken by espeak-ng, joined and encoded by lame, served by the local test server as the audio
// site. There is no sound card here, so the fake slice player stands in for the host's player: it
// takes the fetched bytes and the test reports how far it has played.

#include "ui/audio/listen/ReaderListen.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "data/audio/playback/VerseAudio.h"
#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "platform/host/ScreenAwake.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "state/AppState.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "support/LocalHttpServer.h"
#include "support/audio/FakeSlicePlayer.h"
#include "support/audio/SpokenRecording.h"
#include "ui/audio/listen/ListenBar.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/ReaderFixture.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/reader/VerseItemRow.h"
#include "ui/reader/text/VerseText.h"
#include "ui/reader/toolbar/ReaderToolbar.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The spoken words of a King James unit, as the lighting counts them.
QStringList spokenWords(const Unit& unit)
{
    // The pieces name their word by its index in this list, so both parsers must be given the same
    // text. The offsets from and to count characters inside that one word, and to is exclusive.
    const QList<Word> words = parseTagged(unit.text);
    QStringList spoken;
    for (const KjvSpoken& piece : kjvSpokenOf(unit.text))
        spoken.append(words.at(piece.token).text.mid(piece.from, piece.to - piece.from));
    return spoken;
}

// The recordings are made once per test program.
const test::SpokenChapter& recording(LangDb& english, int chapter)
{
    // Both statics live until the program ends. A std::map never moves its entries, so a reference
    // returned for chapter 3 stays good after chapter 4 is added. The key is the chapter alone, so
    // the first caller's database decides the words. A recording that failed is kept too, with its
    // reason in why, and is not tried again.
    static QTemporaryDir work;
    static std::map<int, test::SpokenChapter> made;
    if (const auto found = made.find(chapter); found != made.end())
        return found->second;
    QList<test::SpokenVerse> verses;
    // Book 43 is John, the same book as "jhn" in the call below; the two must be changed together.
    for (const Unit& unit : english.chapter(43, chapter))
        verses.append({unit.ref.verse, spokenWords(unit)});
    return made[chapter] = test::speakChapter(u"kjv"_s, u"jhn"_s, chapter, verses, u"en"_s, work.path());
}

// Ties the reader screen to a VerseAudio that fetches from the local server and plays into a fake
// player. No slice advances by itself: a test reports positions and ends each slice, then drains
// events so that the screen catches up. The fixture owns the audio and lends it to the screen,
// which sets the order of TearDown.
class ReaderListenTest : public test::ReaderFixture
{
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        RequestList::instance().resetForTests();
        ScreenAwake::resetInstance();
        // The channel captures this fixture, so TearDown has to reset the ScreenAwake instance
        // before the fixture goes.
        ScreenAwake::instance().setChannel([this](const QString&, const QString&, const QVariant& on) {
            awakeCalls.append(on.toBool());
            return false;
        });
        if (!start())
            GTEST_SKIP() << "the carried packs were not built";
        ASSERT_TRUE(server.start());
        LangDb* english = state().databases().lang(u"en"_s);
        ASSERT_TRUE(english);
        // Both chapters are routed before anything plays, because listening runs on from John 3
        // into John 4 without a stop where a test could add one.
        for (int chapter : {3, 4}) {
            const test::SpokenChapter& made = recording(*english, chapter);
            // A recording that could not be made skips the test instead of failing it. GoogleTest
            // still runs TearDown after a skip in SetUp, so TearDown must cope with audio that was
            // never made.
            if (!made.why.isEmpty())
                GTEST_SKIP() << made.why.toStdString();
            server.route(made.timingPath, 200, made.timing);
            server.route(made.mp3Path, 200, made.mp3);
        }
        VerseAudio::Options options;
        options.site = server.baseUrl();
        // VerseAudio gets the ownership; the fixture keeps only a plain pointer through which it
        // plays the host's part.
        options.makePlayer = [this] {
            auto made = std::make_unique<test::FakeSlicePlayer>();
            player = made.get();
            return made;
        };
        audio = std::make_unique<VerseAudio>(options);
        useAudio(audio.get());
    }

    void TearDown() override
    {
        // The screen side goes first, while the audio lent to it still exists. The audio goes
        // before the server it fetches from, and the shared singletons are reset last so that the
        // next test starts from their defaults.
        ReaderFixture::TearDown();
        audio.reset();
        server.stop();
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
        ScreenAwake::resetInstance();
    }

    ReaderListen& listen() { return *screen().listen(); }

    // Waits for the player to take a new slice.
    bool nextPlay(int before)
    {
        // The caller counts the plays before the action that should start one. A slice that
        // arrives before this wait begins is then still noticed, since the test is for more plays
        // than before.
        return waitFor([&] { return player && player->plays.size() > before; }, 8000);
    }

    // Reports the slice played up to `until` seconds (all of it when negative), stepping as a player
    // at about 30 states a second would, and lets the follow motion settle after each word.
    void playThrough(double until = -1, const std::function<void()>& each = {})
    {
        const test::FakeSlicePlayer::Play& play = player->plays.last();
        // A time past the end of the slice is cut to its span. The last report may fall up to a
        // thirtieth of a second short of the end, and it never finishes the slice: the test calls
        // end() for that.
        const double end = until < 0 ? play.span : std::min(until, play.span);
        // The order in the loop matters: the drain delivers the new position, settle then finishes
        // any scrolling it caused, and only after that does the callback look at the screen.
        for (double heard = 0; heard <= end; heard += 1.0 / 30) {
            player->position(heard);
            drain();
            settle();
            if (each)
                each();
        }
    }

    void settle()
    {
        FollowDriver& driver = listen().driver();
        // The ticks carry invented times in microseconds, 0.1 s apart, so up to 6 s of motion pass
        // without waiting. The limit of 60 ticks ends the loop even if the motion has not come to
        // rest.
        qint64 at = 1000000000;
        for (int i = 0; i < 60 && driver.tickerRunning(); ++i)
            driver.tick(at += 100000);
    }

    std::optional<QRectF> litBoxNow()
    {
        // No lit verse and a lit verse whose row has an empty rectangle both give nothing, so
        // callers compare only boxes that are laid out.
        const std::optional<Ref> lit = listen().litRef();
        if (!lit)
            return std::nullopt;
        const int index = screen().itemOfKjv(*lit);
        const QRect rect = screen().list()->itemRect(index);
        return rect.isEmpty() ? std::nullopt : std::optional<QRectF>(rect);
    }

    test::LocalHttpServer server;
    std::unique_ptr<VerseAudio> audio;
    // Borrowed from the VerseAudio that owns it, and null until the factory has run, which is why
    // nextPlay tests it first.
    test::FakeSlicePlayer* player = nullptr;
    QList<bool> awakeCalls;
};

TEST_F(ReaderListenTest, PlaysTheChapterWithLitWordsFollowingPausingAndGoingOnIntoTheNext)
{
    state().reading().open(43, 3, 1);
    show(1280, 800);
    ASSERT_TRUE(screen().toolbar()->tools().contains(u"kjv-listen"_s));
    screen().toolbar()->runTool(u"kjv-listen"_s);
    ASSERT_TRUE(nextPlay(0));
    // The slice handed to the player and the published state are two separate signs of playing, so
    // each is waited for.
    ASSERT_TRUE(waitFor([&] { return audio->state()->playing; }));
    EXPECT_EQ(listen().key(), u"chapter:kjv/jhn/3"_s);
    ASSERT_TRUE(listen().bar(nullptr)->isVisible());
    // The whole list is compared, so a second request to stay awake would fail here as well.
    EXPECT_EQ(awakeCalls, QList<bool>{true}) << "awake while it plays";

    // Words light in order and the list keeps the lit verse in view.
    std::pair<int, int> last{0, -1};
    bool ordered = true;
    bool inView = true;
    const double height = screen().list()->viewport()->height();
    // Pairs compare by verse first and then by word, so (3, 7) comes before (4, 0). Equal pairs
    // are allowed because one word spans several reports. A box counts as in view when any part of
    // it overlaps the viewport.
    const auto check = [&] {
        const auto published = audio->state();
        if (published->litVerse <= 0)
            return;
        const std::pair<int, int> now{published->litVerse, published->litWord};
        ordered = ordered && now >= last;
        last = now;
        if (const std::optional<QRectF> box = litBoxNow())
            inView = inView && box->bottom() > 0 && box->top() < height;
    };
    // The first slices, up to verse 8: far enough down for the list to move.
    while (last.first < 8) {
        // The count is taken before end(), since ending a slice is what brings on the next one.
        const int before = int(player->plays.size());
        playThrough(-1, check);
        player->end();
        ASSERT_TRUE(nextPlay(before));
        ASSERT_TRUE(waitFor([&] { return audio->state()->playing; }));
    }
    playThrough(5.0, check);
    EXPECT_TRUE(ordered);
    EXPECT_GT(screen().list()->pixels(), 200) << "the list followed";
    EXPECT_TRUE(inView);

    // The lit word is lit in the verse text itself.
    const Ref lit = *listen().litRef();
    auto* row = dynamic_cast<VerseItemRow*>(screen().list()->rowAt(screen().itemOfKjv(lit)));
    ASSERT_TRUE(row);
    // Blocks are keyed by language, book, chapter and verse, for example en.43.3.8 for verse 8.
    const VerseText* text = row->block(u"en.43.3."_s + QString::number(lit.verse));
    ASSERT_TRUE(text);
    bool anyLit = false;
    for (const SpanLayout::Piece& piece : text->spans().pieces())
        anyLit = anyLit || piece.span.lit;
    EXPECT_TRUE(anyLit);

    // Pause keeps the verse and the time less 0.4 s; Listen goes on from there.
    player->position(player->plays.last().span * 0.5);
    drain();
    // Verse and time are read before the click, as the values that the pause must keep.
    const int pausedVerse = audio->state()->litVerse;
    const double pausedAt = audio->chapterPlace()->time;
    QTest::mouseClick(listen().bar(nullptr)->findChild<QWidget*>(u"kjv-bar-pause"_s), Qt::LeftButton);
    drain();
    EXPECT_EQ(listen().keptVerse(), pausedVerse);
    ASSERT_TRUE(listen().keptTime());
    // A pause at 12.5 s keeps 12.1 s, while one at 0.3 s keeps 0 and not a negative time.
    EXPECT_NEAR(*listen().keptTime(), std::max(0.0, pausedAt - 0.4), 1e-9);
    EXPECT_TRUE(listen().bar(nullptr)->findChild<QWidget*>(u"kjv-bar-listen"_s)->isVisible());
    EXPECT_EQ(awakeCalls.last(), false) << "asleep while paused";
    const int plays = int(player->plays.size());
    QTest::mouseClick(listen().bar(nullptr)->findChild<QWidget*>(u"kjv-bar-listen"_s), Qt::LeftButton);
    ASSERT_TRUE(nextPlay(plays));
    // Position 0 of the new slice must answer to the kept time in the chapter, which shows that
    // the slice was cut from there and not from the chapter's start.
    player->position(0);
    drain();
    EXPECT_NEAR(audio->chapterPlace()->time, std::max(0.0, pausedAt - 0.4), 0.05);

    // To the end of John 3, then into John 4 with its opening words.
    while (listen().chapter() == 3) {
        // The chapter is checked again after end(): the last slice of John 3 moves the key on to
        // John 4 during the drain, and then the wait for its playing state below takes over.
        const int before = int(player->plays.size());
        playThrough();
        player->end();
        drain();
        if (listen().chapter() == 3) {
            ASSERT_TRUE(nextPlay(before));
        }
    }
    EXPECT_EQ(listen().key(), u"chapter:kjv/jhn/4"_s);
    ASSERT_TRUE(waitFor([&] { return audio->state()->playing; }, 8000));
    playThrough(3.0);
    EXPECT_TRUE(listen().bar(nullptr)->findChild<QLabel*>(u"kjv-bar-where"_s)->toolTip().startsWith(u"John 4"_s));
}

// The box of a verse number in the list's viewport; empty when its row is not laid out.
QRectF numberBox(ReaderScreen& screen, const Ref& ref)
{
    const int index = screen.itemOfKjv(ref);
    auto* row = dynamic_cast<VerseItemRow*>(screen.list()->rowAt(index));
    if (!row)
        return {};
    QRect block;
    // The call also fills in where the block lies within its row, which the sum below needs.
    const VerseText* text = row->block(u"en."_s + ref.toString(), &block);
    if (!text)
        return {};
    for (const SpanLayout::Piece& piece : text->spans().pieces())
        if (piece.span.role == SpanRole::Number)
            return text->spans().rectOf(piece).translated(block.topLeft() + screen.list()->itemRect(index).topLeft());
    return {};
}

TEST_F(ReaderListenTest, AVerseNumberRestartsThereAndAHandScrollOffersFollow)
{
    state().reading().open(43, 3, 1);
    show(1280, 800);
    screen().toolbar()->runTool(u"kjv-listen"_s);
    ASSERT_TRUE(nextPlay(0));
    playThrough(2.0);
    ASSERT_TRUE(listen().playingNow());

    const QRectF number = numberBox(screen(), Ref{43, 3, 5});
    ASSERT_FALSE(number.isEmpty());
    const int plays = int(player->plays.size());
    QTest::mouseClick(screen().list()->viewport(), Qt::LeftButton, {}, number.center().toPoint());
    ASSERT_TRUE(nextPlay(plays));
    // A moment just inside the new slice is enough to show that it begins at the verse clicked.
    player->position(0.05);
    drain();
    EXPECT_EQ(audio->chapterPlace()->verse, 5);
    EXPECT_TRUE(screen().findChild<QWidget*>(u"verse-page"_s) == nullptr) << "no verse page while it plays";

    playThrough(1.0);
    shoot(u"reader-playing-1280"_s);
    show(480, 800);
    settle();
    shoot(u"reader-playing-480"_s);
    screen().window()->setPalette(paletteFor(ThemeMode::Dark));
    drain();
    shoot(u"reader-playing-480-dark"_s);
    show(1280, 800);
    shoot(u"reader-playing-1280-dark"_s);
    screen().window()->setPalette(paletteFor(ThemeMode::Light));
    drain();
    // Follow is offered only after a scroll by hand. The wheel turns following off while playing,
    // and the click turns it on again and hides the button.
    QWidget* follow = listen().bar(nullptr)->findChild<QWidget*>(u"kjv-bar-follow"_s);
    EXPECT_FALSE(follow->isVisible());
    wheel(3);
    drain();
    EXPECT_FALSE(listen().following());
    EXPECT_TRUE(follow->isVisible());
    QTest::mouseClick(follow, Qt::LeftButton);
    drain();
    EXPECT_TRUE(listen().following());
    EXPECT_FALSE(follow->isVisible());

    // Stop ends it all: no bar, the screen may sleep.
    EXPECT_EQ(awakeCalls.last(), true);
    QTest::mouseClick(listen().bar(nullptr)->findChild<QWidget*>(u"kjv-bar-stop"_s), Qt::LeftButton);
    drain();
    EXPECT_FALSE(listen().bar(nullptr)->isVisible());
    EXPECT_EQ(awakeCalls.last(), false);
}

TEST_F(ReaderListenTest, OfflineWithTheNextChapterNotHereShowsTheOfflineTextAtTheEnd)
{
    state().reading().open(43, 3, 36);
    show(480, 800);
    screen().toolbar()->runTool(u"kjv-listen"_s);
    ASSERT_TRUE(nextPlay(0));
    ASSERT_GE(audio->state()->litVerse, 0);
    // The setting goes on only after the first slice has come, so John 3 can start over the
    // network and the step into John 4 meets the setting.
    NetGate::instance().setOffline(true);
    while (listen().playingNow()) {
        const int before = int(player->plays.size());
        playThrough();
        player->end();
        drain();
        if (listen().playingNow()) {
            ASSERT_TRUE(nextPlay(before));
        }
    }
    // The key stays on John 3, because a next chapter that cannot be had must not replace the one
    // just heard.
    EXPECT_EQ(listen().key(), u"chapter:kjv/jhn/3"_s);
    auto* message = listen().bar(nullptr)->findChild<QLabel*>(u"kjv-bar-message"_s);
    ASSERT_TRUE(listen().bar(nullptr)->isVisible());
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), u"The Offline setting is on. Recordings play only when they are on this device."_s);
    // Exactly one request and one release: going from slice to slice must not let the screen sleep
    // in between.
    EXPECT_EQ(awakeCalls, (QList<bool>{true, false}));
}

TEST_F(ReaderListenTest, WithoutAnAudioSiteTheBarSaysSoAndNothingIsSent)
{
    VerseAudio::Options options;
    options.makePlayer = [] { return std::make_unique<test::FakeSlicePlayer>(); };
    // Assigning deletes the VerseAudio lent out in SetUp, so the new one has to be handed over
    // before anything is shown. The new factory does not set player, so nextPlay and playThrough
    // are of no use in this test.
    audio = std::make_unique<VerseAudio>(options);
    useAudio(audio.get());
    state().reading().open(43, 3, 1);
    show(1280, 800);
    // Counted after the chapter is shown, so only requests caused by the tool itself would make a
    // difference.
    const int before = server.totalRequests();
    screen().toolbar()->runTool(u"kjv-listen"_s);
    drain();
    auto* message = listen().bar(nullptr)->findChild<QLabel*>(u"kjv-bar-message"_s);
    EXPECT_EQ(message->text(), u"No audio site is set"_s);
    EXPECT_EQ(server.totalRequests(), before);
    EXPECT_TRUE(awakeCalls.isEmpty());
}

TEST_F(ReaderListenTest, TheBarTakesTheColoursOfEachThemeInTurn)
{
    // Without a site the bar still comes up, with its message, so the colours can be checked with
    // no slice playing.
    VerseAudio::Options options;
    options.makePlayer = [] { return std::make_unique<test::FakeSlicePlayer>(); };
    audio = std::make_unique<VerseAudio>(options);
    useAudio(audio.get());
    state().reading().open(43, 3, 1);
    show(1280, 800);
    screen().toolbar()->runTool(u"kjv-listen"_s);
    drain();
    QWidget* bar = listen().bar(nullptr);
    ASSERT_TRUE(bar->isVisible());
    // The bar's own fill once decided the theme it took next: it kept the first one.
    for (const ThemeMode theme : {ThemeMode::Dark, ThemeMode::Light, ThemeMode::Dark}) {
        const bool dark = theme == ThemeMode::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        screen().window()->setPalette(paletteFor(theme));
        drain();
        // Fill and text are both compared, since a bar that changed only one of them could become
        // unreadable.
        EXPECT_EQ(bar->palette().color(QPalette::Window), (dark ? darkColors() : lightColors()).surfaceContainer);
        EXPECT_EQ(bar->palette().color(QPalette::WindowText), (dark ? darkColors() : lightColors()).onSurface);
    }
}

} // namespace
} // namespace qf
