// The communication page built from its parts alone: the notes and settings facets over a user
// store in memory, the built-in English texts and openers that record what it asks.

#include <memory>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/net/RequestList.h"
#include "ui/diagnostics/CommunicationScreen.h"
#include "ui/notes/NoteSourcesAlone.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

class CommunicationScreenAlone : public ::testing::Test
{
protected:
    void SetUp() override { RequestList::instance().resetForTests(); }
    void TearDown() override
    {
        page.reset();
        RequestList::instance().resetForTests();
    }

    void show()
    {
        page = std::make_unique<CommunicationScreen>(*parts.notes, *parts.settings, parts.fields, parts.texts,
                                                     parts.openers);
        page->resize(480, 800);
        page->show();
    }

    template <class T = QWidget> T* find(const QString& key) const
    {
        T* found = page->findChild<T*>(key);
        EXPECT_TRUE(found) << key.toStdString();
        return found;
    }

    test::NoteSourcesAlone parts;
    std::unique_ptr<CommunicationScreen> page;
};

TEST_F(CommunicationScreenAlone, WithNothingWaitingItSaysSoAndAsksTheOpenersForTheProblemReports)
{
    show();
    EXPECT_TRUE(find(u"comm-nothing-waiting"_s)->isVisible());
    EXPECT_FALSE(find(u"comm-send-now"_s)->isVisible());
    EXPECT_FALSE(find(u"comm-open-publish"_s)->isVisible());
    EXPECT_TRUE(find<QLabel>(u"req-empty"_s)->isVisible());

    QTest::mouseClick(find(u"comm-problem-reports"_s), Qt::LeftButton);
    EXPECT_EQ(parts.openers.calls(), QStringList{u"problem reports"_s});
}

} // namespace
} // namespace qf
