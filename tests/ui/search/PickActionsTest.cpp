// The actions on picked verses built from their facets alone, without the program: the English test
// edition in a pack keeper, the tags and settings over an in-memory user store, recording openers
// and the built-in English texts.

#include "ui/search/PickActions.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "state/bookmarks/Tags.h"
#include "ui/FacetsAlone.h"
#include "ui/RecordingOpeners.h"
#include "ui/info/InfoTexts.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The references below are bound into facets, so facets must stay the first member: members are
// built in the order of their declaration.
class PickActionsTest : public ::testing::Test
{
protected:
    PickActionsTest()
    {
        fields.primary = u"en"_s;
        john316 = keeper.lang(u"en"_s)->unitAt(Ref{43, 3, 16}).value();
    }

    PickSources sources() { return {tags, keeper, settings, fields, texts, openers}; }
    // Finds an action by its object name, which is the prefix given to versePickActions() followed
    // by the action's own part, as in "pick-tag". The result is null if the name is missing or the
    // widget is no push button.
    QPushButton* button(const QList<QWidget*>& actions, const QString& key)
    {
        for (QWidget* action : actions)
            if (action->objectName() == key)
                return qobject_cast<QPushButton*>(action);
        return nullptr;
    }

    test::FacetsAlone facets;
    DatabaseKeeper& keeper = facets.keeper;
    MirrorFields& fields = facets.fields;
    Tags& tags = *facets.tags;
    Settings& settings = *facets.settings;
    test::EnglishTextsOnly texts;
    test::RecordingOpeners openers;
    Unit john316;
};

TEST_F(PickActionsTest, TagOpensTheSheetAndFavoriteStarsThePickedVerse)
{
    QWidget parent;
    // The picks reach the actions through a function, as does the edition.
    const QList<SearchPick::Picked> picked{{u"en"_s, john316}};
    const QList<QWidget*> actions = versePickActions(
        &parent, sources(), [this] { return keeper.lang(u"en"_s); }, true, [picked] { return picked; }, u"pick"_s);

    ASSERT_NE(button(actions, u"pick-tag"_s), nullptr);
    button(actions, u"pick-tag"_s)->click();
    // The 1 is not part of the book's name: the picked verse is in book 43, John.
    EXPECT_EQ(openers.calls(), QStringList{u"span tags 1 John 3:16"_s});

    // Reads the tags afresh at each call, so it sees what the last click stored. The same button
    // is clicked twice, so it must decide between adding and removing at the click, not when it
    // was built.
    const auto starred = [this] {
        for (const TaggedVerse& entry : tags.marksInChapter(43, 3))
            if (entry.tagId == tags.starId() && entry.from == Ref{43, 3, 16})
                return true;
        return false;
    };
    ASSERT_FALSE(starred());
    button(actions, u"pick-favorite"_s)->click();
    EXPECT_TRUE(starred());
    // Every picked verse starred already: the star comes off.
    button(actions, u"pick-favorite"_s)->click();
    EXPECT_FALSE(starred());
}

TEST_F(PickActionsTest, CopiedTextQuotesEachPickInItsEditionAndLeavesOutClosedOnes)
{
    // Both picks carry the same verse, but only the English edition is open. A blank line would
    // betray an empty second quotation.
    const QString text = pickedCopyText(sources(), {{u"en"_s, john316}, {u"es"_s, john316}});
    EXPECT_TRUE(text.contains(u"loved the world"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"John 3:16"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"\n\n"_s)) << "the closed edition adds nothing";
}

} // namespace
} // namespace qf
