/*
 * Drives the search page over a whole application state with packs installed, sending keys and
 * clicks to its widgets and reading back rows, history, messages and the clipboard. mount() starts
 * the state, puts the page in a stack inside an application scope and fills it; type() then enters
 * a query and waits for its answer. Answers arrive later than the keys, so tests wait for results
 * that match the query before looking at rows. The widgets refer to the state and must be
 * destroyed before it. The tests over the carried packs are built only when QF_PACKS_WORK is
 * defined.
 */
#include "ui/search/SearchScreen.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "main/pages/StateOpeners.h"
#include "main/pages/search/SearchScreenOpener.h"
#include "state/AppStateFixture.h"
#include "state/reading/LocationCode.h"
#include "support/EventDrain.h"
#include "ui/search/SearchHelpScreen.h"
#include "ui/search/SearchPick.h"
#include "ui/search/SearchResultsModel.h"
#include "ui/search/SearchRowDelegate.h"
#include "ui/search/SearchRowEnd.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageStack.h"
#include "ui/topics/TopicPageScreen.h"
#include "ui/verse/VersePageScreen.h"
#include "ui/widgets/fit/CappedRows.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Bounds on waits for what must happen; generous, as a sanitizer build on a busy machine is slow.
constexpr int kPatience = 15000;

// The base class supplies the state, the user's files and the reports; this adds the widget tree
// around one page. Tests that do not want the page itself can fill scope in their own way.
class SearchScreenTest : public test::AppStateWiring
{
protected:
    void SetUp() override
    {
        // The base must be set up before packs are installed. A fatal failure inside the helper
        // would end only the helper, so the macro carries it up and stops the setup here.
        AppStateWiring::SetUp();
        ASSERT_NO_FATAL_FAILURE(installSearchPacks());
    }

    void TearDown() override
    {
        // The page holds references into the state, so the widgets go before the base class takes
        // the state down.
        scope.reset();
        AppStateWiring::TearDown();
    }

    // Builds the page as the program does, with sources and openers taken from the state. The tab
    // is Search already when the page is made, so a test about entering the tab must leave it
    // first. The default size is a wide window; 480 by 800 gives the narrow layout.
    SearchScreen& mount(QSize size = {1280, 800})
    {
        AppState& state = start(false);
        state.view().setTab(Tab::Search);
        scope = std::make_unique<AppScope>();
        auto* screen = new SearchScreen(searchSourcesOf(state), StateOpeners::of(state));
        stack = new PageStack(screen, scope.get());
        // From here the scope holds the stack, and the stack holds the page; the raw pointers kept
        // by the fixture are good only until scope is reset.
        scope->setChild(stack);
        scope->resize(size);
        messenger = new Messenger(scope.get());
        scope->show();
        screen->rebuild();
        return *screen;
    }

    // A missing key is recorded as a failure and answered with an empty row, so the test goes on
    // without reading through an invalid index. The reference may point into the model; copy the
    // row if the rows can change while it is in use.
    const SearchResultRow& rowOf(SearchScreen& screen, const QString& key)
    {
        const QModelIndex index = screen.model().indexOfKey(key);
        EXPECT_TRUE(index.isValid()) << key.toStdString() << " in " << keys(screen).join(u' ').toStdString();
        // Static, because a reference to it is returned and must outlive the call.
        static const SearchResultRow none;
        return index.isValid() ? *screen.model().rowAt(index) : none;
    }

    // Destroys at once the objects waiting in deleteLater(), which otherwise go when control
    // returns to the event loop. A later findChild then cannot meet a widget that has been
    // replaced but not yet deleted.
    void dropDeleted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Types into the query box and waits for the answer to that text.
    void type(SearchScreen& screen, const QString& text)
    {
        auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(field);
        QSignalSpy shown(&screen, &SearchScreen::resultsShown);
        // Keys go in at the cursor and replace a selection. Without selectAll() first, "John 3"
        // typed after "zzzzqqq" would ask for "zzzzqqqJohn 3".
        QTest::keyClicks(field, text);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The answer is compared with the whole content of the box, trimmed as the query
                // is, so results for a half typed word are passed over. The runner must be idle
                // too, so no later answer can change the rows under the test.
                return screen.results() && screen.results()->query == field->text().trimmed() &&
                       !screen.runner().busy();
            },
            kPatience));
    }

    QStringList keys(SearchScreen& screen)
    {
        QStringList out;
        for (const SearchResultRow& row : screen.model().rows())
            out << row.key;
        return out;
    }

    // Owns the window and, through it, the messenger and the stack below.
    std::unique_ptr<AppScope> scope;
    Messenger* messenger = nullptr;
    PageStack* stack = nullptr;
};

TEST_F(SearchScreenTest, TypingShowsHitsAndAClickOpensTheReader)
{
    SearchScreen& screen = mount();
    type(screen, u"light"_s);
    EXPECT_TRUE(keys(screen).contains(u"verse-hit-3"_s)) << keys(screen).join(u' ').toStdString();
    EXPECT_TRUE(keys(screen).contains(u"search-count"_s));
    EXPECT_FALSE(keys(screen).contains(u"search-nothing"_s));

    auto* list = screen.findChild<QListView*>(u"search-results"_s);
    const QModelIndex hit = screen.model().indexOfKey(u"verse-hit-3"_s);
    // The row must be scrolled into view before its rectangle is taken, or the click could fall
    // outside the viewport.
    list->scrollTo(hit);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(hit).center());
    AppState& state = *m_state;
    ASSERT_TRUE(waitFor([&] { return state.reading().book() == 1; }, kPatience));
    EXPECT_EQ(state.view().tab(), Tab::Reader);
    EXPECT_EQ(state.reading().chapter(), 1);
    const QList<HistoryEntry> lines = state.user()->history(5);
    ASSERT_FALSE(lines.isEmpty());
    // The search is looked for among the latest lines, since the visit to the reader may be
    // recorded beside it.
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const HistoryEntry& e) {
        return e.kind == HistoryKind::Search && e.extra == u"light"_s;
    }));
}

TEST_F(SearchScreenTest, FromTheKeyboardReturnGoesToTheHitsAndEnterOpensOne)
{
    SearchScreen& screen = mount();
    scope->activateWindow();
    // Focus is real only in an active window; without this wait the focus checks below would
    // depend on the window system's timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(scope.get()));
    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
    auto* list = screen.findChild<QListView*>(u"search-results"_s);
    field->setFocus();
    type(screen, u"light"_s);

    // Tab goes down the page: the box, its clear button, the controls over the results, the results;
    // it never leaves the page on the way.
    QStringList walk;
    // The limit of 40 presses turns a Tab order that never reaches the list into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 40 && QApplication::focusWidget() != list; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* reached = QApplication::focusWidget();
        // Checked at every step, and before the name is read, as the focus may be on no widget at
        // all.
        ASSERT_TRUE(reached && screen.isAncestorOf(reached)) << walk.join(u' ').toStdString();
        walk << reached->objectName();
    }
    ASSERT_EQ(QApplication::focusWidget(), list) << walk.join(u' ').toStdString();
    // value(0) gives an empty string when the walk is empty, so a list reached without any step
    // fails here instead of reading past the end.
    EXPECT_EQ(walk.value(0), u"search-clear"_s) << walk.join(u' ').toStdString();
    EXPECT_FALSE(walk.contains(u"history-back"_s)) << "the action row comes before the box";

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    // Focus alone is not enough: the arrow keys below start from the current row, so Return must
    // also have chosen one.
    ASSERT_TRUE(waitFor([&] { return list->hasFocus() && list->currentIndex().isValid(); }, kPatience));
    // Down passes the count line and the controls' rows to the first verse.
    for (int i = 0; i < 10 && screen.model().rowAt(list->currentIndex())->kind != SearchResultRow::Kind::Verse; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    const SearchResultRow& hit = *screen.model().rowAt(list->currentIndex());
    ASSERT_EQ(hit.kind, SearchResultRow::Kind::Verse);
    // One step down and one up must land on the same verse. Slot rows and spacing rows are passed
    // over on the way, so the keyboard does not stop where there is nothing to open.
    QTest::keyClick(list, Qt::Key_Down);
    const SearchResultRow& next = *screen.model().rowAt(list->currentIndex());
    EXPECT_NE(next.kind, SearchResultRow::Kind::Slot);
    EXPECT_NE(next.kind, SearchResultRow::Kind::Space);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(screen.model().rowAt(list->currentIndex())->key, hit.key);

    // The same key that led from the box to the list now opens the current row.
    QTest::keyClick(list, Qt::Key_Return);
    AppState& state = *m_state;
    ASSERT_TRUE(waitFor([&] { return state.view().tab() == Tab::Reader; }, kPatience));
    EXPECT_EQ(state.reading().book(), hit.unit->ref.book);
}

TEST_F(SearchScreenTest, NothingFoundAndTheReferenceRow)
{
    SearchScreen& screen = mount();
    type(screen, u"zzzzqqq"_s);
    EXPECT_TRUE(keys(screen).contains(u"search-nothing"_s)) << keys(screen).join(u' ').toStdString();

    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
    field->selectAll();
    type(screen, u"John 3"_s);
    EXPECT_EQ(keys(screen).first(), u"search-reference"_s);
    EXPECT_EQ(rowOf(screen, u"search-reference"_s).text, u"Open"_s) << "a chapter offers to open it";
    // The reference is the first row, above any hits. Opening it takes effect within the call, so
    // nothing is waited for: "John 3" leads to book 43, chapter 3.
    screen.activateRow(screen.model().rows().first());
    EXPECT_EQ(m_state->view().tab(), Tab::Reader);
    EXPECT_EQ(m_state->reading().book(), 43);
    EXPECT_EQ(m_state->reading().chapter(), 3);

    // A verse shows its own text, as a verse row does.
    m_state->view().setTab(Tab::Search);
    // Opening the reference left the old text in the box; selecting it lets the next query replace
    // it.
    field->selectAll();
    type(screen, u"John 3:16"_s);
    EXPECT_EQ(rowOf(screen, u"search-reference"_s).title, u"John 3:16"_s);
    EXPECT_EQ(rowOf(screen, u"search-reference"_s).text,
              u"For God so loved the world, that he gave his only begotten Son,"_s);
}

TEST_F(SearchScreenTest, EscClearsTheBoxFirstThenReturnsToTheReader)
{
    SearchScreen& screen = mount();
    type(screen, u"light"_s);
    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
    // Esc goes to the box both times, so the first press must leave the focus there as well as the
    // tab unchanged.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(m_state->view().tab(), Tab::Search) << "the first Esc only clears";
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(m_state->view().tab(), Tab::Reader);
}

TEST_F(SearchScreenTest, AHandedOverSearchFillsTheBox)
{
    SearchScreen& screen = mount();
    AppState& state = *m_state;
    // Built by hand as a stored search line would be: the words are in extra, and the scope says
    // which Bibles to search, here en.
    HistoryEntry line;
    line.kind = HistoryKind::Search;
    line.lang = u"en"_s;
    line.extra = u"earth"_s;
    line.scope = u"all;b=en"_s;
    state.view().replaySearch(line, u"en"_s);
    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
    // The box is filled during the call itself; only the results have to be waited for.
    EXPECT_EQ(field->text(), u"earth"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.results() && screen.results()->query == u"earth"_s; }, kPatience));
    EXPECT_EQ(screen.results()->hits.size(), 3);
    EXPECT_EQ(state.view().tab(), Tab::Search);
}

TEST_F(SearchScreenTest, PickedVersesAreStarredAndARefusedStarIsShown)
{
    SearchScreen& screen = mount();
    type(screen, u"earth"_s);
    // A copy of the rows. The iterators found below point into it and stay valid while picking
    // changes the model.
    const QList<SearchResultRow> rows = screen.model().rows();
    const auto first =
        std::find_if(rows.cbegin(), rows.cend(), [](const auto& r) { return r.key == u"verse-hit-1"_s; });
    const auto second =
        std::find_if(rows.cbegin(), rows.cend(), [](const auto& r) { return r.key == u"verse-hit-2"_s; });
    ASSERT_TRUE(first != rows.cend() && second != rows.cend());
    auto* tag = screen.findChild<QPushButton*>(u"search-pick-tag"_s);
    auto* share = screen.findChild<QPushButton*>(u"search-pick-share"_s);
    // Starting with nothing picked leaves the actions on show but disabled, as they would have no
    // verses to work on.
    screen.pick().start();
    ASSERT_TRUE(tag && share);
    EXPECT_FALSE(tag->isEnabled() || share->isEnabled()); // nothing picked yet
    // Two ways of picking are covered: a press on the row, and an ordinary activation, which picks
    // while picking is on instead of opening the reader.
    screen.pressRow(*first);
    screen.activateRow(*second);
    EXPECT_EQ(screen.pick().count(), 2);
    EXPECT_TRUE(tag->isEnabled() && share->isEnabled());
    tag->click();
    // The sheet is not inside the page, so the search goes through all top level windows and keeps
    // the first match.
    QWidget* sheet = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        sheet = sheet ? sheet : top->findChild<QWidget*>(u"span-tag-sheet"_s);
    ASSERT_NE(sheet, nullptr);
    // Neighbouring verses are joined into one range: 1:1 and 1:2 become "1:1-2".
    EXPECT_EQ(sheet->findChild<QLabel*>(u"span-tag-title"_s)->text(), u"Tag Genesis 1:1-2"_s);
    sheet->window()->close();
    // No share sheet is within reach: sharing copies, and says so.
    share->click();
    // The message names what was copied, so the fallback can be told from a plain copy.
    EXPECT_EQ(messenger->text(), u"Copied as plain text: Genesis 1:1-2"_s);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(u"In the beginning"_s));
    // Sharing does not end picking; the star button used next is still there for the same two
    // verses.
    EXPECT_TRUE(screen.findChild<QWidget*>(u"search-pick-bar"_s)->isVisibleTo(&screen));

    AppState& state = *m_state;
    auto* favorite = screen.findChild<QPushButton*>(u"search-pick-favorite"_s);
    ASSERT_TRUE(favorite && favorite->isEnabled());
    favorite->click();
    const qint64 star = state.user()->starId();
    // The two verses are stored as one span from 1:1 to 1:2, so the lookup asks for that span and
    // not for single verses.
    EXPECT_TRUE(state.user()->tagsOfSpans({Span{{1, 1, 1}, {1, 1, 2}}}).contains(star));
    EXPECT_EQ(messenger->text(), u"Starred: Genesis 1:1-2"_s);

    // Another connection makes the store refuse every change of a tag.
    SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s)
        .exec(u"CREATE TRIGGER refuse BEFORE DELETE ON tagged BEGIN SELECT RAISE(ABORT, 'refused'); END;"_s);
    // Emptied first, so that a report found afterwards comes from the refused change.
    reports.clear();
    // The verses are starred already, so this second press would take the star off. That deletes
    // from the table, which is what the trigger aborts.
    favorite->click();
    EXPECT_EQ(messenger->text(), state.t(u"app.star_failed"_s));
    EXPECT_FALSE(reports.isEmpty());
    EXPECT_TRUE(state.user()->tagsOfSpans({Span{{1, 1, 1}, {1, 1, 2}}}).contains(star)); // nothing changed

    // A new search ends picking.
    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
    field->selectAll();
    // The selection in the box is replaced, so the new query is "light" alone, and its answer
    // belongs to other rows than the picked ones.
    type(screen, u"light"_s);
    EXPECT_FALSE(screen.pick().active());
}

TEST_F(SearchScreenTest, RowEndsOpenTheVersePageOrTickWhilePicking)
{
    SearchScreen& screen = mount();
    type(screen, u"earth"_s);
    // Copied, because the model's rows change when picking starts further down.
    const SearchResultRow row = rowOf(screen, u"verse-hit-2"_s);
    // The key tells which control the row's end holds. Out of picking it names the place, book 1,
    // chapter 1, verse 2; while picking it names the edition and the verse's id in it, en:2.
    EXPECT_EQ(rowEndKey(row, false), u"verse-page-1-1-2"_s);
    EXPECT_EQ(rowEndKey(row, true), u"search-pick-tick-en:2"_s);

    // A click at the row's end is its verse-page button, not the row.
    auto* list = screen.findChild<QListView*>(u"search-results"_s);
    const QModelIndex index = screen.model().indexOfKey(u"verse-hit-2"_s);
    list->scrollTo(index);
    auto* delegate = static_cast<SearchRowDelegate*>(list->itemDelegate());
    // The row's end is painted by the delegate and is no widget, so its place is asked of the
    // delegate with the same rectangle the list paints the row in.
    const QPoint end = delegate->rowEndRect(row, list->visualRect(index)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, end);
    // The page itself is the first entry of the stack, so a count of 2 means that one page was
    // opened over it.
    ASSERT_TRUE(waitFor([&] { return stack->count() == 2; }, kPatience));
    EXPECT_TRUE(qobject_cast<VersePageScreen*>(stack->currentWidget()));
    stack->pop();
    EXPECT_EQ(m_state->view().tab(), Tab::Search); // the reader was not opened
    const QList<HistoryEntry> lines = m_state->user()->history(5);
    // Opening a verse page counts as using the search, so the query is recorded even though the
    // reader was not opened.
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const auto& e) { return e.extra == u"earth"_s; }));

    // While picking the same place is the row's tick box.
    screen.findChild<QPushButton*>(u"search-select"_s)->click();
    // The point worked out before picking is used again, so this also fails if starting to pick
    // moves the row from under it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, end);
    ASSERT_TRUE(waitFor([&] { return screen.pick().count() == 1; }, kPatience));
    EXPECT_TRUE(screen.pick().pickedIds().contains(u"en:2"_s));
    EXPECT_TRUE(screen.model().picking());
}

TEST_F(SearchScreenTest, CopyingTheResultsQuotesEachVerseAndEndsWithTheLink)
{
    SearchScreen& screen = mount();
    auto* copy = screen.findChild<QToolButton*>(u"search-copy"_s);
    type(screen, u"earth"_s);
    ASSERT_TRUE(copy->isEnabled());
    // Blank lines separate the parts: the query, the count, three verses and the link make six
    // blocks.
    const QStringList blocks = screen.copyText().split(u"\n\n"_s);
    // Fatal on purpose, as the lines below read blocks up to index 5.
    ASSERT_EQ(blocks.size(), 6) << screen.copyText().toStdString();
    EXPECT_EQ(blocks[0], u"Search: earth"_s);
    EXPECT_EQ(blocks[1], u"Results: 3"_s);
    EXPECT_TRUE(blocks[2].contains(u"In the beginning God created the heaven and the earth."_s))
        << blocks[2].toStdString();
    EXPECT_TRUE(blocks[3].contains(u"without form"_s));
    // The link carries the language, the words, how they combine, what is searched and the Bibles,
    // so opening it can repeat the same search.
    EXPECT_EQ(blocks[5], LocationCode::link(u"qf:q/en/earth?mode=all&in=all&bibles=en"_s));
    copy->click();
    EXPECT_EQ(QApplication::clipboard()->text(), screen.copyText());
    EXPECT_EQ(messenger->text(), u"Copied"_s);

    // A reference has nothing to copy.
    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
    field->selectAll();
    type(screen, u"John 3"_s);
    EXPECT_FALSE(copy->isEnabled());
}

TEST_F(SearchScreenTest, AKindChipShowsOnlyItsSectionAndATopicHitOpensItsPage)
{
    SearchScreen& screen = mount();
    type(screen, u"light"_s);
    ASSERT_TRUE(keys(screen).contains(u"verse-hit-3"_s));
    // Controls inside the list are made when their rows are laid out, which can be later than the
    // answer, so their presence is waited for.
    ASSERT_TRUE(waitFor([&] { return screen.slotWidget(u"kind-line"_s) != nullptr; }, kPatience));
    auto* chip = screen.slotWidget(u"kind-line"_s)->findChild<QToolButton*>(u"kind-topic"_s);
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(), u"Topics 2"_s);
    chip->click();
    // Two waits, as the result and the rows are separate stages: first the answer says that verses
    // are left out, then the model drops their rows.
    ASSERT_TRUE(waitFor([&] { return screen.results() && !screen.results()->versesShown; }, kPatience));
    ASSERT_TRUE(waitFor([&] { return !keys(screen).contains(u"verse-hit-3"_s); }, kPatience));
    // Content rows are numbered from 0, so the chip's count of 2 gives content-topic-0 and
    // content-topic-1.
    EXPECT_TRUE(keys(screen).contains(u"content-topic-1"_s)) << keys(screen).join(u' ').toStdString();

    screen.activateRow(rowOf(screen, u"content-topic-0"_s));
    auto* topic = qobject_cast<TopicPageScreen*>(stack->currentWidget());
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->title(), u"Light"_s);
    stack->pop();
    const QList<HistoryEntry> lines = m_state->user()->history(5);
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const auto& e) {
        // Just the end of the stored text is compared; what stands before the bar is not this
        // test's concern.
        return e.kind == HistoryKind::Topic && e.extra.endsWith(u"|Light"_s);
    }));

    // Replaced slot widgets may still be waiting to be deleted. Clearing them first makes the
    // lookup below find the chip now on show.
    dropDeleted();
    // The chip is fetched again instead of using the earlier pointer, as the line may have been
    // rebuilt. Pressing the chosen kind once more lifts the restriction and brings the verses
    // back.
    screen.slotWidget(u"kind-line"_s)->findChild<QToolButton*>(u"kind-topic"_s)->click();
    ASSERT_TRUE(waitFor([&] { return keys(screen).contains(u"verse-hit-3"_s); }, kPatience));
}

TEST_F(SearchScreenTest, TheNarrowBoxKeepsItsFocusWhileTheResultsChange)
{
    SearchScreen& screen = mount();
    // The search is handed over through the shared state because it needs the Any mode, which
    // typing would not set. The fields must be filled before the signal, as the page reads them
    // when it arrives.
    m_state->search().searchQuery = u"the and he"_s;
    m_state->search().searchMode = MatchMode::Any;
    Q_EMIT m_state->view().searchHandedOver();
    ASSERT_TRUE(waitFor([&] { return screen.results() && screen.results()->query == u"the and he"_s; }, kPatience));
    // A precondition: with more than ten rows at the start, fewer than ten at the end proves that
    // the narrowing took effect.
    ASSERT_GT(screen.results()->shown, 10);
    // The widget can exist before it is shown, and a hidden widget cannot take the focus.
    ASSERT_TRUE(waitFor(
        [&] { return screen.slotWidget(u"search-narrow"_s) && screen.slotWidget(u"search-narrow"_s)->isVisible(); },
        kPatience));
    auto* narrow = static_cast<QLineEdit*>(screen.slotWidget(u"search-narrow"_s));
    narrow->setFocus();
    QTest::keyClicks(narrow, u"earth"_s);
    ASSERT_TRUE(
        waitFor([&] { return screen.results()->narrowWords == QStringList{u"earth"_s} && !screen.runner().busy(); },
                kPatience));
    EXPECT_TRUE(narrow->hasFocus());
    // It must be the very same widget, not an equal new one: a replacement made while the rows
    // change would lose the focus and the cursor in the middle of typing.
    EXPECT_EQ(screen.slotWidget(u"search-narrow"_s), narrow);
    EXPECT_LT(screen.results()->shown, 10);
}

TEST_F(SearchScreenTest, FocusFollowsTheTabAndTheRowEndSwapsOnANarrowWindow)
{
    SearchScreen& screen = mount({480, 800});
    AppState& state = *m_state;
    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
    auto* hide = screen.findChild<QToolButton*>(u"search-hide-keyboard"_s);
    auto* help = screen.findChild<QToolButton*>(u"search-help"_s);
    auto* end = screen.findChild<SearchRowEnd*>(u"search-row-end"_s);

    // Entering the tab with an empty box focuses it.
    state.view().setTab(Tab::Reader);
    state.view().setTab(Tab::Search);
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }, kPatience));
    ASSERT_TRUE(waitFor([&] { return hide->isVisible() && !help->isVisible(); }, kPatience));

    // The hide button takes the focus from the boxes; the help button comes back half a second later.
    hide->click();
    EXPECT_FALSE(field->hasFocus());
    // The row's end waits between the two buttons. Both are hidden during that time, which the
    // next check catches before help returns.
    ASSERT_TRUE(waitFor([&] { return end->holding(); }, kPatience));
    EXPECT_FALSE(hide->isVisible() || help->isVisible());
    ASSERT_TRUE(waitFor([&] { return help->isVisible(); }, kPatience));

    // Leaving the tab while typing hides the keyboard; coming back to a query does not focus.
    field->setFocus();
    QTest::keyClicks(field, u"light"_s);
    ASSERT_TRUE(field->hasFocus());
    state.view().setTab(Tab::Reader);
    ASSERT_TRUE(waitFor([&] { return !field->hasFocus(); }, kPatience));
    state.view().setTab(Tab::Search);
    // There is no event to wait for when nothing should happen, so pending events are run first; a
    // late change of focus would then show in the check.
    test::drainEvents();
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(SearchScreenTest, TheHelpPageHoldsEverySectionAndCopiesTheGuideAddress)
{
    // mount() is not used: the help page is tested alone in the scope, with a messenger to receive
    // the copy message.
    AppState& state = start(false);
    scope = std::make_unique<AppScope>();
    auto* page = new SearchHelpScreen(state.reading(), state, scope.get());
    scope->setChild(page);
    messenger = new Messenger(scope.get());
    scope->resize(480, 800);
    scope->show();
    page->rebuild();

    struct Case
    {
        const char* key;
        const char* english;
    };
    const Case cases[] = {
        {"help-words", "Words"},
        {"help-ladder", "The closest verses first"},
        {"help-minus", "A word to leave out"},
        {"help-modes", "How the words combine"},
        {"help-refs", "Going to a verse"},
        {"help-strongs", "Strong’s numbers"},
        {"help-filters", "Narrowing the search"},
        {"help-order", "Bible order or best first"},
        {"help-dym", "Did you mean"},
        {"help-pattern", "Patterns"},
        {"help-what", "What is searched"},
        {"help-intro",
         "Type words, a reference or a Strong’s number. The search runs on this device, with no connection."},
    };
    for (const Case& c : cases) {
        // Names the section in any failure, since the checks are the same lines for all of them.
        SCOPED_TRACE(c.key);
        // The object name of each label is its key, so a section that was dropped or renamed fails
        // at its own key.
        auto* label = page->findChild<QLabel*>(QString::fromUtf8(c.key));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.english));
    }
    QStringList examples;
    // The examples share one object name, so they are collected together and looked up by their
    // text.
    for (const QLabel* label : page->findChildren<QLabel*>(u"help-example"_s))
        examples << label->text();
    EXPECT_TRUE(examples.contains(u"(love|charity)"_s));
    EXPECT_TRUE(examples.contains(u"\"faith without works\""_s));
    // The quotes, the backslash and the dollar sign must come through the text lookup unchanged,
    // as the reader is meant to type them.
    EXPECT_EQ(state.t(u"app.help_search_ex_more_end_says"_s),
              u"Verses that end with \"Amen.\" (\\. a real dot, $ the end of the verse)."_s);

    // The more patterns start folded; open, they show twelve examples and the address to copy.
    auto* fold = page->findChild<QToolButton*>(u"help-more-patterns"_s);
    auto* url = page->findChild<QLabel*>(u"help-more-url"_s);
    ASSERT_TRUE(fold && url);
    // isVisibleTo asks whether the label would show if the page did, so the fold is tested apart
    // from the state of the window.
    EXPECT_FALSE(url->isVisibleTo(page));
    fold->click();
    EXPECT_TRUE(url->isVisibleTo(page));
    // Counted inside the folded body, so the examples of the other sections do not add to the
    // number.
    EXPECT_EQ(page->findChild<QWidget*>(u"help-more-body"_s)->findChildren<QLabel*>(u"help-example"_s).size(), 12);
    page->findChild<QToolButton*>(u"help-more-url-copy"_s)->click();
    EXPECT_EQ(QApplication::clipboard()->text(), url->text());
    EXPECT_TRUE(url->text().startsWith(u"https://"_s));
    EXPECT_EQ(messenger->text(), u"Copied"_s);
}

#ifdef QF_PACKS_WORK
// The carried English and Spanish packs, searched together; with QF_SHOTS set to a folder the
// screen is saved there at a wide and a narrow size, to be looked at.
class SearchScreenPacksTest : public SearchScreenTest
{
protected:
    // Calls the base of its parent, not the parent itself, so the small test packs are not
    // installed and the carried ones take their place.
    void SetUp() override
    {
        AppStateWiring::SetUp();
        const QString packs = QString::fromUtf8(QF_PACKS_WORK);
        for (const QString& name : {u"lang_en.sqlite"_s, u"lang_es.sqlite"_s, u"core.sqlite"_s}) {
            QFile file(packs + u'/' + name);
            // A skip during setup also keeps the test body from running, so a build without the
            // packs reports a skip and not a failure.
            if (!file.open(QIODevice::ReadOnly))
                GTEST_SKIP() << "the carried packs are not built";
            install(name, file.readAll());
        }
    }
};

TEST_F(SearchScreenPacksTest, LoveOverEnglishAndSpanish)
{
    // One full round for each window size. Every round builds its own state and page and takes
    // them down at the end.
    for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
        SCOPED_TRACE(size.width());
        SearchScreen& screen = mount(size);
        AppState& state = *m_state;
        const QByteArray shots = qgetenv("QF_SHOTS");
        const QString width = QString::number(size.width());
        // Pictures only when asked for; the pause lets the list lay its rows out after an answer and
        // capped chips count after theirs.
        const auto shoot = [&](QWidget* widget, const QString& name) {
            // Without QF_SHOTS this returns before the pause, so ordinary runs lose no time here.
            if (shots.isEmpty())
                return;
            QTest::qWait(400);
            widget->grab().save(QString::fromLocal8Bit(shots) + u"/search-"_s + name + u"-"_s + width + u".png"_s);
        };
        shoot(scope.get(), u"empty"_s);
        state.search().searchQuery = u"love"_s;
        state.search().searchBibles = QStringList{u"en"_s, u"es"_s};
        // The Spanish Bible is asked for by name, so it is opened before the page takes the search
        // that uses it.
        state.databases().ensureOpen(u"es"_s);
        Q_EMIT state.view().searchHandedOver();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return screen.results() && screen.results()->query == u"love"_s && !screen.runner().busy(); },
            10000));
        // A low bound in place of an exact count, so that changes in the packs do not break the
        // test.
        EXPECT_GT(screen.results()->total, 100);
        EXPECT_TRUE(screen.results()->severalSearched);
        shoot(scope.get(), u"love"_s);

        auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
        field->selectAll();
        type(screen, u"amor"_s);
        // The group for Spanish belongs to the rows, which can follow the answer that type()
        // waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return keys(screen).contains(u"lang-group-es"_s); }, 10000))
            << keys(screen).join(u' ').toStdString();
        EXPECT_TRUE(keys(screen).contains(u"lang-only-es"_s));
        shoot(scope.get(), u"amor"_s);

        // The options panel, and the last Bible that cannot be turned off.
        auto* options = screen.findChild<QToolButton*>(u"search-options"_s);
        ASSERT_TRUE(options);
        options->click();
        auto* spanish = screen.findChild<QToolButton*>(u"bible-es"_s);
        ASSERT_TRUE(spanish);
        EXPECT_TRUE(spanish->isChecked());
        spanish->click();
        // Turning Spanish off starts a new search by itself; the list of searched Bibles shows
        // when its answer has come.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.results()->searched == QStringList{u"en"_s}; }, kPatience));
        shoot(scope.get(), u"options"_s);
        // English is now the last Bible left. A click on a checkable button flips it by itself, so
        // the check further down proves that the page set it back.
        screen.findChild<QToolButton*>(u"bible-en"_s)->click();
        // Runs whatever the click has queued, so that a search started by it would be seen as busy
        // on the next line.
        test::drainEvents();
        EXPECT_FALSE(screen.runner().busy()) << "no search runs for a refused toggle";
        EXPECT_EQ(screen.results()->searched, QStringList{u"en"_s});
        EXPECT_TRUE(screen.findChild<QToolButton*>(u"bible-en"_s)->isChecked());
        openSearchHelp(state.reading(), state, &screen);
        auto* help = scope->findChild<SearchHelpScreen*>();
        ASSERT_TRUE(help);
        shoot(help, u"help"_s);
        // Removed by hand, so that the scope is taken down without the help page on it.
        delete help;
        // The order matters: widgets before the state they refer to, and the state before its file
        // is removed, so that the next round starts with an empty user store.
        scope.reset();
        m_state.reset();
        QFile::remove(root() + u"/user.sqlite"_s);
    }
}

TEST_F(SearchScreenPacksTest, AsANewUserWould)
{
    SearchScreen& screen = mount();
    AppState& state = *m_state;
    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);

    // The find key brings the search forward with the box focused.
    state.view().setTab(Tab::Reader);
    // The shortcut is sent to the window, which must be active for the key and the focus it moves
    // to count.
    scope->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(scope.get()));
    QTest::keyClick(scope.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return state.view().tab() == Tab::Search && field->hasFocus(); }, kPatience));

    // A reference offers its tile; Return opens it and the visit is recorded.
    type(screen, u"John 3:16"_s);
    ASSERT_TRUE(keys(screen).contains(u"search-reference"_s)) << keys(screen).join(u' ').toStdString();
    // With a reference on offer, Return opens it; with ordinary hits it would go down to the list.
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return state.view().tab() == Tab::Reader; }, kPatience));
    EXPECT_EQ(state.reading().book(), 43);
    EXPECT_EQ(state.reading().chapter(), 3);
    // Only the newest line is asked for: opening a reference is recorded as reading.
    EXPECT_EQ(state.user()->history(1).front().kind, HistoryKind::Read);

    // A Strong's number shows its entry and the verses that carry it.
    state.view().setTab(Tab::Search);
    // Coming back to a box that still holds text does not focus it, so the test does so itself.
    field->setFocus();
    field->selectAll();
    type(screen, u"G26"_s);
    EXPECT_TRUE(keys(screen).contains(u"search-strongs-G26"_s)) << keys(screen).join(u' ').toStdString();
    EXPECT_GT(screen.results()->total, 100);

    // A pasted location code opens its place and leaves the box empty.
    field->selectAll();
    QApplication::clipboard()->setText(u"qf:en/43/3/16"_s);
    // No Return follows: pasting the code is enough. It reads as edition en, book 43, chapter 3,
    // verse 16.
    field->paste();
    // Both conditions are waited for together, as the tab may change before the box is emptied.
    ASSERT_TRUE(waitFor([&] { return state.view().tab() == Tab::Reader && field->text().isEmpty(); }, kPatience));
    EXPECT_EQ(state.reading().book(), 43);

    // A misspelt word offers the word meant.
    state.view().setTab(Tab::Search);
    field->setFocus();
    // The box was left empty by the pasted code, so there is nothing to select first.
    type(screen, u"lvoe"_s);
    const QList<Suggestion>& offered = screen.results()->suggestions;
    // Any place among the suggestions will do; their order is left open.
    EXPECT_TRUE(std::any_of(offered.cbegin(), offered.cend(), [](const Suggestion& s) { return s.word == u"love"_s; }));
}
#endif

} // namespace
} // namespace qf
