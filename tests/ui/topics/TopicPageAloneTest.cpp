// The topic page built from its parts alone, with no program around it: the carried core and
// English edition opened by the pack keeper, the facets from their constructors with quiet hosts,
// the tags in a user store in memory, and openers that record what the page asks to open.

#include <memory>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/net/NetGate.h"
#include "state/bookmarks/Tags.h"
#include "state/notes/Notes.h"
#include "ui/reader/marks/FavoriteStar.h"
#include "ui/topics/RefRun.h"
#include "ui/topics/TopicPageScreen.h"
#include "ui/verse/VersePageParts.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

// Each test works on one page, built by open() from what sources() gathers out of m_parts and
// m_notes. SetUp makes those parts afresh, so a favourite starred in one test is not on in the
// next. Without QF_PACKS_WORK the tests are skipped.
class TopicPageAlone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The gate is one instance for the whole process, so a state left by an earlier test would
        // reach this one without the reset.
        NetGate::instance().resetForTests();
#ifdef QF_PACKS_WORK
        m_parts = std::make_unique<VersePageParts>(QStringLiteral(QF_PACKS_WORK));
        // A fatal failure here keeps the test body from running, so no test meets parts that did
        // not open. TearDown still runs, and resetting an empty pointer does nothing.
        ASSERT_TRUE(m_parts->ok());
        m_notes = std::make_unique<Notes>(m_parts->keeper, m_parts->fields, quietNotesHost());
#else
        GTEST_SKIP() << "the carried packs were not built";
#endif
    }

    void TearDown() override
    {
        // The page goes first because it was built on the notes and the parts, and the notes go
        // before the parts because they were built on their keeper and fields. Another order would
        // leave a living object over destroyed ones.
        m_page.reset();
        m_notes.reset();
        m_parts.reset();
    }

    TopicPageSources sources()
    {
        return TopicPageSources{.texts = m_parts->texts,
                                .fields = m_parts->fields,
                                .databases = m_parts->keeper,
                                .reading = *m_parts->reading,
                                .packs = *m_parts->packs,
                                .tags = *m_parts->tags,
                                .notes = *m_notes,
                                .settings = *m_parts->settings,
                                .openers = m_parts->openers};
    }

    // The page is sized and shown before it is rebuilt, so it is built at its real width. The
    // reference holds until the next open() or TearDown, which destroy the page.
    TopicPageScreen& open(const QString& name)
    {
        m_page = std::make_unique<TopicPageScreen>(sources(), name, u"en"_s);
        m_page->resize(1280, 800);
        m_page->show();
        m_page->rebuild();
        drain();
        return *m_page;
    }

    // One pass may queue work for the next, such as a rebuild asked for by a click, so several
    // passes are run. There is no wait on time here, so work behind a longer timer is not covered.
    static void drain()
    {
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }

    // Only a widget that would be seen when the page is seen counts, so a hidden one of the same
    // name is passed over. The result is null when none is shown, and callers assert on that
    // before use.
    template <typename T = QWidget> T* find(const QString& key) const
    {
        for (T* widget : m_page->findChildren<T*>(key))
            if (widget->isVisibleTo(m_page.get()))
                return widget;
        return nullptr;
    }

    // The pieces of closed headings are left out. The pointers are good only until the page
    // rebuilds its rows, so tests call this again after a click.
    QList<RefPiece*> verseRefs() const
    {
        QList<RefPiece*> out;
        for (RefPiece* piece : m_page->findChildren<RefPiece*>())
            if (piece->objectName().startsWith(u"topic-ref-"_s) && piece->isVisibleTo(m_page.get()))
                out.append(piece);
        return out;
    }

    // The members stand in the order they depend on each other, so plain destruction, which runs
    // backwards, also ends the page first and the parts last.
    std::unique_ptr<VersePageParts> m_parts;
    std::unique_ptr<Notes> m_notes;
    std::unique_ptr<TopicPageScreen> m_page;
};

TEST_F(TopicPageAlone, ReadsTheGivenCoreAndEditionAndStarsInTheGivenTags)
{
    TopicPageScreen& faith = open(u"FAITH"_s);
    ASSERT_NE(faith.outline(), nullptr);
    auto* source = find<QLabel>(u"topic-source-1"_s);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->text(), u"Nave's Topical Bible"_s);

    // A verse of the first heading shows inline, read from the given edition.
    const int general = faith.outline()->roots().first()->children.first()->id;
    QWidget* heading = find(u"topic-heading-"_s + QString::number(general));
    ASSERT_NE(heading, nullptr);
    // The point near the left edge replaces the default, the middle of the widget, so that the
    // click lands on the heading itself and not on something lying within it.
    QTest::mouseClick(heading, Qt::LeftButton, {}, QPoint(30, 10));
    drain();
    ASSERT_FALSE(verseRefs().isEmpty());
    // The rest of the name after the prefix is the key of this reference. The block that shows its
    // verse carries the same key after "inline-", which is how the two are matched below.
    const QString key = verseRefs().first()->objectName().mid(QStringLiteral("topic-ref-").size());
    QTest::mouseClick(verseRefs().first(), Qt::LeftButton);
    drain();
    QWidget* block = find(u"inline-"_s + key);
    ASSERT_NE(block, nullptr);
    // The verse may be spread over several labels, so their texts are joined and searched as one.
    QStringList texts;
    for (QLabel* label : block->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.join(u' ').contains(u"his way is perfect"_s)) << texts.join(u" | ").toStdString();

    // The star writes the favourite to the given tags, and the page built again on their change
    // shows it on.
    auto* star = find<FavoriteStar>(u"fav-topic-FAITH"_s);
    ASSERT_NE(star, nullptr);
    ASSERT_FALSE(star->isOn());
    star->click();
    drain();
    EXPECT_TRUE(m_parts->tags->isFavorite(u"topic"_s, u"FAITH"_s));
    // The page may have replaced the star while the events were drained, so the old pointer is
    // dropped and the star is found again.
    star = find<FavoriteStar>(u"fav-topic-FAITH"_s);
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->isOn());
}

TEST_F(TopicPageAlone, HelpAndThePickedVersesTagSheetGoThroughTheGivenOpeners)
{
    TopicPageScreen& faith = open(u"FAITH"_s);
    ASSERT_NE(faith.outline(), nullptr);
    auto* help = find<QAbstractButton>(u"help-topics"_s);
    ASSERT_NE(help, nullptr);
    help->click();

    // openAll() changes the outline alone. The rebuild after it makes the rows, and without it
    // verseRefs() would have nothing new to find.
    faith.outline()->openAll();
    faith.rebuild();
    drain();
    ASSERT_FALSE(verseRefs().isEmpty());
    RefPiece* first = verseRefs().first();
    // A context menu event on a reference starts the choosing with that verse, which brings up the
    // tag button pressed below.
    QContextMenuEvent hold(QContextMenuEvent::Mouse, QPoint(2, 2), first->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(first, &hold);
    drain();
    auto* tag = find<QAbstractButton>(u"topic-pick-tag"_s);
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(tag->isEnabled());
    tag->click();
    drain();
    const QStringList calls = m_parts->openers.calls();
    // The openers keep the calls in order, so help must come first and the tag sheet second, with
    // nothing else asked for. Of the second call only the start is compared, which leaves the rest
    // of its record free.
    ASSERT_EQ(calls.size(), 2) << calls.join(u" | ").toStdString();
    EXPECT_EQ(calls[0], u"help topics"_s);
    EXPECT_TRUE(calls[1].startsWith(u"span tags 1 "_s)) << calls[1].toStdString();
}

} // namespace
