// The verse page's listening over the carried packs: John 3:16 heard from the King James recording
// with its words lit, the Greek words' recording lighting the row being heard, the credits, and one
// page's play stopping another's. Recordings are made at test time (espeak-ng and lame) and served
// by the local test server; the fake slice player stands in for the sound card this machine lacks.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "data/audio/playback/VerseAudio.h"
#include "data/records/TaggedText.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/verse/VersePageOpener.h"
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
#include "ui/audio/KjvListening.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/verse/LoneVerse.h"
#include "ui/verse/OriginalRows.h"
#include "ui/verse/VersePageScreen.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Gives the words to be spoken in the order the program lights them. A piece points to a word by
// index and to a half-open range of its letters, so from 1 to 5 takes four characters. Both calls
// must get the same text, or the indices would point at other words.
QStringList spokenWords(const Unit& unit)
{
    const QList<Word> words = parseTagged(unit.text);
    QStringList spoken;
    for (const KjvSpoken& piece : kjvSpokenOf(unit.text))
        spoken.append(words.at(piece.token).text.mid(piece.from, piece.to - piece.from));
    return spoken;
}

class VerseListenTest : public test::CarriedScreenTest
{
protected:
    void SetUp() override
    {
        CarriedScreenTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so this one
        // has to ask before it uses the state.
        if (stopped())
            return;
        ASSERT_TRUE(server.start());
        LangDb& english = *state->databases().lang(u"en"_s);
        CoreDb& core = *state->databases().core()->reader();
        QList<test::SpokenVerse> kjv;
        // The spoken verses come from the same databases the pages read, so the word counts of
        // recording and page agree, which lighting single words depends on.
        for (const Unit& unit : english.chapter(43, 3))
            if (unit.ref.verse >= 15 && unit.ref.verse <= 17)
                kjv.append({unit.ref.verse, spokenWords(unit)});
        QList<test::SpokenVerse> greek;
        for (int verse : {16, 17}) {
            QStringList words;
            for (const OrigWord& word : core.origWords(Ref{43, 3, verse}))
                words.append(word.text);
            greek.append({verse, words});
        }
        for (const test::SpokenChapter& made :
             {test::speakChapter(u"kjv"_s, u"jhn"_s, 3, kjv, u"en"_s, work.path()),
              test::speakChapter(u"el"_s, u"jhn"_s, 3, greek, u"grc"_s, work.path())}) {
            // Where the recordings cannot be made, the test is skipped with the given reason
            // instead of failing.
            if (!made.why.isEmpty())
                GTEST_SKIP() << made.why.toStdString();
            server.route(made.timingPath, 200, made.timing);
            server.route(made.mp3Path, 200, made.mp3);
        }
        // Comes last because it needs the server's address, and the timings and recordings should
        // be in place before the player can ask for them.
        makeAudio(server.baseUrl());
    }

    // Puts a new verse page on the stack. The window is made by the first call only, so the size
    // given to a later call has no effect. The verse must exist in the English database, as the
    // result is used unchecked.
    VersePageScreen* open(int verse, int width = 1280, int height = 800)
    {
        if (!scope) {
            EXPECT_TRUE(showWindow(width, height));
        }
        const Unit unit = *state->databases().lang(u"en"_s)->unitAt(Ref{43, 3, verse});
        auto* page = new VersePageScreen(versePageSources(*state), StateOpeners::of(*state), u"en"_s, unit, nullptr,
                                         audio.get());
        stack->push(page);
        page->rebuild();
        drain();
        return page;
    }

    template <typename T = QWidget> T* find(QWidget* page, const QString& key)
    {
        // Several widgets can carry the same key, so the first one shown within the page is taken.
        // Visibility is judged relative to the page, so this also works for a page covered by
        // another.
        for (T* widget : page->findChildren<T*>(key))
            if (widget->isVisibleTo(page))
                return widget;
        return nullptr;
    }

    void press(QWidget* page, const QString& key)
    {
        auto* button = find<QAbstractButton>(page, key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        button->click();
        drain();
    }

    // Waits up to eight seconds for both the key and the playing state, since the key alone would
    // also match a verse that is still loading. Keys read set, book, chapter, verse, as in
    // "kjv/jhn/3/16".
    bool playing(const QString& key)
    {
        return QTest::qWaitFor([&] { return audio->state()->key == key && audio->state()->playing; }, 8000);
    }
};

TEST_F(VerseListenTest, JohnThreeSixteenPlaysWithLitWordsAndShowsItsCredits)
{
    VersePageScreen* page = open(16);
    ASSERT_NE(find(page, u"kjv-verse-listen"_s), nullptr);
    auto* word = find<QAbstractButton>(page, u"kjv-audio-play"_s);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->text(), u"Listen"_s);
    press(page, u"kjv-audio-play"_s);
    ASSERT_TRUE(playing(u"kjv/jhn/3/16"_s));
    EXPECT_EQ(word->text(), u"Stop"_s);

    auto* verse = find<LoneVerse>(page, u"verse-text"_s);
    ASSERT_NE(verse, nullptr);
    int lastToken = -1;
    bool ordered = true;
    // The fake player moves only when told to, so the loop walks the verse in steps of 0.05; a
    // span of 2 gives about 40 positions.
    for (double heard = 0; heard < player->plays.last().span; heard += 0.05) {
        player->position(heard);
        drain();
        // Moments with no lit word are skipped. A word may cover several steps, so an equal token
        // is in order and only a smaller one is not.
        if (verse->light().token >= 0) {
            ordered = ordered && verse->light().token >= lastToken;
            lastToken = verse->light().token;
        }
    }
    EXPECT_TRUE(ordered);
    // Without this, a light stuck on the first word would also count as ordered.
    EXPECT_GT(lastToken, 10) << "the words lit one by one";
    shoot(u"verse-page-playing-1280"_s);
    player->end();
    drain();
    EXPECT_EQ(verse->light(), KjvLight{});
    EXPECT_EQ(word->text(), u"Listen"_s);

    press(page, u"kjv-audio-info"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(page, u"kjv-audio-notes"_s) != nullptr; }));
    for (const QString& label : {u"ours"_s, u"reader"_s, u"timing"_s, u"recording"_s, u"voice"_s})
        EXPECT_NE(find(page, u"kjv-info-app.audio_src_label_"_s + label), nullptr) << label.toStdString();
    EXPECT_NE(find(page, u"publisher-message-kjv"_s), nullptr);
    shoot(u"verse-page-credits-1280"_s);
    scope->resize(480, 800);
    drain();
    shoot(u"verse-page-credits-480"_s);
    scope->setPalette(paletteFor(ThemeMode::Dark));
    drain();
    shoot(u"verse-page-credits-480-dark"_s);
}

TEST_F(VerseListenTest, TheGreekRecordingLightsTheRowBeingHeard)
{
    VersePageScreen* page = open(16);
    ASSERT_NE(find(page, u"verse-audio-heading"_s), nullptr);
    press(page, u"verse-audio-play"_s);
    ASSERT_TRUE(playing(u"el/jhn/3/16"_s));
    bool lit = false;
    QColor colour;
    // Stops at the first lit row and copies its colour at once, so nothing depends on the row
    // widget after further events have run.
    for (double heard = 0; heard < player->plays.last().span && !lit; heard += 0.05) {
        player->position(heard);
        drain();
        if (QWidget* row = find(page, u"orig-row-lit"_s)) {
            lit = true;
            colour = row->palette().color(QPalette::Window);
        }
    }
    EXPECT_TRUE(lit);
    EXPECT_EQ(colour, colorsOf(page).readAloud);
    // The exact value is checked besides the theme's entry, so a change to the theme's colour is
    // noticed here too.
    EXPECT_EQ(colour.rgba(), 0xFFFDE68A);

    press(page, u"verse-audio-info"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(page, u"verse-audio-notes"_s) != nullptr; }));
    EXPECT_NE(find(page, u"audio-info-app.audio_src_label_ours"_s), nullptr);
    // This absence means something only because the wait above has already seen the notes appear.
    EXPECT_EQ(find(page, u"audio-info-app.audio_src_label_name"_s), nullptr) << "no Name section in Greek";
}

TEST_F(VerseListenTest, PlayingAnotherVersePageStopsTheFirst)
{
    VersePageScreen* first = open(16);
    press(first, u"kjv-audio-play"_s);
    ASSERT_TRUE(playing(u"kjv/jhn/3/16"_s));
    // The second page covers the first without closing it. Both were given the same audio object,
    // so starting verse 17 must turn the first page's button back to "Listen".
    VersePageScreen* second = open(17);
    press(second, u"kjv-audio-play"_s);
    ASSERT_TRUE(playing(u"kjv/jhn/3/17"_s));
    EXPECT_EQ(find<QAbstractButton>(first, u"kjv-audio-play"_s)->text(), u"Listen"_s);
    EXPECT_EQ(find<QAbstractButton>(second, u"kjv-audio-play"_s)->text(), u"Stop"_s);

    // Leaving the page ends its verse.
    stack->pop();
    // Carries out pending deleteLater() calls now, so that a page deleted that way is gone before
    // the playing state is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drain();
    EXPECT_FALSE(audio->state()->playing);
}

} // namespace
} // namespace qf
