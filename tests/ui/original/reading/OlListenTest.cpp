// Listening on the original-language screen with recordings made at test time and served by the
// local test server: Listen from the top block with lit words, a stretch that plays only itself and
// loops, going on into the next chapter (Malachi into Matthew too), and the Offline stop.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "data/audio/playback/VerseAudio.h"
#include "data/scripture/CoreDb.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/original/OlOpeners.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "state/AppState.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/audio/FakeSlicePlayer.h"
#include "support/audio/SpokenRecording.h"
#include "ui/CarriedScreenTest.h"
#include "ui/original/reading/OlListenController.h"
#include "ui/original/reading/OlWordCell.h"
#include "ui/original/reading/OriginalReadingScreen.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Plays made-up recordings through the original-language screen and checks what the page shows
// while they run. Set-up speaks a few verses per chapter from the core database's own words,
// serves timing and sound from a local HTTP server, and gives its address to the audio, so the
// server has to be running before the audio is made. A test then opens a page on the stack,
// presses buttons by object name and waits until the audio state names the expected chapter. Time
// passes when the test says so: position() and end() on the fake player stand for the sound moving
// on, and drain() lets the page catch up before anything is checked.
class OlListenTest : public test::CarriedScreenTest
{
protected:
    void SetUp() override
    {
        CarriedScreenTest::SetUp();
        // A skip or fatal failure in the base's SetUp returns from that function alone, so this
        // one has to look and leave as well before it touches the state.
        if (stopped())
            return;
        ASSERT_TRUE(server.start());
        CoreDb& core = *state->databases().core()->reader();
        auto words = [&core](int book, int chapter, int verse) {
            QStringList shown;
            for (const OrigWord& word : core.origWords(Ref{book, chapter, verse}))
                shown.append(word.text);
            return shown;
        };
        const struct
        {
            // The set, book and chapter come back in the key the audio state reports, such as
            // "chapter:el/jhn/3", while bookId is the number the database lookup needs.
            QString set;
            QString book;
            int bookId;
            int chapter;
            QList<int> verses;
            QString voice;
        } chapters[] = {
            {u"el"_s, u"jhn"_s, 43, 3, {1, 2, 3}, u"grc"_s},
            {u"el"_s, u"jhn"_s, 43, 4, {1}, u"grc"_s},
            {u"he"_s, u"mal"_s, 39, 3, {24}, u"he"_s},
            {u"el"_s, u"mat"_s, 40, 1, {1}, u"grc"_s},
        };
        for (const auto& c : chapters) {
            QList<test::SpokenVerse> spoken;
            // Malachi's last Hebrew verse is King James 4:6.
            for (int verse : c.verses)
                spoken.append({verse, c.bookId == 39 ? words(39, 4, 6) : words(c.bookId, c.chapter, verse)});
            const test::SpokenChapter made = test::speakChapter(c.set, c.book, c.chapter, spoken, c.voice, work.path());
            // A reason in why means the recording could not be made on this machine. The skip ends
            // SetUp, and GoogleTest then leaves out the test body.
            if (!made.why.isEmpty())
                GTEST_SKIP() << made.why.toStdString();
            server.route(made.timingPath, 200, made.timing);
            server.route(made.mp3Path, 200, made.mp3);
        }
        makeAudio(server.baseUrl());
        ASSERT_TRUE(showWindow());
    }

    // Draining after the push lets the page build its rows, so a test can look for cells and
    // buttons at once. The closing false is the record flag.
    OriginalReadingScreen* open(int book, int chapter, int verse)
    {
        auto* page = new OriginalReadingScreen(olPageSources(*state), StateOpeners::of(*state), *audio,
                                               OlPage{book, chapter, verse, u"en"_s, false});
        stack->push(page);
        drain();
        return page;
    }

    // Loading is asynchronous, hence the wait of up to eight seconds. The player is part of the
    // condition because the tests use the pointer straight afterwards.
    bool playing(const QString& key)
    {
        return QTest::qWaitFor([&] { return audio->state()->key == key && audio->state()->playing && player; }, 8000);
    }

    void press(QWidget* page, const QString& key)
    {
        auto* button = page->findChild<QAbstractButton*>(key);
        // click() does nothing on a disabled button yet works on a hidden one, so both are checked
        // first; otherwise a test could press what a reader cannot.
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << key.toStdString();
        button->click();
        drain();
    }
};

TEST_F(OlListenTest, ListenPlaysFromTheTopBlockWithLitWords)
{
    OriginalReadingScreen* page = open(43, 3, 2);
    press(page, u"ol-listen"_s);
    ASSERT_TRUE(playing(u"chapter:el/jhn/3"_s));
    EXPECT_TRUE(page->findChild<QWidget*>(u"ol-pause"_s)->isVisible());
    player->position(0.05);
    drain();
    // The recording holds verses 1 to 3 and the page opens at 2, so a lit verse of 2 shows that
    // playing did not begin at the chapter's start.
    EXPECT_EQ(audio->state()->litVerse, 2) << "from the top block";
    bool lit = false;
    // Walks through the latest play in steps of 0.05 until a cell takes the name ol-word-lit,
    // which a cell bears in place of its own while it is lit.
    for (double heard = 0; heard < player->plays.last().span && !lit; heard += 0.05) {
        player->position(heard);
        drain();
        lit = page->findChild<OlWordCell*>(u"ol-word-lit"_s) != nullptr;
    }
    EXPECT_TRUE(lit);
    // The light moves to the next word of a block on the cells shown: none is made again.
    double heard = 0.05;
    bool movedInBlock = false;
    while (heard < player->plays.last().span && !movedInBlock) {
        const OlListenController::Light before = page->listening().light();
        // A QPointer turns null when its widget is deleted, which is how a rebuilt row would show
        // itself below.
        const QPointer<OlWordCell> was = page->findChild<OlWordCell*>(u"ol-word-lit"_s);
        const bool litBefore = was;
        while (heard < player->plays.last().span && page->listening().light() == before) {
            heard += 0.05;
            player->position(heard);
            drain();
        }
        const OlListenController::Light now = page->listening().light();
        // Changes that prove nothing about one row are passed over: no lit cell before, a move to
        // another block, a whole block lit, or no word lit at all. The outer loop then waits for
        // the next change.
        if (!litBefore || now.block != before.block || now.whole || now.word < 0)
            continue;
        movedInBlock = true;
        ASSERT_TRUE(was) << "the row was made again";
        EXPECT_FALSE(was->look().lit);
        // The old cell has its own name back, made of block and word: word 3 of block 1 is
        // ol-word-1-3.
        EXPECT_EQ(was->objectName(), u"ol-word-%1-%2"_s.arg(before.block).arg(before.word));
        const QList<OlWordCell*> litNow = page->findChildren<OlWordCell*>(u"ol-word-lit"_s);
        ASSERT_EQ(litNow.size(), 1);
        EXPECT_TRUE(litNow.first()->look().lit);
        EXPECT_NE(litNow.first(), was.data());
    }
    EXPECT_TRUE(movedInBlock);
    const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        for (const bool dark : {false, true}) {
            scope->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
            for (const int width : {1280, 480}) {
                scope->resize(width, 800);
                drain();
                scope->grab().save(folder +
                                   u"/ol-john3-playing-%1-%2.png"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s));
            }
        }
        scope->resize(1280, 800);
        drain();
    }
    press(page, u"ol-pause"_s);
    // Pausing keeps the place, so the verse is still known and Stop is still offered.
    EXPECT_EQ(page->listening().keptVerse(), 2);
    EXPECT_TRUE(page->findChild<QWidget*>(u"ol-stop"_s)->isVisible());
}

TEST_F(OlListenTest, AStretchPlaysOnlyItselfAndLoops)
{
    OriginalReadingScreen* page = open(43, 3, 1);
    OlListenController& listen = page->listening();
    // Shortens the rest between two rounds so that the loop comes round within the wait below.
    listen.loopPauseMs = 10;
    listen.startPicking();
    // Blocks and words count from 0 and a word of -1 means the whole block: this stretch runs from
    // the third word of verse 1 to the end of verse 2.
    listen.pick(OlMark{43, 3, 0, 2});
    listen.pick(OlMark{43, 3, 1, -1});
    ASSERT_TRUE(listen.stretch().set());
    drain();
    EXPECT_NE(page->findChild<QWidget*>(u"ol-loop"_s), nullptr);
    press(page, u"ol-loop"_s);
    EXPECT_TRUE(listen.loop());
    press(page, u"ol-listen"_s);
    ASSERT_TRUE(playing(u"chapter:el/jhn/3"_s));
    player->position(0.05);
    drain();
    EXPECT_EQ(audio->state()->litVerse, 1);
    // Each part ends in turn; verse 3 is never heard, and after the last the stretch starts again.
    bool looped = false;
    for (int part = 0; part < 5 && !looped; ++part) {
        const qsizetype before = player->plays.size();
        player->end();
        // A new entry in plays is the sign that the next part has begun, so the count is taken
        // before end() is called.
        ASSERT_TRUE(QTest::qWaitFor([&] { return player->plays.size() > before; }, 3000)) << part;
        player->position(0.05);
        drain();
        EXPECT_NE(audio->state()->litVerse, 3);
        // With one part a verse, ending part 0 leads to verse 2 and ending part 1 leads back to
        // verse 1. The first round does not count, since a second part of verse 1 would look like
        // a loop.
        looped = part > 0 && audio->state()->litVerse == 1;
    }
    EXPECT_TRUE(looped) << "the loop starts the stretch again";
    press(page, u"ol-stop"_s);
    EXPECT_FALSE(listen.active());
}

TEST_F(OlListenTest, KeepPlayingGoesOnIntoTheNextChapterAndFromMalachiIntoMatthew)
{
    // Verse 3 is the last one recorded for John 3, so a single end() finishes the chapter.
    OriginalReadingScreen* page = open(43, 3, 3);
    press(page, u"ol-listen"_s);
    ASSERT_TRUE(playing(u"chapter:el/jhn/3"_s));
    player->end();
    ASSERT_TRUE(playing(u"chapter:el/jhn/4"_s));
    EXPECT_EQ(page->listening().chapterNumber(), 4);

    stack->pop();
    drain();
    // Verse 24 closes Malachi in the Hebrew numbering. Going on from here changes the book, the
    // language set and the voice at once.
    page = open(39, 3, 24);
    press(page, u"ol-listen"_s);
    ASSERT_TRUE(playing(u"chapter:he/mal/3"_s));
    player->end();
    ASSERT_TRUE(playing(u"chapter:el/mat/1"_s));
    EXPECT_EQ(page->listening().book(), 40);
}

TEST_F(OlListenTest, OfflineWithTheNextChapterNotHereShowsTheOfflineText)
{
    OriginalReadingScreen* page = open(43, 3, 3);
    press(page, u"ol-listen"_s);
    ASSERT_TRUE(playing(u"chapter:el/jhn/3"_s));
    // The switch comes after chapter 3 is playing and before it ends, so it is the step into
    // chapter 4 that meets it.
    NetGate::instance().setOffline(true);
    player->end();
    drain();
    auto* message = page->findChild<QLabel*>(u"ol-audio-message"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return message->isVisible(); }, 3000));
    EXPECT_TRUE(message->text().startsWith(u"The Offline setting is on."_s)) << message->text().toStdString();
    // A chapter that cannot be had leaves the page where it was, with listening ended.
    EXPECT_EQ(page->listening().chapterNumber(), 3);
    EXPECT_FALSE(page->listening().active());
}

} // namespace
} // namespace qf
