// The actions on picked verses built from their facets alone, without the program: the English test
// edition in a pack keeper, the tags and settings over an in-memory user store, recording openers
// and the built-in English texts.

#include "ui/search/PickActions.h"

#include <QDir>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/bookmarks/Tags.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/settings/Settings.h"
#include "support/FakePlatform.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"
#include "ui/RecordingOpeners.h"
#include "ui/info/InfoTexts.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

SettingsHost quietHost()
{
    SettingsHost host;
    host.t = [](const QString& key) { return key; };
    host.notify = [] {};
    host.library = [] { return nullptr; };
    host.openRemainingSoon = [] {};
    host.showBar = [] {};
    host.prune = [] {};
    host.settleBookmarks = [] {};
    host.setPrimary = [](const QString&) {};
    host.settingsImported = [](const QSet<QString>&) {};
    host.useSite = [](const std::optional<QString>&) { return true; };
    return host;
}

class PickActionsTest : public ::testing::Test
{
protected:
    PickActionsTest()
    {
        QDir().mkpath(dir.path(u"root/datasets"_s));
        test::buildEnglishEdition(dir.path(u"root/datasets"_s));
        keeper.openFirst(u"en"_s, {}, false);
        fields.primary = u"en"_s;
        tags.attach(store);
        settings.attach(store);
        john316 = keeper.lang(u"en"_s)->unitAt(Ref{43, 3, 16}).value();
    }

    PickSources sources() { return {tags, keeper, settings, fields, texts, openers}; }
    QPushButton* button(const QList<QWidget*>& actions, const QString& key)
    {
        for (QWidget* action : actions)
            if (action->objectName() == key)
                return qobject_cast<QPushButton*>(action);
        return nullptr;
    }

    test::TempDir dir;
    test::FakePlatform platform{dir.path(u"root"_s)};
    DatabaseKeeper keeper{platform, DatabaseKeeper::Hooks{}};
    UserStore store{SqlDatabase::openMemory(), [] {}};
    MirrorFields fields;
    Tags tags;
    Settings settings{fields, keeper, quietHost()};
    test::EnglishTextsOnly texts;
    test::RecordingOpeners openers;
    Unit john316;
};

TEST_F(PickActionsTest, TagOpensTheSheetAndFavoriteStarsThePickedVerse)
{
    QWidget parent;
    const QList<SearchPick::Picked> picked{{u"en"_s, john316}};
    const QList<QWidget*> actions = versePickActions(
        &parent, sources(), [this] { return keeper.lang(u"en"_s); }, true, [picked] { return picked; }, u"pick"_s);

    ASSERT_NE(button(actions, u"pick-tag"_s), nullptr);
    button(actions, u"pick-tag"_s)->click();
    EXPECT_EQ(openers.calls(), QStringList{u"span tags 1 John 3:16"_s});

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
    const QString text = pickedCopyText(sources(), {{u"en"_s, john316}, {u"es"_s, john316}});
    EXPECT_TRUE(text.contains(u"loved the world"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"John 3:16"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"\n\n"_s)) << "the closed edition adds nothing";
}

} // namespace
} // namespace qf
