#pragma once
// Turns the flat printed lines of a topic page into a tree: one root per source, headings nested by
// depth, and runs of lines printed as one paragraph. Pure functions over the lines.

#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "data/records/Records.h"

namespace qf {

struct TopicNode
{
    int id = 0;   // unique within one tree, in the order nodes are completed
    QString kind; // "source", "heading" or "run"
    int source = 0;
    std::optional<TopicLine> line;              // a heading's own line, a run's first line; nothing for a source
    QList<TopicLine> run;                       // a run's lines in order
    QList<std::shared_ptr<TopicNode>> children; // always empty for a run

    // A run's number of lines; otherwise the sum over the children (0 without children).
    int refLines() const;
    // This node, then every node under it, parents before children (depth first).
    QList<const TopicNode*> all() const;
};

using TopicNodes = QList<std::shared_ptr<TopicNode>>;

// The roots (kind "source") in the order of the lines; no lines give no roots.
TopicNodes topicTree(const QList<TopicLine>& lines);

// Ids of the heading nodes that have at least one child, in depth-first order.
QList<int> headingIds(const TopicNodes& roots);

} // namespace qf
