// Stepping through history and replaying its lines over a real user store: which line a step
// opens, where the cursor stands, that a replay writes nothing, and the forms of each line's
// extra text, well formed and damaged.

#include "ui/history/jump/HistoryNav.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

#include "data/user/UserStore.h"
#include "main/pages/history/HistoryNavOpeners.h"
#include "main/pages/history/HistorySheetOpener.h"
#include "state/reading/Reading.h"
#include "ui/history/jump/HistorySheet.h"
#include "ui/shell/HomeShell.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/ShellFixture.h"
#include "ui/shell/ShellPages.h"
#include "ui/shell/sheets/LowerSheet.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// The extra text of a word study is a list of ids joined by semicolons, then optionally an index
// and a word, each after a bar. The index and the word are kept together or dropped together: a
// missing third part, or an index that is no number, leaves just the ids, so a damaged line still
// gives its ids.
TEST(HistoryExtraForms, StrongsLinesSplitIntoIdsIndexAndWord)
{
    struct Case
    {
        const char* name;
        QString extra;
        StrongsLine expected;
    };
    // Bars after the second belong to the word: "G25|3|a|b" gives index 3 and the word "a|b".
    // "G25|3" has no third part, so its 3 is dropped too.
    const Case cases[] = {
        {"ids alone", u"G25"_s, {{u"G25"_s}, std::nullopt, {}}},
        {"several ids", u"H430;H3068"_s, {{u"H430"_s, u"H3068"_s}, std::nullopt, {}}},
        {"with a word", u"G25|3|love"_s, {{u"G25"_s}, 3, u"love"_s}},
        {"a word holding bars", u"G25|3|a|b"_s, {{u"G25"_s}, 3, u"a|b"_s}},
        {"an index that is no number", u"G25|x|love"_s, {{u"G25"_s}, std::nullopt, {}}},
        {"two parts only", u"G25|3"_s, {{u"G25"_s}, std::nullopt, {}}},
        {"empty", QString(), {{}, std::nullopt, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(strongsLineOf(c.extra), c.expected);
    }
}

// The name is what follows the last bar, or the whole text when there is no bar. A text ending in
// a bar therefore gives an empty name, not the part before it.
TEST(HistoryExtraForms, TopicLinesNameTheTopicAfterTheLastBar)
{
    EXPECT_EQ(topicNameOf(u"Nave|Faith"_s), u"Faith"_s);
    EXPECT_EQ(topicNameOf(u"Faith"_s), u"Faith"_s);
    EXPECT_EQ(topicNameOf(u"Nave|A|B"_s), u"B"_s);
    EXPECT_EQ(topicNameOf(u"Nave|"_s), QString());
}

// Each kind has its own condition: a read line needs its kjv reference, a study needs both its
// native reference and a word in its extra text, and a topic has no place even with a native
// reference set.
TEST(HistoryExtraForms, OnlyReadLinesWithAPlaceAndStudiesWithAWordHaveAPlace)
{
    HistoryEntry read;
    read.kind = HistoryKind::Read;
    EXPECT_FALSE(historyHasPlace(read));
    read.kjv = Ref{1, 1, 1};
    EXPECT_TRUE(historyHasPlace(read));

    HistoryEntry study;
    study.kind = HistoryKind::Strongs;
    study.extra = u"G25|3|love"_s;
    EXPECT_FALSE(historyHasPlace(study));
    study.native = Ref{43, 3, 16};
    EXPECT_TRUE(historyHasPlace(study));
    // The native reference is still set here, so the missing word alone turns the answer to false.
    study.extra = u"G25"_s;
    EXPECT_FALSE(historyHasPlace(study));

    HistoryEntry topic;
    topic.kind = HistoryKind::Topic;
    topic.native = Ref{43, 3, 16};
    EXPECT_FALSE(historyHasPlace(topic));
}

// Each test calls mountShell itself. Until then m_page is null, and stack(), which starts from
// m_page, has nothing to start from.
class HistoryNavTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        installBible();
        started();
    }

    HomeShell* mountShell(QSize size = {800, 700})
    {
        ShellPages pages;
        // A bare label stands in for the reader page. Its object name is what mountShell searches
        // for once the shell has built its pages, so the two names must stay the same.
        pages.reader = [](QWidget* parent) -> QWidget* {
            auto* page = new QLabel(u"reading"_s, parent);
            page->setObjectName(u"reader-page"_s);
            return page;
        };
        HomeShell::Options options;
        options.timer = [this] { return handTimer(); };
        options.startDelayMs = 60000;
        HomeShell* shell = ShellFixture::mountShell(pages, options, size);
        m_page = m_window->findChild<QWidget*>(u"reader-page"_s);
        return shell;
    }

    UserStore& user() { return *m_state->user(); }
    // The count is capped at 1000 lines. The tests here write only a few, so the size is the true
    // number of lines, and comparing it before and after shows whether something was written.
    int lines() { return int(user().history(1000).size()); }
    PageStack* stack() { return PageStack::of(m_page); }

    QWidget* m_page = nullptr;
};

TEST_F(HistoryNavTest, BackAndForwardBetweenTwoChaptersMoveTheCursorAndWriteNothing)
{
    mountShell();
    // The start's place is Genesis 1, so the first move records it as the line it opens.
    m_state->reading().readingAt(1, 1);
    m_state->reading().open(1, 1);
    m_state->reading().open(43, 3);
    ASSERT_EQ(lines(), 2);
    // The history lists the newest line first, so of the two lines index 1 is the older one,
    // Genesis 1.
    const qint64 first = user().history(2).at(1).id;

    ASSERT_TRUE(historyStep(m_page, *m_state, -1));
    EXPECT_EQ(m_state->reading().book(), 1);
    // The cursor is the id of the line stepped to, not a position in the list, so it is compared
    // with the id read from the store.
    EXPECT_EQ(m_state->history().historyPos(), first);
    EXPECT_EQ(lines(), 2);
    // Recording has to be on again once the step is done, or reading after a replay would leave no
    // lines.
    EXPECT_TRUE(user().recording());
    // Nothing lies before the first chapter.
    EXPECT_FALSE(historyStep(m_page, *m_state, -1));

    ASSERT_TRUE(historyStep(m_page, *m_state, 1));
    EXPECT_EQ(m_state->reading().book(), 43);
    // Arriving at the newest line clears the cursor instead of setting it to that line's id. An
    // empty cursor means standing at the newest end, so the next step forward fails.
    EXPECT_EQ(m_state->history().historyPos(), std::nullopt);
    EXPECT_FALSE(historyStep(m_page, *m_state, 1));
    EXPECT_EQ(lines(), 2);

    // Reading on after stepping back starts again from the newest line.
    ASSERT_TRUE(historyStep(m_page, *m_state, -1));
    // The cursor stands on Genesis 1 at this point. The ordinary open adds a third line and keeps
    // the John 3 one, and it clears the cursor, which leaves no target forward.
    m_state->reading().open(19, 23);
    EXPECT_EQ(lines(), 3);
    EXPECT_EQ(m_state->history().historyPos(), std::nullopt);
    EXPECT_FALSE(m_state->history().histTarget(1));
}

// Stepping back from a search that has no line yet first calls the recorder. The search then
// becomes the newest line and John 3 the one before it; without that line a step forward would
// have nothing to return to.
TEST_F(HistoryNavTest, ASearchShownButNotRecordedIsRecordedBeforeSteppingBack)
{
    mountShell();
    m_state->reading().open(43, 3);
    m_state->view().setTab(Tab::Search);
    m_state->history().setSearchShown(u"light"_s);
    int recorded = 0;
    // The recorder does the writing itself, so a count of 1 with two lines shows it was called
    // once. The ASSERT_TRUE in it leaves only the lambda, not the test.
    m_state->history().setShownSearchRecorder([&] {
        ++recorded;
        ASSERT_TRUE(user().addOther(HistoryKind::Search, u"en"_s, u"light"_s, u"all"_s));
    });

    ASSERT_TRUE(historyStep(m_page, *m_state, -1));
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(m_state->view().tab(), Tab::Reader);
    EXPECT_EQ(m_state->reading().book(), 43);

    // With a cursor the shown search is not recorded again; forward comes back to it.
    ASSERT_TRUE(historyStep(m_page, *m_state, 1));
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(m_state->view().tab(), Tab::Search);
    // The query comes back from the line's extra text, as the replay fills the search state and
    // not just the tab.
    EXPECT_EQ(m_state->search().searchQuery, u"light"_s);
    EXPECT_EQ(lines(), 2);
}

TEST_F(HistoryNavTest, AWordStudyWithAPlaceSelectsTheWordAndWithoutOneOpensOnlyTheSheet)
{
    mountShell({800, 700});
    m_state->reading().open(1, 1);
    user().addWord(u"en"_s, Ref{43, 3, 16}, u"G25|3|love"_s);
    // The newest line is the study just added. The kind is checked next, so the rest does not run
    // on some other line.
    const HistoryEntry withWord = user().history(1).first();
    ASSERT_EQ(withWord.kind, HistoryKind::Strongs);

    openHistoryEntry(m_page, *m_state, withWord);
    // This has to be an assertion that stops the test, since the next lines dereference the
    // optional selection.
    ASSERT_TRUE(m_state->reading().selectedWord());
    EXPECT_EQ(m_state->reading().selectedWord()->index, 3);
    EXPECT_EQ(m_state->reading().selectedWord()->ids, QStringList{u"G25"_s});
    EXPECT_EQ(m_state->reading().book(), 43);
    // Narrower than 1000: the study opens in the sheet too.
    EXPECT_TRUE(closeLowerSheet());

    // The selection and the place left by the first replay are cleared, so the checks below show
    // what the second replay does by itself. The line count is taken after this open for the same
    // reason.
    m_state->reading().selectWord(std::nullopt);
    m_state->reading().open(1, 1);
    const int before = lines();
    // The copy keeps the id, kind and language but loses its native reference and its word, which
    // leaves a study without a place. It opens its sheet, while the reader stays at Genesis.
    HistoryEntry alone = withWord;
    alone.native.reset();
    alone.extra = u"G25"_s;
    openHistoryEntry(m_page, *m_state, alone);
    EXPECT_FALSE(m_state->reading().selectedWord());
    EXPECT_EQ(m_state->reading().book(), 1);
    EXPECT_TRUE(closeLowerSheet());
    EXPECT_EQ(lines(), before);
}

// The extra text must be book, chapter and verse joined by dots, with a book from 1 to 66. The bad
// forms are a book just below and just above that range, two parts only, and a book that is no
// number.
TEST_F(HistoryNavTest, AnOriginalLineOpensOnlyWithThreeNumbersAndABookOfTheBible)
{
    mountShell();
    HistoryEntry line;
    line.id = 7;
    line.kind = HistoryKind::Original;
    line.lang = u"en"_s;
    for (const QString& bad : {u"0.1.1"_s, u"67.1.1"_s, u"19.3"_s, u"x.3.1"_s}) {
        SCOPED_TRACE(bad.toStdString());
        line.extra = bad;
        openHistoryEntry(m_page, *m_state, line);
        // A count of 1 is the tab's first page alone, so a refused line has pushed nothing.
        EXPECT_EQ(stack()->count(), 1);
    }
    line.extra = u"19.3.1"_s;
    openHistoryEntry(m_page, *m_state, line);
    EXPECT_EQ(stack()->count(), 2);
}

TEST_F(HistoryNavTest, ATopicLineOpensItsPageWithOrWithoutTheSource)
{
    mountShell();
    HistoryEntry line;
    line.kind = HistoryKind::Topic;
    line.lang = u"en"_s;
    line.extra = u"Nave|Love"_s;
    openHistoryEntry(m_page, *m_state, line);
    EXPECT_EQ(stack()->count(), 2);
    line.extra = u"Love"_s;
    openHistoryEntry(m_page, *m_state, line);
    // The second topic opens on top of the first and does not replace it, so the count goes from 2
    // to 3.
    EXPECT_EQ(stack()->count(), 3);
    // A step back lands on the tab's first page.
    m_state->reading().open(1, 1);
    m_state->reading().open(43, 3);
    ASSERT_TRUE(historyStep(stack()->currentWidget(), *m_state, -1));
    EXPECT_EQ(stack()->count(), 1);
}

// A trail span is opened through openTrailEntry only; openHistoryEntry leaves the reader where it
// was. The opening counts as new reading, so it adds one line and leaves the cursor empty, unlike
// a replay.
TEST_F(HistoryNavTest, ATrailSpanOpensAtItsFirstVerseAsAnOrdinaryOpen)
{
    mountShell();
    m_state->reading().open(19, 23);
    const int before = lines();
    HistoryEntry span;
    // The span has a negative id, unlike the lines read from the store.
    span.id = -3;
    span.kind = HistoryKind::Trail;
    span.lang = u"en"_s;
    span.kjv = Ref{43, 3, 16};
    span.kjvTo = Ref{43, 3, 18};

    openHistoryEntry(m_page, *m_state, span);
    EXPECT_EQ(m_state->reading().book(), 19);

    openTrailEntry(*m_state, span);
    EXPECT_EQ(m_state->reading().book(), 43);
    EXPECT_EQ(m_state->reading().chapter(), 3);
    EXPECT_EQ(lines(), before + 1);
    EXPECT_EQ(m_state->history().historyPos(), std::nullopt);
}

// A language that is not installed is not waited for: the line falls back to the primary at once,
// and the primary itself stays as it was.
TEST_F(HistoryNavTest, ALineInALanguageNotInstalledReplaysInThePrimary)
{
    mountShell();
    HistoryEntry line;
    line.kind = HistoryKind::Read;
    line.lang = u"xx"_s;
    EXPECT_FALSE(historyLangWaiting(m_state->databases(), line));
    EXPECT_EQ(historyEntryLang(*m_state, line), u"en"_s);
    line.kjv = Ref{43, 3, 16};
    openHistoryEntry(m_page, *m_state, line);
    EXPECT_EQ(m_state->primary(), u"en"_s);
    EXPECT_EQ(m_state->reading().book(), 43);
}

// A preview needs just the state, not a page. It moves the reader and sets the cursor as a step
// does, and the line count stays at 2.
TEST_F(HistoryNavTest, PreviewShowsAPlaceAndMovesTheCursorWithoutWriting)
{
    mountShell();
    // The start's place is Genesis 1, so the first move records it as the line it opens.
    m_state->reading().readingAt(1, 1);
    m_state->reading().open(1, 1);
    m_state->reading().open(43, 3);
    const HistoryEntry older = user().history(2).at(1);
    previewHistoryEntry(*m_state, older);
    EXPECT_EQ(m_state->reading().book(), 1);
    EXPECT_EQ(m_state->history().historyPos(), older.id);
    EXPECT_EQ(lines(), 2);
}

// The arrows are mounted alone here, without a shell around them. State that a test wants them to
// start from is set before mountArrows, which refreshes them once.
class HistoryArrowsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        installBible();
        started();
    }

    HistoryArrows* mountArrows(QSize size, ArrowOptions options = {})
    {
        HistoryArrows* arrows =
            mount<HistoryArrows>([&](QWidget* parent) { return historyArrows(parent, *m_state, options); }, size);
        arrows->refresh();
        return arrows;
    }
};

// Qt does not deliver context menu events to a disabled widget, so Back has to stay enabled for
// its long press to work. Whether it has somewhere to go is told by the hasTarget property
// instead, while Forward is simply disabled.
TEST_F(HistoryArrowsTest, WithoutHistoryBackStaysPressableAndItsLongPressOpensTheJumpList)
{
    HistoryArrows* arrows = mountArrows({1280, 800});
    ASSERT_NE(arrows, nullptr);
    auto* back = arrows->findChild<QToolButton*>(u"history-back"_s);
    auto* forward = arrows->findChild<QToolButton*>(u"history-forward"_s);
    ASSERT_TRUE(back && forward);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(back->property("hasTarget").toBool());
    EXPECT_FALSE(forward->isEnabled());
    back->click();
    EXPECT_EQ(m_state->view().tab(), Tab::Reader);

    // The long press is sent as a context menu event, with the same point given in the button's
    // and in global coordinates.
    QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(4, 4), back->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(back, &press);
    EXPECT_NE(m_window->findChild<HistorySheet*>(), nullptr) << "the jump list opens";
}

// The two widths stand on either side of the limit: 599 gives the two arrows, 600 adds the list
// button between them.
TEST_F(HistoryArrowsTest, TheJumpListButtonShowsFromSixHundredWide)
{
    struct Case
    {
        int width;
        bool listShown;
    };
    for (const Case c : {Case{599, false}, Case{600, true}}) {
        SCOPED_TRACE(c.width);
        HistoryArrows* arrows = mountArrows({c.width, 800});
        ASSERT_NE(arrows, nullptr);
        EXPECT_EQ(arrows->findChild<QToolButton*>(u"history-button"_s) != nullptr, c.listShown);
        EXPECT_EQ(arrows->buttons().size(), c.listShown ? 3 : 2);
    }
}

TEST_F(HistoryArrowsTest, TheJumpListButtonFollowsTheWindowAsItIsResized)
{
    HistoryArrows* arrows = mountArrows({480, 800});
    ASSERT_NE(arrows, nullptr);
    ASSERT_EQ(arrows->findChild<QToolButton*>(u"history-button"_s), nullptr);
    // No change of the state comes with a resize: the row goes by the window alone.
    for (const auto& [width, shown] : {std::pair{1280, true}, std::pair{520, false}, std::pair{900, true}}) {
        SCOPED_TRACE(width);
        m_window->resize(width, 800);
        // The resize is handled through the event loop, so the buttons are read only after it has
        // run.
        QCoreApplication::processEvents();
        const QList<QToolButton*> buttons = arrows->buttons();
        // The size is asserted first because the next lines index the list. Index 1 is the list
        // button when three are shown and the forward arrow when there are two.
        ASSERT_EQ(buttons.size(), shown ? 3 : 2);
        EXPECT_EQ(buttons[1]->objectName(), shown ? u"history-button"_s : u"history-forward"_s);
        EXPECT_TRUE(buttons[1]->isVisible());
    }
}

// The only line is Genesis 1, the newest. With the Tags tab showing it is not on view, so it
// becomes the target of Back itself, and the click returns to the reader.
TEST_F(HistoryArrowsTest, BackGetsATargetOnceALineIsNotOnView)
{
    m_state->reading().open(1, 1);
    m_state->view().setTab(Tab::Tags);
    HistoryArrows* arrows = mountArrows({1280, 800});
    ASSERT_NE(arrows, nullptr);
    auto* back = arrows->findChild<QToolButton*>(u"history-back"_s);
    EXPECT_TRUE(back->property("hasTarget").toBool());
    back->click();
    EXPECT_EQ(m_state->view().tab(), Tab::Reader);
}

} // namespace
} // namespace qf::test
