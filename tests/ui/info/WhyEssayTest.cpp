/*
 * Tests how the essay on old Bibles is read and what its English text holds. The text goes through
 * two steps: whyBlocks cuts it into titles, headings, paragraphs, bullets and sources, and
 * whyPieces cuts the text of one block into plain, italic and linked pieces. Tables of small
 * inputs fix the rules of each step. The last test then runs the real essay through both, so a
 * slip in its markup shows up as a wrong count.
 */
#include "ui/info/WhyEssay.h"

#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// These three helpers build the expected pieces: the text, whether it is italic, and an address
// that only links have.
WhyPiece plain(const QString& text)
{
    return {text, false, std::nullopt};
}
WhyPiece italic(const QString& text)
{
    return {text, true, std::nullopt};
}
WhyPiece link(const QString& label, const QString& address)
{
    return {label, false, address};
}

// Markers count only at the very start of a line, so " ## not a heading" is a paragraph. Lines
// that follow one another join with single blanks until a blank line or a marker ends the
// paragraph. The third field is the number of a source: "12.   A work" gives 12 and the text
// without the blanks, while "1.5 litres" stays text because no blank follows the stop.
TEST(WhyEssay, BlocksFollowTheLineFormat)
{
    const struct
    {
        const char* name;
        QString text;
        QList<WhyBlock> blocks;
    } cases[] = {
        {"title and heading",
         u"# Title  \n## Part one\n"_s,
         {{u"title"_s, u"Title"_s, {}}, {u"heading"_s, u"Part one"_s, {}}}},
        {"a paragraph over several lines is one block with single blanks",
         u"first  \n   second\nthird"_s,
         {{u"para"_s, u"first second third"_s, {}}}},
        {"a blank line starts a new paragraph",
         u"one\n  \ntwo"_s,
         {{u"para"_s, u"one"_s, {}}, {u"para"_s, u"two"_s, {}}}},
        {"an indented heading marker is paragraph text",
         u" ## not a heading"_s,
         {{u"para"_s, u"## not a heading"_s, {}}}},
        {"a marker ends the paragraph before it",
         u"words\n- a bullet\nmore"_s,
         {{u"para"_s, u"words"_s, {}}, {u"bullet"_s, u"a bullet"_s, {}}, {u"para"_s, u"more"_s, {}}}},
        {"numbered sources keep their number",
         u"12.   A work. [x](https://a.org/x)\n3. Another"_s,
         {{u"source"_s, u"A work. [x](https://a.org/x)"_s, u"12"_s}, {u"source"_s, u"Another"_s, u"3"_s}}},
        {"a number without blanks after the stop is text", u"1.5 litres"_s, {{u"para"_s, u"1.5 litres"_s, {}}}},
        {"nothing", QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(whyBlocks(c.text), c.blocks);
    }
}

// Square brackets make a link only when an address without blanks follows in round ones, so the
// mark [3] and an address with a blank stay plain text, brackets included. Asterisks need a pair
// around a word: in "5 * 3" the single one is kept. Empty text gives no pieces.
TEST(WhyEssay, PiecesSplitLinksItalicsAndPlainText)
{
    const struct
    {
        const char* name;
        QString text;
        QList<WhyPiece> pieces;
    } cases[] = {
        {"a citation with a link and a closing stop",
         u"Smith, A Work (1611). [https://a.org/w](https://a.org/w)."_s,
         {plain(u"Smith, A Work (1611). "_s), link(u"https://a.org/w"_s, u"https://a.org/w"_s), plain(u"."_s)}},
        {"text between links",
         u"[a](https://a.org) . and [b](http://b.org)"_s,
         {link(u"a"_s, u"https://a.org"_s), plain(u" . and "_s), link(u"b"_s, u"http://b.org"_s)}},
        {"a citation mark stays plain", u"as written [3] here"_s, {plain(u"as written [3] here"_s)}},
        {"an italic word loses its asterisks",
         u"in *italic* type"_s,
         {plain(u"in "_s), italic(u"italic"_s), plain(u" type"_s)}},
        {"an address with a blank is no link", u"[a](https://a.org/x y)"_s, {plain(u"[a](https://a.org/x y)"_s)}},
        {"a lone asterisk is plain", u"5 * 3"_s, {plain(u"5 * 3"_s)}},
        {"nothing", QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(whyPieces(c.text), c.pieces);
    }
}

// For a language without its own essay the text is still filled, with the English one, and exists
// is false. A caller has to look at the flag to know that the text is in another language.
TEST(WhyEssay, OtherLanguagesGetTheEnglishEssay)
{
    const WhyEssayText english = whyOldBiblesFor(u"en"_s);
    EXPECT_TRUE(english.exists);
    const WhyEssayText german = whyOldBiblesFor(u"de"_s);
    EXPECT_FALSE(german.exists);
    EXPECT_EQ(german.text, english.text);
}

TEST(WhyEssay, TheEnglishEssayHasItsTitleSectionsBulletsAndWellFormedSources)
{
    const QList<WhyBlock> blocks = whyBlocks(whyOldBiblesFor(u"en"_s).text);
    ASSERT_FALSE(blocks.isEmpty());
    EXPECT_EQ(blocks.first(), (WhyBlock{u"title"_s, u"Why these old Bibles?"_s, {}}));

    QStringList headings;
    // One counter for each heading, added when the heading is met. A bullet before the first
    // heading is left out, since last() must not be called on an empty list.
    QList<int> bulletsPerSection;
    QStringList numbers;
    int linkedSources = 0;
    int links = 0;
    bool citations = false;
    // Matches a number in square brackets, such as [3]. It is looked for in paragraphs only, and
    // one hit in the whole essay is enough.
    static const QRegularExpression citation(u"\\[\\d+\\]"_s);
    for (const WhyBlock& block : blocks) {
        if (block.kind == u"heading"_s) {
            headings << block.text;
            bulletsPerSection << 0;
        } else if (block.kind == u"bullet"_s && !bulletsPerSection.isEmpty()) {
            ++bulletsPerSection.last();
        } else if (block.kind == u"para"_s) {
            citations = citations || citation.match(block.text).hasMatch();
        } else if (block.kind == u"source"_s) {
            numbers << block.number;
            // Counted for each source on its own, because a source may have no link or several.
            int here = 0;
            for (const WhyPiece& piece : whyPieces(block.text)) {
                if (!piece.address)
                    continue;
                ++here;
                SCOPED_TRACE(piece.address->toStdString());
                // Strict mode refuses a malformed address, where the default mode would try to
                // repair it and hide the slip.
                const QUrl url(*piece.address, QUrl::StrictMode);
                EXPECT_TRUE(url.isValid());
                // The splitter also accepts http, so the rule that the essay links only to https
                // is checked here.
                EXPECT_EQ(url.scheme(), u"https"_s);
                EXPECT_FALSE(url.host().isEmpty());
                EXPECT_EQ(piece.text, *piece.address) << "the label is the address itself";
            }
            links += here;
            linkedSources += here > 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(headings,
              (QStringList{u"It is the text the church used"_s, u"It is complete"_s, u"It is free"_s, u"It stays put"_s,
                           u"It shows you what was written"_s, u"The newer text stands on narrow ground"_s,
                           u"The theory behind it has not held up"_s, u"It is still changing"_s,
                           u"A promise worth trusting"_s, u"What we do not claim"_s, u"Sources"_s}));
    ASSERT_FALSE(bulletsPerSection.isEmpty());
    EXPECT_EQ(bulletsPerSection.first(), 6);
    // The numbers must run from 1 to 20 in order, so a gap, a repeat or two sources that changed
    // places all fail.
    QStringList expected;
    for (int i = 1; i <= 20; ++i)
        expected << QString::number(i);
    EXPECT_EQ(numbers, expected);
    // Of the 20 sources 19 have a link, so one has none, and the 26 links mean that some have more
    // than one. These counts and the one in the page's own test change together with the essay.
    EXPECT_EQ(linkedSources, 19);
    EXPECT_EQ(links, 26);
    EXPECT_TRUE(citations);
}

} // namespace
} // namespace qf
