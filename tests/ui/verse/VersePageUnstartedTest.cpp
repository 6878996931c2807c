// The verse page over a state that never started: no start sequence and no program around it,
// the carried English edition and the core opened by the pack keeper alone, and the marks in a
// temporary user store the tags facet is given.

#include <memory>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "platform/net/NetGate.h"
#include "platform/sql/SqlDatabase.h"
#include "state/AppState.h"
#include "state/bookmarks/Tags.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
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
        const QString root = m_dir.path(u"root"_s);
        QDir().mkpath(root + u"/datasets"_s);
        for (const QString& name : {u"core.sqlite"_s, u"lang_en.sqlite"_s})
            ASSERT_TRUE(QFile::copy(QStringLiteral(QF_PACKS_WORK) + u'/' + name, root + u"/datasets/"_s + name));
        AppState::Options options;
        options.fontRegistrar = [](const QByteArray&) { return true; };
        m_state = std::make_unique<AppState>(std::make_unique<FakePlatform>(root), m_dir.path(u"assets"_s),
                                             std::move(options));
        m_state->databases().openFirst(u"en"_s, {}, false);
        ASSERT_NE(m_state->databases().lang(u"en"_s), nullptr);
        ASSERT_NE(m_state->databases().core(), nullptr);
        m_store = std::make_unique<UserStore>(SqlDatabase::openMemory(), []{});
        m_state->tags().attach(*m_store);
#else
        GTEST_SKIP() << "the carried packs were not built";
#endif
    }

    void TearDown() override
    {
        m_page.reset();
        m_state.reset();
    }

    VersePageScreen& open(const Ref& place)
    {
        LangDb* english = m_state->databases().lang(u"en"_s);
        m_page = std::make_unique<VersePageScreen>(*m_state, u"en"_s, *english->unitAt(place));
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

    TempDir m_dir;
    std::unique_ptr<UserStore> m_store;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<VersePageScreen> m_page;
};

TEST_F(VersePageUnstarted, ShowsTheVerseAndWritesItsMarksToTheGivenStore)
{
    open(Ref{43, 3, 16});
    // Nothing of the program ran: the state has no user store of its own.
    EXPECT_FALSE(m_state->ready());
    EXPECT_EQ(m_state->user(), nullptr);
    ASSERT_NE(find(u"verse-text"_s), nullptr);
    EXPECT_EQ(find<QLabel>(u"verse-version"_s)->text(), u"KJV"_s);
    ASSERT_NE(find(u"strongs-row-G25"_s), nullptr);

    // The star and the tag chips read and write the store the tags facet was given.
    const qint64 star = m_store->starId();
    ASSERT_NE(find(u"tag-chip-"_s + QString::number(star)), nullptr);
    click(u"verse-star"_s);
    ASSERT_EQ(m_store->marksCovering(Ref{43, 3, 16}).size(), 1);
    EXPECT_EQ(m_store->marksCovering(Ref{43, 3, 16}).first().tagId, star);
    EXPECT_TRUE(find<QAbstractButton>(u"tag-chip-"_s + QString::number(star))->isChecked());

    // A tag made through the facet elsewhere shows as a chip; a tap puts it on the verse.
    const qint64 prayer = m_state->tags().createTag(u"Prayer"_s, 0xFF1E88E5).value_or(-1);
    drain();
    click(u"tag-chip-"_s + QString::number(prayer));
    EXPECT_EQ(m_store->marksCovering(Ref{43, 3, 16}).size(), 2);
    EXPECT_TRUE(find<QAbstractButton>(u"tag-chip-"_s + QString::number(prayer))->isChecked());

    // Stepping moves the page (and the place of the reading facet) to the next verse, unmarked.
    click(u"verse-next"_s);
    EXPECT_EQ(m_page->shown().ref, (Ref{43, 3, 17}));
    EXPECT_EQ(m_state->reading().verse(), 17);
    EXPECT_FALSE(find<QAbstractButton>(u"tag-chip-"_s + QString::number(prayer))->isChecked());
}

} // namespace
