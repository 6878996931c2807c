// The whole word study built from its parts alone, inside a page stack: the carried core and
// English edition opened by a keeper, the facets it uses over a user store in memory, and openers
// that record what it asks.

#include <memory>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "WordStudySourcesAlone.h"
#include "ui/original/wordstudy/StrongsView.h"
#include "ui/shell/PageStack.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Three recorders tell a test what the view did: `closed` counts its close requests,
// `parts.openers` lists the pages it asked for, and `parts.store` holds the history lines. The
// window is declared after `parts`, so it is destroyed first and the view in it goes before the
// sources it was given.
class StrongsViewAlone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no test has to ask for the
        // packs again.
        if (!parts.ok())
            GTEST_SKIP() << "the carried packs are not built";
    }

    // The study of `numbers` as the first page of a shown stack, its whole column built.
    StrongsView& show(const QStringList& numbers, const QString& word)
    {
        window = std::make_unique<QWidget>();
        auto* first = new QWidget;
        auto* stack = new PageStack(first, window.get());
        auto* outer = new QVBoxLayout(window.get());
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(stack);
        StrongsViewArgs args;
        args.numbers = numbers;
        args.lang = u"en"_s;
        args.word = word;
        args.onClose = [this] { ++closed; };
        view = new StrongsView(parts.sources(), parts.openers, std::move(args), first);
        auto* column = new QVBoxLayout(first);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view);
        window->resize(480, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view->rebuild();
        // Completes whatever still waits for later turns of the event loop, so a test can look up
        // widgets far down the column straight away.
        view->finishBuilding();
        return *view;
    }

    template <class T = QWidget> T* find(const QString& key) const
    {
        // A missing widget fails the test under its key but does not stop it: the null pointer is
        // still returned.
        T* found = window->findChild<T*>(key);
        EXPECT_TRUE(found) << key.toStdString();
        return found;
    }

    QList<QPushButton*> buttons(const QString& prefix) const
    {
        // The prefix is read as a regular expression tied to the start of the name, so a character
        // with a special meaning there would not match itself.
        return window->findChildren<QPushButton*>(QRegularExpression(u'^' + prefix));
    }

#ifdef QF_PACKS_WORK
    test::WordStudySourcesAlone parts{QStringLiteral(QF_PACKS_WORK)};
#else
    test::WordStudySourcesAlone parts{QString()};
#endif
    std::unique_ptr<QWidget> window;
    StrongsView* view = nullptr;
    int closed = 0;
};

TEST_F(StrongsViewAlone, ShowsTheEntryAndAsksTheOpenersForTheVersesAndTheTopicsBeyondIt)
{
    show({u"G25"_s}, u"loved"_s);
    EXPECT_EQ(find<QLabel>(u"ws-lemma-G25"_s)->text(), u"ἀγαπάω"_s);
    EXPECT_EQ(find<QLabel>(u"ws-head-G25"_s)->text(), u"loved"_s);

    // The verses holding the number are another page: the view asks for it and closes.
    find<QPushButton>(u"ws-count-G25"_s)->click();
    // Comparing the whole list also proves that nothing else was asked. Closing only raises the
    // counter here, so the view still stands and the test can go on to a topic.
    EXPECT_EQ(parts.openers.calls(), QStringList{u"occurrences en G25 0"_s});
    EXPECT_EQ(closed, 1);

    const QList<QPushButton*> topics = buttons(u"ws-topic-"_s);
    ASSERT_FALSE(topics.isEmpty());
    const QString topic = topics.first()->objectName().mid(QStringLiteral("ws-topic-").size());
    topics.first()->click();
    EXPECT_EQ(parts.openers.calls().last(), u"topic en "_s + topic);
    const QList<HistoryEntry> lines = parts.store.history(5);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().kind, HistoryKind::Topic);
}

TEST_F(StrongsViewAlone, ARelatedNumberOpensInPlaceWithItsHistoryLineAndNothingElseOpens)
{
    show({u"G25"_s}, u"loved"_s);
    const QList<QPushButton*> related = buttons(u"ws-related-"_s);
    ASSERT_FALSE(related.isEmpty());
    const QString id = related.first()->objectName().mid(QStringLiteral("ws-related-").size());
    related.first()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->focus(), id);
    const QList<HistoryEntry> lines = parts.store.history(5);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().extra, id);
    EXPECT_TRUE(parts.openers.calls().isEmpty());
    EXPECT_EQ(closed, 0);
}

TEST_F(StrongsViewAlone, StarringARelatedNumberInTheTagsMarksItsChip)
{
    show({u"G25"_s}, u"loved"_s);
    const QList<QPushButton*> related = buttons(u"ws-related-"_s);
    ASSERT_FALSE(related.isEmpty());
    // The name is kept rather than the button, because the rebuild below replaces the chips.
    const QString key = related.first()->objectName();
    const QString id = key.mid(QStringLiteral("ws-related-").size());
    EXPECT_FALSE(related.first()->text().contains(u"★"_s));

    // The view follows the tags itself and builds anew.
    parts.tags->setFavorite(u"strongs"_s, id, u"en"_s, id, true);
    view->finishBuilding();
    // Widgets given to deleteLater stay findable under their names until this event is delivered.
    // Without it the lookup below could return the old chip, which has no star.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(find<QPushButton>(key)->text().contains(u"★"_s));
}

} // namespace
