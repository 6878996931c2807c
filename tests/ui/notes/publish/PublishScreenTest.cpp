/*
 * Drives the publish page through its widgets, looked up by object name, and checks each outcome
 * on the screen and in the stored notes. Most tests write their notes first and then call open(),
 * which builds the page inside the fixture's context widget. Work that ends later, such as a
 * publish or an unlock, is awaited with waitUntil. A test shapes the site's behaviour by giving
 * the fixture's server a route or by stopping it, and a derived fixture runs the same page with no
 * site set.
 */
#include "ui/notes/publish/PublishScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "community/Community.h"
#include "community/CommunityStore.h"
#include "community/KeyVault.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "state/notes/Notes.h"
#include "state/settings/Settings.h"
#include "support/NotesAccess.h"
#include "ui/notes/NotesFixture.h"
#include "ui/shell/PageStack.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

class PublishPage : public NotesFixture
{
protected:
    void SetUp() override
    {
        NotesFixture::SetUp();
        // A skip raised in the base returns from the base's own SetUp and no further, so without
        // this check mount() would still run for a skipped test.
        if (IsSkipped())
            return;
        mount();
    }
    // Call it once per test: a QWidget keeps its first layout, so a second setLayout() on the same
    // context would not take effect.
    void open()
    {
        screen = new PublishScreen(noteSourcesOf(*state), context);
        context->setLayout(new QVBoxLayout);
        context->layout()->addWidget(screen);
        screen->show();
        QCoreApplication::processEvents();
    }
    // Adds a note on John 3 and sets its status in a second write, since addNote() is given none.
    // Both writes go straight to the user store. A different verse tells two notes apart.
    qint64 note(const QString& text, const QString& status = u"draft"_s, int verse = 16)
    {
        const qint64 id =
            state->user()->addNote(Ref{43, 3, verse}, u"en"_s, text, u"Discussion_/_Insights"_s, u"verse"_s);
        NoteChange change;
        change.status = NoteStatus::fromText(status);
        state->user()->updateNote(id, change);
        return id;
    }
    // Gives the first match that is not hidden relative to the screen, or null. Null therefore
    // stands both for a widget that was never made and for one that is hidden, which is what the
    // checks against nullptr rely on.
    template <typename T = QWidget> T* on(const QString& key)
    {
        // Widgets added to a shown layout are shown by a queued call.
        QCoreApplication::processEvents();
        for (T* found : screen->findChildren<T*>(key))
            if (found->isVisibleTo(screen))
                return found;
        return nullptr;
    }
    // Empty while the label is absent, hidden or blank, so a wait can poll it before there is any
    // result.
    QString result() { return on<QLabel>(u"publish-result"_s) ? on<QLabel>(u"publish-result"_s)->text() : QString(); }

    // A new signature ID, with the keyring opened first.
    AuthorId newId()
    {
        // Unlocking answers through a callback, so the ID is made after that answer has come in.
        bool opened = false;
        test::NotesAccess::store(state->notes())->vault().unlock([&](Status) { opened = true; });
        EXPECT_TRUE(waitUntil([&] { return opened; }));
        return test::NotesAccess::store(state->notes())->newAuthorId();
    }

    PublishScreen* screen = nullptr;
};

TEST_F(PublishPage, WithoutNotesOnlyTheEmptyLineShows)
{
    open();
    EXPECT_EQ(on<QLabel>(u"publish-intro"_s)->text(), state->t(u"app.pub_none"_s));
    EXPECT_EQ(on(u"publish-name"_s), nullptr);
    EXPECT_EQ(on(u"publish-go"_s), nullptr);
}

TEST_F(PublishPage, TheCountFollowsTheTicksAndSectionsOnlyForTickableNotes)
{
    const qint64 draft = note(u"A draft"_s);
    const qint64 sent = note(u"A sent one"_s, u"sent"_s);
    open();
    EXPECT_EQ(on<QLabel>(u"publish-intro"_s)->text(), state->t(u"app.publish_intro"_s));
    // The button is looked up once and read again after each click, so the page has to update it
    // in place: 0, then 1 on ticking, then 0 again on unticking.
    auto* go = on<QPushButton>(u"publish-go"_s);
    EXPECT_EQ(go->text(), u"Publish (0)"_s);
    EXPECT_FALSE(go->isEnabled());
    on<QCheckBox>(u"publish-tick-"_s + QString::number(draft))->click();
    EXPECT_EQ(go->text(), u"Publish (1)"_s);
    EXPECT_TRUE(go->isEnabled());
    on<QCheckBox>(u"publish-tick-"_s + QString::number(draft))->click();
    EXPECT_EQ(go->text(), u"Publish (0)"_s);
    EXPECT_NE(on(u"publish-section-"_s + QString::number(draft)), nullptr);
    // A sent note gets neither a tick nor a section choice, but its text still stands in the list.
    EXPECT_EQ(on(u"publish-section-"_s + QString::number(sent)), nullptr);
    EXPECT_EQ(on(u"publish-tick-"_s + QString::number(sent)), nullptr);
    EXPECT_EQ(on<QLabel>(u"publish-note-text-"_s + QString::number(sent))->text(), u"A sent one"_s);
    EXPECT_EQ(on<QLabel>(u"publish-note-place-"_s + QString::number(draft))->text(), u"John 3:16"_s);

    // Choosing a section stores it on the note.
    auto* section = on<QComboBox>(u"publish-section-"_s + QString::number(draft));
    const int other = section->findData(u"Notes_and_References"_s);
    // findData() gives -1 when the section is not offered, and the test must stop before using
    // that as an index.
    ASSERT_GE(other, 0);
    section->setCurrentIndex(other);
    // Changing the index from code does not emit activated(), which Qt keeps for a user's choice,
    // so the signal is sent by hand.
    Q_EMIT section->activated(other);
    EXPECT_EQ(state->user()->note(draft)->anchor, u"Notes_and_References"_s);

    // Offline: both actions are off and the row offers to turn it off.
    state->settings().setSwitch(Setting::OfflineMode, true);
    EXPECT_FALSE(on<QPushButton>(u"publish-check"_s)->isEnabled());
    ASSERT_NE(on(u"offline-notes-wait"_s), nullptr);
    on<QPushButton>(u"offline-turn-off"_s)->click();
    EXPECT_FALSE(state->offline());
    EXPECT_EQ(on(u"offline-notes-wait"_s), nullptr);
}

TEST_F(PublishPage, TheLineUnderTheNotesNamesTheSitesHost)
{
    note(u"A draft"_s);
    open();
    // The expected text is the bare host, with no scheme, port or path.
    EXPECT_EQ(on<QLabel>(u"publish-goes-to"_s)->text(), u"Goes to 127.0.0.1"_s);
}

// The answer comes from a virtual, so it is already in place before the test body, and with it
// open(), runs.
class PublishPageWithoutSite : public PublishPage
{
protected:
    bool withSite() const override { return false; }
};

TEST_F(PublishPageWithoutSite, TheLineUnderTheNotesSaysThatNoSiteIsSet)
{
    note(u"A draft"_s);
    open();
    EXPECT_EQ(on<QLabel>(u"publish-goes-to"_s)->text(), u"No community site is set"_s);
}

TEST_F(PublishPage, DecliningTheTermsSendsNothingAndStoresNoName)
{
    // A ready note counts as ticked from the start, unlike a draft, so the publish button works
    // without a click on the tick.
    note(u"Ready one"_s, u"ready"_s);
    open();
    on<QLineEdit>(u"publish-name"_s)->setText(u"Ann\u200B"_s);
    on<QPushButton>(u"publish-go"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return shown(u"posting-terms"_s); }));
    click(u"posting-terms-cancel"_s);
    QCoreApplication::processEvents();
    // The total covers every route of the server, so a check request sent before the terms were
    // settled would fail the test too.
    EXPECT_EQ(server.totalRequests(), 0);
    EXPECT_TRUE(test::NotesAccess::community(state->notes())->author().isEmpty());
    EXPECT_TRUE(result().isEmpty());
    EXPECT_TRUE(on<QPushButton>(u"publish-go"_s)->isEnabled());
}

TEST_F(PublishPage, AFailedPublishKeepsEveryNoteAndItsReason)
{
    // The note's state line joins the HTTP status and the err text of this body: 400 and "not
    // here" become "Refused: 400 not here".
    server.route(u"/_c"_s, 400, R"({"ok":false,"err":"not here"})");
    // With the terms agreed beforehand, the click goes on to sending instead of stopping at the
    // terms dialog.
    test::NotesAccess::community(state->notes())->agreeTerms();
    const qint64 id = note(u"Ready one"_s, u"ready"_s);
    open();
    // The name ends in an invisible zero-width space, and the stored author must come out as plain
    // "Ann".
    on<QLineEdit>(u"publish-name"_s)->setText(u"Ann\u200B"_s);
    on<QPushButton>(u"publish-go"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return !result().isEmpty(); }, 10000));
    EXPECT_EQ(result(), u"Sent 0. Refused 1. Not delivered 0."_s);
    EXPECT_EQ(test::NotesAccess::community(state->notes())->author(), u"Ann"_s);
    ASSERT_TRUE(state->user()->note(id).has_value());
    EXPECT_EQ(state->user()->note(id)->status.text(), u"refused"_s);
    EXPECT_EQ(on<QLabel>(u"publish-note-state-"_s + QString::number(id))->text(), u"Refused: 400 not here"_s);

    // A site that does not answer: the check says so.
    server.stop();
    on<QPushButton>(u"publish-check"_s)->click();
    // The label still holds the summary of the publish, so the wait compares the whole text;
    // waiting for a non-empty one would end at once.
    ASSERT_TRUE(waitUntil([&] { return result() == state->t(u"app.pub_check_failed"_s); }, 10000));
}

TEST_F(PublishPage, TheSignerChoiceAndTheKeptIdLines)
{
    const AuthorId first = newId();
    note(u"Ready one"_s, u"ready"_s);
    open();
    // One ID leaves nothing to choose from, so the choice stays away until the second is made.
    // That happens with the page already open, so the page has to follow the change by itself.
    EXPECT_EQ(on(u"publish-sign-with"_s), nullptr);

    const AuthorId second = newId();
    // A ticked note that went out under the first ID keeps it.
    const qint64 kept = note(u"Failed one"_s, u"failed"_s, 17);
    NoteChange change;
    change.nid = u"n1"_s;
    change.keyFp = first.fingerprint;
    // Goes through state->notes(), not straight to the store as note() does, because the open page
    // has to take up the change.
    state->notes().updateNote(kept, change);
    auto* choice = on<QComboBox>(u"publish-sign-with"_s);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->currentData().toLongLong(), first.id);
    // While the first ID is the chosen signer, a note tied to it is no exception and gets no line.
    // Choosing the second ID makes it one.
    EXPECT_EQ(on(u"publish-kept-"_s + QString::number(first.id)), nullptr);
    const int index = choice->findData(second.id);
    choice->setCurrentIndex(index);
    Q_EMIT choice->activated(index);
    auto* line = on<QLabel>(u"publish-kept-"_s + QString::number(first.id));
    ASSERT_NE(line, nullptr);
    // Just the count at the end is checked: one note keeps the first ID.
    EXPECT_TRUE(line->text().endsWith(u": 1"_s));
}

} // namespace
