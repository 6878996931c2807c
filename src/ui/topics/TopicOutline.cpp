/*
 * Holds a topic page's state as sets of open heading ids and shown verse keys, and flattens the
 * tree into rows from them. The toggling methods only alter the sets; nothing reaches the page
 * until rows() is called again. That call also refills the visible keys, which pickedKeys() uses
 * for its order, so it has to follow each change of what is open.
 */
#include "ui/topics/TopicOutline.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kLongPageLines = 200;
// Shares the cache with real node ids, so no node may have this id.
constexpr int kPageKeys = -1;

QList<const TopicNode*> plain(const TopicNodes& nodes)
{
    QList<const TopicNode*> out;
    for (const auto& node : nodes)
        out.append(node.get());
    return out;
}

} // namespace

// Members are initialised in the order they are declared, so m_lines must stay declared before
// m_roots, which is built from it.
TopicOutline::TopicOutline(QList<TopicLine> lines, HasBook hasBook)
    : m_lines(std::move(lines)), m_hasBook(std::move(hasBook)), m_roots(topicTree(m_lines))
{
    const QList<int> ids = headingIds(m_roots);
    m_expandable = QSet<int>(ids.begin(), ids.end());
    m_longPage = m_lines.size() >= kLongPageLines;
    if (!m_longPage)
        m_open = m_expandable;
}

void TopicOutline::toggleHeading(int id)
{
    // remove() tells whether the id was there, so one lookup both closes an open heading and
    // detects a closed one.
    if (!m_open.remove(id))
        m_open.insert(id);
}

void TopicOutline::toggleRef(const QString& key)
{
    if (!m_shown.remove(key))
        m_shown.insert(key);
}

void TopicOutline::showUnder(const TopicNode& node)
{
    // Headings are opened as well because walk() stops at a closed one, and the verses below it
    // would not appear.
    for (const TopicNode* below : node.all())
        if (m_expandable.contains(below->id))
            m_open.insert(below->id);
    m_shown.unite(keysOf(node));
}

void TopicOutline::hideUnder(const TopicNode& node)
{
    m_shown.subtract(keysOf(node));
}

void TopicOutline::openAll()
{
    m_open = m_expandable;
}

void TopicOutline::closeAll()
{
    m_open.clear();
}

void TopicOutline::showVerses()
{
    m_open = m_expandable;
    m_shown = pageKeys();
}

void TopicOutline::hideVerses()
{
    m_shown.clear();
}

// The reference points into the hash and holds only until the next insert, so use it before asking
// for another node's keys.
const QSet<QString>& TopicOutline::keysOf(const TopicNode& node)
{
    auto found = m_keysByNode.find(node.id);
    if (found == m_keysByNode.end())
        found = m_keysByNode.insert(node.id, refKeysOf({&node}, m_hasBook));
    return *found;
}

const QSet<QString>& TopicOutline::pageKeys()
{
    auto found = m_keysByNode.find(kPageKeys);
    if (found == m_keysByNode.end())
        found = m_keysByNode.insert(kPageKeys, refKeysOf(plain(m_roots), m_hasBook));
    return *found;
}

bool TopicOutline::canExpand() const
{
    // Comparing sizes is enough only while m_open holds nothing but expandable ids.
    return !m_expandable.isEmpty() && m_open.size() != m_expandable.size();
}

bool TopicOutline::canCollapse() const
{
    return !m_expandable.isEmpty() && !m_open.isEmpty();
}

bool TopicOutline::canShowAll()
{
    const QSet<QString>& keys = pageKeys();
    // Stays true when all verses are shown but a heading is closed: 12 of 12 keys with 4 of 5
    // headings open still leaves something to show.
    return !keys.isEmpty() && (m_shown.size() != keys.size() || m_open.size() != m_expandable.size());
}

QList<TopicRow> TopicOutline::rows()
{
    m_visibleKeys.clear();
    QList<TopicRow> rows;
    for (const auto& root : m_roots)
        walk(*root, rows);
    return rows;
}

void TopicOutline::walk(const TopicNode& node, QList<TopicRow>& rows)
{
    if (node.kind == u"run"_s) {
        addRun(node, rows);
        return;
    }
    TopicRow row;
    row.kind = node.kind == u"source"_s ? TopicRow::Kind::Source : TopicRow::Kind::Heading;
    row.node = &node;
    row.depth = node.line ? node.line->depth : 0;
    rows.append(row);
    // Sources cannot be closed. Keys below a closed heading never reach m_visibleKeys.
    if (row.kind == TopicRow::Kind::Heading && !m_open.contains(node.id))
        return;
    for (const auto& child : node.children)
        walk(*child, rows);
}

// Cuts the run after each shown reference. For node 7 with lines A, B, C and B shown, the rows are
// "topic-run-7" with A and B, the verses of B, then "topic-run-7-1" with C.
void TopicOutline::addRun(const TopicNode& node, QList<TopicRow>& rows)
{
    const int depth = node.line ? node.line->depth : 0;
    int piece = 0;
    TopicRow chunk;
    auto close = [&] {
        if (chunk.lines.isEmpty())
            return;
        chunk.kind = TopicRow::Kind::Run;
        chunk.node = &node;
        chunk.depth = depth;
        chunk.key = u"topic-run-"_s + QString::number(node.id) + (piece ? u"-"_s + QString::number(piece) : QString());
        rows.append(chunk);
        chunk = TopicRow();
        ++piece;
    };
    for (const TopicLine& line : node.run) {
        chunk.lines.append(line);
        const std::optional<TopicTarget> target = topicVerseRef(line, m_hasBook);
        if (!target)
            continue;
        const QString key = topicRefKey(node.id, target->first, target->second);
        m_visibleKeys.append(key);
        if (!m_shown.contains(key))
            continue;
        close();
        TopicRow verses;
        verses.kind = TopicRow::Kind::Verses;
        verses.node = &node;
        verses.key = key;
        verses.ref = target->first;
        verses.last = target->second;
        verses.depth = depth;
        rows.append(verses);
    }
    // Adds the rest of the run; if the last line was a shown one, the chunk is empty and no row is
    // made.
    close();
}

QStringList TopicOutline::pickedKeys() const
{
    QStringList out;
    QSet<QString> taken;
    for (const QString& key : m_visibleKeys) {
        if (m_selection.contains(key) && !taken.contains(key)) {
            out.append(key);
            taken.insert(key);
        }
    }
    // Chosen keys under headings closed since then are still picked, after the visible ones.
    for (const QString& key : m_selection.chosen())
        if (!taken.contains(key))
            out.append(key);
    return out;
}

} // namespace qf
