/*
 * Checks the help pages at two levels. The topic order, the help page and the list of releases are
 * tested with the built-in English texts alone, without an application state. The help buttons are
 * tested in a window over a started state: a settings switch hides and shows them, and a click
 * puts the help page on the page stack. Widgets are found by object name, so those names are part
 * of what the tests fix.
 */
#include "ui/info/HelpScreen.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/user/SettingsTable.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/info/HelpOpener.h"
#include "state/AppStateFixture.h"
#include "support/EventDrain.h"
#include "ui/info/HelpIcon.h"
#include "ui/info/InfoTexts.h"
#include "ui/info/WhatsNewScreen.h"
#include "ui/search/SearchHelpScreen.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Keeps order and repeats, so comparing the result with a list also shows a topic that was lost or
// doubled.
QStringList topics(const QList<HelpEntry>& entries)
{
    QStringList out;
    for (const HelpEntry& entry : entries)
        out << entry.topic;
    return out;
}

// Asking for "history" takes it from sixth place to the front and leaves the other eight as they
// were. "reader" is first already, and an unknown topic gives the table unchanged instead of an
// empty list.
TEST(HelpScreen, TheAskedTopicComesFirstAndTheRestKeepTheirOrder)
{
    const QStringList table{u"reader"_s,  u"search"_s,  u"words"_s,    u"topics"_s,  u"tags"_s,
                            u"history"_s, u"library"_s, u"settings"_s, u"feedback"_s};
    EXPECT_EQ(topics(helpEntries()), table);
    const struct
    {
        const char* topic;
        QStringList order;
    } cases[] = {
        {"history",
         {u"history"_s, u"reader"_s, u"search"_s, u"words"_s, u"topics"_s, u"tags"_s, u"library"_s, u"settings"_s,
          u"feedback"_s}},
        {"feedback",
         {u"feedback"_s, u"reader"_s, u"search"_s, u"words"_s, u"topics"_s, u"tags"_s, u"history"_s, u"library"_s,
          u"settings"_s}},
        {"reader", table},
        {"no such topic", table},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(topics(helpOrder(QString::fromUtf8(c.topic))), c.order);
    }
}

TEST(HelpScreen, ThePageShowsEveryTopicWithItsParagraphsAndTheSearchButton)
{
    test::EnglishTextsOnly texts;
    HelpScreen page(texts, u"history"_s);
    QStringList headings;
    // Children are found in the order they were added, so the collected headings also check the
    // order on the page. The name prefix keeps paragraphs and other labels out.
    for (const QLabel* label : page.findChildren<QLabel*>())
        if (label->objectName().startsWith(u"help-entry-"_s))
            headings << label->text();
    EXPECT_EQ(headings, (QStringList{u"History"_s, u"Reading"_s, u"How to search"_s, u"Words"_s, u"Topics"_s,
                                     u"Tags, History and Favorites"_s, u"Library and languages"_s, u"Settings"_s,
                                     u"Sending us a note"_s}));
    bool paragraph = false;
    for (const QLabel* label : page.findChildren<QLabel*>())
        paragraph = paragraph || label->text() == u"Tap a word to study it in Hebrew or Greek."_s;
    EXPECT_TRUE(paragraph);
    // The button has the same text as one of the headings, so it is looked up by type and name.
    const QPushButton* more = page.findChild<QPushButton*>(u"help-search-more"_s);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), u"How to search"_s);
}

TEST(WhatsNewScreen, ShowsBothReleasesWithTheirLines)
{
    // Stops the test here if the number differs, because the next lines index both entries.
    ASSERT_EQ(whatsNewEntries().size(), 2);
    EXPECT_EQ(whatsNewEntries()[0].lines.size(), 15);
    EXPECT_EQ(whatsNewEntries()[1].lines, QStringList{u"The first release of the Quillfold app."_s});
    test::EnglishTextsOnly texts;
    WhatsNewScreen page(texts, u"What's new"_s, whatsNewEntries());
    EXPECT_NE(page.findChild<QWidget*>(u"whats-new-list"_s), nullptr);
    const QLabel* first = page.findChild<QLabel*>(u"whats-new-release-0"_s);
    const QLabel* second = page.findChild<QLabel*>(u"whats-new-release-1"_s);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), u"1.0 · 2026-11-26"_s);
    EXPECT_EQ(second->text(), u"1.0 · 2026-11-25"_s);
    // The lines of both releases share one object name: 15 of the first and 1 of the second make
    // 16.
    EXPECT_EQ(page.findChildren<QWidget*>(u"whats-new-line"_s).size(), 16);
}

// Holds the window of a test beside the application state, so that the two can be taken down in a
// fixed order.
class HelpIconTest : public test::AppStateWiring
{
protected:
    void SetUp() override
    {
        AppStateWiring::SetUp();
        // A fatal failure inside a helper only leaves that helper. The macro makes SetUp stop as
        // well, so no test runs without its packs.
        ASSERT_NO_FATAL_FAILURE(installSearchPacks());
    }
    void TearDown() override
    {
        // The buttons were given the settings and fields of the state by reference, so the widgets
        // have to go before the base class ends the state.
        scope.reset();
        AppStateWiring::TearDown();
    }
    std::unique_ptr<AppScope> scope;
};

TEST_F(HelpIconTest, HelpButtonsFollowTheSwitchAtOnceAndOpenTheirTopic)
{
    AppState& state = start(false);
    scope = std::make_unique<AppScope>();
    auto* first = new QWidget;
    auto* stack = new PageStack(first);
    scope->setChild(stack);
    scope->resize(480, 800);
    Openers& openers = StateOpeners::of(state);
    QToolButton* words = helpIcon(first, state, state.fields(), state.settings(), openers, u"words"_s);
    QToolButton* tags = helpIcon(first, state, state.fields(), state.settings(), openers, u"tags"_s);
    scope->show();
    EXPECT_EQ(words->objectName(), u"help-words"_s);
    EXPECT_EQ(words->toolTip(), u"Help"_s);
    // isVisibleTo tells whether the button would show once the scope is shown, so the check does
    // not depend on the window really being on screen.
    EXPECT_TRUE(words->isVisibleTo(scope.get()));

    // The same two button pointers are checked after each change, which shows that existing
    // buttons follow the switch without being built again.
    state.settings().setSwitch(Setting::HelpIcons, false);
    EXPECT_FALSE(words->isVisibleTo(scope.get()));
    EXPECT_FALSE(tags->isVisibleTo(scope.get()));
    state.settings().setSwitch(Setting::HelpIcons, true);
    EXPECT_TRUE(words->isVisibleTo(scope.get()));
    EXPECT_TRUE(tags->isVisibleTo(scope.get()));

    QTest::mouseClick(words, Qt::LeftButton);
    // The cast gives null for any other kind of page, and the assertion after it stops the test
    // before the topic is read.
    auto* help = qobject_cast<HelpScreen*>(stack->currentWidget());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->topic(), u"words"_s);
    const QLabel* top = help->findChild<QLabel*>(u"help-entry-words"_s);
    ASSERT_NE(top, nullptr);

    // Searching has its own help page.
    openHelp(first, state, u"search"_s);
    EXPECT_NE(qobject_cast<SearchHelpScreen*>(stack->currentWidget()), nullptr);
}

} // namespace
} // namespace qf
