/*
 * Checks how the OSIS markup of one verse is turned into the tagged text that parseTagged reads,
 * with titles, notes, red words and paragraph marks kept beside it. Red ranges and marks refer to
 * words by their index from 0, so the renderer and the parser must count words alike. Several
 * tests therefore feed the rendered text back to parseTagged and compare its words with the count
 * or the ranges. Markup that is broken or carries leftover markers must still give readable text.
 */
#include "OsisVerse.h"

#include <gtest/gtest.h>

#include "data/records/TaggedText.h"

namespace qf {
namespace {

TEST(OsisVerse, PutsStrongsTagsAfterTheLastWordOfTheirElement)
{
    // The tag follows the last word of an element, so "the world" carries G2889 on "world" alone.
    // Leading zeros go, and tags add nothing to the count of seven words.
    const OsisVerse v = renderOsisVerse(
        QStringLiteral("In the <w lemma=\"strong:H7225\">beginning</w> <w lemma=\"strong:H0430\">God</w> "
                       "<w lemma=\"strong:G2889\">the world</w>, <w lemma=\"strong:H0776\">earth</w>."));
    EXPECT_EQ(v.text, QStringLiteral("In the beginning{H7225} God{H430} the world{G2889}, earth{H776}."));
    EXPECT_EQ(v.wordCount, 7);
    EXPECT_TRUE(v.red.isEmpty());
}

TEST(OsisVerse, BracketsAddedWordsAsSuppliedWords)
{
    const OsisVerse v = renderOsisVerse(QStringLiteral(
        "<w lemma=\"strong:G0863\">Suffer</w> <seg type=\"x-nested\"><transChange type=\"added\">"
        "<w lemma=\"strong:G2076\">it to be so</w></transChange></seg> now: <transChange type=\"added\">was"
        "</transChange>,"));
    // The brackets enclose the tag as well as the words. If the tag came after the closing bracket
    // it would stand outside the supplied stretch.
    EXPECT_EQ(v.text, QStringLiteral("Suffer{G863} [it to be so{G2076}] now: [was],"));
    const QList<Word> words = parseTagged(v.text);
    ASSERT_EQ(words.size(), 7);
    EXPECT_FALSE(words[0].supplied);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(words[i].supplied) << i;
    // Four words share the element, and the number rests on the last of them.
    EXPECT_EQ(words[4].tags, QStringList{QStringLiteral("G2076")});
    EXPECT_FALSE(words[5].supplied);
    EXPECT_TRUE(words[6].supplied);
    // The comma comes after the closing bracket in the text, yet it belongs to the word, without
    // the bracket.
    EXPECT_EQ(words[6].after, QStringLiteral(","));
}

TEST(OsisVerse, MarksTheWordsOfChristRed)
{
    // Red comes from a q that encloses its words or from a pair of empty ones with sID and eID.
    // Another speaker's q leaves its words plain.
    const OsisVerse v = renderOsisVerse(
        QStringLiteral("Jesus said, <q marker=\"\" who=\"Jesus\">Follow <w lemma=\"strong:G3427\">me</w>.</q> And they "
                       "<q who=\"Peter\">went</q>; <q sID=\"q1\" who=\"Jesus\"/>Come<q eID=\"q1\"/> here"));
    // Counted from 0: Follow and me are 2 and 3, Come is 7. Neighbouring red words merge into a
    // range, a single one stands alone.
    EXPECT_EQ(v.red, QStringLiteral("2-3,7"));
    const QList<Word> words = parseTagged(v.text, false, v.red);
    ASSERT_EQ(words.size(), 9);
    EXPECT_TRUE(words[3].red);
    EXPECT_FALSE(words[6].red);
    EXPECT_TRUE(words[7].red);
    EXPECT_FALSE(words[8].red);
}

TEST(OsisVerse, KeepsPilcrowsAsTokensAndMarksParagraphs)
{
    const OsisVerse v = renderOsisVerse(
        QStringLiteral("<div type=\"x-milestone\" subType=\"x-preverse\" sID=\"pv1\"/><div sID=\"g1\" type=\"x-p\"/> "
                       "<div type=\"x-milestone\" subType=\"x-preverse\" eID=\"pv1\"/><q who=\"Jesus\">¶For God</q> so "
                       "<l level=\"1\" sID=\"l1\"/>loved.<div eID=\"g0\" type=\"x-p\"/> <lb type=\"x-p\"/>"));
    EXPECT_EQ(v.text, QStringLiteral("¶ For God so loved."));
    // The pilcrow has a place in the text but no number: For is 0 and God is 1, although the
    // pilcrow stands inside the red stretch too.
    EXPECT_EQ(v.red, QStringLiteral("0-1"));
    // A mark ahead of the verse's first word has -1, and the poetry line has the index of the word
    // it begins with, loved. The closing div and the line break after the last word add no mark.
    const QList<ParaMark> expected{{-1, QStringLiteral("para"), {}}, {3, QStringLiteral("poetry"), {}}};
    EXPECT_EQ(v.marks, expected);
}

TEST(OsisVerse, SetsTitlesApartAndSkipsNotes)
{
    // A psalm's title goes to sup with its tags, and another title becomes a section mark. The
    // note holds a divineName that is not closed, and the end of the note must close it so that
    // the last words return to the verse.
    const OsisVerse v = renderOsisVerse(QStringLiteral(
        "<title canonical=\"true\" type=\"psalm\">A <w lemma=\"strong:H4210\">Psalm</w> of David.</title> "
        "<title><foreign>ב BETH.</foreign></title>LORD, <transChange type=\"added\">are</transChange> "
        "the <divineName>LORD</divineName>:<note placement=\"foot\"><reference type=\"annotateRef\">6.2 "
        "</reference>the <divineName>LORD\\+nd*: or, <seg><divineName>JEHOVAH</divineName></seg></note> "
        "amen &amp; amen"));
    EXPECT_EQ(v.sup, QStringLiteral("A Psalm{H4210} of David."));
    EXPECT_EQ(v.text, QStringLiteral("LORD, [are] the LORD: amen & amen"));
    // The reference inside the note is dropped along with its text, and so is the leftover marker.
    EXPECT_EQ(v.note, QStringLiteral("the LORD: or, JEHOVAH"));
    const QList<ParaMark> expected{{-1, QStringLiteral("section"), QStringLiteral("ב BETH.")}};
    EXPECT_EQ(v.marks, expected);
}

TEST(OsisVerse, ReadsLeakedDivineNameMarkersAsDivineNames)
{
    // The first marker is closed by a stray end tag and the second by its own marker. The plain
    // word between the second pair is printed in capitals, as a divineName would be, and the w
    // markers simply vanish.
    const OsisVerse v =
        renderOsisVerse(QStringLiteral("by my name \\nd <w lemma=\"strong:H3068\">JEHOVAH</w></divineName> and \\nd "
                                       "Lord\\nd* \\+w said\\+w*.<note>the "
                                       "<divineName>LORD\\+nd*: or</note>"));
    EXPECT_EQ(v.text, QStringLiteral("by my name JEHOVAH{H3068} and LORD said."));
    EXPECT_EQ(v.note, QStringLiteral("the LORD: or"));
}

TEST(OsisVerse, SetsGluedSuppliedWordsApart)
{
    const struct
    {
        const char* name;
        const char* raw;
        // A supplied stretch gets a space on each side where it touches a word. A lone pronoun
        // stays on a verb, as in díjo[le], but not on a name. A capital counts as a name inside a
        // sentence, not at its start or after a colon, so Josué is parted from [los] while Júra
        // keeps [me].
        const char* text;
    } cases[] = {
        {"between two words",
         "<w lemma=\"strong:H8033\">hay allí</w><transChange type=\"added\">también</transChange>"
         "<w lemma=\"strong:H0916\">bdelio</w> y",
         "hay allí{H8033} [también] bdelio{H916} y"},
        {"two supplied words", "y engendró<transChange type=\"added\">un hijo</transChange>á su",
         "y engendró [un hijo] á su"},
        {"before punctuation and after a space", "oyó, <transChange type=\"added\">que es</transChange>, y",
         "oyó, [que es], y"},
        {"an enclitic pronoun stays on its verb", "y díjo<transChange type=\"added\">le</transChange>Dios: Pide",
         "y díjo[le] Dios: Pide"},
        {"a pronoun after a word that takes none", "Y no como<transChange type=\"added\">lo</transChange>esperábamos",
         "Y no como [lo] esperábamos"},
        {"a stretch that only opens with a pronoun",
         "son de<transChange type=\"added\">la casa de</transChange>Narciso", "son de [la casa de] Narciso"},
        {"a name takes no pronoun",
         "por la cual <w lemma=\"strong:H3091\">Josué</w><transChange type=\"added\">los</transChange> circuncidó",
         "por la cual Josué{H3091} [los] circuncidó"},
        {"a name at the end of a tagged phrase",
         "y el ángel <w lemma=\"strong:H3068\">de Jehová</w><transChange type=\"added\">los</transChange>"
         "<w lemma=\"strong:H1760\">acose</w>.",
         "y el ángel de Jehová{H3068} [los] acose{H1760}."},
        {"a verb that opens the verse keeps its pronoun", "Ruégo<transChange type=\"added\">te</transChange> más",
         "Ruégo[te] más"},
        {"a verb that opens a sentence keeps its pronoun",
         "Y dijo Jacob: Júra<transChange type=\"added\">me</transChange> hoy", "Y dijo Jacob: Júra[me] hoy"},
        {"a glued prefix of digits is no word", "en 1<transChange type=\"added\">er</transChange> día", "en 1[er] día"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OsisVerse v = renderOsisVerse(QString::fromUtf8(c.raw));
        EXPECT_EQ(v.text, QString::fromUtf8(c.text));
        // Brackets glued to a word, as in 1[er], are where the two counts could most easily drift
        // apart.
        EXPECT_EQ(parseTagged(v.text).size(), v.wordCount);
    }
}

TEST(OsisVerse, KeepsALettersSubscriptionAsANoteOfItsLastVerse)
{
    const OsisVerse v = renderOsisVerse(QStringLiteral(
        "<w lemma=\"strong:G0281\">Amen</w>.<note placement=\"foot\">a margin note</note>  <div eID=\"g1\" "
        "type=\"x-p\"/> <chapter eID=\"Rom.16\"/> <title>Written to the Romans from Corinthus, <transChange "
        "type=\"added\">and sent</transChange> by Phebe.</title> <div canonical=\"true\" eID=\"g2\" osisID=\"Rom\" "
        "type=\"book\"/>"));
    EXPECT_EQ(v.text, QStringLiteral("Amen{G281}."));
    // The title after the verse's last word joins the note on a new line behind the margin note.
    // Its supplied words keep their brackets.
    EXPECT_EQ(v.note.toStdString(), "a margin note\nWritten to the Romans from Corinthus, [and sent] by Phebe.");
    // A title ahead of the text would have made a section mark; this one must not.
    EXPECT_TRUE(v.marks.isEmpty());
}

TEST(OsisVerse, SurvivesBrokenMarkup)
{
    const struct
    {
        const char* name;
        const char* raw;
        // What cannot be read as markup is printed as it stands, such as a lone angle or an
        // unknown entity. Brackets and braces from the source are dropped, since the tagged text
        // uses both signs for itself. A word element without words still leaves its tag, set apart
        // by spaces.
        const char* text;
    } cases[] = {
        {"unclosed element", "<w lemma=\"strong:H1\">father", "father{H1}"},
        {"stray end tag", "one</q> two", "one two"},
        {"lone angle", "a < b", "a < b"},
        {"empty word element", "God<w lemma=\"strong:H853\"></w> said", "God {H853} said"},
        {"unknown entity", "a &foo; b", "a &foo; b"},
        {"printed brackets and braces", "<transChange type=\"added\">[but] he</transChange> {x} ‹y›", "[but he] x y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OsisVerse v = renderOsisVerse(QString::fromUtf8(c.raw));
        EXPECT_EQ(v.text, QString::fromUtf8(c.text));
        EXPECT_EQ(parseTagged(v.text).size(), v.wordCount);
    }
}

TEST(OsisVerse, ReadsStrongsIdsOfLemmas)
{
    // An id needs the strong: prefix, so the bare H0430 and x:H1 are passed over. H0000 has no
    // number left without its zeros, and the letter of H1961a is always cut, as there is no
    // lexicon here to look it up in.
    EXPECT_EQ(
        strongsOfLemma(QStringLiteral("strong:H0430 lemma.TR:x strong:G26 strong:H1961a strong:H0000 H0430 x:H1")),
        (QStringList{QStringLiteral("H430"), QStringLiteral("G26"), QStringLiteral("H1961")}));
}

} // namespace
} // namespace qf
