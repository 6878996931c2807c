// The facets that own the reader's tags and data as a whole: what they answer before the start
// made the user store, and that every change is stored before its notice goes out.

#include <QSignalSpy>

#include "AppStateFixture.h"
#include "community/PageParser.h"
#include "community/SendQueue.h"
#include "state/UserData.h"
#include "state/bookmarks/Tags.h"
#include "state/notes/Notes.h"
#include "state/notes/ShownComments.h"
#include "support/SignalCounts.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Each test builds one AppState through the inherited wiring, attaches its counters, then acts and
// compares counts. The order matters, because a counter sees only what is emitted after it is
// attached.
class AppStateUserData : public test::AppStateWiring
{
protected:
    // Gathers the facets as plain QObjects so that one SignalCounts can watch them together. A
    // facet left out of this list could emit during a test without the count showing it.
    static QList<QObject*> facets(AppState& state)
    {
        return {&state.reading(), &state.settings(), &state.view(),  &state.history(), &state.bookmarks(),
                &state.tags(),    &state.packs(),    &state.start(), &state.notes(),   &state.chores()};
    }
};

TEST_F(AppStateUserData, BeforeTheStartEveryOperationAnswersPlainlyAndSaysNothing)
{
    // The state is made but not started, unlike in the tests below. Both counters are attached
    // before the first call, so the zero counts at the end cover every operation in between.
    AppState& state = make();
    QSignalSpy tags(&state.tags(), &Tags::tagsChanged);
    const test::SignalCounts told(facets(state));

    EXPECT_FALSE(state.tags().open());
    EXPECT_TRUE(state.tags().tags().isEmpty());
    EXPECT_TRUE(state.tags().entries(1).isEmpty());
    EXPECT_EQ(state.tags().createTag(u"Comfort"_s, 0xFF43A047), std::nullopt);
    EXPECT_FALSE(state.tags().renameTag(1, u"Hope"_s));
    // Neither this call nor setOwnOrder has its result checked. What is tested is that they return
    // normally with no tag to act on and add nothing to the final counts.
    state.tags().deleteTag(1);
    state.tags().setOwnOrder(1, {2, 1});
    EXPECT_EQ(state.tags().exportSet(u"Ann"_s, {u"Comfort"_s}), std::nullopt);
    EXPECT_TRUE(state.tags().receivedSets().isEmpty());

    EXPECT_EQ(state.userData().bytesOnDevice(), std::nullopt);
    EXPECT_EQ(state.userData().backupText(), std::nullopt);
    EXPECT_EQ(state.userData().bringIn(u"{}"_s).outcome, BackupIntake::Outcome::Refused);

    // An empty page must also report its end, or a caller that loads until atEnd would keep
    // asking.
    EXPECT_TRUE(state.history().linesPage(std::nullopt, std::nullopt, std::nullopt, std::nullopt).atEnd);
    EXPECT_EQ(state.history().linesVersion(), 0);
    EXPECT_FALSE(state.notes().hideCommentHere(Comment{}));
    EXPECT_FALSE(state.notes().showHiddenAgain());
    // The callbacks passed here and below do nothing, so only the returned false is checked, not
    // whether a callback ran.
    EXPECT_FALSE(state.notes().sendAgain(Json::object(), [](QueuedFate) {}));
    EXPECT_FALSE(state.notes().sendQueued([](int) {}));
    EXPECT_FALSE(state.notes().sendFeedback(u"wrong"_s, u"en"_s, u"screen:tags"_s, u"a note"_s, [](QueuedFate) {}));
    EXPECT_EQ(state.notes().waitingCount(), 0);
    EXPECT_EQ(state.notes().queuedCount(), 0);
    EXPECT_FALSE(state.notes().lastQueued().has_value());
    EXPECT_FALSE(state.notes().communityReady());
    EXPECT_FALSE(state.notes().termsAgreed());
    EXPECT_FALSE(state.notes().agreeTerms());
    EXPECT_TRUE(state.notes().site().isEmpty());
    EXPECT_FALSE(state.notes().isMine(Comment{}, u"Bible/john/3/16#verse"_s));
    EXPECT_EQ(state.notes().signerInEffect(1), std::nullopt);
    EXPECT_TRUE(state.notes().signatureIds().isEmpty());
    EXPECT_TRUE(state.notes().poolsOfUnit(Unit{}, {}).isEmpty());
    // One pool is asked for and none comes back, yet showOthers is true: without a store the
    // choice falls to showing others' notes.
    const ShownComments shown = state.notes().commentsIn(u"en"_s, {Pool{u"john/3/16"_s, u"verse"_s}});
    EXPECT_TRUE(shown.showOthers);
    EXPECT_TRUE(shown.pools.isEmpty());
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(state.packs().installedBuilds(), (QHash<QString, QString>()));

    EXPECT_EQ(tags.count(), 0);
    EXPECT_TRUE(told.sent().empty());
}

TEST_F(AppStateUserData, ATagChangeIsStoredThenSaidOnceAndARefusedOneSaysNothing)
{
    install(u"lang_en.sqlite"_s, english());
    AppState& state = start(false);
    QSignalSpy tags(&state.tags(), &Tags::tagsChanged);
    const test::SignalCounts told(facets(state));
    // Each notice finds the change already stored.
    QStringList seen;
    // The slot runs inside the emission and reads the tags back through the facet, so seen[n]
    // holds the names as they stood at notice n, counting from 0.
    QObject::connect(&state.tags(), &Tags::tagsChanged, &state, [&] {
        QStringList names;
        for (const UserTag& tag : state.tags().tags())
            names << tag.name;
        seen << names.join(u',');
    });

    const std::optional<qint64> comfort = state.tags().createTag(u"Comfort"_s, 0xFF43A047);
    ASSERT_TRUE(comfort);
    const std::optional<qint64> hope = state.tags().createTag(u"Hope"_s, 0xFF1E88E5);
    ASSERT_TRUE(hope);
    // Comparing the whole map checks two things: two creations gave two notices, and no other
    // watched signal fired. The counts run on, so the deletion below makes it 3.
    EXPECT_EQ(told.sent(), (std::map<QString, int>{{u"qf::Tags::tagsChanged"_s, 2}}));

    // A name another tag has (in any case) changes nothing and says nothing.
    EXPECT_FALSE(state.tags().renameTag(*hope, u"comfort"_s));
    EXPECT_EQ(tags.count(), 2);

    state.tags().deleteTag(*hope);
    EXPECT_EQ(tags.count(), 3);
    EXPECT_EQ(told.sent(), (std::map<QString, int>{{u"qf::Tags::tagsChanged"_s, 3}}));
    // Stops the test before the indexing below could run past the list. seen[1] was taken after
    // Hope was created, seen[2] after it was deleted.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen[1].contains(u"Hope"_s));
    EXPECT_FALSE(seen[2].contains(u"Hope"_s));
    EXPECT_TRUE(seen[2].contains(u"Comfort"_s));
}

TEST_F(AppStateUserData, ABackupBroughtBackRestoresTagsAndGarbageChangesNothing)
{
    install(u"lang_en.sqlite"_s, english());
    AppState& state = start(false);
    const qint64 comfort = *state.tags().createTag(u"Comfort"_s, 0xFF43A047);
    state.user()->setTagged(comfort, Ref{43, 3, 16}, true);
    const std::optional<QString> backup = state.userData().backupText();
    ASSERT_TRUE(backup);
    EXPECT_GT(state.userData().bytesOnDevice().value_or(0), 0);
    // Deleted only after the backup was taken, so the merge has something the device lacks and
    // added can exceed 0.
    state.tags().deleteTag(comfort);

    // Attached after the setup, so the creation and deletion above are not counted and both spies
    // start at 0.
    QSignalSpy tags(&state.tags(), &Tags::tagsChanged);
    QSignalSpy notes(&state.notes(), &Notes::notesChanged);
    const BackupIntake refused = state.userData().bringIn(u"not a backup"_s);
    EXPECT_EQ(refused.outcome, BackupIntake::Outcome::Refused);
    EXPECT_EQ(tags.count(), 0);

    const BackupIntake merged = state.userData().bringIn(*backup);
    EXPECT_EQ(merged.outcome, BackupIntake::Outcome::Merged);
    EXPECT_GT(merged.added, 0);
    // The merge gives one notice per facet as a whole, not one for each item it adds.
    EXPECT_EQ(tags.count(), 1);
    EXPECT_EQ(notes.count(), 1);
    // The tag is looked for by name, so the test does not depend on it getting its former id back.
    bool back = false;
    for (const UserTag& tag : state.tags().tags())
        back = back || tag.name == u"Comfort"_s;
    EXPECT_TRUE(back);
}

TEST_F(AppStateUserData, ABackupsChoiceOfOtherReadersNotesIsTheOneShownAfterward)
{
    install(u"lang_en.sqlite"_s, english());
    AppState& state = start(false);
    state.notes().setShowOthersNotes(false);
    const std::optional<QString> backup = state.userData().backupText();
    ASSERT_TRUE(backup);
    // Switched on after the backup recorded off, so a false at the end can come only from the
    // backup.
    state.notes().setShowOthersNotes(true);
    ASSERT_TRUE(state.notes().showOthersNotes());
    state.user()->clearSetting(u"show_others_notes"_s); // a merge brings in only what the device lacks

    ASSERT_EQ(state.userData().bringIn(*backup).outcome, BackupIntake::Outcome::Merged);
    // The stored setting and the notes facet's own answer are checked separately, since a merge
    // that wrote only the store would pass the first and fail the second.
    EXPECT_EQ(state.settings().setting(u"show_others_notes"_s), u"off"_s);
    EXPECT_FALSE(state.notes().showOthersNotes()) << "the engine kept the choice from before the backup";
}

} // namespace
} // namespace qf
