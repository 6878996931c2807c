// The outlines of Nave's topics in the built core, read as the topic page reads them.

#include <QFile>

#include <gtest/gtest.h>

#include "data/scripture/CoreDb.h"
#include "data/scripture/TopicTree.h"
#include "platform/sql/SqlDatabase.h"

namespace qf {
namespace {

const QString kCore = QStringLiteral(QF_PACKS_WORK) + QStringLiteral("/core.sqlite");

TEST(BuiltTopicOutlines, FaithPrintsItsSubtopicsAndReferences)
{
    if (!QFile::exists(kCore))
        GTEST_SKIP() << "pack not built";
    CoreDb core(SqlDatabase::openReadOnly(kCore));
    ASSERT_TRUE(core.hasTopicPages());
    EXPECT_EQ(core.topicSourceHeading().value(1), QStringLiteral("Nave's Topical Bible"));
    const QList<TopicLine> lines = core.topicLines(QStringLiteral("FAITH"));
    ASSERT_GE(lines.size(), 200);
    EXPECT_EQ(lines.first().kind, QStringLiteral("h"));
    EXPECT_EQ(lines.first().text, QStringLiteral("General scriptures concerning"));
    EXPECT_EQ(lines[1].book, 10);
    EXPECT_EQ(lines[1].label, QStringLiteral("22:31"));
    const TopicNodes roots = topicTree(lines);
    ASSERT_EQ(roots.size(), 1);
    EXPECT_GE(headingIds(roots).size(), 5);

    // Every listed topic that has references has an outline.
    SqlDatabase db = SqlDatabase::openReadOnly(kCore);
    SqlStatement missing = db.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT DISTINCT topic FROM topic_ref) r LEFT JOIN topic t ON t.name = r.topic "
        "WHERE t.id IS NULL"));
    ASSERT_TRUE(missing.next());
    EXPECT_EQ(missing.integer(0), 0);
}

} // namespace
} // namespace qf
