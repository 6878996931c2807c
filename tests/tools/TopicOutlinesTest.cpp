// Nave's entries read as outlines: headings at their depths, references as verse or chapter lines
// with the printed numbers and how each joins the one before, and the topic tables they fill.

#include "TopicOutlines.h"

#include <gtest/gtest.h>

#include "data/scripture/TopicTree.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"

namespace qf {
namespace {

// The shapes the module prints: arrow subtopics with references, a list of instances, lines under
// an instance, a pointer to another entry and a chapter reference.
const QString kEntry = QStringLiteral(
    R"(<entryFree n="FAITH"><def>
<lb/>→ General scriptures concerning <ref osisRef="Ps.9.9">Ps 9:9</ref>,<ref osisRef="Ps.9.10">10</ref>; <ref osisRef="Ps.34.1-Ps.34.8">34:1-8</ref>; with <ref osisRef="Heb.11.1-Heb.12.2">Heb 11:1-12:2</ref>
<lb/>→ See <ref target="Nave:FAITH IN CHRIST">FAITH IN CHRIST</ref>
<lb/>→ INSTANCES OF
<list>
<item>Noah, in building the ark <ref osisRef="Gen.6.14-Gen.6.22">Ge 6:14-22</ref></item>
<item>Moses</item>
</list>
<lb/>In espousing the cause of his people <ref osisRef="Heb.11.24-Heb.11.28">Heb 11:24-28</ref>
<lb/>→ Conquest of Jericho <ref osisRef="Josh.6">Jos 6</ref>; <ref osisRef="Xyz.1.1">Xy 1:1</ref></def></entryFree>)");

// The fields of a `TopicLine` that make up the visible outline, gathered so that one comparison
// covers the whole entry. Books, chapters and end verses are checked separately.
struct Shown
{
    // "h" is a heading, "r" a reference.
    QString kind;
    // A reference lies one level below the heading it belongs to.
    int depth;
    QString text;
    QString label;
    // "v" points to verses and "c" to a whole chapter; it is empty on headings and on a reference
    // whose book is unknown.
    QString link;
    // "p" marks the first reference after a heading, ";" one that follows a comma or semicolon,
    // and "w" one introduced by "with".
    QString joinMark;

    friend bool operator==(const Shown&, const Shown&) = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of `Shown`.
void PrintTo(const Shown& s, std::ostream* os)
{
    *os << qPrintable(s.kind) << " " << s.depth << " [" << qPrintable(s.text) << "] [" << qPrintable(s.label) << "] "
        << qPrintable(s.link) << " " << qPrintable(s.joinMark);
}

TEST(TopicOutlines, AnEntryBecomesHeadingsAndRunsAtTheirDepths)
{
    const QList<TopicLine> lines = naveOutline(kEntry);
    QList<Shown> shown;
    for (const TopicLine& l : lines) {
        EXPECT_EQ(l.source, kNaveSourceId);
        shown.append({l.kind, l.depth, l.text, l.label, l.link, l.joinMark});
    }
    // The printed "10" becomes 9:10, its chapter taken from the reference's target. List items go
    // one level below INSTANCES OF. The line after the list has no arrow, so it belongs to the
    // last item, Moses, at depth 2, and its reference lies at depth 3.
    const QList<Shown> expected = {
        {"h", 0, "General scriptures concerning", "", "", ""},
        {"r", 1, "", "9:9", "v", "p"},
        {"r", 1, "", "9:10", "v", ";"},
        {"r", 1, "", "34:1-8", "v", ";"},
        {"r", 1, "", "11:1-12:2", "v", "w"},
        {"h", 0, "See FAITH IN CHRIST", "", "", ""},
        {"h", 0, "INSTANCES OF", "", "", ""},
        {"h", 1, "Noah, in building the ark", "", "", ""},
        {"r", 2, "", "6:14-22", "v", "p"},
        {"h", 1, "Moses", "", "", ""},
        {"h", 2, "In espousing the cause of his people", "", "", ""},
        {"r", 3, "", "11:24-28", "v", "p"},
        {"h", 0, "Conquest of Jericho", "", "", ""},
        {"r", 1, "", "6", "c", "p"},
        {"r", 1, "", "Xy 1:1", "", ";"},
    };
    EXPECT_EQ(shown, expected);
    // The pointer to another entry is a heading like the others and is told apart by its style.
    EXPECT_EQ(lines[5].style, QStringLiteral("s"));
    // A range into another chapter keeps its end chapter and verse.
    EXPECT_EQ(lines[4].book, 58);
    EXPECT_EQ(lines[4].chapter, 11);
    EXPECT_EQ(lines[4].endChapter, 12);
    EXPECT_EQ(lines[4].ve, 2);
    // A range within one chapter repeats that chapter as its end: 34:1-8 ends in 34, at verse 8.
    EXPECT_EQ(lines[3].endChapter, 34);
    EXPECT_EQ(lines[3].ve, 8);
    // No book matches Xyz, so the line has none, and its label keeps the printed "Xy" that the
    // other labels drop.
    EXPECT_FALSE(lines[14].book);
}

TEST(TopicOutlines, TheOutlineNestsAsTheTopicTreeReadsIt)
{
    const TopicNodes roots = topicTree(naveOutline(kEntry));
    // All lines come from one source and so share one root, whose children are the headings of
    // depth 0. The fatal checks keep the indexing below within bounds.
    ASSERT_EQ(roots.size(), 1);
    const TopicNodes& top = roots.first()->children;
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->children.size(), 1);
    // Neighbouring references are gathered into the run of a single child node: 9:9, 9:10, 34:1-8
    // and 11:1-12:2.
    EXPECT_EQ(top[0]->children.first()->run.size(), 4);
    EXPECT_TRUE(top[1]->children.isEmpty());
    // Noah and Moses under the instances, the line about Moses under him.
    ASSERT_EQ(top[2]->children.size(), 2);
    EXPECT_EQ(top[2]->children[1]->children.size(), 1);
    // The count goes down the whole subtree: one reference under Noah and one under the line below
    // Moses.
    EXPECT_EQ(top[2]->refLines(), 2);
}

TEST(TopicOutlines, EmptyAndBrokenEntriesGiveWhatTheyHold)
{
    EXPECT_TRUE(naveOutline(QString()).isEmpty());
    EXPECT_TRUE(naveOutline(QStringLiteral("<entryFree n=\"X\"><def></def></entryFree>")).isEmpty());
    // Unclosed markup still yields the text read so far.
    const QList<TopicLine> cut = naveOutline(QStringLiteral("<def><lb/>→ Father <ref osisRef=\"Mark.14.36\">Mr 14"));
    // The reference is never closed, so it gives no line and only its heading is left.
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut.first().text, QStringLiteral("Father"));
}

TEST(TopicOutlines, TheTablesHoldOneTopicPerNameWithItsLinesInOrder)
{
    SqlDatabase db = SqlDatabase::openMemory();
    const QList<TopicLine> faith = naveOutline(kEntry);
    // A topic without lines and a second topic of the same name go in along with the full one;
    // only the first FAITH may be stored.
    writeTopicOutlines(
        db,
        {{QStringLiteral("FAITH"), faith}, {QStringLiteral("EMPTY"), {}}, {QStringLiteral("FAITH"), faith.mid(0, 1)}});
    SqlStatement topics = db.prepare(QStringLiteral("SELECT COUNT(*) FROM topic"));
    ASSERT_TRUE(topics.next());
    EXPECT_EQ(topics.integer(0), 1);
    SqlStatement rows =
        db.prepare(QStringLiteral("SELECT l.ord, l.kind, l.label, l.book FROM topic t JOIN topic_line l "
                                  "ON l.topic = t.id WHERE t.name=?1 ORDER BY l.ord"),
                   QStringLiteral("FAITH"));
    int n = 0;
    while (rows.next()) {
        ++n;
        // The stored order counts from 1 without gaps.
        EXPECT_EQ(rows.integer(0), n);
    }
    // The line of the second FAITH was not appended, and it did not replace the first topic's
    // lines.
    EXPECT_EQ(n, faith.size());
    SqlStatement heading = db.prepare(QStringLiteral("SELECT heading FROM topic_source WHERE name='Nave'"));
    ASSERT_TRUE(heading.next());
    EXPECT_EQ(heading.text(0), QStringLiteral("Nave's Topical Bible"));
}

} // namespace
} // namespace qf
