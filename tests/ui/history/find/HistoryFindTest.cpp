// The history text search: what finds a line (folding both ways, a word study's parts, a search's
// query, a span's verses), the snippet cuts over verses built for each case, and the bounded maps.

#include "ui/history/find/HistoryFind.h"

#include <QDir>

#include <gtest/gtest.h>

#include "main/pages/history/HistoryStateParts.h"
#include "support/LangFixtures.h"
#include "ui/history/HistoryFixture.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Verse 1: "kappa" at 75 after a space at 70; verse 2: "lambda" at 100 with no space in the 40
// units before; verse 3: "Straße" folds to a longer text, "omega" lies past 60.
const QString kVerse1 = u"alpha"_s + QString(65, u'x') + u" yyyykappa end"_s;
const QString kVerse2 = u"beta "_s + QString(95, u'z') + u"lambda tail"_s;
const QString kVerse3 = u"Straße "_s + QString(60, u'w') + u" omega"_s;

class HistoryFindTest : public HistoryFixture
{
protected:
    HistoryFind& find()
    {
        QDir().mkpath(datasets());
        QString sql = QString::fromUtf8(kRequiredEditionTables);
        sql += u"INSERT INTO meta VALUES ('label', 'Deutsch'), ('version', 'DEV');\n"
               u"INSERT INTO book_name VALUES (43, 'Johannes', 'Johannes');\n"
               u"CREATE TABLE char_fold (src TEXT, dst TEXT);\n"
               u"INSERT INTO char_fold VALUES ('ß', 'ss');\n"_s;
        const QStringList verses{kVerse1, kVerse2, kVerse3};
        for (int i = 0; i < verses.size(); ++i)
            sql += u"INSERT INTO unit VALUES (43, 1, %1, %1, 'v', NULL, '%2', NULL, NULL, NULL);\n"_s.arg(i + 1).arg(
                verses.at(i));
        sql += u"INSERT INTO cov SELECT book, chapter, verse, chapter, verse FROM unit;\n"_s;
        buildEdition(datasets(), u"de"_s, sql);
        start({{u"parallel"_s, u"es,he,de"_s}});
        return historyFindOf(*m_state);
    }
};

TEST(HistorySnippetStart, CutsAfterANearSpaceElseTwentyBack)
{
    struct Case
    {
        QString raw;
        int position;
        int start;
    };
    const QList<Case> cases{
        {QString(70, u'a') + u' ' + QString(20, u'b'), 75, 71},  // space 5 back
        {QString(100, u'a') + u"needle"_s, 100, 80},             // no space at all
        {u"a "_s + QString(98, u'b'), 100, 80},                  // space 98 back
        {QString(60, u'a') + u' ' + QString(40, u'b'), 100, 80}, // exactly 40 back
        {QString(61, u'a') + u' ' + QString(40, u'b'), 100, 62}, // 38 back
        {QString(10, u'a'), 5, 0},                               // never before 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(historySnippetStart(c.raw, c.position), c.start) << c.position << " in " << c.raw.toStdString();
}

TEST_F(HistoryFindTest, FindsWhatALineShowsAndItsVerseFoldedBothWays)
{
    HistoryFind& finder = find();
    const HistoryEntry spanish = read(1, u"es"_s, {43, 3, 16}, {43, 3, 16}, u"v"_s);
    const HistoryEntry english = read(2, u"en"_s, {1, 1, 1}, {1, 1, 1}, u"v"_s);
    const HistoryEntry german = read(3, u"de"_s, {43, 1, 3}, {43, 1, 3}, u"v"_s);
    const HistoryEntry study = word(4, u"en"_s, Ref{43, 3, 16}, u"G25|3|loved"_s);
    const HistoryEntry search = other(5, HistoryKind::Search, u"en"_s, u"living water"_s);
    struct Case
    {
        const HistoryEntry* entry;
        QString query; // trimmed and in lower case, as the screen passes it
        bool found;
    };
    const QList<Case> cases{
        {&spanish, u"amo dios"_s, true},      // accented verse, plain query
        {&spanish, u"amó"_s, true},           // accented query
        {&spanish, u"juan 3:16"_s, true},     // the verse line
        {&english, u"gód created"_s, true},   // accented query, plain verse (tags left out)
        {&english, u"h7225"_s, false},        // tags are not words
        {&english, u"genesis 1:1"_s, true},   // the line's place
        {&german, u"strasse"_s, true},        // the edition's own folding
        {&german, u"straße"_s, true},         // folded the same way
        {&study, u"g25"_s, true},             // the Strong's id
        {&study, u"ἀγαπάω"_s, true},          // its lemma
        {&study, u"agapaō"_s, true},          // its transliteration
        {&study, u"social or moral"_s, true}, // its gloss
        {&study, u"loved"_s, true},           // the tapped word
        {&study, u"his only son"_s, true},    // the words of its verse
        {&study, u"wine"_s, false},
        {&search, u"living water"_s, true},
        {&search, u"dead sea"_s, false},
        {&search, QString(), true}, // no query finds all
    };
    for (const Case& c : cases)
        EXPECT_EQ(finder.matches(*c.entry, c.query), c.found) << c.query.toStdString();
}

TEST_F(HistoryFindTest, SnippetsCutWhereTheMatchLies)
{
    HistoryFind& finder = find();
    const QString dots(QChar(0x2026));
    const HistoryEntry first = read(1, u"de"_s, {43, 1, 1}, {43, 1, 1}, u"v"_s);
    const HistoryEntry second = read(2, u"de"_s, {43, 1, 2}, {43, 1, 2}, u"v"_s);
    const HistoryEntry folded = read(3, u"de"_s, {43, 1, 3}, {43, 1, 3}, u"v"_s);
    const HistoryEntry trail = span(7, u"de"_s, {43, 1, 1}, {43, 1, 3}, 120);
    finder.prepare({first, second, folded, trail});
    struct Case
    {
        const HistoryEntry* entry;
        QString query;
        std::optional<QString> snippet;
    };
    const QList<Case> cases{
        {&first, u"alpha"_s, std::nullopt},                                         // early in a line: in view already
        {&first, u"kappa"_s, dots + u" yyyykappa end"_s},                           // after a near space
        {&second, u"lambda"_s, dots + u' ' + QString(20, u'z') + u"lambda tail"_s}, // no space before it
        {&folded, u"omega"_s, std::nullopt},                                        // folding changed the length
        {&first, u"nowhere"_s, std::nullopt},
        {&trail, u"alpha"_s, std::nullopt},                           // early in the span's first verse
        {&trail, u"kappa"_s, u"1:1 "_s + dots + u" yyyykappa end"_s}, // late in the first verse
        {&trail, u"beta"_s, u"1:2 "_s + kVerse2},                     // early in a later verse: all of it
        {&trail, u"omega"_s, u"1:3 "_s + kVerse3},                    // folding changed the length
        {&trail, u"nowhere"_s, std::nullopt},
        {&trail, QString(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finder.snippet(*c.entry, c.query), c.snippet) << c.query.toStdString();
}

TEST_F(HistoryFindTest, SpansAreFoundByTheirVersesAndTheirTextsAreKeptOnce)
{
    HistoryFind& finder = find();
    const HistoryEntry trail = span(7, u"de"_s, {43, 1, 1}, {43, 1, 3}, 120);
    EXPECT_TRUE(finder.matches(trail, u"lambda"_s));
    EXPECT_TRUE(finder.matches(trail, u"johannes 1"_s));
    EXPECT_EQ(finder.trailVerses(trail).size(), 3);
    EXPECT_EQ(finder.keptSpans(), 1);
    EXPECT_EQ(finder.keptTexts(), 1);
    finder.matches(trail, u"omega"_s);
    EXPECT_EQ(finder.keptTexts(), 1) << "the same row key reuses its text";

    // A span of a closed language has no verses and none is stored for it.
    const HistoryEntry closed = span(8, u"xx"_s, {43, 1, 1}, {43, 1, 3}, 60);
    EXPECT_TRUE(finder.trailVerses(closed).isEmpty());
    EXPECT_EQ(finder.keptSpans(), 1);

    // Past the bounds the maps start again rather than grow.
    for (int i = 0; i < 402; ++i)
        finder.trailVerses(span(100 + i, u"de"_s, {43, 1, 1}, {43, 1, 1}, 60));
    EXPECT_LE(finder.keptSpans(), 401);
    for (int i = 0; i < 20002; ++i)
        finder.textOf(other(1000 + i, HistoryKind::Search, u"en"_s, u"q"_s));
    EXPECT_LE(finder.keptTexts(), 20001);
}

} // namespace
} // namespace qf::test
