// An entry of the word study built from its parts alone: the carried core and English edition opened
// by a keeper, the facets it uses over an in-memory user store, and openers that record what it asks.

#include <memory>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "WordStudySourcesAlone.h"
#include "data/scripture/CoreDb.h"
#include "state/packs/CoreLink.h"
#include "ui/original/wordstudy/WordStudyEntry.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Builds one entry per test and records what it asks for through its callbacks. `parts` is
// declared before `entry`, so the entry is destroyed first, while the databases and stores it was
// given still exist.
class WordStudyEntryAlone : public ::testing::Test
{
protected:
    // show() dereferences the core and the English edition, so the test is skipped when either did
    // not open.
    void SetUp() override
    {
        if (!parts.ok())
            GTEST_SKIP() << "the carried packs are not built";
    }

    // The entry of `number` for `word`, every section built.
    WordStudyEntry& show(const QString& number, const QString& word)
    {
        CoreDb& core = *parts.keeper.core()->reader();
        LangDb& english = *parts.keeper.lang(u"en"_s);
        EntryContext context;
        context.number = number;
        context.lang = &english;
        context.glossLang = &english;
        context.core = &core;
        context.openInPlace = [this](const QString& id) { inPlace << id; };
        context.openOccurrences = [this](int book) { occurrences << book; };
        context.close = [this] { ++closed; };
        // read() takes the locals and not the fields of `context`, which is moved from in the same
        // call.
        entry = std::make_unique<WordStudyEntry>(parts.sources(), parts.openers, std::move(context),
                                                 WordStudy::read(core, english, number, english, {}, word));
        // Each call builds a further section until none is left, so later lookups can reach the
        // last one too.
        while (entry->buildNext()) {
        }
        return *entry;
    }

    // A missing widget is recorded as a failure without ending the test, and null is returned.
    template <class T = QWidget> T* find(const QString& key) const
    {
        T* found = entry->findChild<T*>(key);
        EXPECT_TRUE(found) << key.toStdString();
        return found;
    }

#ifdef QF_PACKS_WORK
    test::WordStudySourcesAlone parts{QStringLiteral(QF_PACKS_WORK)};
#else
    test::WordStudySourcesAlone parts{QString()};
#endif
    std::unique_ptr<WordStudyEntry> entry;
    QStringList inPlace;
    QList<int> occurrences;
    int closed = 0;
};

TEST_F(WordStudyEntryAlone, ShowsTheNumbersEntryAndHandsItsLinksToTheView)
{
    show(u"G25"_s, u"loved"_s);
    EXPECT_EQ(find<QLabel>(u"ws-head-G25"_s)->text(), u"loved"_s);
    EXPECT_EQ(find<QLabel>(u"ws-lemma-G25"_s)->text(), u"ἀγαπάω"_s);

    find<QPushButton>(u"ws-count-G25"_s)->click();
    EXPECT_EQ(occurrences, QList<int>{0}) << "the list of all its verses, from the start";
    const QList<QPushButton*> related = entry->findChildren<QPushButton*>(QRegularExpression(u"^ws-related-"_s));
    ASSERT_FALSE(related.isEmpty());
    related.first()->click();
    // The expected id is the button's object name without its prefix, so the test does not fix
    // which number comes first.
    EXPECT_EQ(inPlace, QStringList{related.first()->objectName().mid(QStringLiteral("ws-related-").size())});
    // A related number goes through openInPlace and leaves the openers alone.
    EXPECT_TRUE(parts.openers.calls().isEmpty());
}

TEST_F(WordStudyEntryAlone, ATopicChipWritesItsLineAsksTheOpenersForThePageAndClosesTheStudy)
{
    show(u"G25"_s, u"loved"_s);
    const QList<QPushButton*> topics = entry->findChildren<QPushButton*>(QRegularExpression(u"^ws-topic-"_s));
    ASSERT_FALSE(topics.isEmpty());
    // The same id, cut from the object name, is expected in the opener's call and at the end of
    // the history line.
    const QString topic = topics.first()->objectName().mid(QStringLiteral("ws-topic-").size());
    topics.first()->click();
    EXPECT_EQ(parts.openers.calls(), QStringList{u"topic en "_s + topic});
    EXPECT_EQ(closed, 1);
    // Up to five lines are asked for, so that a second one written by the same click would show in
    // the size.
    const QList<HistoryEntry> lines = parts.store.history(5);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().kind, HistoryKind::Topic);
    EXPECT_TRUE(lines.first().extra.endsWith(u'|' + topic)) << lines.first().extra.toStdString();
}

} // namespace
