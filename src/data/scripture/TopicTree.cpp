/*
 * Turns a flat list of topic lines into trees in one pass: a root for each stretch of lines with
 * the same source, headings nested by depth, and reference lines gathered into runs. The builder
 * keeps the open headings on a stack, innermost last, and collects reference lines until flush()
 * hangs them under the current parent. That flush has to come before any change of parent, or a
 * run would land under the wrong heading.
 */
#include "data/scripture/TopicTree.h"

namespace qf {

namespace {

const QString kSource = QStringLiteral("source");
const QString kHeading = QStringLiteral("heading");
const QString kRun = QStringLiteral("run");

class Builder
{
public:
    TopicNodes build(const QList<TopicLine>& lines)
    {
        for (const TopicLine& line : lines) {
            if (!m_current || line.source != m_current->source) {
                flush();
                m_current = make(kSource, line.source);
                m_roots.append(m_current);
                m_stack.clear();
            }
            if (line.kind != QLatin1String("h")) {
                // An empty mark or "p" starts a new run; a line with another mark joins the lines
                // already pending.
                if (line.joinMark.isEmpty() || line.joinMark == QLatin1String("p"))
                    flush();
                m_pending.append(line);
                continue;
            }
            flush();
            // Closes headings as deep as the new one or deeper. After depths 1, 2, a second 2
            // becomes a sibling of the first, while a jump from 1 to 3 simply nests.
            while (!m_stack.isEmpty() && depthOf(*m_stack.last()) >= line.depth)
                m_stack.removeLast();
            auto heading = make(kHeading, line.source);
            heading->line = line;
            parent().children.append(heading);
            m_stack.append(heading);
        }
        flush();
        return m_roots;
    }

private:
    static int depthOf(const TopicNode& node) { return node.line ? node.line->depth : 0; }

    std::shared_ptr<TopicNode> make(const QString& kind, int source)
    {
        auto node = std::make_shared<TopicNode>();
        node->id = m_nextId++;
        node->kind = kind;
        node->source = source;
        return node;
    }

    TopicNode& parent() { return m_stack.isEmpty() ? *m_current : *m_stack.last(); }

    void flush()
    {
        // This also covers the first line of the input, when m_current is still null.
        if (m_pending.isEmpty())
            return;
        auto run = make(kRun, m_current->source);
        run->line = m_pending.first();
        run->run = m_pending;
        parent().children.append(run);
        m_pending.clear();
    }

    int m_nextId = 0;
    TopicNodes m_roots;
    std::shared_ptr<TopicNode> m_current;
    TopicNodes m_stack;
    QList<TopicLine> m_pending;
};

void collectHeadings(const TopicNode& node, QList<int>& ids)
{
    // A heading without children is left out of the list.
    if (node.kind == kHeading && !node.children.isEmpty())
        ids.append(node.id);
    for (const auto& child : node.children)
        collectHeadings(*child, ids);
}

void collectAll(const TopicNode& node, QList<const TopicNode*>& nodes)
{
    nodes.append(&node);
    for (const auto& child : node.children)
        collectAll(*child, nodes);
}

} // namespace

int TopicNode::refLines() const
{
    if (kind == kRun)
        return int(run.size());
    int sum = 0;
    for (const auto& child : children)
        sum += child->refLines();
    return sum;
}

QList<const TopicNode*> TopicNode::all() const
{
    QList<const TopicNode*> nodes;
    collectAll(*this, nodes);
    return nodes;
}

TopicNodes topicTree(const QList<TopicLine>& lines)
{
    return Builder().build(lines);
}

QList<int> headingIds(const TopicNodes& roots)
{
    QList<int> ids;
    for (const auto& root : roots)
        collectHeadings(*root, ids);
    return ids;
}

} // namespace qf
