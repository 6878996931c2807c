// The verse span model without painting: highlight priorities, supplied words and their
// punctuation, lit pieces, the renumbered mark, superscription indexes, word families and the
// edition marks.

#include "ui/reader/text/VerseSpans.h"

#include <gtest/gtest.h>

#include "data/records/TaggedText.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Feeds tagged verse text through verseWords() and then wordSpans() or verseSpans(), and checks
// the fields of the spans that come out: role, text, highlight, slant, light, tap and index.
// Nothing is laid out or painted. The setup decides everything, so several tests change a field on
// the same setup and build the spans again, and whatever was set earlier still applies. The word
// family rule and the edition mark items are also called directly.
VerseSetup setupOf(const QString& text)
{
    VerseSetup setup;
    setup.lang = u"en"_s;
    setup.unit.ref = Ref{43, 3, 16};
    setup.unit.text = text;
    setup.unit.kjv = {setup.unit.ref};
    return setup;
}

// Keeps the order and drops joiners, anchors, numbers, breaks and edition marks. A position in the
// result counts word spans, not words of the verse: one word can give several, as "world" does
// when part of it is lit.
QList<VerseTextSpan> wordsOnly(const QList<VerseTextSpan>& spans)
{
    QList<VerseTextSpan> words;
    for (const VerseTextSpan& span : spans)
        if (span.role == SpanRole::Word)
            words.append(span);
    return words;
}

TEST(VerseSpans, HighlightsFollowTheirPriority)
{
    // Word 1 is in the picked range, is the chosen word, carries the chosen number and is of its family.
    VerseSetup setup = setupOf(u"God{H430} loved{G25} loveth{G25} world{G2889}"_s);
    // The family cases compare folded words, here simply in lower case.
    setup.fold = [](const QString& word) { return word.toLower(); };
    const struct
    {
        const char* name;
        std::optional<std::pair<int, int>> pick;
        std::optional<int> chosen;
        QSet<QString> ids;
        std::optional<QString> fold;
        // One entry for each of the four words, in verse order. Word 2 shares G25 with word 1 but
        // is neither picked nor chosen, so it shows what remains when the stronger lights fall on
        // word 1 alone.
        QList<WordHighlight> expected;
    } cases[] = {
        {"picked wins",
         std::pair{1, 1},
         1,
         {u"G25"_s},
         u"loved"_s,
         {WordHighlight::None, WordHighlight::Picked, WordHighlight::Strongs, WordHighlight::None}},
        {"chosen over Strong's",
         std::nullopt,
         1,
         {u"G25"_s},
         u"loved"_s,
         {WordHighlight::None, WordHighlight::Chosen, WordHighlight::Strongs, WordHighlight::None}},
        {"Strong's over family",
         std::nullopt,
         std::nullopt,
         {u"G25"_s},
         u"loved"_s,
         {WordHighlight::None, WordHighlight::Strongs, WordHighlight::Strongs, WordHighlight::None}},
        {"family alone",
         std::nullopt,
         std::nullopt,
         {},
         u"loves"_s,
         {WordHighlight::None, WordHighlight::Family, WordHighlight::Family, WordHighlight::None}},
        {"every chosen number is needed",
         std::nullopt,
         std::nullopt,
         {u"G25"_s, u"G2889"_s},
         std::nullopt,
         {WordHighlight::None, WordHighlight::None, WordHighlight::None, WordHighlight::None}},
        {"a chosen index outside",
         std::nullopt,
         9,
         {},
         std::nullopt,
         {WordHighlight::None, WordHighlight::None, WordHighlight::None, WordHighlight::None}},
    };
    // Two cases light nothing. With both G25 and G2889 chosen, no single word carries the two
    // numbers, and a chosen index of 9 lies outside a verse of four words.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four fields are set on each pass because the setup is shared. One left out would
        // carry the light of the case before.
        setup.pickRange = c.pick;
        setup.chosenWord = c.chosen;
        setup.chosenIds = c.ids;
        setup.chosenFold = c.fold;
        QList<WordHighlight> shown;
        for (const VerseTextSpan& span : wordsOnly(wordSpans(setup, verseWords(setup), 0, false)))
            shown.append(span.highlight);
        EXPECT_EQ(shown, c.expected);
    }
}

TEST(VerseSpans, ASuppliedWordKeepsItsPunctuationUpright)
{
    const VerseSetup setup = setupOf(u"and [it was] good."_s);
    const QList<VerseTextSpan> spans = wordsOnly(wordSpans(setup, verseWords(setup), 0, false));
    QStringList texts;
    QList<bool> italics;
    for (const VerseTextSpan& span : spans) {
        texts.append(span.text);
        italics.append(span.italic);
    }
    // The brackets are gone from the texts, and "good." keeps its stop in the same span because
    // both are upright.
    EXPECT_EQ(texts, (QStringList{u"and"_s, u"it"_s, u"was"_s, u"good."_s}));
    EXPECT_EQ(italics, (QList<bool>{false, true, true, false}));

    // A supplied word between words of Christ is red, not muted, and still italic.
    VerseSetup spoken = setupOf(u"Follow [thou] me"_s);
    spoken.unit.red = u"0,2"_s;
    const QList<VerseTextSpan> red = wordsOnly(wordSpans(spoken, verseWords(spoken), 0, false));
    // Stops the test before at(1) is read from a list that is too short.
    ASSERT_EQ(red.size(), 3);
    EXPECT_TRUE(red.at(1).red);
    EXPECT_TRUE(red.at(1).italic);
    EXPECT_FALSE(red.at(1).muted);

    // The comma stands outside the brackets, after the number. It belongs to the same word but not
    // to the supplied text, so the word splits into an italic "is" and an upright ",".
    const VerseSetup comma = setupOf(u"[is]{H1961}, said"_s);
    const QList<VerseTextSpan> parts = wordsOnly(wordSpans(comma, verseWords(comma), 0, false));
    ASSERT_GE(parts.size(), 2);
    EXPECT_EQ(parts.at(0).text, u"is"_s);
    EXPECT_TRUE(parts.at(0).italic);
    EXPECT_EQ(parts.at(1).text, u","_s);
    EXPECT_FALSE(parts.at(1).italic);
    // Printed brackets: nothing is supplied.
    VerseSetup printed = setupOf(u"[is], said"_s);
    // The same kind of text as above, but now the brackets count as part of the printed edition,
    // so no word may turn italic.
    printed.printedBrackets = true;
    for (const VerseTextSpan& span : wordsOnly(wordSpans(printed, verseWords(printed), 0, false))) {
        EXPECT_FALSE(span.italic);
    }
}

TEST(VerseSpans, OnlyTheHeardPiecesOfAWordAreLit)
{
    VerseSetup setup = setupOf(u"the world"_s);
    // Word 1, letters 2 up to but not including 4. "world" is cut into "wo", "rl" and "d", and the
    // middle piece alone is lit.
    setup.light = KjvLight{1, 2, 4, false};
    setup.lightKey = true;
    const QList<VerseTextSpan> spans = wordSpans(setup, verseWords(setup), 0, false);
    QStringList texts;
    QList<bool> lit;
    for (const VerseTextSpan& span : spans) {
        // An anchor is shown as "^" so that its place appears in the list of texts. It stands
        // before the first piece of the word being read, not before the lit letters.
        texts.append(span.role == SpanRole::Anchor ? u"^"_s : span.text);
        lit.append(span.lit);
    }
    EXPECT_EQ(texts, (QStringList{u"the"_s, u" "_s, u"^"_s, u"wo"_s, u"rl"_s, u"d"_s}));
    EXPECT_EQ(lit, (QList<bool>{false, false, false, false, true, false}));

    // With the whole verse lit there is no single word to stand before, so the anchor moves to the
    // front of the verse.
    setup.light = KjvLight{-1, 0, 0, true};
    const QList<VerseTextSpan> whole = wordSpans(setup, verseWords(setup), 0, false);
    EXPECT_EQ(whole.first().role, SpanRole::Anchor);
    for (const VerseTextSpan& span : whole) {
        // The joiners are checked too, so the space between the words has to be lit along with
        // them.
        if (span.role != SpanRole::Anchor) {
            EXPECT_TRUE(span.lit) << span.text.toStdString();
        }
    }
}

TEST(VerseSpans, TheNumberMarksARenumberedVerseAndTheSuperscriptionCountsFromItsOffset)
{
    VerseSetup setup = setupOf(u"The LORD{H3068} is my shepherd{H7462}"_s);
    setup.unit.ref = Ref{19, 23, 1};
    // The verse's own number, 1, now differs from the 2 listed here. That difference brings the
    // degree sign after the number.
    setup.unit.kjv = {Ref{19, 23, 2}};
    setup.unit.sup = u"A Psalm{H4210} of David{H1732}."_s;
    const VerseSpanList spans = verseSpans(setup, verseWords(setup), superscriptionWords(setup));
    const auto number = std::find_if(spans.body.begin(), spans.body.end(),
                                     [](const VerseTextSpan& span) { return span.role == SpanRole::Number; });
    // The iterator is read next, which would be invalid at the end of the list.
    ASSERT_NE(number, spans.body.end());
    // The text shows the verse's own number, 1, with a thin space on either side of the marked
    // number and a plain space last.
    EXPECT_EQ(number->text, QString(u"\u20091°\u2009 "_s)) << number->text.toStdString();
    QList<int> taps;
    for (const VerseTextSpan& span : wordsOnly(spans.superscription)) {
        EXPECT_TRUE(span.italic);
        taps.append(span.index);
    }
    // "A" and "of" have no number and get -1. "Psalm" is word 1 and "David" word 3 of the
    // superscription, each counted from the offset.
    EXPECT_EQ(taps, (QList<int>{-1, kSuperscriptionOffset + 1, -1, kSuperscriptionOffset + 3}));
    // A chosen superscription word lights there, not in the body.
    setup.chosenWord = kSuperscriptionOffset + 3;
    const VerseSpanList chosen = verseSpans(setup, verseWords(setup), superscriptionWords(setup));
    EXPECT_EQ(wordsOnly(chosen.superscription).at(3).highlight, WordHighlight::Chosen);
    for (const VerseTextSpan& span : wordsOnly(chosen.body)) {
        EXPECT_EQ(span.highlight, WordHighlight::None);
    }
}

TEST(VerseSpans, WordFamilies)
{
    // A common beginning is not enough. "word" opens "wordsmith" and "go" opens "goes", yet
    // neither pair matches, while "loved" and "loves" do although neither contains the other.
    const struct
    {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {{"bless", "blessed", true}, {"go", "goes", false},    {"word", "wordsmith", false},
                 {"abcd", "abce", false},    {"loved", "loves", true}, {"", "", false},
                 {"love", "love", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        EXPECT_EQ(sameWordFamily(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same);
    }
}

TEST(VerseSpans, EditionMarksNameTheirSymbolsAndOnlyShowWithOne)
{
    Unit unit;
    unit.marks = {u"absent"_s, u"print"_s, u"odd"_s};
    // Returns the key itself in angle brackets, so the expected labels show which key was asked
    // for.
    const auto t = [](const QString& key) { return u"<"_s + key + u">"_s; };
    // The items keep the order of the marks. "odd" gets the plain "*" and still asks for a label
    // under its own name.
    EXPECT_EQ(editionMarkItems(unit, t),
              (QList<std::pair<QString, QString>>{
                  {u"∅"_s, u"<edlabel.absent>"_s}, {u"※"_s, u"<edlabel.print>"_s}, {u"*"_s, u"<edlabel.odd>"_s}}));
    VerseSetup setup = setupOf(u"text"_s);
    setup.editionMarks = editionMarkItems(unit, t);
    const VerseSpanList spans = verseSpans(setup, verseWords(setup), std::nullopt);
    // The marks close the verse as a single span: the symbols joined in its text, and one line for
    // each symbol with its label in the tip.
    EXPECT_EQ(spans.body.last().role, SpanRole::EditionMarks);
    EXPECT_EQ(spans.body.last().text, u"∅※*"_s);
    EXPECT_EQ(spans.body.last().tip, u"∅ <edlabel.absent>\n※ <edlabel.print>\n* <edlabel.odd>"_s);
    // The key is built from the reference that setupOf() gives, 43 3 16.
    EXPECT_EQ(spans.body.last().key, u"edmark.43.3.16"_s);

    // A verse marked with "division" alone ends without a span for edition marks.
    unit.marks = {u"division"_s};
    setup.editionMarks = editionMarkItems(unit, t);
    EXPECT_NE(verseSpans(setup, verseWords(setup), std::nullopt).body.last().role, SpanRole::EditionMarks);
}

TEST(VerseSpans, ParagraphBreaksStandBeforeTheirWordButNeverBeforeTheFirst)
{
    VerseSetup setup = setupOf(u"In the beginning God"_s);
    // Marks are keyed by the index of the word they stand before. The one at 0 gives no break, the
    // one at 2 gives a line break before "beginning", and the closed one at 3 gives two em spaces
    // before "God" on the same line.
    setup.paraMarks = {{0, u"para"_s}, {2, u"para"_s}, {3, u"para_closed"_s}};
    QStringList shown;
    // Breaks are set between bars, so their white space can be seen and told apart from a word.
    for (const VerseTextSpan& span : verseSpans(setup, verseWords(setup), std::nullopt).body)
        if (span.role == SpanRole::Word || span.role == SpanRole::Break)
            shown.append(span.role == SpanRole::Break ? u"|"_s + span.text + u"|"_s : span.text);
    EXPECT_EQ(shown, (QStringList{u"In"_s, u"the"_s, u"|\n|"_s, u"beginning"_s, u"|\u2003\u2003|"_s, u"God"_s}));
}

TEST(VerseSpans, TapsNameTheRunHeadAndFollowTheSelection)
{
    VerseSetup setup = setupOf(u"For God{H430} so"_s);
    const QList<VerseTextSpan> spans = wordsOnly(wordSpans(setup, verseWords(setup), 0, false));
    // "For" has no number and nothing to open, while "God" has one and is therefore tappable and
    // underlined.
    EXPECT_EQ(spans.at(0).tap, SpanTap::None);
    EXPECT_EQ(spans.at(1).tap, SpanTap::Word);
    EXPECT_EQ(spans.at(1).index, 1);
    EXPECT_TRUE(spans.at(1).underline);
    // The same untagged word becomes tappable once plain words may be opened.
    setup.canPlainWord = true;
    EXPECT_EQ(wordsOnly(wordSpans(setup, verseWords(setup), 0, false)).at(0).tap, SpanTap::PlainWord);
    // While selecting, a tap on "God" toggles it instead of opening it. canPlainWord is still set
    // from above and does not change that.
    setup.selecting = true;
    setup.canToggle = true;
    EXPECT_EQ(wordsOnly(wordSpans(setup, verseWords(setup), 0, false)).at(1).tap, SpanTap::Toggle);
    // Without a word joiner, equally tagged neighbours open their run's last word.
    VerseSetup joined = setupOf(u"神{G2316} 爱{G25} 世{G2889} 人{G2889}"_s);
    joined.wordJoin = QString();
    const QList<VerseTextSpan> run = wordsOnly(wordSpans(joined, verseWords(joined), 0, false));
    // Words 2 and 3 both carry G2889 and form one run, so a tap on either names word 3, the last
    // of the two.
    EXPECT_EQ(run.at(2).index, 3);
    EXPECT_EQ(run.at(3).index, 3);
}

} // namespace
} // namespace qf
