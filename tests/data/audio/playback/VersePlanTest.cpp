/*
 * Checks how shown verses turn into audio plans and how a plan's parts pick a stretch out of a
 * chapter's timing. Plans are compared as short text through keyOf(), which keeps three results
 * apart: no plan, a plan marked missing, and a playable one. The last test builds a small timing
 * file in memory and parses it, so pickVerse runs on the same type that a real file gives.
 */
#include "data/audio/playback/VersePlan.h"

#include <gtest/gtest.h>

#include "platform/Json.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// A missing plan shows just its set and book; a playable plan shows its full key.
QString keyOf(const std::optional<VersePlan>& plan)
{
    if (!plan)
        return u"none"_s;
    return plan->missing ? u"missing:"_s + plan->set + u'/' + plan->bookCode : plan->key();
}

Unit kjvUnit(const Ref& ref, QList<Ref> kjv)
{
    Unit unit;
    unit.ref = ref;
    unit.kjv = std::move(kjv);
    return unit;
}

// Builds the least that a timing file needs around the given verses. The parse result is
// dereferenced unchecked, so the verses passed in must form a valid file.
ChapterTiming timingOf(const char* set, const Json& verses)
{
    const Json json{{"v", 1},          {"set", set},  {"mp3", "/assets/audio/reader/he/raw/psa_13.mp3"},
                    {"sr", 44100},     {"spf", 1152}, {"frames", {{"offsets", Json::array({0})}}},
                    {"verses", verses}};
    return *ChapterTiming::parse(dumpJsonText(json));
}

} // namespace

TEST(VersePlan, PlansOfShownVerses)
{
    // Many rows cover places where Hebrew and King James numbering part ways: Genesis 31:55 is
    // Hebrew 32:1, which pushes 32:1 on to 32:2.
    const struct
    {
        const char* name;
        int book;
        QList<Ref> kjv;
        bool titleShown;
        // A key reads set/book/chapter/verses. Commas join parts, and a colon gives a word range:
        // "he/psa/13/6:1-6,6:7-11" is verse 6 of Psalm 13 in two stretches, words 1 to 6 and then
        // 7 to 11.
        const char* key;
    } cases[] = {
        {"Genesis 31:55", 1, {{1, 31, 55}}, false, "he/gen/32/1"},
        {"Genesis 32:1", 1, {{1, 32, 1}}, false, "he/gen/32/2"},
        {"Malachi 4:1", 39, {{39, 4, 1}}, false, "he/mal/3/19"},
        {"Joel 3:1", 29, {{29, 3, 1}}, false, "he/jol/4/1"},
        {"Psalm 13:5", 19, {{19, 13, 5}}, false, "he/psa/13/6:1-6"},
        {"Psalm 13:5-6", 19, {{19, 13, 5}, {19, 13, 6}}, false, "he/psa/13/6:1-6,6:7-11"},
        {"Isaiah 64:1", 23, {{23, 64, 1}}, false, "he/isa/63/19:10-16"},
        {"1 Kings 22:43", 11, {{11, 22, 43}}, false, "he/1ki/22/43,44"},
        {"Numbers 26:1", 4, {{4, 26, 1}}, false, "missing:he/num"},
        {"1 Samuel 20:42", 9, {{9, 20, 42}}, false, "missing:he/1sa"},
        {"Nehemiah 7:68", 16, {{16, 7, 68}}, false, "missing:he/neh"},
        {"Psalm 3:1", 19, {{19, 3, 1}}, false, "he/psa/3/2"},
        {"Psalm 3:1 with its title", 19, {{19, 3, 1}}, true, "he/psa/3/1,2"},
        {"Psalm 51:1 with its title", 19, {{19, 51, 1}}, true, "he/psa/51/1,2,3"},
        {"Psalm 23:1 with its title", 19, {{19, 23, 1}}, true, "he/psa/23/1"},
        {"Psalm 23 title and verse 1", 19, {{19, 23, 0}, {19, 23, 1}}, false, "he/psa/23/1"},
        {"Psalm 3 title and verse 1", 19, {{19, 3, 0}, {19, 3, 1}}, false, "missing:he/psa"},
        {"two Hebrew chapters", 1, {{1, 31, 54}, {1, 31, 55}}, false, "missing:he/gen"},
        {"another book", 1, {{2, 1, 1}}, false, "missing:he/gen"},
        {"Romans 16:25-27", 45, {{45, 16, 25}, {45, 16, 26}, {45, 16, 27}}, false, "el/rom/16/25,26,27"},
        {"across a Greek chapter", 45, {{45, 15, 33}, {45, 16, 1}}, false, "missing:el/rom"},
        {"nothing covered", 43, {}, false, "none"},
        {"book without code", 67, {{67, 1, 1}}, false, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Books up to 39 are passed as Hebrew and the rest as Greek, which picks the "he" or "el"
        // set.
        EXPECT_EQ(keyOf(versePlan(c.book, c.book <= 39, c.kjv, c.titleShown)), QString::fromLatin1(c.key));
    }
    // A missing plan still exists, so callers can tell it from no plan at all, but it carries no
    // chapter and no parts to play.
    const VersePlan missing = *versePlan(4, true, {{4, 26, 1}}, false);
    EXPECT_EQ(missing.chapter, 0);
    EXPECT_TRUE(missing.parts.isEmpty());
}

TEST(VersePlan, KingJamesPlans)
{
    EXPECT_EQ(keyOf(kjvVersePlan(kjvUnit({1, 1, 1}, {{1, 1, 1}}))), u"kjv/gen/1/1"_s);
    // With no covered verses listed, the unit's own reference is used.
    EXPECT_EQ(keyOf(kjvVersePlan(kjvUnit({1, 1, 1}, {}))), u"kjv/gen/1/1"_s);
    EXPECT_EQ(keyOf(kjvVersePlan(kjvUnit({1, 4, 6}, {{1, 4, 6}}))), u"missing:kjv/gen"_s);
    // Gaps are known by single verse: 14 is missing while 13 beside it is not.
    EXPECT_TRUE(kjvVerseMissing(u"gen"_s, 11, 14));
    EXPECT_FALSE(kjvVerseMissing(u"gen"_s, 11, 13));
    // A unit gets a King James plan only when it covers exactly its own verse: two verses, a
    // different verse or a psalm title (verse 0) give none.
    EXPECT_EQ(keyOf(kjvVersePlan(kjvUnit({1, 1, 1}, {{1, 1, 1}, {1, 1, 2}}))), u"none"_s);
    EXPECT_EQ(keyOf(kjvVersePlan(kjvUnit({1, 1, 1}, {{1, 1, 2}}))), u"none"_s);
    EXPECT_EQ(keyOf(kjvVersePlan(kjvUnit({19, 3, 0}, {{19, 3, 0}}))), u"none"_s);
}

TEST(VersePlan, PickingTheTimedStretch)
{
    // The words of verse 6 are listed out of order (7, 1, 11, 6) on purpose, so the checks on
    // first and last word prove that the result is sorted.
    const Json verses = Json::array({
        Json{{"v", 6},
             {"s", 10.0},
             {"e", 20.0},
             {"flags", Json::array({"top"})},
             {"notes", Json::array({"name", "qk"})},
             {"words",
              Json::array({Json::array({7, 15.0, 16.0, Json::array({"qk"})}), Json::array({1, 10.5, 11.0}),
                           Json::array({11, 19.0, 19.5}), Json::array({6, 14.0, 14.5, Json::array({"name"})})})}},
        Json{{"v", 7}, {"s", 20.0}, {"e", 25.0}, {"fclass", "audible"}},
    });
    const ChapterTiming hebrew = timingOf("he", verses);

    const std::optional<TimedVerse> whole = pickVerse(hebrew, {HePart{6, 0, 0}});
    ASSERT_TRUE(whole);
    // A whole verse keeps its own start, 10.0, although its first word begins at 10.5.
    EXPECT_EQ(whole->start, 10.0);
    EXPECT_EQ(whole->words.first().word, 1);
    EXPECT_EQ(whole->words.last().word, 11);

    // Words 1 to 6 keep two of the four listed. The times now come from those words: 10.5 from
    // word 1 and 14.5 from word 6.
    const std::optional<TimedVerse> head = pickVerse(hebrew, {HePart{6, 1, 6}});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->words.size(), 2);
    EXPECT_EQ(head->start, 10.5);
    EXPECT_EQ(head->end, 14.5);
    EXPECT_EQ(head->notes, QStringList{u"name"_s}); // only the kept words' tags
    EXPECT_EQ(head->flags, QStringList{u"top"_s});

    // Two stretches of one verse join into a single span, and the verse's flag appears once, not
    // once per part.
    const std::optional<TimedVerse> both = pickVerse(hebrew, {HePart{6, 1, 6}, HePart{6, 7, 11}});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->words.size(), 4);
    EXPECT_EQ(both->start, 10.5);
    EXPECT_EQ(both->end, 19.5);
    EXPECT_EQ(both->notes, (QStringList{u"name"_s, u"qk"_s}));
    EXPECT_EQ(both->flags, QStringList{u"top"_s});

    EXPECT_EQ(pickVerse(hebrew, {HePart{7, 0, 0}}), std::nullopt); // no words outside King James
    // A verse without words may still join one that has them, and its fclass shows in the result.
    EXPECT_EQ(pickVerse(hebrew, {HePart{6, 0, 0}, HePart{7, 0, 0}})->fclass, u"audible"_s);
    // One part that the timing lacks (verse 8) drops the whole pick rather than playing it with a
    // hole.
    EXPECT_EQ(pickVerse(hebrew, {HePart{6, 0, 0}, HePart{8, 0, 0}}), std::nullopt);
    EXPECT_EQ(pickVerse(hebrew, {HePart{6, 20, 30}}), std::nullopt);
    EXPECT_EQ(pickVerse(hebrew, {}), std::nullopt);

    const ChapterTiming kingJames = timingOf("kjv", verses);
    // The same wordless verse is accepted in the "kjv" set, with its times taken from the verse
    // itself.
    const std::optional<TimedVerse> wordless = pickVerse(kingJames, {HePart{7, 0, 0}});
    ASSERT_TRUE(wordless);
    EXPECT_EQ(wordless->end, 25.0);
    EXPECT_TRUE(wordless->words.isEmpty());
}
