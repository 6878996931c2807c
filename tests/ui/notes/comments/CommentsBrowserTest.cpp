/*
 * Drives the comments page and its message view as real widgets against a local test server, and
 * checks the row model by itself. The usual path is that open() mounts the fixture if needed and
 * puts a page into its layout, serveComments() pulls routed book files into the store and
 * announces the change, and the test then reads chips, rows and the count label back by object
 * name. Pulls, worker parses and fetches answer later through callbacks, so tests wait for a
 * result or a row count before they assert. Filters live in the shared view state, not in the
 * page, which lets a test delete a page and open another one with the same choices.
 */
#include <optional>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

#include "community/Community.h"
#include "community/CommunityStore.h"
#include "community/MessageBox.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "platform/Json.h"
#include "platform/net/RequestList.h"
#include "state/notes/Notes.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "support/NotesAccess.h"
#include "ui/notes/NotesFixture.h"
#include "ui/notes/comments/CommentRowDelegate.h"
#include "ui/notes/comments/CommentsList.h"
#include "ui/notes/comments/CommentsModel.h"
#include "ui/notes/comments/CommentsScreen.h"
#include "ui/notes/publish/MessagesView.h"
#include "ui/shell/Theme.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

const QString kIndex = u"/appdata/v1/comments/index.json"_s;
// A key with a verse segment is shown as "John 3:16" and its tap opens a preview; a key that ends
// at the chapter is shown as "John 3" and its tap opens the reader.
const QString kVerse = u"Bible/john/3/16#Discussion_/_Insights"_s;
const QString kChapter = u"Bible/john/3#Major_Insights"_s;
const QString kGenesis = u"Bible/genesis/1#Major_Insights"_s;

// Entries are filled by position, so the field order is part of every test table below. A trailing
// field left out takes its default, but an explicit {} gives an empty string: the "Night talk"
// entry passes {} as author and so has no name rather than "Ann".
struct Entry
{
    QString hash;
    QString text;
    QString at;
    QString lang = u"en"_s;
    QString who;
    QString author = u"Ann"_s;
};

// Writes one list item per entry. All six values go in through a single arg() call, which replaces
// the markers in one pass, so a percent sign inside a text is not expanded again. The text is used
// twice, as data-orig and as the visible span. Values are not escaped, so an entry must hold no
// quotes or angle brackets.
QString html(const QList<Entry>& entries)
{
    QString out;
    for (const Entry& e : entries)
        out += u"<li class=\"ci-entry\" data-hash=\"%1\" data-author=\"%2\" data-lang=\"%3\" data-who=\"%4\""
               u" data-at=\"%5\" data-orig=\"%6\"><span class=\"ci-text\">%6</span></li>"_s.arg(
                   e.hash, e.author, e.lang, e.who, e.at, e.text);
    return out;
}

// Makes the body of one book's file: an object whose "pkeys" maps each pool key to the markup of
// its entries. Two pools of one book therefore travel in the same file.
QByteArray bookFile(const QList<std::pair<QString, QList<Entry>>>& pools)
{
    Json keys = Json::object();
    for (const auto& [key, entries] : pools)
        keys[toStd(key)] = toStd(html(entries));
    Json file = Json::object();
    file["pkeys"] = keys;
    return dumpJson(file);
}

// Opens the key vault, so that signature IDs can be made.
void unlockKeys(AppState& state)
{
    // Empty means no answer yet, which keeps a slow unlock apart from a refused one. The
    // assertions end this helper but not the calling test.
    std::optional<bool> open;
    state.notes().unlockKeys([&](const Status& status) { open = status.isOk(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.has_value(); }, 5000));
    ASSERT_TRUE(*open);
}

class CommentsBrowser : public NotesFixture
{
protected:
    // John 3 (a verse pool with two comments, a chapter pool) and Genesis 1 (an undated comment).
    void serveComments()
    {
        // The index names each book as language/book, and each one named here has a route below
        // under the same two parts.
        server.route(kIndex, 200, R"({"books":{"en/john":{"at":"1"},"en/genesis":{"at":"1"}}})");
        server.route(
            u"/appdata/v1/comments/en/john.json"_s, 200,
            bookFile(
                {{kVerse,
                  {{u"1111111111111111"_s, u"God so loved"_s, u"2026-12-02T08:05:00Z"_s, u"en"_s, u"ann123456"_s},
                   {u"2222222222222222"_s, u"Tanto amó"_s, u"2026-12-01T20:00:00Z"_s, u"es"_s, u"bob987"_s, u"Bob"_s}}},
                 {kChapter,
                  {{u"3333333333333333"_s, u"Night talk"_s, u"2026-12-02T07:00:00Z"_s, u"en"_s, u"bob987"_s, {}}}}}));
        // The empty time puts this entry under the "Undated" heading, and the empty who value
        // leaves it without a person.
        server.route(
            u"/appdata/v1/comments/en/genesis.json"_s, 200,
            bookFile({{kGenesis, {{u"4444444444444444"_s, u"In the beginning"_s, {}, u"en"_s, {}, u"Ann"_s}}}}));
        // Set by the callback whether the pull worked or failed, so the wait ends on either and
        // the next assertion tells them apart.
        std::optional<bool> pulled;
        test::NotesAccess::community(state->notes())
            ->comments()
            .pull({u"en"_s}, {}, false, [&](const Result<PullReport>& r) { pulled = r.isOk(); });
        ASSERT_TRUE(waitUntil([&] { return pulled.has_value(); }, 20000));
        ASSERT_TRUE(*pulled);
        // A page that is already open learns of the stored comments through the signal this
        // raises.
        state->notes().announceCommentMoves();
    }
    // May be called again in one test once the earlier page is deleted: the mount and the layout
    // are made the first time and reused after that.
    CommentsScreen* open()
    {
        if (!scope)
            mount();
        screen = new CommentsScreen(noteSourcesOf(*state), context);
        // A widget takes one layout, so a second page joins the existing one.
        if (!context->layout())
            new QVBoxLayout(context);
        context->layout()->addWidget(screen);
        screen->show();
        // Lets the show and layout events run, so that sizes and visibility can be read as soon as
        // this returns.
        QCoreApplication::processEvents();
        return screen;
    }
    CommentsModel& model() { return screen->list()->commentsModel(); }
    // Headings as "= day", comments by hash, in row order.
    QStringList rows()
    {
        QCoreApplication::processEvents();
        QStringList out;
        // One character is enough to tell the served comments apart, since their hashes are runs
        // of different digits: 1111111111111111 becomes "1".
        for (int r = 0; r < model().rowCount(); ++r)
            out << (model().isHeading(r) ? u"= "_s + model().heading(r) : model().entryAt(r)->comment.hash.left(1));
        return out;
    }
    // Searches the rows made so far and gives -1 when the hash is not among them, which tests also
    // use as proof that a comment is gone.
    int rowOf(const QString& hash)
    {
        // A heading row has no entry, so the pointer is checked before the hash is read.
        for (int r = 0; r < model().rowCount(); ++r)
            if (const PooledComment* e = model().entryAt(r); e && e->comment.hash == hash)
                return r;
        return -1;
    }
    QString count() { return find<QLabel>(u"comments-count"_s)->text(); }
    // Rows are drawn by the delegate and have no child widgets to click, so the point is worked
    // out from the delegate's own layout of the row: the middle of the person tag or of the text.
    void tapRow(const QString& hash, bool onTag = false)
    {
        const int row = rowOf(hash);
        ASSERT_GE(row, 0) << hash.toStdString();
        CommentsList* list = screen->list();
        // The rectangle read next is in viewport coordinates, so the row has to be scrolled into
        // view first or the click would land outside.
        list->scrollTo(model().index(row));
        const QRect rect = list->visualRect(model().index(row));
        // Holds as long as the list uses a CommentRowDelegate; the cast itself checks nothing.
        auto* delegate = static_cast<CommentRowDelegate*>(list->itemDelegate());
        const CommentRowParts parts = delegate->partsOf(model().lookAt(row), rect, list->font());
        const QPoint at = onTag ? parts.tag.center() : parts.text.center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Owned by context once it is in the layout. It points to the latest page, so a test that
    // wants a second one deletes the first before calling open().
    CommentsScreen* screen = nullptr;
};

// Nothing is served here, so the cache is empty. The count still reads 0 while a separate label
// says there is none, and the person chip stays away because no person filter is set.
TEST_F(CommentsBrowser, ShowsTheChipsAndNoneWithAnEmptyCache)
{
    open();
    EXPECT_TRUE(shown(u"comments-chip-all"_s));
    EXPECT_TRUE(find<QPushButton>(u"comments-chip-all"_s)->isChecked());
    EXPECT_FALSE(shown(u"comments-chip-person"_s));
    EXPECT_EQ(count(), u"0 comments on this device, newest first"_s);
    EXPECT_TRUE(shown(u"comments-none"_s));
}

TEST_F(CommentsBrowser, TheChipsAndTheCountTakeANewTheme)
{
    open();
    // Both themes are applied in turn to one living page, so a colour taken once at construction
    // would fail in at least one round.
    for (const ThemeMode theme : {ThemeMode::Dark, ThemeMode::Light}) {
        const bool dark = theme == ThemeMode::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        const ThemeColors& colors = dark ? darkColors() : lightColors();
        // Set on the outer widget and inherited by the page below it.
        scope->setPalette(paletteFor(theme));
        QCoreApplication::processEvents();
        // The chosen chip's fill in the theme's container colour.
        const QImage chosen = find<QPushButton>(u"comments-chip-all"_s)->grab().toImage();
        // Sampled near the top edge at mid width, above the label text. Lightness runs from 0 to
        // 255 and must be less than 12 away from the theme's; hue is not compared.
        const QColor fill = chosen.pixelColor(chosen.width() / 2, 3);
        EXPECT_LT(std::abs(fill.lightness() - colors.secondaryContainer.lightness()), 12) << fill.name().toStdString();
        EXPECT_EQ(find<QLabel>(u"comments-count"_s)->palette().color(QPalette::WindowText), colors.onSurfaceVariant);
    }
}

// Four comments under three headings make seven rows. Order goes by time across pools: 08:05 from
// the verse pool comes before 07:00 from the chapter pool, then 20:00 of the day before, and the
// undated one last.
TEST_F(CommentsBrowser, ListsTheCacheUnderItsDaysAndOpensPlaces)
{
    open();
    serveComments();
    ASSERT_TRUE(waitUntil([&] { return model().entryCount() == 4; }));
    EXPECT_EQ(count(), u"4 comments on this device, newest first"_s);
    EXPECT_EQ(rows(),
              (QStringList{u"= 2026-12-02"_s, u"1"_s, u"3"_s, u"= 2026-12-01"_s, u"2"_s, u"= Undated"_s, u"4"_s}));
    // The clock is the time part of 2026-12-02T08:05:00Z, the tag is the who value and the
    // language code is put in capitals.
    const CommentLook& verse = model().lookAt(rowOf(u"1111111111111111"_s));
    EXPECT_EQ(verse.place, u"John 3:16"_s);
    EXPECT_EQ(verse.clock, u"08:05"_s);
    EXPECT_EQ(verse.tag, u"ann123456"_s);
    EXPECT_EQ(verse.lang, u"EN"_s);
    EXPECT_EQ(model().lookAt(rowOf(u"3333333333333333"_s)).author, u"anon"_s);
    EXPECT_EQ(model().lookAt(rowOf(u"3333333333333333"_s)).place, u"John 3"_s);
    EXPECT_EQ(model().lookAt(rowOf(u"4444444444444444"_s)).place, u"Genesis 1"_s);

    // A verse comment previews the verse and keeps the tab.
    state->view().setTab(Tab::More);
    // The tab was set to More just before, so a jump to the reader would show up in the check that
    // follows.
    tapRow(u"1111111111111111"_s);
    ASSERT_TRUE(waitUntil([&] { return shown(u"ref-preview"_s); }));
    EXPECT_EQ(state->view().tab(), Tab::More);
    find<QWidget>(u"ref-preview"_s)->close();

    // A chapter comment opens the reader at its verse 1.
    tapRow(u"3333333333333333"_s);
    EXPECT_EQ(state->view().tab(), Tab::Reader);
    // Books are numbered from Genesis as 1, which makes John 43.
    EXPECT_EQ(state->reading().book(), 43);
    EXPECT_EQ(state->reading().chapter(), 3);
}

TEST_F(CommentsBrowser, NarrowsByLanguagePersonAndMine)
{
    open();
    serveComments();
    ASSERT_TRUE(waitUntil([&] { return model().entryCount() == 4; }));
    // Language chips come from the cached comments, so Spanish is offered because one entry has
    // it.
    ASSERT_TRUE(shown(u"comments-chip-lang-es"_s));
    EXPECT_EQ(find<QPushButton>(u"comments-chip-lang-es"_s)->text(), u"ES"_s);

    // The chip is a toggle: the first click leaves the one Spanish comment, the second brings back
    // all four.
    click(u"comments-chip-lang-es"_s);
    EXPECT_EQ(count(), u"1 comments on this device, newest first"_s);
    EXPECT_TRUE(find<QPushButton>(u"comments-chip-lang-es"_s)->isChecked());
    EXPECT_TRUE(shown(u"comments-chip-lang-en"_s)); // every language stays offered
    click(u"comments-chip-lang-es"_s);
    EXPECT_EQ(count(), u"4 comments on this device, newest first"_s);

    // Bob's person tag narrows to Bob; the person chip clears it.
    tapRow(u"2222222222222222"_s, true);
    // The filter goes by the who value and not by the name. bob987 wrote one comment as "Bob" in
    // Spanish and one without a name in English, hence the count of 2.
    EXPECT_EQ(state->view().commentFilters().who, u"bob987"_s);
    EXPECT_EQ(count(), u"2 comments on this device, newest first"_s);
    ASSERT_TRUE(shown(u"comments-chip-person"_s));
    EXPECT_EQ(find<QPushButton>(u"comments-chip-person"_s)->text(), u"#bob987"_s);
    // All is checked while nothing narrows the list, so setting a person unchecks it.
    EXPECT_FALSE(find<QPushButton>(u"comments-chip-all"_s)->isChecked());
    click(u"comments-chip-person"_s);
    EXPECT_EQ(count(), u"4 comments on this device, newest first"_s);

    // Mine with no own entries says none although others' comments exist.
    click(u"comments-chip-mine"_s);
    EXPECT_EQ(count(), u"0 comments on this device, newest first"_s);
    EXPECT_TRUE(shown(u"comments-none"_s));
    // The filters outlive the page.
    delete screen;
    // The new page reads its chips from the view state, where the last click left "mine" set.
    open();
    EXPECT_TRUE(find<QPushButton>(u"comments-chip-mine"_s)->isChecked());
    // All drops the filter, and the comments come back from the cache without another pull.
    click(u"comments-chip-all"_s);
    EXPECT_EQ(count(), u"4 comments on this device, newest first"_s);
}

TEST_F(CommentsBrowser, KeysWalkTheChipsAndRowsAndOpenTheRemoveSheet)
{
    open();
    serveComments();
    ASSERT_TRUE(waitUntil([&] { return model().entryCount() == 4; }));
    auto* all = find<QPushButton>(u"comments-chip-all"_s);
    // Arrow keys move the focus along the chips without choosing them; Space does the choosing.
    all->setFocus();
    QTest::keyClick(all, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(u"comments-chip-messages"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(u"comments-chip-mine"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // The focus is back on the messages chip. The first Space puts the messages view in place and
    // the second removes it, after which messages() is null again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(screen->messages() != nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(screen->messages(), nullptr);

    CommentsList* list = screen->list();
    list->setFocus();
    // Tab steps from comment to comment and passes over headings. The rows are heading, 1, 3,
    // heading, 2, heading, 4, so three Tabs reach rows 1, 2 and 4, and Backtab returns to row 2.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(list->currentIndex().row(), rowOf(u"1111111111111111"_s));
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(list->currentIndex().row(), rowOf(u"3333333333333333"_s));
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(list->currentIndex().row(), rowOf(u"2222222222222222"_s));
    QTest::keyClick(list, Qt::Key_Backtab);
    EXPECT_EQ(list->currentIndex().row(), rowOf(u"3333333333333333"_s));
    // The current row of another reader carries the real flag.
    ASSERT_NE(list->flag(), nullptr);
    // The flag's name ends in the hash of its comment, which proves that it belongs to the current
    // row and not to the one left before.
    EXPECT_EQ(list->flag()->objectName(), u"remove-3333333333333333"_s);
    // The Menu key opens the same sheet that the flag opens.
    QTest::keyClick(list, Qt::Key_Menu);
    ASSERT_TRUE(waitUntil([&] { return shown(u"remove-here"_s); }));
    click(u"remove-here"_s);
    // Hiding one comment takes it out of the model, so the count drops from 4 to 3.
    ASSERT_TRUE(waitUntil([&] { return model().entryCount() == 3; }));
    EXPECT_EQ(rowOf(u"3333333333333333"_s), -1);

    list->setFocus();
    // The row is looked up again because the removal moved the rows below it up.
    list->setCurrentIndex(model().index(rowOf(u"4444444444444444"_s)));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(state->view().tab(), Tab::Reader);
    EXPECT_EQ(state->reading().book(), 1);
}

// The page has to follow announced changes, and an announcement with nothing behind it must stay
// silent.
TEST_F(CommentsBrowser, FollowsTheCommentsSignalAndNotEveryNotice)
{
    open();
    QSignalSpy comments(&state->notes(), &Notes::commentsChanged);
    // Writes a pool straight into the store, with no server and no pull.
    test::NotesAccess::store(state->notes())
        ->putPools(
            u"en"_s,
            {{kVerse,
              html({{u"5555555555555555"_s, u"Written in"_s, u"2026-12-03T09:00:00Z"_s, u"en"_s, {}, u"Ann"_s}})}});
    state->notes().announceCommentMoves();
    // Checked without running the event loop, so the signal has to come during the announcement
    // itself.
    EXPECT_EQ(comments.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return model().entryCount() == 1; }));
    state->notes().announceCommentMoves(); // nothing moved: nothing more is said
    EXPECT_EQ(comments.count(), 1);
}

TEST_F(CommentsBrowser, ShowsTheSameRowsWhetherTheCacheWasParsedAheadOrNot)
{
    const QStringList expected{u"= 2026-12-02"_s, u"1"_s, u"3"_s, u"= 2026-12-01"_s, u"2"_s, u"= Undated"_s, u"4"_s};
    state->user()->db().useWriteAhead(); // as the program keeps the file
    CommunityStore& store = *test::NotesAccess::store(state->notes());
    std::optional<bool> kept;
    // Clears the last answer first, since this runs twice and the second wait would otherwise pass
    // at once on the first round's value.
    const auto parseAhead = [&] {
        kept.reset();
        store.parseOnWorker(state.get(), CommunityStore::preferredLanguages(state->primary(), state->parallel()),
                            [&kept](bool k) { kept = k; });
    };

    // Parsed ahead on the worker, then opened.
    serveComments();
    // First order of events: the worker has finished before a page exists.
    parseAhead();
    ASSERT_TRUE(waitUntil([&] { return kept.has_value(); }));
    EXPECT_TRUE(*kept);
    open();
    EXPECT_EQ(rows(), expected);
    delete screen;

    // Opened while the worker reads a cache nobody parsed yet: the page parses what it needs,
    // and the worker's answer, kept beside it, changes nothing.
    store.clearComments();
    // The cache was emptied just above, so the same comments have to be pulled again for this
    // round.
    serveComments();
    parseAhead();
    // Opened without waiting for the worker, so the rows must be right whichever of the two is
    // done first.
    open();
    EXPECT_EQ(rows(), expected);
    ASSERT_TRUE(waitUntil([&] { return kept.has_value(); }));
    EXPECT_TRUE(*kept);
    // The worker's answer is in by now, and an announcement after it must not add, drop or reorder
    // rows.
    state->notes().announceCommentMoves();
    EXPECT_EQ(rows(), expected);
    // A third page is built with the worker's result already kept.
    delete screen;
    open();
    EXPECT_EQ(rows(), expected);
    // None of these rounds may put a message before the user.
    EXPECT_TRUE(said().isEmpty());
}

// Uses the model alone, without a state or server. 700 entries at 50 a day give 14 headings, so
// the full list has 714 rows.
TEST(CommentsRows, AreMadeAStretchAtATimeWithOneHeadingPerDay)
{
    // 700 entries, a new day every 50, so that days run across the stretches.
    QList<PooledComment> entries;
    QStringList whole;
    for (int i = 0; i < 700; ++i) {
        PooledComment entry;
        entry.poolKey = kVerse;
        entry.comment.hash = QString::number(i);
        // Integer division gives the day: entries 0 to 49 are "day 0", 50 to 99 are "day 1", up to
        // "day 13".
        entry.comment.at = u"day %1"_s.arg(i / 50);
        if (i % 50 == 0)
            whole << u"= "_s + entry.comment.at;
        whole << entry.comment.hash;
        entries << entry;
    }
    CommentsModel model;
    // The first function gives the day an entry is listed under, and the text after it heads
    // entries that have none. The last one builds a row's look, which is left blank here because
    // just order and headings are checked.
    model.setEntries(
        entries, [](const PooledComment& entry) { return entry.comment.at; }, u"Undated"_s,
        [](const PooledComment&) { return CommentLook{}; });
    const auto listed = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << (model.isHeading(r) ? u"= "_s + model.heading(r) : model.entryAt(r)->comment.hash);
        return out;
    };
    // The entry count covers the whole list from the start, while the row count covers what has
    // been made so far. Code that needs a total must use the first.
    EXPECT_EQ(model.entryCount(), 700);
    EXPECT_LT(model.rowCount(), 200);
    // The rows made so far must be an exact beginning of the full list, headings included.
    EXPECT_EQ(listed(), whole.mid(0, listed().size()));

    // Walking down past the last row made makes the next stretch.
    CommentsList list(model, {}, {});
    list.setCurrentIndex(model.index(model.rowCount() - 1));
    const int before = model.rowCount();
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_GT(model.rowCount(), before);
    // Each hash is the entry's own position, so the first entry of the second stretch carries the
    // size of the first stretch as its hash.
    EXPECT_EQ(model.entryAt(list.currentIndex().row())->comment.hash, QString::number(CommentsModel::firstEntries));
    // Makes the remaining stretches. The comparison after it would fail if a day that crosses a
    // border got its heading twice.
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(listed(), whole);
}

TEST_F(CommentsBrowser, DraftsListEveryNoteWithItsStateAndOpenItsPlace)
{
    UserStore& user = *state->user();
    // The returned id is the ending of the row's object names, such as "draft-place-" and the
    // number.
    const qint64 verse = user.addNote(Ref{43, 3, 16}, u"en"_s, u"Loved"_s, u"notes"_s, u"verse"_s);
    // Chapter 0 and verse 0 stand for the book as a whole, so the place reads "Genesis" with no
    // number.
    const qint64 book = user.addNote(Ref{1, 0, 0}, u"en"_s, u"Beginnings"_s, u"Overview"_s, u"book"_s);
    open();
    click(u"comments-chip-drafts"_s);
    EXPECT_EQ(count(), u"2 notes on this device, newest first"_s);
    ASSERT_TRUE(shown(u"draft-"_s + QString::number(verse)));
    EXPECT_EQ(find<QLabel>(u"draft-place-"_s + QString::number(verse))->text(), u"John 3:16"_s);
    EXPECT_EQ(find<QLabel>(u"draft-place-"_s + QString::number(book))->text(), u"Genesis"_s);
    // Turning Drafts on leaves All checked, unlike a person filter.
    EXPECT_TRUE(find<QPushButton>(u"comments-chip-all"_s)->isChecked());

    // Mine turns Drafts off again.
    QTest::mouseClick(find<QWidget>(u"draft-"_s + QString::number(verse)), Qt::LeftButton);
    // A verse draft goes straight to the reader, where a verse comment would open a preview.
    EXPECT_EQ(state->view().tab(), Tab::Reader);
    EXPECT_EQ(state->reading().book(), 43);
    click(u"comments-chip-mine"_s);
    EXPECT_FALSE(state->view().commentFilters().drafts);
    EXPECT_FALSE(shown(u"draft-"_s + QString::number(verse)));
}

// Shows the messages view by itself, without the page and chips around it.
class Messages : public NotesFixture
{
protected:
    // Returns without running events, so a caller can still watch the view from its earliest
    // state.
    MessagesView* open()
    {
        if (!scope)
            mount();
        view = new MessagesView(noteSourcesOf(*state), context);
        if (!context->layout())
            new QVBoxLayout(context);
        context->layout()->addWidget(view);
        view->show();
        return view;
    }
    MessagesView* view = nullptr;
};

TEST_F(Messages, OfflineWithNoneSaysNoneAtOnceAndAsksNothing)
{
    unlockKeys(*state);
    // With a signature ID there is a message box that could be asked for, so the silence checked
    // below comes from offline mode.
    state->notes().newSignatureId();
    state->settings().setSwitch(Setting::OfflineMode, true);
    open();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown(u"msgs-none"_s));
    EXPECT_FALSE(view->busy());
    // Checks both ends: no request was listed in the program and none reached the server.
    EXPECT_TRUE(RequestList::instance().lines().isEmpty());
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(Messages, FetchesWithAProgressBarThenShowsCards)
{
    mount();
    unlockKeys(*state);
    const std::optional<AuthorId> id = state->notes().newSignatureId();
    ASSERT_TRUE(id);
    // 90 letters, longer than a card's subject line: it is cut to 80 and an ellipsis is added.
    const qint64 kept = state->user()->addNote(Ref{43, 3, 16}, u"en"_s, QString(90, u'n'), u"notes"_s, u"verse"_s);
    NoteChange change;
    // Ties the stored note to message m1, which carries the same nid. Message m2 names a nid that
    // no note has.
    change.nid = u"nid-kept"_s;
    state->user()->updateNote(kept, change);
    LocalHttpServer::Reply reply;
    // Holds the answer back for 300 ms, so that the busy state lasts long enough to be seen.
    reply.delayMs = 300;
    // The three differ in their time: a full timestamp, a bare day, and "x", which is no date and
    // must leave the day label empty.
    reply.body =
        R"({"messages":[)"
        R"({"id":"m1","at":"2026-12-02T08:00:00Z","kind":"note","nid":"nid-kept","page":"john/3/16","decision":"kept"},)"
        R"({"id":"m2","at":"2026-12-01","kind":"note","nid":"gone","page":"genesis/1","decision":"removed","reason":"<b>spam</b>"},)"
        R"({"id":"m3","at":"x","kind":"request","decision":"restored"}]})";
    // The path is derived from the signature's fingerprint, so the reply is found just when the
    // view asks for this ID's box.
    server.route(u"/appdata/v1/messages/"_s + messageBoxId(id->fingerprint) + u".json"_s, reply);
    open();
    // Waits for busy before waiting for its end; otherwise the second wait could pass before the
    // fetch had begun.
    ASSERT_TRUE(waitUntil([&] { return view->busy(); }));
    EXPECT_TRUE(shown(u"msgs-progress"_s));
    EXPECT_FALSE(shown(u"msgs-none"_s));
    ASSERT_TRUE(waitUntil([&] { return !view->busy(); }));
    EXPECT_FALSE(shown(u"msgs-progress"_s));
    ASSERT_TRUE(shown(u"msg-m1"_s));
    EXPECT_EQ(find<QLabel>(u"msg-title-m1"_s)->accessibleName(), u"John 3:16"_s);
    EXPECT_EQ(find<QLabel>(u"msg-day-m1"_s)->text(), u"2026-12-02"_s);
    EXPECT_EQ(find<QLabel>(u"msg-subject-m1"_s)->accessibleName(), QString(80, u'n') + u"\u2026"_s);
    EXPECT_EQ(find<QLabel>(u"msg-decision-m1"_s)->text(), u"Kept"_s);
    // About a note no longer in the outbox: no subject. The site's markup stays text.
    EXPECT_EQ(findAny<QLabel>(u"msg-subject-m2"_s), nullptr);
    EXPECT_EQ(find<QLabel>(u"msg-reason-m2"_s)->text(), u"<b>spam</b>"_s);
    EXPECT_EQ(find<QLabel>(u"msg-reason-m2"_s)->textFormat(), Qt::PlainText);
    ASSERT_TRUE(shown(u"msg-m3"_s));
    // This message has no page to name, so its title comes from its kind.
    EXPECT_EQ(find<QLabel>(u"msg-title-m3"_s)->accessibleName(), u"Your request to remove a note"_s);
    EXPECT_EQ(find<QLabel>(u"msg-day-m3"_s)->text(), QString());
    EXPECT_EQ(find<QLabel>(u"msg-decision-m3"_s)->text(), u"Restored"_s);
    // Showing the cards is enough to mark them as read.
    EXPECT_EQ(state->notes().unreadMessages(), 0);
}

TEST_F(CommentsBrowser, TheMessagesChipCountsUnreadUntilShown)
{
    mount();
    unlockKeys(*state);
    const std::optional<AuthorId> id = state->notes().newSignatureId();
    ASSERT_TRUE(id);
    // Puts one unread message into local storage without a fetch, and offline mode then keeps the
    // opened page from asking for more.
    MessageBox(*state->user()).keep(parseMessages(R"({"messages":[{"id":"m1","at":"2026-12-02","decision":"kept"}]})"));
    state->settings().setSwitch(Setting::OfflineMode, true);
    open();
    EXPECT_EQ(find<QPushButton>(u"comments-chip-messages"_s)->text(), u"Messages from Quillfold (1)"_s);
    click(u"comments-chip-messages"_s);
    ASSERT_TRUE(waitUntil([&] { return shown(u"msg-m1"_s); }));
    // The count belongs to the comment list and gives way while messages are shown.
    EXPECT_FALSE(shown(u"comments-count"_s));
    ASSERT_TRUE(waitUntil([&] { return state->notes().unreadMessages() == 0; }));
    // The chip's label is waited for separately, as it may change a moment after the unread number
    // does.
    EXPECT_TRUE(waitUntil(
        [&] { return find<QPushButton>(u"comments-chip-messages"_s)->text() == u"Messages from Quillfold"_s; }));
}

} // namespace
