/*
 * Drives the verse page and the verse list as a user would, on a full application state with real
 * pack data, and checks both the widgets and the state behind them. Each test mounts a window
 * holding a page stack, puts a screen on it, acts through clicks, keys or resizes, and lets the
 * event loop run before it looks at the result. Widgets are found by object name, so the names
 * used here must match those the screens set.
 */
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "main/pages/verse/VerseListSourcesOf.h"
#include "main/pages/verse/VersePageOpener.h"
#include "platform/net/NetGate.h"
#include "state/AppState.h"
#include "state/bookmarks/Tags.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "support/TempDir.h"
#include "ui/CarriedStart.h"
#include "ui/reader/text/SpanLayout.h"
#include "ui/reader/text/StrongsLabel.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/PageStack.h"
#include "ui/verse/RefPreview.h"
#include "ui/verse/StrongsVerse.h"
#include "ui/verse/VerseListScreen.h"
#include "ui/verse/VersePageScreen.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

// The verse page over the carried packs (King James, Reina-Valera, the core) in a page stack.
class VersePage : public ::testing::Test
{
protected:
    VerseListSources listSources() const { return verseListSourcesOf(*m_state); }

    void SetUp() override
    {
        NetGate::instance().resetForTests();
        // A build without usable packs skips the tests instead of failing them.
        if (!start())
            GTEST_SKIP() << "the carried packs were not built";
    }

    void TearDown() override
    {
        // The widgets go before the state, since the screens in the window were built from it.
        m_scope.reset();
        m_state.reset();
    }

    bool start()
    {
#ifdef QF_PACKS_WORK
        CarriedStart started =
            startOnCarriedPacks(QStringLiteral(QF_PACKS_WORK), m_dir.path(u"root"_s), m_dir.path(u"assets"_s));
        // The state is kept even if a check below fails, so TearDown releases it after a skip too.
        m_state = std::move(started.state);
        return started.finished && !m_state->startError() && m_state->databases().hasData() &&
               m_state->databases().core();
#else
        return false;
#endif
    }

    // The page of a verse of the edition, at that window size.
    QWidget* mount(int width = 1280, int height = 800)
    {
        // A plain widget becomes the bottom page of the stack, so a screen opened later lies above
        // it and can be popped. The stack pointer set here is what page() and find() go through,
        // so mount() has to run before them.
        m_scope = std::make_unique<AppScope>();
        auto* first = new QWidget;
        m_stack = new PageStack(first);
        m_scope->setChild(m_stack);
        m_scope->resize(width, height);
        m_scope->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_scope.get()));
        return first;
    }

    VersePageScreen& open(const QString& lang, const Ref& place, int width = 1280, int height = 800)
    {
        // The unit lookup is dereferenced unchecked: the language must be loaded and the place
        // must exist in its edition.
        openVersePage(mount(width, height), *m_state, lang, *m_state->databases().lang(lang)->unitAt(place));
        drain();
        return *page();
    }

    VersePageScreen* page() const
    {
        // Gives null when the top of the stack is some other kind of page, such as the plain first
        // widget.
        return qobject_cast<VersePageScreen*>(m_stack->currentWidget());
    }

    void drain()
    {
        // Handling one event may post others, so several passes are made; processEvents does not
        // wait, so work that needs time calls for qWaitFor instead.
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }

    template <typename T = QWidget> T* find(const QString& key) const
    {
        const QList<T*> all = page()->findChildren<T*>(key);
        // Several widgets can share a name while some are hidden; the first one not hidden within
        // the page is taken, and null means none is showing.
        for (T* widget : all)
            if (widget->isVisibleTo(page()))
                return widget;
        return nullptr;
    }

    void click(const QString& key)
    {
        auto* button = find<QAbstractButton>(key);
        // A failed assertion here returns from click() alone; the calling test records the failure
        // and goes on.
        ASSERT_NE(button, nullptr) << key.toStdString();
        ASSERT_TRUE(button->isEnabled()) << key.toStdString();
        button->click();
        drain();
    }

    void shoot(const QString& name)
    {
        // Pictures are written only when this environment variable names a folder, so ordinary
        // runs leave no files.
        const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
        if (folder.isEmpty() || !m_scope)
            return;
        QDir().mkpath(folder);
        m_scope->grab().save(folder + u'/' + name + u".png"_s);
    }

    QStringList texts(const QString& key) const
    {
        QStringList out;
        // A missing holder gives an empty list, so a caller's check fails on the content rather
        // than on a null pointer.
        if (QWidget* holder = find(key))
            for (QLabel* label : holder->findChildren<QLabel*>())
                out.append(label->text());
        return out;
    }

    TempDir m_dir;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<AppScope> m_scope;
    PageStack* m_stack = nullptr;
};

// Walks through the page's sections for one well-known verse, then steps forward and back. The
// next step must show John 3:17, move the reading facet to the same verse and keep the Spanish
// comparison open.
TEST_F(VersePage, JohnThreeSixteenGathersItsStudyAids)
{
    open(u"en"_s, Ref{43, 3, 16});
    ASSERT_NE(find(u"verse-text"_s), nullptr);
    EXPECT_EQ(find<QLabel>(u"verse-version"_s)->text(), u"KJV"_s);

    // Strong's rows from the carried lexicon.
    const QStringList loved = texts(u"strongs-row-G25"_s);
    EXPECT_TRUE(loved.join(u' ').contains(u"ἀγαπάω  agap"_s)) << loved.join(u" | ").toStdString();
    auto* strongs = find<StrongsVerse>(u"verse-strongs"_s);
    EXPECT_TRUE(strongs->shownNumbers().contains(u"G25"_s));
    // "For God so loved": each number is keyed by its word's index and the number.
    const SpanLayout::Piece* loves = strongs->spans().pieceKeyed(u"vs-num-3-G25"_s);
    ASSERT_NE(loves, nullptr);
    EXPECT_EQ(loves->span.text, u"G25"_s);

    // The Greek words with their numbers.
    const QString running = find<QLabel>(u"orig-running"_s)->text();
    EXPECT_TRUE(running.contains(u"ἠγάπησεν"_s)) << running.toStdString();
    QStringList numbers;
    for (StrongsLabel* label : find(u"orig-list"_s)->findChildren<StrongsLabel*>())
        numbers.append(label->text());
    EXPECT_TRUE(numbers.contains(u"G25"_s)) << numbers.join(u' ').toStdString();

    // Nave's topics of the verse.
    int naves = 0;
    // Chips are counted by name prefix, whether or not they are visible; the test asks for at
    // least one, not for a fixed number.
    for (QPushButton* chip : page()->findChildren<QPushButton*>())
        if (chip->objectName().startsWith(u"topic-chip-Nave|"_s))
            ++naves;
    EXPECT_GT(naves, 0);

    // The Spanish text once its chip is on.
    EXPECT_EQ(find(u"compare-text-es"_s), nullptr);
    click(u"compare-chip-es"_s);
    auto* spanish = find<QLabel>(u"compare-body-es"_s);
    ASSERT_NE(spanish, nullptr);
    EXPECT_TRUE(spanish->text().contains(u"Dios"_s)) << spanish->text().toStdString();
    shoot(u"verse-john3-16-1280"_s);
    page()->jump(u"topics"_s);
    drain();
    shoot(u"verse-john3-16-1280-topics"_s);

    // Stepping keeps the chosen language and moves the reader.
    click(u"verse-next"_s);
    EXPECT_EQ(page()->shown().ref, (Ref{43, 3, 17}));
    EXPECT_EQ(m_state->reading().book(), 43);
    EXPECT_EQ(m_state->reading().verse(), 17);
    EXPECT_NE(find(u"compare-text-es"_s), nullptr);
    click(u"verse-prev"_s);
    EXPECT_EQ(page()->shown().ref, (Ref{43, 3, 16}));
}

TEST_F(VersePage, GenesisShowsHebrewRightToLeftAndTheEditionEndsStopTheSteps)
{
    open(u"en"_s, Ref{1, 1, 1});
    auto* running = find<QLabel>(u"orig-running"_s);
    ASSERT_NE(running, nullptr);
    // Hebrew letters with their points.
    EXPECT_TRUE(running->text().startsWith(u"ב"_s)) << running->text().toStdString();
    // The range takes in Hebrew vowel points, so a text with its points stripped would fail even
    // though its letters are right.
    EXPECT_TRUE(running->text().contains(QRegularExpression(u"[\\x{05B0}-\\x{05BC}]"_s)));
    EXPECT_EQ(running->layoutDirection(), Qt::RightToLeft);
    // Genesis 1:1 is the first verse of the edition, so there is nothing to step back to.
    EXPECT_FALSE(find<QToolButton>(u"verse-prev"_s)->isEnabled());
    EXPECT_TRUE(find<QToolButton>(u"verse-next"_s)->isEnabled());

    // Jumps straight to the last verse of Revelation, the other end, where the next button must be
    // disabled.
    page()->pick(66, 22, 21);
    drain();
    EXPECT_EQ(page()->shown().ref, (Ref{66, 22, 21}));
    EXPECT_FALSE(find<QToolButton>(u"verse-next"_s)->isEnabled());
    EXPECT_EQ(m_state->reading().book(), 66);
}

// Typing "prayer" when "Prayer" exists must put the existing tag on the verse instead of making a
// second one. The second half stars a range and takes the star off from a verse in its middle.
TEST_F(VersePage, StarAndNewTagMarkTheVerseAndReuseANameInAnotherCase)
{
    open(u"en"_s, Ref{43, 3, 16});
    UserStore& user = *m_state->user();
    const qint64 prayer = m_state->tags().createTag(u"Prayer"_s, 0xFF1E88E5).value_or(-1);
    drain();
    // Counted after Prayer is made, so an unchanged count later means that the dialog added no
    // tag.
    const int tags = int(user.tags().size());

    click(u"tag-new"_s);
    // The name field may sit under the main window or in a top-level window of its own, so both
    // are searched.
    auto* field = m_scope->window()->findChild<QLineEdit*>(u"ask-text-field"_s);
    if (!field)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!field)
                field = top->findChild<QLineEdit*>(u"ask-text-field"_s);
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, u"prayer"_s);
    QTest::keyClick(field, Qt::Key_Return);
    drain();
    EXPECT_EQ(int(user.tags().size()), tags);
    ASSERT_EQ(user.marksCovering(Ref{43, 3, 16}).size(), 1);
    EXPECT_EQ(user.marksCovering(Ref{43, 3, 16}).first().tagId, prayer);
    EXPECT_TRUE(find<QPushButton>(u"tag-chip-"_s + QString::number(prayer))->isChecked());

    // The star as part of a range shows the range; unstarring removes the whole entry.
    m_state->tags().setSpansTagged(user.starId(), {Span{Ref{43, 3, 15}, Ref{43, 3, 17}}}, true);
    drain();
    auto* badge = find<QLabel>(u"verse-star-span"_s);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), u"3:15-17"_s);
    click(u"verse-star"_s);
    // Verse 15 is checked though the page shows 16: a removal that only cut 16 out of the range
    // would leave 15 marked.
    EXPECT_TRUE(user.marksCovering(Ref{43, 3, 15}).size() == 0);
    EXPECT_EQ(find(u"verse-star-span"_s), nullptr);
}

TEST_F(VersePage, TheTrailStandsBesideTheLabelOnlyOnWideLowWindows)
{
    struct Case
    {
        int width;
        int height;
        bool beside;
    };
    // The second case changes only the height and the third only the width, so each limit is shown
    // to matter by itself.
    for (const Case c : {Case{700, 450, true}, Case{700, 600, false}, Case{500, 450, false}}) {
        // Packs both sizes into one number for the failure message: 700 by 450 reads 7000450.
        SCOPED_TRACE(c.width * 10000 + c.height);
        EXPECT_EQ(VersePageScreen::trailBeside(QSize(c.width, c.height)), c.beside);
    }
    open(u"en"_s, Ref{43, 3, 16}, 700, 450);
    QWidget* trail = find(u"verse-trail"_s);
    ASSERT_NE(trail, nullptr);
    // Two levels up from the trail is the page bar when the trail stands beside the label; after
    // the resize below it must be something else.
    EXPECT_NE(qobject_cast<PageBar*>(trail->parentWidget()->parentWidget()), nullptr);
    shoot(u"verse-john3-16-700x450"_s);
    m_scope->resize(480, 800);
    drain();
    // Looked up again because the new layout may have replaced the widget found before.
    trail = find(u"verse-trail"_s);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(qobject_cast<PageBar*>(trail->parentWidget()->parentWidget()), nullptr);
    shoot(u"verse-john3-16-480"_s);
}

TEST_F(VersePage, VerseListCountsItsRowsAndARowPreviewsItsVerse)
{
    mount();
    LangDb* english = m_state->databases().lang(u"en"_s);
    // The list gets a function that yields its units rather than the units themselves; here it
    // returns John 3:1 to 3:12, which gives the 12 in the heading.
    auto* list = new VerseListScreen(
        listSources(), u"Love"_s, u"en"_s,
        [english] {
            QList<Unit> units;
            for (int verse = 1; verse <= 12; ++verse)
                units.append(*english->unitAt(Ref{43, 3, verse}));
            return units;
        },
        u"G25"_s, 43);
    m_stack->push(list);
    list->rebuild();
    drain();
    bool titled = false;
    for (QLabel* label : list->findChildren<QLabel*>())
        titled = titled || label->text() == u"Love  (12)"_s;
    EXPECT_TRUE(titled);

    const QRect first = list->list()->visualRect(list->list()->model()->index(0, 0));
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // list widget.
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, first.center());
    drain();
    QDialog* preview = list->findChild<QDialog*>(u"ref-preview"_s);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->findChild<QLabel*>(u"ref-preview-title"_s)->text(), u"John 3:1  (KJV)"_s);
    preview->findChild<QPushButton*>(u"ref-preview-open"_s)->click();
    drain();
    // Opening the verse from the preview must leave the stack at its first page, with the reader
    // moved to John 3:1.
    EXPECT_FALSE(m_stack->canPop());
    EXPECT_EQ(m_state->reading().book(), 43);
    EXPECT_EQ(m_state->reading().verse(), 1);

    // A span across books joins its two labels.
    const QString span = refPreviewTitle(*m_state, *english, Ref{43, 21, 25}, Ref{44, 1, 1});
    // The second reference lies in another book, so its label is written in full after "to".
    EXPECT_EQ(span, u"John 21:25 to Acts 1:1  (KJV)"_s);
}

TEST_F(VersePage, VerseListRowsTakeTheHeightOfTheirTextWrappedToTheListsWidth)
{
    mount();
    Unit brief;
    brief.ref = Ref{1, 1, 1};
    brief.text = u"In the beginning"_s;
    Unit lengthy;
    lengthy.ref = Ref{1, 1, 2};
    // Twelve copies of a 31-character phrase make 372 characters, enough to wrap over many lines
    // at 420 pixels and over fewer at 1400.
    lengthy.text = u"and the earth was without form "_s.repeated(12);
    auto* page = new VerseListScreen(listSources(), u"H430"_s, u"en"_s, [brief, lengthy] {
        return QList<Unit>{brief, lengthy};
    });
    m_stack->push(page);
    page->rebuild();
    QListView* list = page->list();
    // Asks the view anew on each call, so the waits below see the heights change as rows are
    // measured again.
    auto heightOf = [list](int row) { return list->visualRect(list->model()->index(row, 0)).height(); };
    m_stack->window()->resize(420, 600);
    // Requiring more than twice the brief row's height shows real wrapping, not just a small
    // difference in padding.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heightOf(1) > 2 * heightOf(0); }, 5000));
    const int narrow = heightOf(1);
    const int briefHeight = heightOf(0);
    m_stack->window()->resize(1400, 600);
    EXPECT_TRUE(QTest::qWaitFor([&] { return heightOf(1) < narrow; }, 5000));
    // The brief text fits on one line at both widths, so its row must not change while the long
    // one shrinks.
    EXPECT_EQ(heightOf(0), briefHeight);
    EXPECT_GE(heightOf(1), briefHeight);
}

TEST_F(VersePage, AVerseListLongerThanItsWindowKeepsItsRowsInsideTheWidth)
{
    // Its rows were first measured before the scroll bar took its share of the width.
    mount();
    LangDb* english = m_state->databases().lang(u"en"_s);
    // Two whole chapters are enough rows to overflow the window and bring up the vertical scroll
    // bar.
    auto* page = new VerseListScreen(listSources(), u"John"_s, u"en"_s,
                                     [english] { return english->chapter(43, 3) + english->chapter(43, 4); });
    m_stack->push(page);
    page->rebuild();
    QListView* list = page->list();
    // The widths mean something only once the bar is showing, so the test waits for it and then
    // lets the layout settle.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->verticalScrollBar()->isVisible(); }, 5000));
    drain();
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // Measured against the viewport, which leaves out the scroll bar; a row still as wide as the
    // list without its bar would reach past this edge.
    EXPECT_LE(list->visualRect(list->model()->index(0, 0)).right(), list->viewport()->width());
}

TEST_F(VersePage, AVerseListOpensAtItsBookEvenWhenThatRowIsMeasuredLater)
{
    mount();
    LangDb* english = m_state->databases().lang(u"en"_s);
    auto* list = new VerseListScreen(
        listSources(), u"John"_s, u"en"_s,
        [english] {
            QList<Unit> units;
            for (int chapter = 1; chapter <= 12; ++chapter)
                units.append(english->chapter(43, chapter));
            // The only row of book 44 is put last, after twelve chapters of John, so the list can
            // show it only by scrolling to its end.
            units.append(*english->unitAt(Ref{44, 1, 1}));
            return units;
        },
        std::nullopt, 44);
    m_stack->push(list);
    list->rebuild();
    const QAbstractItemModel* rows = list->list()->model();
    // Guards the setup: with fewer rows the target might be measured at once, and the late case
    // would go untested.
    ASSERT_GT(rows->rowCount(), 300) << "the anchor row lies past the first measured rows";
    const QModelIndex acts = rows->index(rows->rowCount() - 1, 0);
    // Polls for up to five seconds until any part of the last row is inside the viewport, since
    // the position may be corrected only after later rows are measured.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return list->list()->viewport()->rect().intersects(list->list()->visualRect(acts)); }, 5000));
}

} // namespace
