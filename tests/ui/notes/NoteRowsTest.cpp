/*
 * Builds note and comment cards inside a mounted window, works them with clicks and keys, and
 * compares what they show with what the stores then hold. Own notes live in the user store and
 * change there directly. Own comments on the site change through a request to the test server,
 * after which the community store holds an operation that waits for the site. Cards get a copy of
 * their note or comment, so the tests read the store again after an action.
 */
#include "ui/notes/NoteRows.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "NotesFixture.h"
#include "community/Community.h"
#include "community/CommunityStore.h"
#include "community/KeyVault.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "state/notes/Notes.h"
#include "state/settings/Settings.h"
#include "support/NotesAccess.h"
#include "ui/notes/MyNoteCard.h"
#include "ui/notes/comments/CommentCard.h"
#include "ui/notes/comments/CommentText.h"
#include "ui/shell/Messenger.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

// noteIn() files its notes under the same section, so notes and comments here belong to one place.
const Pool kPool{u"john/3/16"_s, u"Discussion_/_Insights"_s};

// The three empty fields are slug, chapter and verse; without them the part is plain text and
// makes no link.
CommentPart textPart(const QString& text)
{
    return CommentPart{text, std::nullopt, std::nullopt, std::nullopt};
}

// Adds a holder for the cards to the mounted window, and makers for notes, comments and signature
// IDs.
class NoteRows : public NotesFixture
{
protected:
    void SetUp() override
    {
        NotesFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // lines below would go on without a ready fixture.
        if (IsSkipped())
            return;
        mount();
        // The context owns the holder, and the holder owns the cards put into it, so tests need
        // not delete them.
        holder = new QWidget(context);
        new QVBoxLayout(holder);
        context->setLayout(new QVBoxLayout);
        context->layout()->addWidget(holder);
    }
    OutboxNote noteIn(const QString& status)
    {
        // The note is added first and then moved to the wanted status by an update. The returned
        // copy is read back afterwards, so it matches the stored record.
        const qint64 id = state->user()->addNote(Ref{43, 3, 16}, u"en"_s, u"God so loved"_s, kPool.section, u"verse"_s);
        NoteChange change;
        change.status = NoteStatus::fromText(status);
        state->user()->updateNote(id, change);
        return *state->user()->note(id);
    }
    template <typename T> T* card(T* made)
    {
        // Adding the card to the layout makes the holder its parent. It is shown at once, so a
        // test can use it without waiting for the event loop.
        holder->layout()->addWidget(made);
        made->show();
        return made;
    }
    Comment comment(const QString& hash, QList<CommentPart> parts, const QString& fp = {})
    {
        Comment c;
        c.hash = hash;
        c.author = u"Ann"_s;
        c.lang = u"en"_s;
        c.keyFp = fp;
        // The loop below must read `c.parts`, because `parts` is moved from here. `orig` becomes
        // the part texts joined in order.
        c.parts = std::move(parts);
        for (const CommentPart& part : c.parts)
            c.orig += part.text;
        return c;
    }

    // A new signature ID, with the keyring opened first.
    AuthorId newId()
    {
        bool opened = false;
        // The vault answers through a callback, so the ID is asked for only after the wait. The
        // flag is set whatever the status, and it lives on this stack frame until the wait ends.
        test::NotesAccess::store(state->notes())->vault().unlock([&](Status) { opened = true; });
        EXPECT_TRUE(waitUntil([&] { return opened; }));
        return test::NotesAccess::store(state->notes())->newAuthorId();
    }

    QWidget* holder = nullptr;
};

TEST_F(NoteRows, AnOwnCardOffersWhatItsStatusAllows)
{
    // `tick` says whether the card has a checkbox and `ticked` its state; `sendNow` and `undo` say
    // whether the button is there and whether a delete can be taken back.
    struct Case
    {
        const char* status;
        bool tick;
        bool ticked;
        bool sendNow;
        bool undo;
    };
    const Case cases[] = {
        {"draft", true, false, true, true},        {"ready", true, true, true, true},
        {"failed", true, true, true, true},        {"refused", true, false, false, false},
        {"removed", true, false, false, false},    {"sent", false, false, false, false},
        {"published", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const OutboxNote note = noteIn(QString::fromLatin1(c.status));
        const QString id = QString::number(note.id);
        auto* own = card(new MyNoteCard(noteSourcesOf(*state), note, holder, holder));
        auto* tick = own->findChild<QCheckBox*>(u"note-tick-"_s + id);
        EXPECT_EQ(tick != nullptr, c.tick);
        // The card has either the checkbox or the state icon, so the second must be absent just
        // when the first is present.
        EXPECT_EQ(own->findChild<QLabel*>(u"note-state-icon-"_s + id) != nullptr, !c.tick);
        if (tick) {
            EXPECT_EQ(tick->isChecked(), c.ticked);
        }
        EXPECT_EQ(own->findChild<QPushButton*>(u"note-send-now-"_s + id) != nullptr, c.sendNow);
        EXPECT_NE(own->findChild<QPushButton*>(u"note-share-"_s + id), nullptr);
        // Clears the message of the round before, so that the undo check below sees only what this
        // delete showed.
        messenger->dismiss();
        // The note goes at once, with no question first, even where no undo is offered.
        own->findChild<QToolButton*>(u"note-delete-"_s + id)->click();
        EXPECT_FALSE(state->user()->note(note.id).has_value());
        EXPECT_EQ(shown(u"deleted-undo"_s), c.undo);
        if (c.undo) {
            click(u"messenger-action"_s);
            // Undo brings back the record under its old id and with its old status, not a new note
            // with the same text.
            EXPECT_EQ(state->user()->note(note.id), note);
        }
        // Qt takes a deleted child out of its parent and layout, so the next round starts with an
        // empty holder.
        delete own;
    }
}

TEST_F(NoteRows, TickingAndEditingFollowTheStatus)
{
    const OutboxNote failed = noteIn(u"failed"_s);
    auto* own = card(new MyNoteCard(noteSourcesOf(*state), failed, holder, holder));
    // A failed note starts ticked, so this click unticks it and the status falls back to draft.
    own->findChild<QCheckBox*>(u"note-tick-"_s + QString::number(failed.id))->click();
    EXPECT_EQ(state->user()->note(failed.id)->status.text(), u"draft"_s);
    // A failed note has left the device once: tapping it does nothing.
    QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(shown(u"long-text"_s));

    const OutboxNote draft = noteIn(u"draft"_s);
    auto* editable = card(new MyNoteCard(noteSourcesOf(*state), draft, holder, holder));
    editable->setFocus();
    // With the card in focus, Space works the tick and Return opens the editor.
    QTest::keyClick(editable, Qt::Key_Space);
    EXPECT_EQ(state->user()->note(draft.id)->status.text(), u"ready"_s);
    QTest::keyClick(editable, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown(u"long-text-field"_s); }));
    // The same text after trimming changes nothing; a single code point is refused.
    const OutboxNote before = *state->user()->note(draft.id);
    find<QPlainTextEdit>(u"long-text-field"_s)->setPlainText(u"  God so loved "_s);
    click(u"long-text-save"_s);
    // Compares the records and not just the texts, so a save without a change must not touch the
    // status either.
    EXPECT_EQ(*state->user()->note(draft.id), before);
    QTest::keyClick(editable, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown(u"long-text-field"_s); }));
    // This emoji is two UTF-16 units but one code point, so a check by QString::size() would let
    // it through.
    find<QPlainTextEdit>(u"long-text-field"_s)->setPlainText(u"\U0001F600"_s);
    click(u"long-text-save"_s);
    EXPECT_EQ(said(), state->t(u"app.note_too_short"_s));
    QTest::keyClick(editable, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown(u"long-text-field"_s); }));
    find<QPlainTextEdit>(u"long-text-field"_s)->setPlainText(u"The world, loved"_s);
    click(u"long-text-save"_s);
    EXPECT_EQ(state->user()->note(draft.id)->text, u"The world, loved"_s);

    // Send now cannot be pressed while Offline is on.
    state->settings().setSwitch(Setting::OfflineMode, true);
    // A new card is built after the switch is set; the button is still there, only disabled.
    auto* offline = card(new MyNoteCard(noteSourcesOf(*state), *state->user()->note(draft.id), holder, holder));
    EXPECT_FALSE(offline->findChild<QPushButton*>(u"note-send-now-"_s + QString::number(draft.id))->isEnabled());
}

TEST_F(NoteRows, ACommentShowsItsTextAsTextAndLinksOnlyKnownBooks)
{
    // The second part names a known book and becomes a link; the slug "zed" is unknown, so the
    // fourth stays text.
    const Comment markup =
        comment(u"1111111111111111"_s, {textPart(u"<b>bold</b> see "_s), CommentPart{u"John 3:17"_s, u"john"_s, 3, 17},
                                        textPart(u" and "_s), CommentPart{u"Zed 1:1"_s, u"zed"_s, 1, 1}});
    // This local name hides the fixture's shown(), which is why the waits below call it through
    // `this`.
    auto* shown = card(new CommentCard(noteSourcesOf(*state), u"en"_s, kPool, markup, holder, holder));
    auto* body = shown->findChild<CommentText*>(u"comment-text-1111111111111111"_s);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->toPlainText(), u"<b>bold</b> see John 3:17 and Zed 1:1"_s);
    // One link, made from the known book's place; the unknown slug stays text.
    EXPECT_GE(body->linkPosition(0), 0);
    EXPECT_EQ(body->linkPosition(1), -1);
    // Qt writes bold text as font-weight:700 in its HTML, so its absence shows that the tags were
    // not taken as markup.
    EXPECT_FALSE(body->document()->toHtml().contains(u"font-weight:700"_s));
    EXPECT_EQ(shown->findChild<QLabel*>(u"comment-author-1111111111111111"_s)->text(), u"— Ann"_s);
    // The comment has no key fingerprint of the user's, so it can be removed but not edited.
    EXPECT_NE(shown->findChild<QToolButton*>(u"remove-1111111111111111"_s), nullptr);
    EXPECT_EQ(shown->findChild<QWidget*>(u"comment-edit-1111111111111111"_s), nullptr);

    // Clicking the link opens the verse preview.
    QTextCursor at(body->document());
    // Two characters past the link's start lies well inside its text, so the click does not land
    // on the edge.
    at.setPosition(body->linkPosition(0) + 2);
    // cursorRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // widget around it.
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, body->cursorRect(at).center());
    ASSERT_TRUE(waitUntil([&] { return this->shown(u"ref-preview"_s); }));

    Comment translated = comment(u"2222222222222222"_s, {textPart(u"Peace"_s)});
    translated.lang = u"es"_s;
    // One character over the tip's limit: the tip is cut to 300 and an ellipsis, while the dialog
    // opened by the chip shows all 301.
    translated.chip = QString(301, u'x');
    auto* chipped = card(new CommentCard(noteSourcesOf(*state), u"en"_s, kPool, translated, holder, holder));
    auto* chip = chipped->findChild<QPushButton*>(u"comment-chip-2222222222222222"_s);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->text(), u"(ES)"_s);
    EXPECT_EQ(chip->toolTip(), QString(300, u'x') + u"…"_s);
    chip->click();
    ASSERT_TRUE(waitUntil([&] { return this->shown(u"comment-original-text"_s); }));
    EXPECT_EQ(find<QLabel>(u"comment-original-text"_s)->text(), translated.chip);
}

TEST_F(NoteRows, AnOwnEntryIsEditedAndDeletedOnTheSiteAndWaitsForIt)
{
    server.route(u"/_c"_s, 200, R"({"ok":true})");
    const AuthorId me = newId();
    // The entry counts as the user's own because its fingerprint is that of an ID in the store;
    // the author name plays no part in this test.
    const Comment mine = comment(u"3333333333333333"_s, {textPart(u"Old words"_s)}, me.fingerprint);
    auto* own = card(new CommentCard(noteSourcesOf(*state), u"en"_s, kPool, mine, holder, holder));
    EXPECT_NE(own->findChild<QWidget*>(u"comment-yours-3333333333333333"_s), nullptr);
    EXPECT_EQ(own->findChild<QWidget*>(u"remove-3333333333333333"_s), nullptr);

    // Declining the terms sends nothing.
    own->findChild<QPushButton*>(u"comment-edit-3333333333333333"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return shown(u"long-text-field"_s); }));
    EXPECT_EQ(find<QPlainTextEdit>(u"long-text-field"_s)->toPlainText(), u"Old words"_s);
    find<QPlainTextEdit>(u"long-text-field"_s)->setPlainText(u"New words"_s);
    click(u"long-text-save"_s);
    ASSERT_TRUE(waitUntil([&] { return shown(u"posting-terms"_s); }));
    click(u"posting-terms-cancel"_s);
    // Gives queued events a turn, so that a request started late would still be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.totalRequests(), 0);

    // An unchanged text is dropped silently.
    test::NotesAccess::community(state->notes())->agreeTerms();
    own->findChild<QPushButton*>(u"comment-edit-3333333333333333"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return shown(u"long-text-field"_s); }));
    click(u"long-text-save"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(said().isEmpty());
    EXPECT_EQ(server.totalRequests(), 0);

    own->findChild<QPushButton*>(u"comment-edit-3333333333333333"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return shown(u"long-text-field"_s); }));
    find<QPlainTextEdit>(u"long-text-field"_s)->setPlainText(u"New words"_s);
    click(u"long-text-save"_s);
    // The operation is stored only some time after the save, so the test waits for it before
    // reading it.
    ASSERT_TRUE(waitUntil([&] { return test::NotesAccess::store(state->notes())->opFor(mine.hash).has_value(); }));
    EXPECT_EQ(test::NotesAccess::store(state->notes())->opFor(mine.hash)->op, u"edit"_s);
    // A second card is built from the same comment, and it finds the stored operation by the
    // comment's hash. `own` is kept, as its buttons are used again below.
    auto* waiting = card(new CommentCard(noteSourcesOf(*state), u"en"_s, kPool, mine, holder, holder));
    EXPECT_EQ(waiting->findChild<QLabel*>(u"comment-pending-3333333333333333"_s)->text(),
              state->t(u"app.comment_changing"_s));
    EXPECT_EQ(waiting->findChild<QWidget*>(u"comment-edit-3333333333333333"_s), nullptr);
    // A widget has no graphics effect by default, so a set one marks the card as waiting.
    EXPECT_NE(waiting->graphicsEffect(), nullptr);

    // Deleting asks first; a site that does not answer says so.
    own->findChild<QPushButton*>(u"comment-delete-3333333333333333"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return shown(u"comment-delete-confirm"_s); }));
    click(u"comment-delete-yes"_s);
    // The edit is still stored for this hash, so the optional is filled while waiting; the delete
    // then takes the edit's place.
    ASSERT_TRUE(
        waitUntil([&] { return test::NotesAccess::store(state->notes())->opFor(mine.hash)->op == u"delete"_s; }));
    // From here the site cannot answer, so the same delete ends in the failure message.
    server.stop();
    own->findChild<QPushButton*>(u"comment-delete-3333333333333333"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return shown(u"comment-delete-confirm"_s); }));
    click(u"comment-delete-yes"_s);
    ASSERT_TRUE(waitUntil([&] { return said() == state->t(u"app.pub_check_failed"_s); }, 10000));
}

} // namespace
