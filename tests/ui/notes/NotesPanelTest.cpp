/*
 * Drives the notes panel through real pages: notes are typed, saved, published and matched with
 * the site's comment files, and comments are drawn, hidden and ordered. NotesPanels mounts a page
 * stack in the fixture's window; openVerse() pushes a verse page and leave() pops it. Tests act
 * through widget keys, then check both the page and the user store. Much of the drawing happens in
 * later turns of the event loop, so a check that follows a change often has to wait for it.
 */
#include "ui/notes/NotesPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest/qtestspontaneevent.h>

#include "NotesFixture.h"
#include "community/Community.h"
#include "community/CommunityStore.h"
#include "community/Hiding.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "main/pages/notes/NoteOpeners.h"
#include "main/pages/verse/VersePageOpener.h"
#include "platform/Json.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "support/NotesAccess.h"
#include "ui/notes/CappedTextEdit.h"
#include "ui/notes/PlaceNotesScreen.h"
#include "ui/notes/comments/CommentText.h"
#include "ui/notes/publish/PublishScreen.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageStack.h"
#include "ui/verse/VersePageScreen.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

// The key of one pool: the place as slug, chapter and verse, then the section after the hash sign.
// The section part equals the anchor that a note saved on this verse gets by default.
const QString kJohn316 = u"Bible/john/3/16#Discussion_/_Insights"_s;
// The index names the books that have comments, and each book has a file of its own. Tests route
// both paths on the local server.
const QString kIndex = u"/appdata/v1/comments/index.json"_s;
const QString kJohnFile = u"/appdata/v1/comments/en/john.json"_s;

// One entry of a pool as the site's comment files hold it.
QString entryHtml(const QString& hash, const QString& author, const QString& text, const QString& nid = {},
                  const QString& fp = {})
{
    // The text goes in as HTML, so angle brackets have to be escaped by the caller. The
    // placeholders are not in reading order: the text is %3, while fp and nid fill %4 and %5 in
    // the attributes before it.
    return u"<li class=\"ci-entry\" data-hash=\"%1\" data-author=\"%2\" data-kfp=\"%4\" data-nid=\"%5\" "
           u"data-orig=\"\"><span class=\"ci-text\">%3</span></li>"_s.arg(hash, author, text, fp, nid);
}

// Wraps one pool as a book's comment file: an object whose "pkeys" maps the pool key to the HTML
// of its entries.
QByteArray bookFile(const QString& poolKey, const QString& html)
{
    Json pools = Json::object();
    pools[toStd(poolKey)] = toStd(html);
    Json file = Json::object();
    file["pkeys"] = pools;
    return dumpJson(file);
}

class NotesPanels : public NotesFixture
{
protected:
    // Adds a page stack to the fixture's window. A skip in the base SetUp() ends only that call,
    // so it is checked here before the state and the window are used.
    void SetUp() override
    {
        NotesFixture::SetUp();
        if (IsSkipped())
            return;
        mount();
        stack = new PageStack(new QWidget, context);
        context->setLayout(new QVBoxLayout);
        context->layout()->addWidget(stack);
    }
    // Pushes the verse page of the unit that holds the place. The assertion ends this helper
    // alone; a test that goes on after a failure would look at the page below.
    void openVerse(const Ref& place)
    {
        const std::optional<Unit> unit = state->databases().lang(u"en"_s)->unitAt(place);
        ASSERT_TRUE(unit.has_value());
        openVersePage(stack->currentWidget(), *state, u"en"_s, *unit);
        // Several rounds, so that widgets shown by queued calls, and work which those calls queue
        // in turn, are in place before the test looks.
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }
    // Pops the page and carries out pending deleteLater() calls at once. processEvents() does not
    // promise to run those, and an old page left alive could mix with the next one.
    void leave()
    {
        stack->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CappedTextEdit* editor() { return inPage<CappedTextEdit>(u"note-editor"_s); }
    // Finds a widget in the top page of the stack that is not hidden there, even when it is
    // scrolled out of sight. Unlike find(), it returns null without failing the test, so it can
    // also prove that something is absent.
    template <typename T = QWidget> T* inPage(const QString& key)
    {
        // Widgets added to a shown layout are shown by a queued call.
        QCoreApplication::processEvents();
        for (T* found : stack->currentWidget()->findChildren<T*>(key))
            if (found->isVisibleTo(stack->currentWidget()))
                return found;
        return nullptr;
    }
    // The message of the shown page (the verse page has a messenger of its own).
    QString saidHere()
    {
        Messenger* host = Messenger::of(stack->currentWidget());
        return host ? host->text() : QString();
    }
    // The label must be on the page, even if its text is empty; the result is used without a null
    // check.
    QString othersLine() { return inPage<QLabel>(u"notes-others-line"_s)->text(); }

    PageStack* stack = nullptr;
};

// Follows one note through its states: draft on saving, ready when ticked, sent after publishing
// and published once the site lists it. The status is read from the store again at each step,
// because the note held here is a copy.
TEST_F(NotesPanels, ANoteWrittenOnJohnThreeSixteenIsPublishedAndThenShownAsAComment)
{
    openVerse(Ref{43, 3, 16});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(inPage<QComboBox>(u"note-section"_s)->currentData().toString(), u"Discussion_/_Insights"_s);
    EXPECT_EQ(inPage(u"note-kjv-target"_s), nullptr);
    editor()->setFocus();
    // The spaces at both ends are typed on purpose: the stored text must come out as "For God so
    // loved".
    QTest::keyClicks(editor(), u"  For God so loved  "_s);
    // Ctrl+Return saves the note just as the save button does.
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    const QList<OutboxNote> notes = state->user()->notes(Ref{43, 3, 16});
    ASSERT_EQ(notes.size(), 1);
    const OutboxNote note = notes.first();
    EXPECT_EQ(note.text, u"For God so loved"_s);
    EXPECT_EQ(note.status.text(), u"draft"_s);
    EXPECT_EQ(note.anchor, u"Discussion_/_Insights"_s);
    EXPECT_EQ(note.level, u"verse"_s);
    EXPECT_TRUE(editor()->text().isEmpty());
    const QString id = QString::number(note.id);
    // The store has the note at once, but its row appears after the panel has redrawn, hence the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return inPage(u"my-note-"_s + id) != nullptr; }));

    // Ticked here, published from the publish screen, signed and sent. The tick keeps the focus
    // through the refresh it causes.
    inPage<QCheckBox>(u"note-tick-"_s + id)->setFocus();
    inPage<QCheckBox>(u"note-tick-"_s + id)->click();
    EXPECT_EQ(state->user()->note(note.id)->status.text(), u"ready"_s);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == inPage(u"note-tick-"_s + id); }));
    // The route has to be in place before publishing starts, or the send would find no answer to
    // accept the note.
    server.route(u"/_c"_s, 200, R"({"ok":true})");
    inPage<QAbstractButton>(u"notes-publish"_s)->click();
    ASSERT_NE(qobject_cast<PublishScreen*>(stack->currentWidget()), nullptr);
    inPage<QLineEdit>(u"publish-name"_s)->setText(u"Ann"_s);
    click(u"publish-go"_s);
    // Nothing is sent yet: the posting terms come first, and agreeing to them lets the publishing
    // go on.
    ASSERT_TRUE(waitUntil([&] { return shown(u"posting-terms"_s); }));
    click(u"posting-terms-agree"_s);
    // The store changes in the course of a request, so the wait is longer than the usual five
    // seconds.
    ASSERT_TRUE(waitUntil([&] { return state->user()->note(note.id)->status.text() == u"sent"_s; }, 10000));
    EXPECT_EQ(server.requestCount(u"/_c"_s), 1);
    EXPECT_EQ(test::NotesAccess::community(state->notes())->author(), u"Ann"_s);
    ASSERT_TRUE(waitUntil([&] { return !inPage<QLabel>(u"publish-result"_s)->text().isEmpty(); }));
    // The three counts cover this run alone: one note went out and the server accepted it.
    EXPECT_EQ(inPage<QLabel>(u"publish-result"_s)->text(), u"Sent 1. Refused 0. Not delivered 0."_s);
    leave();

    // Once the site's comment file lists it, it is published and leaves "My notes".
    const OutboxNote sent = *state->user()->note(note.id);
    // The site now lists one book, and its file holds an entry with the note's own text, nid and
    // keyFp. That is what lets the check below find the note published and mark the comment as the
    // user's own.
    server.route(kIndex, 200, R"({"books":{"en/john":{"at":"1"}}})");
    server.route(kJohnFile, 200,
                 bookFile(kJohn316, entryHtml(u"4444444444444444"_s, u"Ann"_s, sent.text, sent.nid, sent.keyFp)));
    ASSERT_NE(inPage(u"notes-refresh"_s), nullptr);
    inPage<QAbstractButton>(u"notes-refresh"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return saidHere() == state->t(u"app.pub_checked"_s); }, 10000));
    EXPECT_EQ(state->user()->note(note.id)->status.text(), u"published"_s);
    // The same words move from one list to the other: the row under "My notes" goes, and a comment
    // card with the marks of an own comment takes its place.
    ASSERT_TRUE(waitUntil([&] { return inPage(u"comment-4444444444444444"_s) != nullptr; }));
    EXPECT_EQ(inPage(u"my-note-"_s + id), nullptr);
    EXPECT_NE(inPage(u"comment-yours-4444444444444444"_s), nullptr);
    EXPECT_NE(inPage(u"comment-edit-4444444444444444"_s), nullptr);

    // A site that does not answer: the check fails and the cache stays as it was.
    server.stop();
    inPage<QAbstractButton>(u"notes-refresh"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return saidHere() == state->t(u"app.pub_check_failed"_s); }, 10000));
    EXPECT_NE(inPage(u"comment-4444444444444444"_s), nullptr);
}

// Covers the unsaved text of the editor, which is kept per place and survives closing the page,
// and the shortest note that can be saved, which is two characters.
TEST_F(NotesPanels, TheDraftOutlivesThePageAndTooShortNotesAreRefused)
{
    openVerse(Ref{43, 3, 16});
    editor()->setFocus();
    QTest::keyClicks(editor(), u"half a thought"_s);
    // A notification keeps the text and the caret where they are.
    editor()->moveCursor(QTextCursor::Start);
    // The signals are sent by hand, with no change behind them, to make the panel refresh while
    // text is being written.
    Q_EMIT state->notes().notesChanged();
    Q_EMIT state->notes().commentsChanged();
    EXPECT_EQ(editor()->text(), u"half a thought"_s);
    EXPECT_EQ(editor()->textCursor().position(), 0);
    EXPECT_EQ(QApplication::focusWidget(), editor());
    leave();
    openVerse(Ref{43, 3, 16});
    EXPECT_EQ(editor()->text(), u"half a thought"_s);
    // Text made of spaces alone counts as no draft: after leaving, the stored entry is gone. Its
    // key is made of language, level and book.chapter.verse, here "en|verse|43.3.16".
    editor()->setPlainText(u"   "_s);
    leave();
    EXPECT_FALSE(state->notes().noteDraft(u"en|verse|43.3.16"_s).has_value());

    openVerse(Ref{43, 3, 16});
    EXPECT_TRUE(editor()->text().isEmpty());
    // The emoji takes two UTF-16 units in a QString, so its size() is 2, yet it must be refused
    // like the single letter. The length is therefore counted in whole characters.
    for (const QString& lone : {u"a"_s, u"\U0001F600"_s}) {
        SCOPED_TRACE(lone.toStdString());
        editor()->setPlainText(lone);
        click(u"note-save"_s);
        EXPECT_EQ(saidHere(), state->t(u"app.note_too_short"_s));
        // A refusal leaves the text in the editor, so the writer can go on from there.
        EXPECT_EQ(editor()->text(), lone);
    }
    EXPECT_TRUE(state->user()->notes(Ref{43, 3, 16}).isEmpty());
    // The emoji and the exclamation mark make two characters, just enough to be saved.
    editor()->setPlainText(u"\U0001F600!"_s);
    click(u"note-save"_s);
    EXPECT_EQ(state->user()->notes(Ref{43, 3, 16}).size(), 1);
}

// Turns the wheel over the section box and checks both sides: the page moves down and the chosen
// section stays. The note saved at the end proves that its anchor did not change either.
TEST_F(NotesPanels, TheWheelScrollsThePagePastTheSectionChoiceWithoutTurningIt)
{
    openVerse(Ref{43, 3, 16});
    auto* section = inPage<QComboBox>(u"note-section"_s);
    ASSERT_NE(section, nullptr);
    const QString before = section->currentData().toString();
    auto* scroll = stack->currentWidget()->findChild<QScrollArea*>(u"verse-body"_s);
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(section);
    const int top = scroll->verticalScrollBar()->value();
    // There must be room left below, or the page could not scroll and the check after the turns
    // would mean nothing.
    ASSERT_LT(top, scroll->verticalScrollBar()->maximum());
    // Turned down over the choice, the wheel would pick the next section. Handed in as the
    // window system does (not sent), so that an ignored turn goes on to the widgets around.
    const QPointF middle = section->rect().center();
    for (int turn = 0; turn < 3; ++turn) {
        // An angle of -120 is one notch of a common wheel towards the user, which scrolls down.
        QWheelEvent wheel(middle, section->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // The helper takes any event, in spite of its name. Without the spontaneous mark, Qt would
        // not pass an ignored wheel event on to the parent widgets, and the scroll area would not
        // get it.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(section, &wheel);
    }
    EXPECT_EQ(section->currentData().toString(), before);
    EXPECT_GT(scroll->verticalScrollBar()->value(), top);
    editor()->setPlainText(u"Whosoever believeth"_s);
    click(u"note-save"_s);
    const QList<OutboxNote> notes = state->user()->notes(Ref{43, 3, 16});
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().anchor, before);
}

// Goes through what the others' part of the panel shows: nothing yet, a comment beside a hidden
// one, hidden ones alone, and others' notes turned off.
TEST_F(NotesPanels, CommentsShowAsTextAndHiddenOnesAreCountedNotDrawn)
{
    openVerse(Ref{43, 3, 16});
    EXPECT_EQ(othersLine(), state->t(u"misc.no_content"_s));
    leave();

    // The first entry holds escaped tags. Read once as HTML they become the characters
    // <b>bold</b>, which must appear as text and not as bold type.
    test::NotesAccess::store(state->notes())
        ->putPools(u"en"_s, {{kJohn316, entryHtml(u"1111111111111111"_s, u"Ann"_s, u"&lt;b&gt;bold&lt;/b&gt; claim"_s) +
                                            entryHtml(u"2222222222222222"_s, u"Bob"_s, u"Hidden one"_s)}});
    Comment hidden;
    hidden.hash = u"2222222222222222"_s;
    // Hidden before the page opens, straight in the hiding list; the hash is enough to name the
    // comment. The second one is hidden through the notes state while the page is open, so there
    // the panel has to take the card away itself.
    test::NotesAccess::community(state->notes())->hiding().hideCommentHere(hidden);
    openVerse(Ref{43, 3, 16});
    auto* text = inPage<CommentText>(u"comment-text-1111111111111111"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), u"<b>bold</b> claim"_s);
    EXPECT_EQ(inPage(u"comment-2222222222222222"_s), nullptr);
    EXPECT_NE(inPage(u"remove-1111111111111111"_s), nullptr);
    EXPECT_TRUE(othersLine().isEmpty());

    // Only hidden comments: the section keeps its title, the others line stays empty.
    Comment shown;
    shown.hash = u"1111111111111111"_s;
    state->notes().hideCommentHere(shown);
    ASSERT_TRUE(waitUntil([&] { return inPage(u"comment-1111111111111111"_s) == nullptr; }));
    EXPECT_TRUE(othersLine().isEmpty());

    // With others' notes turned off: the line says so, and the refresh control stays only for
    // notes that were sent.
    state->notes().setShowOthersNotes(false);
    ASSERT_TRUE(waitUntil([&] { return othersLine() == state->t(u"app.others_off"_s); }));
    EXPECT_EQ(inPage(u"notes-refresh"_s), nullptr);
    const qint64 sent = state->user()->addNote(Ref{43, 3, 16}, u"en"_s, u"Sent one"_s, u"x"_s, u"verse"_s);
    NoteChange change;
    change.status = NoteStatus::Sent;
    // The note was added straight to the store. The change to "sent" goes through the notes state,
    // and the open panel then brings the refresh control back.
    state->notes().updateNote(sent, change);
    EXPECT_NE(inPage(u"notes-refresh"_s), nullptr);
}

// Checks a long list of 40 comments: all must be drawn, in pool order, and a redraw must leave no
// card twice.
TEST_F(NotesPanels, ManyCommentsAreAllDrawnInTheirOrderAfterTheFirstOnes)
{
    QString html;
    // Each hash is the number in hex, padded to 16 digits, so the cards can be found by number: 39
    // gives 0000000000000027.
    for (int i = 0; i < 40; ++i)
        html += entryHtml(u"%1"_s.arg(i, 16, 16, QChar(u'0')), u"Reader"_s, u"Comment %1"_s.arg(i));
    test::NotesAccess::store(state->notes())->putPools(u"en"_s, {{kJohn316, html}});
    openVerse(Ref{43, 3, 16});
    // The last card stands for the whole list, since the rows need not all be drawn in the first
    // turn.
    ASSERT_TRUE(waitUntil([&] { return inPage(u"comment-%1"_s.arg(39, 16, 16, QChar(u'0'))) != nullptr; }));
    // Each card must lie lower than the one before. Starting at -1 lets the first card sit at 0.
    int lastY = -1;
    for (int i = 0; i < 40; ++i) {
        QWidget* card = inPage(u"comment-%1"_s.arg(i, 16, 16, QChar(u'0')));
        ASSERT_NE(card, nullptr) << i;
        const int y = card->mapTo(stack->currentWidget(), QPoint(0, 0)).y();
        EXPECT_GT(y, lastY) << i;
        lastY = y;
    }
    // A change redraws the rows, each once.
    Comment hidden;
    hidden.hash = u"%1"_s.arg(5, 16, 16, QChar(u'0'));
    state->notes().hideCommentHere(hidden);
    ASSERT_TRUE(waitUntil([&] { return inPage(u"comment-%1"_s.arg(39, 16, 16, QChar(u'0'))) != nullptr; }));
    // The wait above can be met by a card from before the redraw, so a few more rounds let the
    // change finish before counting.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    int shownCards = 0;
    // The prefix "comment-0" picks out the cards, as all hashes here begin with 0; keys such as
    // "comment-text-" or "comment-yours-" have a letter there. One hidden out of 40 leaves 39, and
    // old rows left behind would raise the count.
    for (QWidget* card : stack->currentWidget()->findChildren<QWidget*>())
        if (card->objectName().startsWith(u"comment-0"_s) && card->isVisibleTo(stack->currentWidget()))
            ++shownCards;
    EXPECT_EQ(shownCards, 39);
}

// Checks the place notes of the chapter being read: the chapter and the book each have a notes
// panel, and the third tab lists verses that have comments.
TEST_F(NotesPanels, ThePlaceNotesOfJohnThreeHaveThreeTabs)
{
    state->reading().open(43, 3);
    openPlaceNotes(stack->currentWidget(), *state);
    auto* screen = qobject_cast<PlaceNotesScreen*>(stack->currentWidget());
    ASSERT_NE(screen, nullptr);
    QTabWidget* tabs = screen->tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), u"John 3"_s);
    EXPECT_EQ(tabs->tabText(1), u"John"_s);
    EXPECT_EQ(tabs->tabText(2), u"Verses"_s);
    EXPECT_NE(screen->findChild<QWidget*>(u"place-notes-no-verses"_s), nullptr);
    // Two panels for three tabs, because the verses tab holds a list and no panel.
    const QList<NotesPanel*> panels = screen->findChildren<NotesPanel*>();
    ASSERT_EQ(panels.size(), 2);
    // Sorted, so that the check does not depend on the order in which the panels are found. Parts
    // of a place that do not apply are 0: 43.0.0 is the book and 43.3.0 the chapter.
    QStringList keys = {panels.at(0)->draftKey(), panels.at(1)->draftKey()};
    keys.sort();
    EXPECT_EQ(keys, (QStringList{u"en|book|43.0.0"_s, u"en|chapter|43.3.0"_s}));
    // A chapter note goes to the chapter, verse 0.
    NotesPanel* chapter = panels.at(0)->draftKey().contains(u"chapter"_s) ? panels.at(0) : panels.at(1);
    // Both panels have an editor of this key, so the search starts at the chosen panel and not at
    // the screen.
    chapter->findChild<CappedTextEdit*>(u"note-editor"_s)->setPlainText(u"On the chapter"_s);
    chapter->save();
    ASSERT_EQ(state->user()->notesAt(u"chapter"_s, 43, 3).size(), 1);
    EXPECT_EQ(state->user()->notesAt(u"chapter"_s, 43, 3).first().kjv, (Ref{43, 3, 0}));
    leave();

    // One comment on John 3:16 is enough for verse 16 to get its button the next time the screen
    // opens.
    test::NotesAccess::store(state->notes())
        ->putPools(u"en"_s, {{kJohn316, entryHtml(u"1111111111111111"_s, u"Ann"_s, u"Yes"_s)}});
    openPlaceNotes(stack->currentWidget(), *state);
    // The former screen went with leave(), so the pointer has to be fetched again.
    screen = qobject_cast<PlaceNotesScreen*>(stack->currentWidget());
    EXPECT_EQ(screen->findChild<QWidget*>(u"place-notes-no-verses"_s), nullptr);
    auto* verse = screen->findChild<QAbstractButton*>(u"place-notes-verse-16"_s);
    ASSERT_NE(verse, nullptr);
    verse->click();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<VersePageScreen*>(stack->currentWidget()) != nullptr; }));
}

// Verse 0 of a psalm is its title. Notes saved on Psalm 3:0 and on 3:1 must both appear, whichever
// of the two places is opened.
TEST_F(NotesPanels, ThePsalmTitleAndItsFirstVerseShowEachOthersNotes)
{
    const qint64 title = state->user()->addNote(Ref{19, 3, 0}, u"en"_s, u"On the title"_s, u"x"_s, u"verse"_s);
    const qint64 first = state->user()->addNote(Ref{19, 3, 1}, u"en"_s, u"On verse one"_s, u"x"_s, u"verse"_s);
    openVerse(Ref{19, 3, 1});
    EXPECT_NE(inPage(u"my-note-"_s + QString::number(title)), nullptr);
    EXPECT_NE(inPage(u"my-note-"_s + QString::number(first)), nullptr);
    // Where the edition gives the title a unit of its own, it shows both as well.
    if (!state->databases().lang(u"en"_s)->unitAt(Ref{19, 3, 0}))
        return;
    // Reached when the edition has a unit for verse 0; the same two notes are then looked for from
    // the title's side.
    leave();
    openVerse(Ref{19, 3, 0});
    EXPECT_NE(inPage(u"my-note-"_s + QString::number(title)), nullptr);
    EXPECT_NE(inPage(u"my-note-"_s + QString::number(first)), nullptr);
}

} // namespace
