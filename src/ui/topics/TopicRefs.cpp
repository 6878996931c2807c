/*
 * Turns topic lines into verse targets and into string keys that name one verse line within one
 * run. Key collection resolves each line of a run through the same book check that a single lookup
 * uses, so lines without a target give no key. Parsing reverses only the verse part of a key, not
 * the node id.
 */
#include "ui/topics/TopicRefs.h"

#include <QRegularExpression>

#include "data/scripture/LangDb.h"

using namespace Qt::StringLiterals;

namespace qf {

std::optional<TopicTarget> topicVerseRef(const TopicLine& line, const HasBook& hasBook)
{
    if (line.link != u"v"_s || !hasBook(line.book.value_or(0)))
        return std::nullopt;
    const Ref ref{line.book.value_or(0), line.chapter.value_or(1), line.vs.value_or(1)};
    // Verse numbers restart in each chapter, so an end verse counts only within the starting
    // chapter: 3:16 to 3:18 keeps 18, but 3:16 to 4:2 gives last 0.
    const bool oneChapter = !line.endChapter || line.endChapter == line.chapter;
    return TopicTarget{ref, oneChapter ? line.ve.value_or(0) : 0};
}

std::optional<TopicTarget> topicVerseRef(const TopicLine& line, const LangDb& edition)
{
    return topicVerseRef(line, [&edition](int book) { return edition.hasBook(book); });
}

QString topicRefKey(int nodeId, const Ref& ref, int last)
{
    return QString::number(nodeId) + u'|' + QString::number(ref.book) + u':' + QString::number(ref.chapter) + u':' +
           QString::number(ref.verse) + u'-' + QString::number(last);
}

std::optional<TopicTarget> parseTopicRefKey(const QString& key)
{
    static const QRegularExpression tail(u"\\|(\\d+):(\\d+):(\\d+)-(\\d+)$"_s);
    const QRegularExpressionMatch m = tail.match(key);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern accepts digits of any length, so a number too large for int fails here and the
    // key is refused.
    bool ok[4] = {};
    const int book = m.captured(1).toInt(&ok[0]);
    const int chapter = m.captured(2).toInt(&ok[1]);
    const int verse = m.captured(3).toInt(&ok[2]);
    const int last = m.captured(4).toInt(&ok[3]);
    if (!(ok[0] && ok[1] && ok[2] && ok[3]))
        return std::nullopt;
    return TopicTarget{Ref{book, chapter, verse}, last};
}

QSet<QString> refKeysOf(const QList<const TopicNode*>& nodes, const HasBook& hasBook)
{
    QSet<QString> keys;
    for (const TopicNode* node : nodes) {
        for (const TopicNode* below : node->all()) {
            if (below->kind != u"run"_s)
                continue;
            // The node id keeps the same verse in two runs apart, while a repeat within one run
            // collapses in the set.
            for (const TopicLine& line : below->run)
                if (const std::optional<TopicTarget> target = topicVerseRef(line, hasBook))
                    keys.insert(topicRefKey(below->id, target->first, target->second));
        }
    }
    return keys;
}

} // namespace qf
