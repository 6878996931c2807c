#pragma once
// The printed outlines of Nave's Topical Bible as topic lines: each entry's subtopics become
// headings ("→" lines at depth 0, list items at depth 1, the lines under an item at depth 2) and the
// scripture references after a heading one run of verse or chapter lines a level deeper. The core
// pack keeps them in tables topic, topic_source and topic_line.

#include <utility>

#include <QList>
#include <QString>

#include "data/records/Records.h"
#include "platform/sql/SqlDatabase.h"

namespace qf {

// The id of Nave's index in topic_source.
inline constexpr int kNaveSourceId = 1;

// The outline of one TEI entry of the Nave module; empty when it holds neither text nor references.
// References to books the Bible does not name become plain lines carrying their printed text.
QList<TopicLine> naveOutline(const QString& raw);

// Creates and fills topic, topic_source and topic_line in `db` (inside the caller's transaction):
// one topic row per name, in the given order, its lines numbered from 1.
void writeTopicOutlines(SqlDatabase& db, const QList<std::pair<QString, QList<TopicLine>>>& outlines);

} // namespace qf
