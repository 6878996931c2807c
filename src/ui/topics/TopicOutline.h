#pragma once
// What a topic page shows, without widgets: the topic's tree, which headings are open, which verse
// lines show their verses inline, the selection of verse lines, and the rows one build draws. A
// topic of 200 lines or more opens with every heading closed, a shorter one with every heading open.

#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "data/scripture/TopicTree.h"
#include "ui/topics/TopicRefs.h"
#include "ui/widgets/lists/ListSelection.h"

namespace qf {

// One row of a build.
struct TopicRow
{
    enum class Kind
    {
        Source,  // the title of an index
        Heading, // a heading, tappable when it has children
        Run,     // one piece of a run of references
        Verses,  // the verses of an opened reference
    };
    Kind kind = Kind::Source;
    const TopicNode* node = nullptr;
    QList<TopicLine> lines; // Run: the piece's lines
    QString key;            // Run: its element key ("topic-run-" id, "-n" for later pieces); Verses: the ref key
    Ref ref;                // Verses: the first verse
    int last = 0;           // Verses: the last verse of its chapter, 0 for one verse
    int depth = 0;          // Run and Verses: the depth of the run's first line
};

class TopicOutline
{
public:
    // `hasBook` tells whether the page's edition carries a book; asked whenever keys are made.
    TopicOutline(QList<TopicLine> lines, HasBook hasBook);

    const QList<TopicLine>& lines() const { return m_lines; }
    const TopicNodes& roots() const { return m_roots; }
    bool longPage() const { return m_longPage; }
    bool expandable(int id) const { return m_expandable.contains(id); }
    bool anyExpandable() const { return !m_expandable.isEmpty(); }
    bool isOpen(int id) const { return m_open.contains(id); }
    const QSet<QString>& shownKeys() const { return m_shown; }
    ListSelection<QString>& selection() { return m_selection; }
    const ListSelection<QString>& selection() const { return m_selection; }

    void toggleHeading(int id);
    void toggleRef(const QString& key);
    // Opens every heading with children in the node's subtree and shows every verse below it.
    void showUnder(const TopicNode& node);
    void hideUnder(const TopicNode& node);
    void openAll();
    void closeAll();
    // Every heading open and every verse of the page shown.
    void showVerses();
    void hideVerses();

    // The ref keys below a node, computed once per node.
    const QSet<QString>& keysOf(const TopicNode& node);
    // The ref keys of the whole page, computed once.
    const QSet<QString>& pageKeys();
    bool canExpand() const;
    bool canCollapse() const;
    bool canShowAll();
    bool canHideAll() const { return !m_shown.isEmpty(); }

    // The rows of the open part of the tree, in order; refills visibleKeys().
    QList<TopicRow> rows();
    // The ref keys of the verse lines the last rows() drew, in display order.
    const QStringList& visibleKeys() const { return m_visibleKeys; }
    // The chosen keys: the visible ones in display order, then the others in the selection's order.
    QStringList pickedKeys() const;

private:
    void walk(const TopicNode& node, QList<TopicRow>& rows);
    void addRun(const TopicNode& node, QList<TopicRow>& rows);

    QList<TopicLine> m_lines;
    HasBook m_hasBook;
    TopicNodes m_roots;
    QSet<int> m_expandable;
    QSet<int> m_open;
    bool m_longPage = false;
    QSet<QString> m_shown;
    ListSelection<QString> m_selection;
    QStringList m_visibleKeys;
    QHash<int, QSet<QString>> m_keysByNode; // -1: the whole page
};

} // namespace qf
