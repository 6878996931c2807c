// The verse page built from its parts alone, with no state and no program around it: the carried
// English edition and the core opened by the pack keeper, the facets from their constructors, the
// marks in a temporary user store, and openers that record what the page asks to open.

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "platform/net/NetGate.h"
#include "state/bookmarks/Tags.h"
#include "state/reading/Reading.h"
#include "ui/reader/text/VerseText.h"
#include "ui/verse/LoneVerse.h"
#include "ui/verse/VersePageParts.h"
#include "ui/verse/VersePageScreen.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

class VersePageUnstarted : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetGate::instance().resetForTests();
#ifdef QF_PACKS_WORK
        m_parts = std::make_unique<VersePageParts>(QStringLiteral(QF_PACKS_WORK));
        ASSERT_TRUE(m_parts->ok());
#else
        GTEST_SKIP() << "the carried packs were not built";
#endif
    }

    void TearDown() override
    {
        m_page.reset();
        m_parts.reset();
    }

    VersePageScreen& open(const Ref& place)
    {
        LangDb* english = m_parts->keeper.lang(u"en"_s);
        m_page =
            std::make_unique<VersePageScreen>(m_parts->sources(), m_parts->openers, u"en"_s, *english->unitAt(place));
        m_page->resize(1280, 800);
        m_page->QWidget::show();
        m_page->rebuild();
        drain();
        return *m_page;
    }

    static void drain()
    {
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }

    template <typename T = QWidget> T* find(const QString& key) const
    {
        for (T* widget : m_page->findChildren<T*>(key))
            if (widget->isVisibleTo(m_page.get()))
                return widget;
        return nullptr;
    }

    void click(const QString& key)
    {
        auto* button = find<QAbstractButton>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        button->click();
        drain();
    }

    UserStore& store()
    {
        return m_parts->store;
    }

    std::unique_ptr<VersePageParts> m_parts;
    std::unique_ptr<VersePageScreen> m_page;
};

TEST_F(VersePageUnstarted, ShowsTheVerseAndWritesItsMarksToTheGivenStore)
{
    open(Ref{43, 3, 16});
    ASSERT_NE(find(u"verse-text"_s), nullptr);
    EXPECT_EQ(find<QLabel>(u"verse-version"_s)->text(), u"KJV"_s);
    ASSERT_NE(find(u"strongs-row-G25"_s), nullptr);

    // The star and the tag chips read and write the store the tags facet was given.
    const qint64 star = store().starId();
    ASSERT_NE(find(u"tag-chip-"_s + QString::number(star)), nullptr);
    click(u"verse-star"_s);
    ASSERT_EQ(store().marksCovering(Ref{43, 3, 16}).size(), 1);
    EXPECT_EQ(store().marksCovering(Ref{43, 3, 16}).first().tagId, star);
    EXPECT_TRUE(find<QAbstractButton>(u"tag-chip-"_s + QString::number(star))->isChecked());

    // A tag made through the facet elsewhere shows as a chip; a tap puts it on the verse.
    const qint64 prayer = m_parts->tags->createTag(u"Prayer"_s, 0xFF1E88E5).value_or(-1);
    drain();
    click(u"tag-chip-"_s + QString::number(prayer));
    EXPECT_EQ(store().marksCovering(Ref{43, 3, 16}).size(), 2);
    EXPECT_TRUE(find<QAbstractButton>(u"tag-chip-"_s + QString::number(prayer))->isChecked());

    // Stepping moves the page (and the place of the reading facet) to the next verse, unmarked.
    click(u"verse-next"_s);
    EXPECT_EQ(m_page->shown().ref, (Ref{43, 3, 17}));
    EXPECT_EQ(m_parts->reading->verse(), 17);
    EXPECT_FALSE(find<QAbstractButton>(u"tag-chip-"_s + QString::number(prayer))->isChecked());
}

TEST_F(VersePageUnstarted, ATaggedWordOpensItsStudyThroughTheOpeners)
{
    open(Ref{43, 3, 16});
    auto* verse = find<LoneVerse>(u"verse-text"_s);
    ASSERT_NE(verse, nullptr);
    const Word* tagged = nullptr;
    int index = 0;
    for (; const Word* word = verse->text().word(0, index); ++index)
        if (!word->tags.isEmpty()) {
            tagged = word;
            break;
        }
    ASSERT_NE(tagged, nullptr);
    const QStringList numbers = tagged->tags;
    QTest::mouseClick(verse, Qt::LeftButton, {}, verse->text().wordRect(index).center().toPoint());
    drain();
    ASSERT_EQ(m_parts->openers.calls().size(), 1);
    EXPECT_TRUE(m_parts->openers.calls().first().startsWith(u"study "_s + numbers.join(u',') + u' '))
        << m_parts->openers.calls().first().toStdString();
}

TEST_F(VersePageUnstarted, StarringWritesThroughTheTagsAndThePageShowsItStarred)
{
    open(Ref{43, 3, 16});
    const qint64 star = store().starId();
    const auto starLook = [this] { return find<QAbstractButton>(u"verse-star"_s)->icon().pixmap(24).toImage(); };
    const QImage unstarred = starLook();
    EXPECT_FALSE(find<QAbstractButton>(u"tag-chip-"_s + QString::number(star))->isChecked());

    // Written through the facet, not the page: the page hears it from tagsChanged.
    int told = 0;
    QObject::connect(m_parts->tags.get(), &Tags::tagsChanged, m_page.get(), [&told] { ++told; });
    m_parts->tags->setVerseMark(*m_parts->keeper.lang(u"en"_s), m_page->shown(), star, true);
    drain();
    EXPECT_EQ(told, 1);
    ASSERT_EQ(store().marksCovering(Ref{43, 3, 16}).size(), 1);
    EXPECT_TRUE(find<QAbstractButton>(u"tag-chip-"_s + QString::number(star))->isChecked());
    EXPECT_NE(starLook(), unstarred);

    // The page's own star takes it off again through the same facet.
    click(u"verse-star"_s);
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(store().marksCovering(Ref{43, 3, 16}).isEmpty());
    EXPECT_EQ(starLook(), unstarred);
}

TEST_F(VersePageUnstarted, TabAfterASectionChipGoesIntoTheSectionItShowed)
{
    open(Ref{43, 3, 16});
    m_page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
    auto* scroll = find<QScrollArea>(u"verse-body"_s);
    ASSERT_NE(scroll, nullptr);
    const auto top = [scroll](QWidget* widget) { return widget->mapTo(scroll->widget(), QPoint()).y(); };

    // Tab along the chips, none pressed, goes on to the next chip.
    auto* first = find<QAbstractButton>(u"verse-jump-original"_s);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find(u"verse-jump-strongs"_s));

    // After a press the next chip stands above the section shown: Tab goes on from the section (to
    // the first control at or after it), not back up to the chips.
    auto* chip = find<QAbstractButton>(u"verse-jump-xref"_s);
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    drain();
    ASSERT_GT(scroll->verticalScrollBar()->value(), 0);
    QTest::keyClick(chip, Qt::Key_Tab);
    drain();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(focused, chip);
    EXPECT_GT(top(focused), top(find(u"verse-heading-xref"_s))) << focused->objectName().toStdString();
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
}

} // namespace
