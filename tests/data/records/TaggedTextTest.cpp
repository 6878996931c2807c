/*
 * Checks the parser that turns tagged verse text into words, and the functions that work on its
 * result. parseTagged yields Word records with tags, flags and edges; phraseRuns and tagRuns then
 * give each word the index range it belongs to, and runWords merges neighbours. plainText and
 * plainJoined go straight from the tagged text to text without markup. Expected values are written
 * in shorthand that the helpers expand or print, and the last test sends malformed and random text
 * through the same functions.
 */
#include "data/records/TaggedText.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace qf;

namespace {

// One expected word: tags written as space-separated ids, flags as letters ("s" supplied, "r" red).
struct W
{
    const char* text;
    const char* tags = "";
    const char* parenTags = "";
    const char* flags = "";
    // The edges before and after also remain part of text: "a[b]" is written as text "ab" with
    // before "a".
    const char* before = "";
    const char* after = "";
};

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// SkipEmptyParts matters for the default "": without it an untagged word would get a list with one
// empty id and not equal the parser's empty list.
QStringList ids(const char* text)
{
    return q(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Expands the shorthand into a full Word, so that a parsed list can be compared with the expected
// one in a single step. Each flag letter is looked up by itself, so "sr" and "rs" mean the same.
Word expectedWord(const W& w)
{
    Word word;
    word.text = q(w.text);
    word.tags = ids(w.tags);
    word.parenTags = ids(w.parenTags);
    word.supplied = QByteArray(w.flags).contains('s');
    word.red = QByteArray(w.flags).contains('r');
    word.before = q(w.before);
    word.after = q(w.after);
    return word;
}

// Text for the message of a failed comparison; the flags appear only when they are set.
std::string show(const QList<Word>& words)
{
    std::string out;
    for (const Word& w : words) {
        out += "[" + w.text.toStdString() + " tags=" + w.tags.join(QLatin1Char(' ')).toStdString() +
               " paren=" + w.parenTags.join(QLatin1Char(' ')).toStdString() + (w.supplied ? " s" : "") +
               (w.red ? " r" : "") + " before=" + w.before.toStdString() + " after=" + w.after.toStdString() + "] ";
    }
    return out;
}

// Writes runs as "(0,3)(1,1)", which lets a table hold the expected result as a plain string. Both
// ends are inclusive.
std::string show(const QList<WordRange>& runs)
{
    std::string out;
    for (const auto& [first, last] : runs)
        out += "(" + std::to_string(first) + "," + std::to_string(last) + ")";
    return out;
}

// Builds words without the parser, so that the tag run cases do not depend on how text is split.
QList<Word> taggedWords(std::initializer_list<std::pair<const char*, const char*>> words)
{
    QList<Word> out;
    for (const auto& [text, tags] : words) {
        Word word;
        word.text = q(text);
        word.tags = ids(tags);
        out.append(word);
    }
    return out;
}

} // namespace

// A tag group belongs to the word before it, even across white space: "God{H430} {H853}" gives God
// both tags, while a group with no word before it is dropped. An opening parenthesis inside the
// group sends the tag to parenTags, whether or not it is closed. Square brackets mark supplied
// words, and the mark lasts over several tokens until the closing bracket.
TEST(TaggedText, ParsesWordsTagsBracketsMarksAndRedLetters)
{
    const std::optional<QString> none;
    // Text is split at white space before braces are matched, so the group in "a{b c}" is never
    // closed within one token and both halves stay as text.
    struct Case
    {
        const char* name;
        const char* text;
        // When true, square brackets are printed text: "[and]" stays whole and is not flagged as
        // supplied.
        bool printedBrackets;
        // Zero-based word indices. In "Jesus said [unto] him," the list "0-1,3" leaves out word 2,
        // but it is supplied and stands between red words, so it turns red as well. With "0-1" the
        // next word is black and it stays black. At the end of the text a red word before it is
        // enough.
        std::optional<QString> red;
        // A token that is empty once its angle quotes are gone is not treated like a tag-only
        // token: in "x ‹{H1}" the tag is lost and does not join x.
        std::vector<W> words;
    } cases[] = {
        {"tags belong to their word",
         "In{H7225} the beginning{H7225}",
         false,
         none,
         {{"In", "H7225"}, {"the"}, {"beginning", "H7225"}}},
        {"tag-only token joins the word before", "God{H430} {H853}", false, none, {{"God", "H430 H853"}}},
        {"tag-only token at the start is dropped", "{H853} God", false, none, {{"God"}}},
        {"parenthesised tag", "x {(H853)}", false, none, {{"x", "", "H853"}}},
        {"parenthesised tag without its closing parenthesis", "x{(H853}", false, none, {{"x", "", "H853"}}},
        {"closing parenthesis alone is a plain tag", "x{H853)}", false, none, {{"x", "H853"}}},
        {"tags keep their order", "x{G1}{(G2)}{G3}", false, none, {{"x", "G1 G3", "G2"}}},
        {"other brace groups are dropped", "word{note} {H}x {h1}", false, none, {{"word"}, {"x"}}},
        {"unclosed brace stays in the word", "a{b c}", false, none, {{"a{b"}, {"c}"}}},
        {"supplied word", "[and] he", false, none, {{"and", "", "", "s"}, {"he"}}},
        {"printed brackets supply nothing", "[and] he", true, none, {{"[and]"}, {"he"}}},
        {"supplied stretch over tokens",
         "[in the] land",
         false,
         none,
         {{"in", "", "", "s"}, {"the", "", "", "s"}, {"land"}}},
        {"supplied word keeps its edges",
         "[the sons], of",
         false,
         none,
         {{"the", "", "", "s"}, {"sons,", "", "", "s", "", ","}, {"of"}}},
        {"text before the bracket", "a[b] c", false, none, {{"ab", "", "", "s", "a"}, {"c"}}},
        {"closing bracket without an open stretch", "x] y", false, none, {{"x"}, {"y"}}},
        {"bracket inside a tag group is not a bracket", "a{[} b", false, none, {{"a"}, {"b"}}},
        {"angle quotes never print", "\u2039Lord\u203A{H3068}", false, none, {{"Lord", "H3068"}}},
        {"token of angle quotes is dropped with its tags", "x \u2039{H1}", false, none, {{"x"}}},
        {"pilcrow token is no word and drops its tags", "\u00B6{H1} word \u00B6{H2}", false, none, {{"word"}}},
        {"wide white space splits", "a\u3000b\u00A0c\uFEFFd\u2029e", false, none, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}},
        {"supplied word between red words turns red",
         "Jesus said [unto] him,",
         false,
         q("0-1,3"),
         {{"Jesus", "", "", "r"}, {"said", "", "", "r"}, {"unto", "", "", "sr"}, {"him,", "", "", "r"}}},
        {"supplied word before a black word stays black",
         "Jesus said [unto] him,",
         false,
         q("0-1"),
         {{"Jesus", "", "", "r"}, {"said", "", "", "r"}, {"unto", "", "", "s"}, {"him,"}}},
        {"supplied word at the end after a red word",
         "said [unto]",
         false,
         q("0"),
         {{"said", "", "", "r"}, {"unto", "", "", "sr"}}},
        {"all", "a b", false, q("all"), {{"a", "", "", "r"}, {"b", "", "", "r"}}},
        {"reversed range names nothing", "a b c", false, q("2-1"), {{"a"}, {"b"}, {"c"}}},
        {"range that is not a number names nothing", "a b c", false, q("x-3"), {{"a"}, {"b"}, {"c"}}},
        {"huge range is clamped", "a b", false, q("0-2000000000"), {{"a", "", "", "r"}, {"b", "", "", "r"}}},
        {"whole supplied text stays black", "[a b]", false, q(""), {{"a", "", "", "s"}, {"b", "", "", "s"}}},
        {"empty text", "  \t ", false, q("all"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Word> expected;
        for (const W& w : c.words)
            expected.append(expectedWord(w));
        const QList<Word> words = parseTagged(q(c.text), c.printedBrackets, c.red);
        EXPECT_EQ(words, expected) << "got " << show(words) << "\nwant " << show(expected);
    }
}

// Each part between commas is read by itself, so a part that is reversed or not a number adds
// nothing and the others still count. Ranges are cut to the words there are: "7,3-10" with five
// words gives 3 and 4. In "1-2-3" the first and last numbers count, which gives 1 to 3.
TEST(TaggedText, RedSetReadsNumbersAndRanges)
{
    struct Case
    {
        const char* name;
        std::optional<QString> red;
        // The number of words; valid indices run from 0 to count - 1, so with 0 even "all" is
        // empty.
        int count;
        QList<int> expected;
    } cases[] = {
        {"null", std::nullopt, 3, {}},
        {"empty", q(""), 3, {}},
        {"ranges and numbers", q("0-1,3"), 5, {0, 1, 3}},
        {"all", q("all"), 3, {0, 1, 2}},
        {"reversed", q("2-1"), 5, {}},
        {"not a number", q("x-3"), 5, {}},
        {"open end", q("3-"), 5, {}},
        {"past the end", q("7,3-10"), 5, {3, 4}},
        {"huge", q("0-2000000000"), 3, {0, 1, 2}},
        {"beyond 32 bits", q("1-99999999999"), 3, {1, 2}},
        {"first and last piece", q("1-2-3"), 5, {1, 2, 3}},
        {"empty parts", q(",,2,"), 5, {2}},
        {"no words", q("all"), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A QSet has no fixed order, so its values are sorted to match the ascending lists of the
        // table.
        QList<int> got = redSet(c.red, c.count).values();
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected);
    }
}

// With a space as joiner, a brace group is taken out even when it holds white space: "a{b c}d"
// gives "ad", where parseTagged would keep both halves. A brace that opens no complete group
// stays, as in "a{x{H1}b", which gives "a{xb".
TEST(TaggedText, PlainTextAndJoinedText)
{
    struct Case
    {
        const char* name;
        const char* text;
        // The joiner changes more than the gaps: with a space, a pilcrow glued to a word is
        // removed, while the empty joiner keeps it and "a¶ [b]" gives "a¶b".
        const char* joiner;
        const char* expected;
    } cases[] = {
        {"spaces, tag group and glued pilcrow", "   In{H7225}   {H853}  the end\u00B6", " ", "In the end"},
        {"brackets and angle quotes", "[and] \u2039he\u203A", " ", "and he"},
        {"lone brace stays", "a { b", " ", "a { b"},
        {"brace before another brace stays", "a{x{H1}b", " ", "a{xb"},
        {"a group may hold spaces", "a{b c}d", " ", "ad"},
        {"wide white space", "a\u3000b\u00A0\u00A0c", " ", "a b c"},
        {"only marks", " \u00B6 {H1} [ ] ", " ", ""},
        {"joiner", "\u5929{H8064} \u5730{H776}", "", "\u5929\u5730"},
        {"other joiner keeps a glued pilcrow", "a\u00B6 [b]", "", "a\u00B6b"},
        {"joiner drops tag-only tokens", "a{H1} {H2} b", "-", "a-b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plainJoined(q(c.text), q(c.joiner)), q(c.expected));
        // plainText must give the same result as joining with a single space, so these rows are
        // checked through both functions.
        if (q(c.joiner) == QLatin1String(" ")) {
            EXPECT_EQ(plainText(q(c.text)), q(c.expected));
        }
    }
}

// Untagged words take the range of the next tagged word, since they belong to the same phrase. In
// "a{H1} b c{H2} d" the words b and c share (1,2), a has its own tag, and d has no tagged word
// after it. The walk back from a tagged word ends at another tagged word or at a supplied one.
TEST(TaggedText, PhraseRunsGatherUntaggedWordsBeforeATaggedOne)
{
    struct Case
    {
        const char* name;
        const char* text;
        // Indices of words held apart. With 3 held, God gathers no words, and the three before it
        // each stand alone.
        QSet<int> alone;
        const char* expected;
    } cases[] = {
        {"words before a tagged word", "the sons of God{H430}", {}, "(0,3)(0,3)(0,3)(0,3)"},
        {"a word held apart takes no phrase", "the sons of God{H430}", {3}, "(0,0)(1,1)(2,2)(3,3)"},
        {"a supplied word stops the walk", "a [b] c{H1}", {}, "(0,0)(1,1)(2,2)"},
        {"a tagged word stops the walk", "a{H1} b c{H2} d", {}, "(0,0)(1,2)(1,2)(3,3)"},
        {"no words", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(phraseRuns(parseTagged(q(c.text)), c.alone)), c.expected);
    }
}

// Neighbours share a run when they carry the same tags in whatever order: "G1 G2" and "G2 G1"
// join, but "G2" alone does not. A comma closes the run after its word, so "a," stands alone and
// the next two words form (1,2). Untagged words never join, not even to each other's neighbours.
TEST(TaggedText, TagRunsBreakOnOtherTagsUntaggedWordsAndPunctuation)
{
    struct Case
    {
        const char* name;
        QList<Word> words;
        const char* expected;
    } cases[] = {
        {"same tags", taggedWords({{"a", "G2316"}, {"b", "G2316"}, {"c", "G2316"}}), "(0,2)(0,2)(0,2)"},
        {"trailing comma ends a run", taggedWords({{"a,", "G2316"}, {"b", "G2316"}, {"c", "G2316"}}),
         "(0,0)(1,2)(1,2)"},
        {"untagged word stands alone", taggedWords({{"a", "G1"}, {"b", ""}, {"c", "G1"}}), "(0,0)(1,1)(2,2)"},
        {"untagged first word", taggedWords({{"a", ""}, {"b", "G1"}, {"c", "G1"}}), "(0,0)(1,2)(1,2)"},
        {"tags compare sorted", taggedWords({{"a", "G1 G2"}, {"b", "G2 G1"}, {"c", "G2"}}), "(0,1)(0,1)(2,2)"},
        {"none", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(tagRuns(c.words)), c.expected);
    }
}

TEST(TaggedText, RunWordsMergesNeighboursWithEqualTagsAndFlags)
{
    // The first two words share H8064 and join without a space; the third has another tag and the
    // fourth none, which leaves three words.
    const QList<Word> merged = runWords(parseTagged(q("\u5929{H8064} \u5730{H8064} \u4E0A{H776} \u4E0B")));
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(merged.size(), 3) << show(merged);
    EXPECT_EQ(merged[0].text, q("\u5929\u5730"));
    EXPECT_EQ(merged[0].tags, QStringList{q("H8064")});
    EXPECT_EQ(merged[1].text, q("\u4E0A"));
    EXPECT_EQ(merged[2].text, q("\u4E0B"));

    // A red or supplied neighbour stays apart; the merged word keeps the first's before and the
    // second's after.
    EXPECT_EQ(runWords(parseTagged(q("a{H1} b{H1}"), false, q("1"))).size(), 2);
    EXPECT_EQ(runWords(parseTagged(q("a{H1} [b]{H1}"))).size(), 2);
    // The parser yields "xa" with before "x" and "b," with after ",", both supplied and tagged H1.
    // Merged they read "xab,", and core() takes off both edges to leave "ab".
    const QList<Word> supplied = runWords(parseTagged(q("x[a{H1} b],{H1}")));
    ASSERT_EQ(supplied.size(), 1) << show(supplied);
    EXPECT_EQ(supplied[0].text, q("xab,"));
    EXPECT_EQ(supplied[0].before, q("x"));
    EXPECT_EQ(supplied[0].after, q(","));
    EXPECT_EQ(supplied[0].core(), q("ab"));
    // Untagged neighbours are never merged.
    EXPECT_EQ(runWords(parseTagged(q("a b"))).size(), 2);
}

TEST(TaggedText, TopicChipsTakeTheFirstFourDistinctMatches)
{
    QList<TopicRef> topics;
    // The number makes the eight names distinct, so it is the limit of four that shortens the list
    // and not the removal of duplicates.
    for (int i = 0; i < 8; ++i)
        topics.append({q("nave"), QStringLiteral("Love %1").arg(i)});
    EXPECT_EQ(topicChips(topics, q("love"), {}), topics.mid(0, 4));

    const QList<TopicRef> twice{{q("nave"), q("Grace")}, {q("torrey"), q("Grace")}, {q("nave"), q("Faith")}};
    // Grace and Faith both contain an "a". The second Grace is left out although its first field
    // differs, so topics count as equal by name.
    EXPECT_EQ(topicChips(twice, q("a"), {}), (QList<TopicRef>{twice[0], twice[2]}));

    const QHash<QString, QString> translated{{q("Grace"), q("Gnade")}};
    // The typed text matches the translated name "Gnade", but the result holds the untranslated
    // topic.
    EXPECT_EQ(topicChips(twice, q("gnad"), translated), QList<TopicRef>{twice[0]});
    EXPECT_TRUE(topicChips(twice, q("hope"), translated).isEmpty());
}

// Checks only what must hold for any input: no word has empty text, each word has exactly one
// entry in both run lists, merging never adds words, and plain text neither starts or ends with a
// space nor grows longer than its source.
TEST(TaggedText, AnyTextIsReadWithoutCrashingOrHanging)
{
    // Broken and nested marks come first, then long repeats, on which a scan that runs to the end
    // of the text from each opening brace would take quadratic time. The last entry is a valid
    // surrogate pair followed by two lone halves.
    QStringList texts{
        q("{"),
        q("}"),
        q("{{{{"),
        q("}}}}"),
        q("{H1"),
        q("H1}"),
        q("{(}"),
        q("{()}"),
        q("{(H)}"),
        q("[[[["),
        q("]]]]"),
        q("[{H1}]"),
        q("\u2039\u203A{H1}"),
        q("\u00B6\u00B6"),
        q("{H99999999999999999999}"),
        QString(100000, QLatin1Char('{')),
        QStringLiteral("{a").repeated(50000),
        QStringLiteral("[x ").repeated(20000),
        QStringLiteral("w{H1} ").repeated(20000),
        QString(QChar(0xD800)) + QChar(0xDC00) + QChar(0xDFFF) + QChar(0xD800),
    };
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(20261219);
    // Mostly characters that the parser reacts to, because random bytes would seldom form a tag
    // group; wide white space, surrogate halves and a null character are mixed in.
    const char16_t alphabet[] = {u'{', u'}', u'[',   u']',   u'(',   u')',   u'H',   u'G',   u'1',   u'0',  u' ',
                                 u'a', u',', 0x00B6, 0x2039, 0x203A, 0x3000, 0xFEFF, 0xD800, 0xDC00, 0x0000};
    for (int i = 0; i < 300; ++i) {
        // Up to 63 bytes, as bounded() excludes its limit. fromUtf8 replaces invalid sequences, so
        // any bytes will do.
        QByteArray bytes(int(random.bounded(64)), Qt::Uninitialized);
        for (char& b : bytes)
            b = char(random.bounded(256));
        texts.append(QString::fromUtf8(bytes));
        QString marks;
        for (int k = int(random.bounded(48)); k > 0; --k)
            marks.append(QChar(alphabet[random.bounded(int(std::size(alphabet)))]));
        texts.append(marks);
    }
    // Valid, malformed and reversed lists; the last number does not fit into 64 bits.
    const std::optional<QString> reds[] = {std::nullopt, q("all"),         q("0-2000000000"),        q("-"),
                                           q(",-,"),     q("5-3,x,1-1-1"), q("99999999999999999999")};
    for (const QString& text : texts) {
        // Each text meets seven red lists in both bracket modes, 14 parses in all.
        for (const std::optional<QString>& red : reds) {
            for (bool printed : {false, true}) {
                const QList<Word> words = parseTagged(text, printed, red);
                for (const Word& word : words)
                    ASSERT_FALSE(word.text.isEmpty());
                // Index 0 is held apart even when there are no words, so phraseRuns must accept an
                // index past the end.
                ASSERT_EQ(phraseRuns(words, {0}).size(), words.size());
                ASSERT_EQ(tagRuns(words).size(), words.size());
                ASSERT_LE(runWords(words).size(), words.size());
                (void)words.value(0).core();
            }
        }
        const QString plain = plainText(text);
        ASSERT_FALSE(plain.startsWith(QLatin1Char(' ')) || plain.endsWith(QLatin1Char(' ')));
        ASSERT_LE(plain.size(), text.size());
        (void)plainJoined(text, q("|"));
    }
    EXPECT_EQ(redSet(q("0-2000000000"), 3).size(), 3);
}
