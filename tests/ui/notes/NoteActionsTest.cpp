/*
 * Runs the note actions against the fixture's state, widgets and test server, then reads back what
 * they left behind: the stored status, the message on screen, the clipboard and the number of
 * requests. Sending and saving report their end through a callback that sets `done`, and the tests
 * wait for that flag before they check results. The test that needs a site answer sets its route
 * first, and each test calls mount() before it adds or shares a note.
 */
#include "ui/notes/NoteActions.h"

#include <QClipboard>
#include <QGuiApplication>

#include "NotesFixture.h"
#include "community/Community.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "state/notes/Notes.h"
#include "state/settings/Settings.h"
#include "support/NotesAccess.h"
#include "ui/notes/NoteState.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/notices/DeletedUndo.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

const QString kSection = u"Discussion_/_Insights"_s;

class NoteActions : public NotesFixture
{
protected:
    qint64 verseNote(const QString& text = u"God so loved"_s)
    {
        // Each call stores a new note on John 3:16 and gives back its id, so a test may call this
        // more than once.
        return state->user()->addNote(Ref{43, 3, 16}, u"en"_s, text, kSection, u"verse"_s);
    }
    // Reads the store afresh, so it sees changes the actions made. The id must belong to a stored
    // note, because the optional is dereferenced unchecked.
    QString statusOf(qint64 id) { return state->user()->note(id)->status.text(); }
};

TEST_F(NoteActions, DecliningTheTermsLeavesTheNoteADraftAndSendsNothing)
{
    mount();
    const qint64 id = verseNote();
    bool done = false;
    sendNoteNow(context, state->notes(), *state, id, false, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return shown(u"posting-terms"_s); }));
    // The status must not move while the question is still open.
    EXPECT_EQ(statusOf(id), u"draft"_s);
    click(u"posting-terms-cancel"_s);
    // The callback runs on a refusal too, so a caller that waits for it is not left hanging.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(statusOf(id), u"draft"_s);
    EXPECT_FALSE(test::NotesAccess::community(state->notes())->termsAgreed());
    EXPECT_TRUE(said().isEmpty());
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(NoteActions, AutoPublishWhileOfflineLeavesTheNoteReadyAndSaysSo)
{
    mount();
    state->notes().setAutoPublishNotes(true);
    // Set before the save, so that agreeing to the terms leads to the offline message and not to a
    // request.
    state->settings().setSwitch(Setting::OfflineMode, true);
    const qint64 id = verseNote();
    bool done = false;
    afterNoteSaved(context, state->notes(), *state, id, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return shown(u"posting-terms"_s); }));
    click(u"posting-terms-agree"_s);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(test::NotesAccess::community(state->notes())->termsAgreed());
    // The note moves from draft to ready though nothing was sent, so it stays ticked for a later
    // publish.
    EXPECT_EQ(statusOf(id), u"ready"_s);
    EXPECT_EQ(said(), state->t(u"app.offline_notes_wait"_s));
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(NoteActions, ARefusedAutoPublishShowsTheThreeCounts)
{
    server.route(u"/_c"_s, 400, R"({"ok":false,"err":"not here"})");
    mount();
    // Agreeing beforehand keeps the terms question away; otherwise `done` would wait for a click.
    test::NotesAccess::community(state->notes())->agreeTerms();
    test::NotesAccess::community(state->notes())->setAuthor(u"Ann"_s);
    state->notes().setAutoPublishNotes(true);
    const qint64 id = verseNote();
    bool done = false;
    afterNoteSaved(context, state->notes(), *state, id, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 15000));
    // One note went out and was refused, so the three counts are 0, 1 and 0.
    EXPECT_EQ(said(), u"Sent 0. Refused 1. Not delivered 0."_s);
    EXPECT_EQ(statusOf(id), u"refused"_s);
    EXPECT_EQ(noteStateLine(noteSourcesOf(*state), *state->user()->note(id)), u"Refused: 400 not here"_s);

    // Without automatic publishing a save sends nothing.
    state->notes().setAutoPublishNotes(false);
    // The refused publish has already been counted by the server, so the check below compares with
    // this number and not with zero.
    const int posts = server.totalRequests();
    done = false;
    afterNoteSaved(context, state->notes(), *state, verseNote(u"another"_s), [&] { done = true; });
    // Checked without waiting: with automatic publishing off, the callback runs before
    // afterNoteSaved returns.
    EXPECT_TRUE(done);
    EXPECT_EQ(server.totalRequests(), posts);
}

TEST_F(NoteActions, ASecondDeleteReplacesTheFirstUndo)
{
    mount();
    QStringList undone;
    showDeletedUndo(messenger, u"first gone"_s, u"Undo"_s, [&] { undone << u"first"_s; });
    showDeletedUndo(messenger, u"second gone"_s, u"Undo"_s, [&] { undone << u"second"_s; });
    EXPECT_EQ(said(), u"second gone"_s);
    // The message has one action button, and after the second call it runs the second closure; the
    // first one is dropped without running.
    click(u"messenger-action"_s);
    EXPECT_EQ(undone, QStringList{u"second"_s});
}

TEST_F(NoteActions, NotesAreSharedWithTheirVerseOnlyWhenAskedFor)
{
    mount();
    QGuiApplication::clipboard()->clear();
    OutboxNote chapter;
    chapter.level = u"chapter"_s;
    chapter.lang = u"en"_s;
    // Verse 0 with the level "chapter" names the whole of John 3, so there is no single verse to
    // quote.
    chapter.kjv = Ref{43, 3, 0};
    chapter.text = u"  A chapter note  "_s;
    // An empty quote means there is nothing to choose, so the share below copies the trimmed text
    // at once and opens no question.
    EXPECT_EQ(noteVerseQuote(noteSourcesOf(*state), chapter), (std::pair<QString, QString>{}));
    shareNote(context, noteSourcesOf(*state), chapter);
    EXPECT_FALSE(shown(u"note-share"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"A chapter note"_s);

    const OutboxNote verse = *state->user()->note(verseNote(u"Loved"_s));
    const auto [quote, ref] = noteVerseQuote(noteSourcesOf(*state), verse);
    EXPECT_TRUE(quote.contains(u"For God so loved the world"_s)) << quote.toStdString();
    EXPECT_FALSE(ref.isEmpty());
    // Both parts are trimmed before a blank line joins them, so stray spaces and line ends do not
    // add to the gap.
    EXPECT_EQ(noteShareText(u" Loved "_s, u" "_s + quote + u"\n"_s), u"Loved\n\n"_s + quote.trimmed());
    shareNote(context, noteSourcesOf(*state), verse);
    ASSERT_TRUE(waitUntil([&] { return shown(u"note-share"_s); }));
    click(u"note-share-verse"_s);
    // The blank line after "Loved" appears only when a quote follows, so this start shows that the
    // verse was copied too.
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text().startsWith(u"Loved\n\n"_s); }));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(u"so loved the world"_s));
}

} // namespace
