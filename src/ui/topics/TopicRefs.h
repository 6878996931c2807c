#pragma once
// The verse target of a topic line and the ref key that names one verse line of one run of a
// topic page: the run's node id, "|", book ":" chapter ":" verse "-" last (0 for a single verse
// and for a range running into another chapter). Pure functions.

#include <functional>
#include <optional>
#include <utility>

#include <QList>
#include <QSet>
#include <QString>

#include "data/records/Records.h"
#include "data/scripture/TopicTree.h"

namespace qf {

class LangDb;

// The first verse and the last verse of its chapter (0: the verse alone).
using TopicTarget = std::pair<Ref, int>;
using HasBook = std::function<bool(int book)>;

// The target of a verse line ("v") whose book the edition carries; nothing otherwise. A missing
// chapter or verse counts as 1; a range into another chapter keeps only its first verse.
std::optional<TopicTarget> topicVerseRef(const TopicLine& line, const HasBook& hasBook);
std::optional<TopicTarget> topicVerseRef(const TopicLine& line, const LangDb& edition);
// "12|43:3:16-18"
QString topicRefKey(int nodeId, const Ref& ref, int last);
// The target of a ref key's tail; nothing when it does not end in "|b:c:v-l".
std::optional<TopicTarget> parseTopicRefKey(const QString& key);
// The ref keys of every verse line in every run at any depth below the nodes.
QSet<QString> refKeysOf(const QList<const TopicNode*>& nodes, const HasBook& hasBook);

} // namespace qf
