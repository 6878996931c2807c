/*
 * Checks which word is lit while a recording plays, from the timed words down to the place on the
 * screen. Timed verses are grouped by the text blocks shown, and a time then gives a group, a
 * verse and a word in it. Further tests cover the steps from a spoken word to a table row, to part
 * of an English token or to a piece of the original line. Where the counts do not agree, the code
 * lights the whole or gives no match instead of guessing. The last test covers the note keys shown
 * for a recorded verse.
 */
#include <gtest/gtest.h>

#include "data/audio/lighting/ChapterLights.h"
#include "data/audio/lighting/KjvLight.h"
#include "data/audio/lighting/OriginalLine.h"
#include "data/audio/lighting/WordRows.h"
#include "data/audio/reading/RecordingNotes.h"
#include "platform/Json.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Verses 1 to 4 of 10 s each; each verse has two words, at 1-4 s and 5-8 s into it.
ChapterTiming fourVerses()
{
    Json verses = Json::array();
    for (int v = 1; v <= 4; ++v) {
        const double s = 10.0 * (v - 1);
        // Word 2 is listed before word 1 on purpose, so the tests that expect the order 1, 2 also
        // show that words are sorted by time.
        verses.push_back(
            Json{{"v", v},
                 {"s", s},
                 {"e", s + 10},
                 {"words", Json::array({Json::array({2, s + 5, s + 8}), Json::array({1, s + 1, s + 4})})}});
    }
    // One frame offset is enough for the parser to accept the timing, and these tests ask for no
    // byte ranges.
    const Json json{{"v", 1},          {"set", "he"}, {"mp3", "/assets/audio/reader/he/raw/gen_1.mp3"},
                    {"sr", 44100},     {"spf", 1152}, {"frames", {{"offsets", Json::array({0})}}},
                    {"verses", verses}};
    return *ChapterTiming::parse(dumpJsonText(json));
}

} // namespace

TEST(ChapterLights, GroupsFollowTheBlocksAndTheRestLightAlone)
{
    // The empty block gives no group, and the third block keeps only verse 3 because verse 2 is
    // already taken. Verse 4 is in no block, so it gets a group of its own.
    const ChapterLights lights = chapterLights(fourVerses(), {{1, 2}, {}, {2, 3}});
    ASSERT_EQ(lights.groups.size(), 3);
    EXPECT_EQ(lights.groups[0].verse, 1);
    EXPECT_EQ(lights.groups[0].orders, (QList<int>{1, 2, 1, 2}));
    EXPECT_EQ(lights.groups[0].e, 20);
    EXPECT_EQ(lights.groups[1].verse, 3); // verse 2 stays in the first group
    EXPECT_EQ(lights.groups[2].verse, 4);
    EXPECT_EQ(chapterLights(fourVerses(), {{9}}).groups.size(), 4); // a group without timed verses is dropped

    // Before the recording starts no group is found, and the result equals a default LitPoint.
    EXPECT_EQ(lights.at(-0.03), LitPoint{});
    const LitPoint early = lights.at(0.5); // in the group, before its first word
    EXPECT_EQ(early.litWord, -1);
    EXPECT_EQ(early.verse, 1);
    // Counts the words of the whole group, two verses of two words, and not just those of the
    // verse being read.
    EXPECT_EQ(early.wordCount, 4);
    EXPECT_EQ(lights.at(11.5).litWord, 2); // verse 2's first word, third of the group
    EXPECT_EQ(lights.at(36).verse, 4);
}

TEST(ChapterLights, LitWordEdges)
{
    // A word lights slightly before it starts and stays lit for a while after it ends: 0.99
    // already lights the first word and 0.97 does not, while 1.60 still does and 1.70 no longer.
    const QList<TimedWord> words = {{1, 1.00, 1.40, {}}, {2, 2.00, 2.40, {}}};
    const struct
    {
        double t;
        int lit;
    } cases[] = {{0.97, -1}, {0.99, 0}, {1.60, 0}, {1.70, -1}, {1.985, 1}, {2.60, 1}, {2.70, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(litWordAt(words, c.t), c.lit);
    }
    EXPECT_EQ(litWordAt({}, 1), -1);
}

TEST(ChapterLights, TimesOfABlockAndOfOneRow)
{
    const ChapterTiming timing = fourVerses();
    // Stands in for the mapping to table rows: the word at position i lies in row i, whatever its
    // number.
    const RowsFor rows = [](const QList<int>& numbers) {
        QList<int> out;
        for (qsizetype i = 0; i < numbers.size(); ++i)
            out.append(int(i));
        return std::optional<QList<int>>(out);
    };
    // Row -1 asks for the whole block, which runs from the start of verse 2 to the end of verse 3.
    EXPECT_EQ(blockWordTimes(timing, {2, 3}, -1, rows), (std::pair{10.0, 30.0}));
    // Rows count through the block, so row 2 is the first word of verse 3, from 21 to 24 s.
    EXPECT_EQ(blockWordTimes(timing, {2, 3}, 2, rows), (std::pair{21.0, 24.0}));
    // A row that no word belongs to falls back to the times of the block, and so does a block
    // whose words cannot be mapped to rows.
    EXPECT_EQ(blockWordTimes(timing, {2, 3}, 7, rows), (std::pair{10.0, 30.0}));
    EXPECT_EQ(blockWordTimes(timing, {2, 3}, 0, [](const QList<int>&) { return std::optional<QList<int>>(); }),
              (std::pair{10.0, 30.0}));
    // No verse of this block is timed, so there is no time to fall back to.
    EXPECT_EQ(blockWordTimes(timing, {8}, 0, rows), std::nullopt);
}

TEST(WordRows, RowsByTheRulesOfEachSet)
{
    // Greek goes by word number: word n belongs in row n - 1 until words share a row. With 19 and
    // 20 both in row 18, word 21 moves up to row 19. Numbers out of order or past the table, and
    // pieced text, give nothing. Hebrew ignores the numbers and goes by position, so its word and
    // row counts must agree: 12 words do not fit 11 rows.
    const struct
    {
        const char* name;
        int chapter;
        const char* code;
        bool pieced;
        QList<int> words;
        int rows;
        bool manyKjv;
        const char* set;
        int firstVerse;
        std::optional<QList<int>> expected;
    } cases[] = {
        {"Greek fused words", 13, "mrk", false, {18, 19, 20, 21}, 30, false, "el", 9, QList<int>{17, 18, 18, 19}},
        {"Greek fused backwards", 3, "heb", false, {5, 6, 7, 8}, 20, false, "el", 14, QList<int>{4, 5, 5, 6}},
        {"Greek three onto one", 7, "rev", false, {7, 8, 9, 10}, 20, false, "el", 4, QList<int>{6, 6, 6, 7}},
        {"Greek dropped word", 1, "rev", false, {14, 15, 16}, 30, false, "el", 4, std::nullopt},
        {"Greek without edits", 1, "mat", false, {1, 2, 3}, 3, false, "el", 1, QList<int>{0, 1, 2}},
        {"Greek past the table", 1, "mat", false, {1, 2, 4}, 3, false, "el", 1, std::nullopt},
        {"Greek out of order", 1, "mat", false, {2, 1}, 3, false, "el", 1, std::nullopt},
        {"Greek pieced", 1, "mat", true, {1, 2}, 3, false, "el", 1, std::nullopt},
        {"Hebrew by position",
         1,
         "gen",
         false,
         {4, 9, 2, 3, 5, 6, 7, 8, 10, 11},
         10,
         false,
         "he",
         1,
         QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"Hebrew pieced",
         1,
         "gen",
         true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         10,
         false,
         "he",
         1,
         QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"Hebrew pieced over many verses",
         1,
         "gen",
         true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         10,
         true,
         "he",
         1,
         std::nullopt},
        {"Hebrew counts differ",
         1,
         "gen",
         false,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         11,
         false,
         "he",
         1,
         std::nullopt},
        {"no rows", 1, "gen", false, {1}, 0, false, "he", 1, std::nullopt},
        {"no words", 1, "gen", false, {}, 3, false, "he", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tableRowsForWords(c.chapter, QString::fromLatin1(c.code), c.pieced, c.words, c.rows, c.manyKjv,
                                    QString::fromLatin1(c.set), c.firstVerse),
                  c.expected);
    }
}

TEST(KjvLight, SpokenWordsOfTokensAndWhatLights)
{
    QList<Word> words;
    // "him:(for" holds two spoken words in one token, and ";" holds none, so four tokens give four
    // spoken words that do not line up one to one.
    for (const QString& text : {u"him:(for"_s, u"(for"_s, u";"_s, u"God"_s}) {
        Word word;
        word.text = text;
        words.append(word);
    }
    const QList<KjvSpoken> spoken = kjvSpokenWords(words);
    QStringList texts;
    for (const KjvSpoken& word : spoken)
        texts.append(word.text());
    // The number is the token's position and the brackets give a character range with an exclusive
    // end. A token with a single spoken word is named without a range.
    EXPECT_EQ(texts, (QStringList{u"0[0:4]"_s, u"0[4:8]"_s, u"1"_s, u"3"_s}));
    // Neither the numbers in braces nor the full stop count as spoken words.
    EXPECT_EQ(kjvSpokenOf(u"In{H7225} the beginning{H7225} ."_s).size(), 3);

    // The last argument has to equal the number of spoken words, here 4, before a single word may
    // light. Spoken word 1 is then "(for", characters 4 to 8 of token 0.
    EXPECT_EQ(kjvLight(spoken, 1, 4), (KjvLight{0, 4, 8, false}));
    EXPECT_EQ(kjvLight(spoken, 3, 4).text(), u"3[0:3]"_s);
    // With equal counts, an index before the first or after the last word lights nothing.
    EXPECT_EQ(kjvLight(spoken, -1, 4).text(), u"none"_s);
    EXPECT_EQ(kjvLight(spoken, 4, 4).text(), u"none"_s);
    // When the counts differ, the index cannot be relied on to name the right word, so the whole
    // text lights.
    EXPECT_EQ(kjvLight(spoken, 1, 3).text(), u"whole"_s);
    EXPECT_EQ(kjvLight(spoken, 0, 0).text(), u"whole"_s);
}

TEST(OriginalLine, PiecesAndWhetherALineLights)
{
    const QString genesis = u"עַל־פְּנֵי הַמָּיִם"_s; // upon the face of the waters
    // The hyphen-like maqaf ends a word and stays with it, so the phrase has three words. The
    // space is a piece of its own, marked as no word, which keeps the full line in the pieces.
    const QList<LinePiece> pieces = originalLinePieces(genesis, true);
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_EQ(pieces[0], (LinePiece{u"עַל־"_s, true}));
    EXPECT_EQ(pieces[1], (LinePiece{u"פְּנֵי"_s, true}));
    EXPECT_EQ(pieces[2], (LinePiece{u" "_s, false}));
    EXPECT_EQ(pieces[3], (LinePiece{u"הַמָּיִם"_s, true}));
    // The single letter standing between the two words is not counted as a word in Hebrew.
    EXPECT_EQ(originalLineWordCount(u"אֶרֶץ ס אֶרֶץ"_s, true), 2);
    // Neither the comma nor the double space adds a word.
    EXPECT_EQ(originalLineWordCount(u"λόγος, καὶ  ὁ"_s, false), 3);

    EXPECT_TRUE(lineLights(genesis, true, 3));
    // A line lights only when its own word count equals the count given, as otherwise the wrong
    // word could be lit.
    EXPECT_FALSE(lineLights(genesis, true, 2));
    // Brackets around a word stop a Hebrew line from lighting even though the count fits, but they
    // do not stop a Greek one.
    EXPECT_FALSE(lineLights(u"עַל (פְּנֵי) הַמָּיִם"_s, true, 3));
    EXPECT_TRUE(lineLights(u"ὁ (λόγος) ἦν"_s, false, 3));
    // An empty line does not light, although its count of 0 matches.
    EXPECT_FALSE(lineLights(QString(), false, 0));
}

TEST(RecordingNotes, KeysOncePerKindInOrder)
{
    TimedVerse verse;
    verse.flags = {u"announce"_s, u"odd"_s, u"top"_s, u"late"_s};
    verse.notes = {u"qk"_s, u"other"_s, u"name"_s, u"qk"_s};
    verse.fclass = u"audible"_s;
    // Keys of the flags come before those of the notes, and the credit for the set comes last. The
    // second "qk" adds no second key.
    EXPECT_EQ(verseNoteKeys(u"he"_s, verse),
              (QStringList{u"js.audio_flag_announce"_s, u"js.audio_flag_timing"_s, u"js.audio_flag_top"_s,
                           u"js.audio_flag_text"_s, u"js.audio_note_qere"_s, u"js.audio_note_name"_s,
                           u"js.audio_verse_credit_he"_s}));
    // A verse without flags or notes still gets the credit of its set, and "kjv" has none, so its
    // list is empty.
    EXPECT_EQ(verseNoteKeys(u"el"_s, TimedVerse{}), QStringList{u"js.audio_verse_credit_el"_s});
    EXPECT_TRUE(verseNoteKeys(u"kjv"_s, TimedVerse{}).isEmpty());
}
