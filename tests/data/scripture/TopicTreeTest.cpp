/*
 * Builds topic trees from flat lists of lines and checks their shape, contents, ids and line
 * counts. Each source becomes a root, headings nest below it by depth, and text lines are gathered
 * into runs under the heading that is open at that point. Small helpers make the input lines and
 * print a tree as one string, so that nesting and numbering are compared together.
 */
#include "data/scripture/TopicTree.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace qf;

namespace {

// The depth decides the nesting: a heading closes the open headings of its own depth or deeper.
TopicLine heading(const QString& text, int depth, int source = 1)
{
    TopicLine line;
    line.source = source;
    line.kind = QStringLiteral("h");
    line.depth = depth;
    line.text = text;
    return line;
}

// The join mark says how the line ties to the one before it. Without a mark the line starts a new
// run.
TopicLine text(const QString& body, const QString& join = {}, int source = 1)
{
    TopicLine line;
    line.source = source;
    line.kind = QStringLiteral("r");
    line.text = body;
    line.joinMark = join;
    return line;
}

// "kind id" of a node and its children, nested in brackets: "source0[heading1[run2 run3]]".
QString shape(const TopicNode& node)
{
    QString out = node.kind + QString::number(node.id);
    if (!node.children.isEmpty()) {
        QStringList inner;
        for (const auto& child : node.children)
            inner << shape(*child);
        out += QLatin1Char('[') + inner.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    return out;
}

// Roots are separated by a bar, so two sources cannot be mistaken for two children of one.
QString shape(const TopicNodes& roots)
{
    QStringList out;
    for (const auto& root : roots)
        out << shape(*root);
    return out.join(QStringLiteral(" | "));
}

} // namespace

TEST(TopicTree, EmptyLinesGiveNoRoots)
{
    const TopicNodes roots = topicTree({});
    EXPECT_TRUE(roots.isEmpty());
    EXPECT_TRUE(headingIds(roots).isEmpty());
}

TEST(TopicTree, ShapesOfTrees)
{
    struct Case
    {
        const char* name;
        QList<TopicLine> lines;
        QString expected;
    };
    // Ids are given in reading order, parent before children, and go on counting across roots: the
    // second source is 2 because source 0 and run 1 come first. The mark ";" continues a run while
    // "p" starts a new one. C at depth 1 closes B but stays in A, and D at depth 0 closes both. A
    // change of source ends the run even when the next line has a joining mark.
    const Case cases[] = {
        {"one root per source",
         {text(QStringLiteral("a"), {}, 1), text(QStringLiteral("b"), {}, 2)},
         QStringLiteral("source0[run1] | source2[run3]")},
        {"join marks make runs",
         {heading(QStringLiteral("A"), 0), text(QStringLiteral("x")), text(QStringLiteral("y"), QStringLiteral(";")),
          text(QStringLiteral("z"), QStringLiteral("p"))},
         QStringLiteral("source0[heading1[run2 run3]]")},
        {"headings nest by depth",
         {heading(QStringLiteral("A"), 0), heading(QStringLiteral("B"), 1), text(QStringLiteral("x")),
          heading(QStringLiteral("C"), 1), text(QStringLiteral("y")), heading(QStringLiteral("D"), 0),
          text(QStringLiteral("z"))},
         QStringLiteral("source0[heading1[heading2[run3] heading4[run5]] heading6[run7]]")},
        {"text before the first heading sits under the source",
         {text(QStringLiteral("x")), heading(QStringLiteral("A"), 0), text(QStringLiteral("y"))},
         QStringLiteral("source0[run1 heading2[run3]]")},
        {"a heading closes an open heading of the same depth",
         {heading(QStringLiteral("A"), 1), heading(QStringLiteral("B"), 1), text(QStringLiteral("x"))},
         QStringLiteral("source0[heading1 heading2[run3]]")},
        {"a new source ends a run",
         {text(QStringLiteral("x")), text(QStringLiteral("y"), QStringLiteral(";"), 2)},
         QStringLiteral("source0[run1] | source2[run3]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(topicTree(c.lines)), c.expected);
    }
}

TEST(TopicTree, RunsHoldTheirLinesAndHeadingsTheirLine)
{
    const TopicNodes roots =
        topicTree({heading(QStringLiteral("A"), 0), text(QStringLiteral("x")),
                   text(QStringLiteral("y"), QStringLiteral(";")), text(QStringLiteral("z"), QStringLiteral("p"))});
    ASSERT_EQ(roots.size(), 1);
    // A source node stands for no line of its own, so its line must be tested before use.
    EXPECT_FALSE(roots[0]->line.has_value());
    const TopicNode& a = *roots[0]->children[0];
    EXPECT_EQ(a.line->text, QStringLiteral("A"));
    const TopicNode& run = *a.children[0];
    EXPECT_EQ(run.line->text, QStringLiteral("x"));
    // The first line of a run is held twice, as the node's line and as the first element of its
    // run, so y has index 1. z has the mark "p" and is not among them.
    ASSERT_EQ(run.run.size(), 2);
    EXPECT_EQ(run.run[1].text, QStringLiteral("y"));
    EXPECT_EQ(run.source, 1);
}

TEST(TopicTree, HeadingIdsAndLineCounts)
{
    // A holds runs of 2 and 3 lines and sub-heading B with a run of 4; C is empty.
    QList<TopicLine> lines{heading(QStringLiteral("A"), 0),
                           text(QStringLiteral("1")),
                           text(QStringLiteral("2"), QStringLiteral(";")),
                           text(QStringLiteral("3")),
                           text(QStringLiteral("4"), QStringLiteral(",")),
                           text(QStringLiteral("5"), QStringLiteral(","))};
    lines << heading(QStringLiteral("B"), 1) << text(QStringLiteral("6"));
    for (int i = 7; i <= 9; ++i)
        lines << text(QString::number(i), QStringLiteral(";"));
    lines << heading(QStringLiteral("C"), 0) << heading(QStringLiteral("D"), 0) << text(QStringLiteral("10"));

    const TopicNodes roots = topicTree(lines);
    ASSERT_EQ(roots.size(), 1);
    const TopicNode& a = *roots[0]->children[0];
    // The count takes in sub-headings: 2 + 3 lines in A itself and 4 in B make 9. Headings are not
    // counted as lines.
    EXPECT_EQ(a.refLines(), 9);
    const TopicNode& c = *roots[0]->children[1];
    EXPECT_EQ(c.line->text, QStringLiteral("C"));
    EXPECT_EQ(c.refLines(), 0);
    // The 9 lines of A, none of C and one of D.
    EXPECT_EQ(roots[0]->refLines(), 10);

    const QList<int> ids = headingIds(roots);
    // The two runs of A come before B, which puts B at index 2.
    const TopicNode& b = *a.children[2];
    const TopicNode& d = *roots[0]->children[2];
    EXPECT_EQ(ids, (QList<int>{a.id, b.id, d.id})) << "C has no children";

    QList<int> walked;
    QSet<int> unique;
    // The walk includes the node it starts from, hence the first id 0. The nine nodes are the
    // source, four headings and four runs.
    for (const TopicNode* node : roots[0]->all()) {
        walked << node->id;
        unique.insert(node->id);
    }
    EXPECT_EQ(walked.first(), 0);
    EXPECT_EQ(walked.size(), unique.size()) << "every id once";
    EXPECT_EQ(walked.size(), 9);
}
