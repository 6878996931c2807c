// Which notices the whole window's screens get: a word tap in John 3 reaches the reader and the
// word panel only, and a theme change reaches every screen once. Every signal of every part of the
// state is counted while the window, built as the program builds it, follows the change.
#include <map>
#include <memory>

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "main/AppPages.h"
#include "main/pages/shell/HomeShellOpener.h"
#include "state/AppState.h"
#include "state/StartSequence.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/bookmarks/Tags.h"
#include "state/chores/Chores.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/reading/WordSelection.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "support/SignalCounts.h"
#include "ui/CarriedScreenTest.h"
#include "ui/original/wordstudy/StrongsView.h"
#include "ui/reader/PositionedList.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/shell/HomeShell.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

class ScreenNoticesTest : public CarriedScreenTest
{
protected:
    void SetUp() override
    {
        CarriedScreenTest::SetUp();
        if (stopped())
            return;
        state->reading().toggleParallel(u"es"_s);
        scope = std::make_unique<AppScope>();
        home = new HomeShell(homeShellSourcesOf(*state), appPages(*state), scope.get());
        scope->setChild(home);
        scope->resize(1280, 800);
        scope->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(scope.get()));
        home->rebuild();
        state->reading().open(43, 3);
        drain();
        reader = home->findChild<ReaderScreen*>();
        ASSERT_NE(reader, nullptr);
        ASSERT_FALSE(reader->items().empty());
    }

    SignalCounts counts() const
    {
        AppState& s = *state;
        return SignalCounts({&s.reading(), &s.settings(), &s.view(), &s.history(), &s.bookmarks(), &s.tags(),
                             &s.packs(), &s.start(), &s.notes(), &s.chores()});
    }

    HomeShell* home = nullptr;
    ReaderScreen* reader = nullptr;
};

TEST_F(ScreenNoticesTest, AWordTapTellsOnlyTheReaderAndTheWordPanel)
{
    const WordSelection loved{u"en"_s, Ref{43, 3, 16}, 2, {u"G25"_s}, u"loved"_s, u"loved"_s};
    const SignalCounts sent = counts();
    state->reading().selectWord(loved);
    drain();

    // The word is written to the word history, which the history tab shows; nothing else moved.
    std::map<QString, int> told = sent.sent();
    told.erase(u"qf::History::linesChanged"_s);
    EXPECT_EQ(told, (std::map<QString, int>{{u"qf::Reading::wordChanged"_s, 1}}));

    // The two that follow it show the word.
    EXPECT_EQ(reader->look().selectedWord, std::optional<WordSelection>(loved));
    QWidget* panel = home->findChild<QWidget*>(u"word-panel-holder"_s);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    QWidget* view = panel->findChild<QWidget*>(u"strongs-view"_s);
    EXPECT_NE(view, nullptr);
    shoot(u"tap-loved-1280"_s);

    // The next word is shown in the same panel, and the reader lights it instead.
    const WordSelection god{u"en"_s, Ref{43, 3, 16}, 3, {u"G2316"_s, u"G3588"_s}, u"God"_s, u"God,"_s};
    state->reading().selectWord(god);
    drain();
    EXPECT_EQ(reader->look().selectedWord, std::optional<WordSelection>(god));
    EXPECT_EQ(panel->findChildren<QWidget*>(u"strongs-view"_s), QList<QWidget*>{view});
    EXPECT_NE(panel->findChild<QWidget*>(u"ws-lemma-G2316"_s), nullptr);
    const QWidget* last = panel->findChild<QWidget*>(u"ws-lemma-G25"_s);
    EXPECT_TRUE(!last || !last->isVisibleTo(panel)) << "the last word's study shows no more";
    shoot(u"tap-god-1280"_s);
}

// Notes, at each paint of the reader's list, whether it shows the word and the panel its study.
class ReaderPaints : public QObject
{
public:
    ReaderPaints(ReaderScreen& reader, QWidget& panel, WordSelection word, QString entry)
        : m_reader(reader), m_panel(panel), m_word(std::move(word)), m_entry(std::move(entry))
    {
        m_reader.list()->viewport()->installEventFilter(this);
    }

    int paints = 0;
    bool wordAtFirst = false;
    bool studyAtFirst = false;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paints++ == 0) {
            wordAtFirst = m_reader.look().selectedWord == m_word;
            const QWidget* entry = m_panel.findChild<QWidget*>(m_entry);
            studyAtFirst = entry && entry->isVisible();
        }
        return false;
    }

private:
    ReaderScreen& m_reader;
    QWidget& m_panel;
    WordSelection m_word;
    QString m_entry;
};

TEST_F(ScreenNoticesTest, UnderTheEventLoopTheReaderPaintsATappedWordBeforeThePanelBuildsItsStudy)
{
    const WordSelection loved{u"en"_s, Ref{43, 3, 16}, 2, {u"G25"_s}, u"loved"_s, u"loved"_s};
    state->reading().selectWord(loved);
    drain();
    auto* view = home->findChild<StrongsView*>(u"strongs-view"_s);
    ASSERT_NE(view, nullptr);
    view->finishBuilding();
    drain();

    const WordSelection god{u"en"_s, Ref{43, 3, 16}, 3, {u"G2316"_s, u"G3588"_s}, u"God"_s, u"God,"_s};
    ReaderPaints paints(*reader, *view, god, u"ws-entry-G2316"_s);
    QEventLoop loop;
    bool tapped = false;
    QTimer::singleShot(0, &loop, [&] {
        state->reading().selectWord(god);
        tapped = true;
    });
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, &loop, [&] {
        if (tapped && !view->building())
            loop.quit();
    });
    done.start(5);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_FALSE(view->building());
    ASSERT_GT(paints.paints, 0);
    EXPECT_TRUE(paints.wordAtFirst) << "the reader's first paint shows the new word";
    EXPECT_FALSE(paints.studyAtFirst) << "the study is built after that paint";
    EXPECT_NE(view->findChild<QWidget*>(u"ws-lemma-G2316"_s), nullptr);
}

TEST_F(ScreenNoticesTest, AThemeChangeTellsEveryScreenOnceAndTheReaderKeepsItsPlace)
{
    const int top = reader->list()->positions().empty() ? -1 : reader->list()->positions().front().index;
    const SignalCounts sent = counts();
    state->settings().setTheme(ThemeMode::Dark);
    drain();

    // One notice, which every screen that draws with the theme follows.
    EXPECT_EQ(sent.sent(), (std::map<QString, int>{{u"qf::Settings::settingChanged"_s, 1}}));
    ASSERT_FALSE(reader->list()->positions().empty());
    EXPECT_EQ(reader->list()->positions().front().index, top);
}

} // namespace
} // namespace qf::test
