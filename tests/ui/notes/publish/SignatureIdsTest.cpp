/*
 * Exercises the screen that manages signature IDs: making, renaming, copying out, deleting and
 * bringing them back. Outcomes are read from the store, from the cards on the screen and from the
 * message shown. The screen reaches the clipboard through callbacks in its options, which open()
 * points at an in-memory clipboard unless a test brings its own. The usual order is open(), then
 * makeOne(), then clicks on widgets whose keys end in the ID's number. A derived fixture repeats
 * the page with a keyring that gives no answer.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>

#include "community/CommunityStore.h"
#include "community/TypedId.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/host/Clipboard.h"
#include "platform/net/RequestList.h"
#include "state/notes/Notes.h"
#include "support/NotesAccess.h"
#include "ui/notes/NotesFixture.h"
#include "ui/notes/publish/SignatureIdsScreen.h"
#include "ui/shell/LocalTime.h"
#include "ui/shell/Messenger.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

// A clipboard of the test's own, which can refuse.
struct FakeClipboard
{
    QString text;
    // Makes the fixture's putSecret return false before it touches the text; reading and emptying
    // still work.
    bool refuses = false;
};

class SignatureIds : public NotesFixture
{
protected:
    // May be called again in the same test: mounting and making the layout happen once, while each
    // call adds a new screen. The test on putSecret decides for all three callbacks, so a test
    // that sets putSecret has to set the other two as well.
    SignatureIdsScreen* open(SignatureIdsOptions options = {})
    {
        if (!scope)
            mount();
        if (!options.putSecret) {
            // The callbacks reach the clipboard through the fixture, and the screen uses them even
            // while it is being destroyed, so clip has to outlive the screen.
            options.putSecret = [this](const QString& text) {
                if (clip->refuses)
                    return false;
                clip->text = text;
                return true;
            };
            options.emptyClipboard = [this] {
                clip->text.clear();
                return true;
            };
            options.readClipboard = [this] { return std::optional<QString>(clip->text); };
        }
        // Moves from the by-value parameter, so a caller's own options stay whole and can be used
        // for a second open().
        screen = new SignatureIdsScreen(noteSourcesOf(*state), std::move(options), context);
        if (!context->layout())
            new QVBoxLayout(context);
        context->layout()->addWidget(screen);
        screen->rebuild();
        screen->show();
        QCoreApplication::processEvents();
        return screen;
    }
    CommunityStore& store() { return *test::NotesAccess::store(state->notes()); }
    QList<AuthorId> ids() { return store().authorIds(); }
    QString cardKey(const AuthorId& id) { return u"sig-id-"_s + QString::number(id.id); }
    QString key(const char* prefix, const AuthorId& id) { return QString::fromLatin1(prefix) + QString::number(id.id); }
    QString label(const AuthorId& id) { return find<QLabel>(key("sig-label-", id))->text(); }
    // Clicks New and waits for the card.
    AuthorId makeOne()
    {
        const qsizetype before = ids().size();
        click(u"sig-new"_s);
        EXPECT_TRUE(waitUntil([&] { return ids().size() == before + 1; }));
        return ids().last();
    }
    // Copying takes two clicks, the card's button and then the confirmation. The helper returns
    // right after the second, so callers wait for the clipboard or the message themselves.
    void copyOut(const AuthorId& id)
    {
        click(key("sig-copy-out-", id));
        ASSERT_TRUE(waitUntil([&] { return shown(u"sig-copy-do"_s); }));
        click(u"sig-copy-do"_s);
    }
    // Enters the text in one go and confirms with Return. It ends once the field is gone, so
    // callers still wait for the message that tells the outcome.
    void bringIn(const QString& typed)
    {
        click(u"sig-bring-in"_s);
        ASSERT_TRUE(waitUntil([&] { return shown(u"sig-bring-in-field"_s); }));
        auto* field = find<QLineEdit>(u"sig-bring-in-field"_s);
        field->setText(typed);
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !shown(u"sig-bring-in-field"_s); }));
        QCoreApplication::processEvents();
    }
    QString typedOf(const AuthorId& id) { return idToTypedText(id.privateHex); }

    std::shared_ptr<FakeClipboard> clip = std::make_shared<FakeClipboard>();
    SignatureIdsScreen* screen = nullptr;
};

TEST_F(SignatureIds, NoneThenNewMakesOneDefaultCard)
{
    open();
    EXPECT_TRUE(shown(u"sig-none"_s));
    const AuthorId first = makeOne();
    EXPECT_FALSE(shown(u"sig-none"_s));
    ASSERT_TRUE(waitUntil([&] { return shown(cardKey(first)); }));
    // The first ID becomes the default without being asked. A card shows either the default mark
    // or the button to make it the default, not both.
    EXPECT_TRUE(shown(key("sig-default-", first)));
    EXPECT_FALSE(shown(key("sig-make-default-", first)));
    // The expected day is worked out with the app's own helpers and its UTC setting, so the check
    // holds in any time zone.
    const QString day = localDay(shownTime(first.created, state->timesInUtc()));
    EXPECT_EQ(find<QLabel>(key("sig-line-", first))->text(), u"Made on "_s + day + u"  \u00b7  Notes sent: 0"_s);

    const AuthorId second = makeOne();
    ASSERT_TRUE(waitUntil([&] { return shown(cardKey(second)); }));
    EXPECT_FALSE(shown(key("sig-default-", second)));
    click(key("sig-make-default-", second));
    EXPECT_TRUE(shown(key("sig-default-", second)));
    EXPECT_FALSE(shown(key("sig-default-", first)));
    EXPECT_TRUE(shown(key("sig-make-default-", first)));
}

TEST_F(SignatureIds, RenameToSpacesChangesNothingAndALongNameIsCut)
{
    open();
    const AuthorId id = makeOne();
    const QString before = id.label;
    struct Case
    {
        const char* name;
        QString typed;
        QString stored;
    };
    // The label carries over from one round to the next, so the order matters: the blank name has
    // to come first, while the stored label is still the one the ID was made with. Of the 50
    // letters in the last case, 40 are kept.
    const Case cases[] = {
        {"spaces only", u"    "_s, before},
        {"trimmed", u"  Laptop  "_s, u"Laptop"_s},
        {"cut at 40", QString(50, u'x'), QString(40, u'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(key("sig-rename-", id));
        ASSERT_TRUE(waitUntil([&] { return shown(u"ask-text-field"_s); }));
        auto* field = find<QLineEdit>(u"ask-text-field"_s);
        // Compared with a fresh read of the store, because id is a copy whose label stays as it
        // was when the ID was made.
        EXPECT_EQ(field->text(), ids().first().label);
        field->setText(c.typed);
        click(u"ask-text-ok"_s);
        ASSERT_TRUE(waitUntil([&] { return !shown(u"ask-text-field"_s); }));
        EXPECT_EQ(ids().first().label, c.stored);
        EXPECT_EQ(label(id), c.stored);
    }
}

TEST_F(SignatureIds, TheClipboardIsClearedOnlyWhileItStillHoldsTheId)
{
    SignatureIdsOptions options;
    options.clearMs = 30;
    open(options);
    const AuthorId id = makeOne();

    // Something else copied since: after the delay it stays and nothing is said.
    copyOut(id);
    ASSERT_TRUE(waitUntil([&] { return !clip->text.isEmpty(); }));
    EXPECT_EQ(clip->text, typedOf(id));
    // 60 letters and digits plus 11 dashes between the groups make 71.
    EXPECT_EQ(clip->text.size(), 71);
    EXPECT_EQ(said(), state->t(u"app.sig_copied"_s));
    clip->text = u"shopping list"_s;
    // Four times the 30 ms delay, so the clearing has had its turn before the text is checked.
    QTest::qWait(120);
    EXPECT_EQ(clip->text, u"shopping list"_s);
    EXPECT_EQ(said(), state->t(u"app.sig_copied"_s));

    // Left alone: cleared, and said so.
    copyOut(id);
    ASSERT_TRUE(waitUntil([&] { return clip->text == typedOf(id); }));
    ASSERT_TRUE(waitUntil([&] { return clip->text.isEmpty(); }));
    EXPECT_EQ(said(), state->t(u"app.sig_clipboard_cleared"_s));

    // A refusing clipboard says the copy failed and leaves nothing to clear.
    clip->refuses = true;
    copyOut(id);
    ASSERT_TRUE(waitUntil([&] { return said() == state->t(u"app.copy_failed"_s); }));
}

TEST_F(SignatureIds, LeavingThePageEmptiesTheClipboardThatStillHoldsTheId)
{
    SignatureIdsOptions options; // the long delay: only the leaving clears
    open(options);
    const AuthorId id = makeOne();
    copyOut(id);
    ASSERT_TRUE(waitUntil([&] { return clip->text == typedOf(id); }));
    // Destroying the screen has to clear the clipboard at once, with no event loop run in between.
    // Qt also takes a deleted widget out of its parent's layout, so open() can add the next one.
    delete screen;
    EXPECT_TRUE(clip->text.isEmpty());

    open(options);
    // The ID lives in the store and not in the screen, so the new screen shows its card again and
    // no second one is made.
    copyOut(id);
    ASSERT_TRUE(waitUntil([&] { return clip->text == typedOf(id); }));
    clip->text = u"mine"_s;
    delete screen;
    EXPECT_EQ(clip->text, u"mine"_s);
}

TEST_F(SignatureIds, TheRealClipboardGetsTheIdMarkedSecret)
{
    mount();
    SignatureIdsOptions options;
    // Setting putSecret keeps open() from filling in the fake, so all three callbacks are given
    // here and work on the system clipboard.
    options.putSecret = [](const QString& text) { return copySecret(text); };
    options.emptyClipboard = [] { return copyPlain(QString()); };
    options.readClipboard = [] { return clipboardText(); };
    open(options);
    const AuthorId id = makeOne();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The mouse selection is a separate buffer that not every platform has. It gets a text of its
    // own first, to show that copying the ID leaves it alone.
    if (clipboard->supportsSelection())
        clipboard->setText(u"selected"_s, QClipboard::Selection);
    copyOut(id);
    ASSERT_TRUE(waitUntil([&] { return clipboard->text() == typedOf(id); }));
    // KDE's clipboard manager reads this type and keeps an entry marked "secret" out of its
    // history.
    EXPECT_EQ(clipboard->mimeData()->data(u"x-kde-passwordManagerHint"_s), QByteArrayLiteral("secret"));
    if (clipboard->supportsSelection()) {
        EXPECT_EQ(clipboard->text(QClipboard::Selection), u"selected"_s);
    }
    delete screen;
    EXPECT_TRUE(clipboard->text().isEmpty());
}

TEST_F(SignatureIds, BringingInTellsEachMistakeAndWhatItDid)
{
    open();
    const AuthorId kept = makeOne();
    const AuthorId gone = makeOne();
    const QString goneTyped = typedOf(gone);
    // The same ID as a person might retype it: lower case, with spaces where the dashes were. It
    // must still be recognised.
    QString noisy = typedOf(kept).toLower();
    noisy.replace(u'-', u' ');
    QString wrongCheck = goneTyped;
    // Swaps the first letter for another that is allowed, so length and alphabet pass and the
    // check is what fails.
    wrongCheck[0] = wrongCheck[0] == u'A' ? u'B' : u'A';
    // Without its dashes the ID has 60 characters, and the fourth becomes an o. The length is
    // right, so the message has to be the one about the character.
    QString withO = typedOf(kept).remove(u'-');
    withO[3] = u'o';

    click(key("sig-delete-", gone));
    ASSERT_TRUE(waitUntil([&] { return shown(u"sig-delete-do"_s); }));
    click(u"sig-delete-do"_s);
    ASSERT_TRUE(waitUntil([&] { return ids().size() == 1; }));

    struct Case
    {
        const char* name;
        QString typed;
        QString said;
        qsizetype idsAfter;
    };
    // The deleted ID comes last because it is the one case that adds to the store, taking the
    // count from 1 to 2. In the first case the dashes and spaces at the end do not count, which
    // leaves 59 characters.
    const Case cases[] = {
        {"59 letters and digits", typedOf(kept).remove(u'-').left(59) + u"--  "_s, state->t(u"app.sig_in_length"_s), 1},
        {"an O among 60", withO, state->t(u"app.sig_in_char"_s), 1},
        {"a mistyped group", wrongCheck, state->t(u"app.sig_in_check"_s), 1},
        {"already here, typed in lower case with spaces", noisy,
         state->t(u"app.sig_in_have"_s, TextParams{{u"label"_s, kept.label}, {u"n"_s, 0}}), 1},
        {"deleted here", goneTyped, state->t(u"app.sig_in_ok"_s, TextParams{{u"label"_s, gone.label}, {u"n"_s, 0}}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bringIn(c.typed);
        EXPECT_TRUE(waitUntil([&] { return said() == c.said; })) << said().toStdString();
        EXPECT_EQ(ids().size(), c.idsAfter);
    }
    // The key holds the number the ID had before it was deleted, so the ID has to come back under
    // that same number.
    EXPECT_TRUE(shown(cardKey(gone)));

    // Blank or dismissed: nothing happens, and the field forgets what it held.
    click(u"sig-bring-in"_s);
    ASSERT_TRUE(waitUntil([&] { return shown(u"sig-bring-in-field"_s); }));
    auto* field = find<QLineEdit>(u"sig-bring-in-field"_s);
    QTest::keyClicks(field, u"abc"_s);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // Backspace took the c away, and an undo would normally bring it back. The text staying "ab"
    // shows that the field keeps no undo history, and the missing completer that it offers no
    // earlier entries.
    EXPECT_EQ(field->text(), u"ab"_s);
    EXPECT_EQ(field->completer(), nullptr);
    click(u"sig-bring-in-cancel"_s);
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(SignatureIds, DeletingTheDefaultMovesItAndTheVacuumFollows)
{
    SignatureIdsOptions options;
    // Shortened so that the vacuum after a deletion is done within the wait at the end of the
    // test.
    options.vacuumMs = 20;
    open(options);
    const AuthorId first = makeOne();
    const AuthorId second = makeOne();
    click(key("sig-delete-", first));
    ASSERT_TRUE(waitUntil([&] { return shown(u"sig-delete-q"_s); }));
    EXPECT_EQ(find<QLabel>(u"sig-delete-q-text"_s)->text(),
              state->t(u"app.sig_delete_q"_s, TextParams{{u"label"_s, first.label}, {u"n"_s, 0}}));
    click(u"sig-delete-do"_s);
    ASSERT_TRUE(waitUntil([&] { return !shown(cardKey(first)); }));
    ASSERT_EQ(ids().size(), 1);
    // The remaining ID takes over as default with no click on it.
    EXPECT_TRUE(ids().first().isDefault);
    EXPECT_TRUE(shown(key("sig-default-", second)));
    EXPECT_TRUE(waitUntil([&] { return !store().vacuumDue(); }));
}

TEST_F(SignatureIds, TheKeyTextReachesNoLogMessageOrOutput)
{
    // Capturing starts before the page is built, so output from that stage is searched as well.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    QStringList messages;
    open();
    const AuthorId id = makeOne();
    copyOut(id);
    ASSERT_TRUE(waitUntil([&] { return clip->text == typedOf(id); }));
    messages << said();
    const QString typed = typedOf(id);
    click(key("sig-delete-", id));
    ASSERT_TRUE(waitUntil([&] { return shown(u"sig-delete-do"_s); }));
    click(u"sig-delete-do"_s);
    ASSERT_TRUE(waitUntil([&] { return ids().isEmpty(); }));
    // By now the key text has passed through making, copying, deleting and bringing in, and each
    // of these could have written it somewhere.
    bringIn(typed);
    ASSERT_TRUE(waitUntil([&] { return ids().size() == 1; }));
    messages << said();
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout()) +
                        QString::fromStdString(testing::internal::GetCapturedStderr());

    const QString hex = id.privateHex;
    const QString bare = QString(typed).remove(u'-');
    QStringList places;
    places << QString::fromStdString(sessionLog().current().dump());
    if (ProblemRecord* record = installedProblemRecord())
        for (const RecordedError& error : record->errors())
            places << QString::fromStdString(error.toJson().dump());
    for (const RequestLine& line : RequestList::instance().lines())
        places << line.url;
    places << messages << out;
    // Tooltips of every widget still alive are searched, not just those of this screen.
    for (QWidget* w : QApplication::allWidgets())
        places << w->toolTip();
    // Each place is searched for the typed form with and without dashes and for the hex form,
    // ignoring case, so a copy in another notation is found too.
    for (const QString& place : places)
        for (const QString& secret : {typed, bare, hex, hex.toUpper()})
            EXPECT_FALSE(place.contains(secret, Qt::CaseInsensitive)) << place.left(200).toStdString();
}

class SignatureIdsWithoutKeyring : public SignatureIds
{
protected:
    bool keyringAnswers() const override { return false; }
};

TEST_F(SignatureIdsWithoutKeyring, AFailedSaveSaysSoAndChangesNothing)
{
    open();
    click(u"sig-new"_s);
    ASSERT_TRUE(waitUntil([&] { return said() == state->t(u"app.sig_save_failed"_s); }));
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_TRUE(shown(u"sig-none"_s));
    // Both failures give the same message, so the first is taken away; otherwise the wait below
    // would be met by the old one.
    messenger->dismiss();
    // A well-typed ID that cannot be stored.
    bringIn(idToTypedText(QString(64, u'1')));
    EXPECT_TRUE(waitUntil([&] { return said() == state->t(u"app.sig_save_failed"_s); }));
    EXPECT_TRUE(ids().isEmpty());
}

} // namespace
