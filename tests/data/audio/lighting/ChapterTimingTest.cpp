/*
 * Checks how a chapter's timing file is parsed and how its times become byte ranges, verse spans
 * and addresses. Most tests start from one valid JSON document, change it, write it out as text
 * and parse that, so the parser sees what a file would hold. Broken documents must give no timing,
 * while lesser oddities fall back to defaults or drop an entry. The later tests use parsed timings
 * for frame arithmetic with an offset table and with a constant rate, then for grouping verses
 * into spans and clipping those.
 */
#include "data/audio/lighting/ChapterTiming.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/Json.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// A well-formed timing: 44.1 kHz, 1152 samples per frame, a head skip of 1105 and 100 frames of
// 417 bytes from byte 1000.
Json validTiming()
{
    // The last offset is 1000 + 417 * 99 = 42283, and one more frame ends at 42700, the value of
    // "end". The file's 43000 bytes leave 300 after the audio.
    Json offsets = Json::array();
    for (int f = 0; f < 100; ++f)
        offsets.push_back(1000 + 417 * f);
    return Json{
        {"v", 1},
        {"set", "el"},
        {"book", "mrk"},
        {"chapter", 9},
        {"duration", 30.5},
        {"mp3", "/assets/audio/reader/el/raw/mat_1.mp3"},
        {"bytes", 43000},
        {"end", 42700},
        {"sr", 44100},
        {"spf", 1152},
        {"head_skip", 1105},
        {"frames", {{"offsets", offsets}}},
        {"verses", Json::array({Json{{"v", 1},
                                     {"s", 0.1},
                                     {"e", 2.0},
                                     {"words", Json::array({Json::array({2, 0.6, 1.0, Json::array({"name"})}),
                                                            Json::array({1, 0.1, 0.5})})},
                                     {"flags", Json::array({"top"})},
                                     {"notes", Json::array({"qk"})},
                                     {"fclass", "audible"}}})},
    };
}

// Goes through text and not straight from the JSON value, so that parsing the bytes is part of the
// test.
std::optional<ChapterTiming> parsed(const Json& json)
{
    return ChapterTiming::parse(dumpJsonText(json));
}

// The reference points into the document, so it must not be kept across a change to the list of
// verses.
Json& firstVerse(Json& json)
{
    return json["verses"][0];
}

using Change = std::function<void(Json&)>;

} // namespace

TEST(ChapterTiming, RefusesEveryBrokenRuleWithoutThrowing)
{
    // Each row breaks one rule of a fresh valid document, so a refusal can be put down to that
    // rule. Where the only verse loses its number, the verse is skipped, and a timing left without
    // verses is refused.
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"version 2", [](Json& j) { j["v"] = 2; }},
        {"no version", [](Json& j) { j.erase("v"); }},
        {"mp3 as a full address",
         [](Json& j) { j["mp3"] = "https://audio.example/assets/audio/reader/el/raw/mat_1.mp3"; }},
        {"mp3 of another folder", [](Json& j) { j["mp3"] = "/assets/audio/reader/el/raw/../x_1.mp3"; }},
        {"no mp3", [](Json& j) { j.erase("mp3"); }},
        {"sample rate 0", [](Json& j) { j["sr"] = 0; }},
        {"sample rate below 1", [](Json& j) { j["sr"] = 0.9; }},
        {"no sample rate", [](Json& j) { j.erase("sr"); }},
        {"sample rate as text", [](Json& j) { j["sr"] = "44100"; }},
        {"samples per frame 0", [](Json& j) { j["spf"] = 0; }},
        {"no frame table", [](Json& j) { j.erase("frames"); }},
        {"frame table not an object", [](Json& j) { j["frames"] = Json::array(); }},
        {"empty offsets",
         [](Json& j) {
             j["frames"] = Json{{"offsets", Json::array()}};
         }},
        {"neither offsets nor cbr", [](Json& j) { j["frames"] = Json::object(); }},
        {"cbr without a frame length",
         [](Json& j) {
             // Neither way of giving a frame length is usable here: the whole number of bytes is 0
             // and so is the numerator of the fraction.
             j["frames"] = Json{{"cbr", {{"bytes_per_frame", 0}, {"num", 0}, {"den", 4}}}};
         }},
        {"empty verses", [](Json& j) { j["verses"] = Json::array(); }},
        {"verses not a list", [](Json& j) { j["verses"] = Json::object(); }},
        {"every verse skipped", [](Json& j) { firstVerse(j).erase("v"); }},
        {"duration as text", [](Json& j) { j["duration"] = "30.5"; }},
        {"verse start as text", [](Json& j) { firstVerse(j)["s"] = "1.5"; }},
        {"verse end as null", [](Json& j) { firstVerse(j)["e"] = nullptr; }},
        {"words not a list", [](Json& j) { firstVerse(j)["words"] = "1 2"; }},
        {"flags not a list", [](Json& j) { firstVerse(j)["flags"] = "top"; }},
        {"notes not a list", [](Json& j) { firstVerse(j)["notes"] = Json::object(); }},
        {"an offset too large to hold", [](Json& j) { j["frames"]["offsets"][3] = 1e300; }},
        {"not an object", [](Json& j) { j = Json::array({1}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = validTiming();
        c.change(json);
        EXPECT_EQ(parsed(json), std::nullopt);
    }
    // Covers an empty file, broken JSON, JSON that is not an object, and bytes that are not UTF-8.
    // All must give nothing, as an exception would fail the test.
    for (const char* text : {"", "{", "{\"v\":1,", "null", "[]", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ChapterTiming::parse(QByteArray(text)), std::nullopt);
    }
}

TEST(ChapterTiming, ReadsTheFieldsOfAWellFormedFile)
{
    const std::optional<ChapterTiming> timing = parsed(validTiming());
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->set, u"el"_s);
    EXPECT_EQ(timing->mp3, u"/assets/audio/reader/el/raw/mat_1.mp3"_s);
    EXPECT_EQ(timing->bytes, 43000);
    EXPECT_EQ(timing->audioEnd, 42700);
    EXPECT_EQ(timing->sampleRate, 44100);
    EXPECT_EQ(timing->headSkip, 1105);
    ASSERT_TRUE(timing->frameOffsets);
    EXPECT_EQ(timing->frameOffsets->size(), 100);
    // ASSERT is used for sizes and presence because the lines after it index or dereference what
    // it checks.
    ASSERT_EQ(timing->verses.size(), 1);
    const TimedVerse& verse = timing->verses.first();
    EXPECT_EQ(verse.flags, QStringList{u"top"_s});
    EXPECT_EQ(verse.notes, QStringList{u"qk"_s});
    EXPECT_EQ(verse.fclass, u"audible"_s);
    ASSERT_EQ(verse.words.size(), 2);
    EXPECT_EQ(verse.words[0], (TimedWord{2, 0.6, 1.0, {u"name"_s}})); // file order is kept
}

TEST(ChapterTiming, LenientFieldsAndFallbacks)
{
    // Unlike the broken rules, these changes must still give a timing. Each row pairs a change
    // with a check of the one value it affects.
    const struct
    {
        const char* name;
        Change change;
        std::function<void(const ChapterTiming&)> check;
    } cases[] = {
        {"delay instead of head skip",
         [](Json& j) {
             j.erase("head_skip");
             // A delay counts 529 samples fewer than a head skip, so 576 + 529 gives the expected
             // 1105.
             j["delay"] = 576;
         },
         [](const ChapterTiming& t) { EXPECT_EQ(t.headSkip, 1105); }},
        {"no head skip nor delay", [](Json& j) { j.erase("head_skip"); },
         [](const ChapterTiming& t) { EXPECT_EQ(t.headSkip, 0); }},
        {"head skip 0 wins over delay",
         [](Json& j) {
             // A head skip of 0 counts as present. Were it taken for missing, the delay would give
             // 1105 again.
             j["head_skip"] = 0;
             j["delay"] = 576;
         },
         [](const ChapterTiming& t) { EXPECT_EQ(t.headSkip, 0); }},
        {"end from the frame table",
         [](Json& j) {
             j.erase("end");
             // The end in the frame table is preferred to the file size, so 42000 wins over 43000.
             // The size serves only when both ends are missing, and with no size either the end is
             // 0.
             j["frames"]["end"] = 42000;
         },
         [](const ChapterTiming& t) { EXPECT_EQ(t.audioEnd, 42000); }},
        {"end from the size", [](Json& j) { j.erase("end"); },
         [](const ChapterTiming& t) { EXPECT_EQ(t.audioEnd, 43000); }},
        {"no end at all",
         [](Json& j) {
             j.erase("end");
             j.erase("bytes");
         },
         [](const ChapterTiming& t) { EXPECT_EQ(t.audioEnd, 0); }},
        {"size as text", [](Json& j) { j["bytes"] = "43000"; }, [](const ChapterTiming& t) { EXPECT_EQ(t.bytes, 0); }},
        {"truncated rates",
         [](Json& j) {
             // Fractions are cut off, not rounded: 44100.9 becomes 44100 and 1152.5 becomes 1152.
             j["sr"] = 44100.9;
             j["spf"] = 1152.5;
         },
         [](const ChapterTiming& t) {
             EXPECT_EQ(t.sampleRate, 44100);
             EXPECT_EQ(t.frameSamples, 1152);
         }},
        {"another book and chapter, no set",
         [](Json& j) {
             // The book and the chapter are not checked, so even a chapter given as text does no
             // harm, and a missing set becomes an empty one.
             j["book"] = "gen";
             j["chapter"] = "x";
             j.erase("set");
         },
         [](const ChapterTiming& t) { EXPECT_EQ(t.set, QString()); }},
        {"odd offsets count as 0", [](Json& j) { j["frames"]["offsets"][1] = "x"; },
         [](const ChapterTiming& t) { EXPECT_EQ(t.frameOffsets->at(1), 0); }},
        {"constant-rate form",
         [](Json& j) {
             // The frame length is the fraction 835 / 2, or 417.5 bytes, and r0 is the remainder
             // that the first frame starts with. With this form there is no offset table.
             j["frames"] = Json{{"cbr", {{"start", 500}, {"num", 835}, {"den", 2}, {"r0", 1}}}};
         },
         [](const ChapterTiming& t) {
             EXPECT_FALSE(t.frameOffsets);
             EXPECT_EQ(t.cbrNum, 835);
             EXPECT_EQ(t.cbrR0, 1);
         }},
        {"verses without a number are skipped",
         [](Json& j) {
             // Of these three only the last is kept. The first has no number and the second is not
             // an object, while 2.7 is cut to verse 2 and its missing start and words become 0 and
             // an empty list.
             j["verses"].push_back(Json{{"s", 1}});
             j["verses"].push_back(7);
             j["verses"].push_back(Json{{"v", 2.7}});
         },
         [](const ChapterTiming& t) {
             ASSERT_EQ(t.verses.size(), 2);
             EXPECT_EQ(t.verses[1].verse, 2);
             EXPECT_EQ(t.verses[1].start, 0);
             EXPECT_TRUE(t.verses[1].words.isEmpty());
         }},
        {"malformed words are skipped",
         [](Json& j) {
             // Words 4, 8 and 9 survive. Word 5 has no end, word 6 has a text as its start, and
             // the bare 7 is not a list. Word 8 loses its tags because they are not a list, and in
             // word 9 the numeric tag 1 becomes the text "1".
             firstVerse(j)["words"] =
                 Json::array({Json::array({4, 1.25, 1.5}), Json::array({5, 1.25}), Json::array({6, "1.5", 2}), 7,
                              Json::array({8, 2, 3, "name"}), Json::array({9, 3, 4, Json::array({"qk", 1})})});
         },
         [](const ChapterTiming& t) {
             const QList<TimedWord>& words = t.verses[0].words;
             ASSERT_EQ(words.size(), 3);
             EXPECT_EQ(words[0], (TimedWord{4, 1.25, 1.5, {}}));
             EXPECT_EQ(words[1], (TimedWord{8, 2, 3, {}}));
             EXPECT_EQ(words[2].tags, (QStringList{u"qk"_s, u"1"_s}));
         }},
        {"a class that is not text", [](Json& j) { firstVerse(j)["fclass"] = 3; },
         [](const ChapterTiming& t) { EXPECT_EQ(t.verses[0].fclass, std::nullopt); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = validTiming();
        c.change(json);
        const std::optional<ChapterTiming> timing = parsed(json);
        // Must come before the check, which dereferences the timing.
        ASSERT_TRUE(timing);
        c.check(*timing);
    }
}

TEST(ChapterTiming, FramesAndSlicesOfA44kFile)
{
    const ChapterTiming timing = *parsed(validTiming());
    EXPECT_EQ(timing.frameOf(0), 0);
    // The head skip is added before dividing: (44100 + 1105) / 1152 = 39.2, so frame 39. At time 0
    // it is 1105 / 1152, still frame 0.
    EXPECT_EQ(timing.frameOf(1.0), 39);

    // 0.5 s falls in frame 20 and 1.0 s in frame 39, so the slice starts three frames early and
    // ends two frames late.
    const Result<VerseSlice> middle = timing.sliceFor(0.5, 1.0); // frames 17 to 41
    ASSERT_TRUE(middle.isOk());
    EXPECT_EQ(middle->firstByte, 1000 + 417 * 17);
    // The end is exclusive: it is the first byte of frame 42, so that frame 41 is included whole.
    EXPECT_EQ(middle->endByte, 1000 + 417 * 42);
    // The time at which the slice's first frame really starts, about 0.419 s, which is earlier
    // than the 0.5 s asked for.
    EXPECT_DOUBLE_EQ(middle->time, (17.0 * 1152 - 1105) / 44100);

    const Result<VerseSlice> start = timing.sliceFor(0, 0.1);
    ASSERT_TRUE(start.isOk());
    EXPECT_EQ(start->firstByte, 1000);
    // Frame 0 starts before time 0 because of the head skip: -1105 / 44100 is about -0.025 s.
    EXPECT_LT(start->time, 0);

    const Result<VerseSlice> end = timing.sliceFor(2.5, 2.6); // the table ends at frame 99 (2.6 s)
    ASSERT_TRUE(end.isOk());
    // No offset follows the last frame, so the end of the audio closes the slice.
    EXPECT_EQ(end->endByte, 42700);

    // A start beyond the offset table has no byte to begin at, so it fails, while an end beyond
    // the table is only limited to the end of the audio.
    const Result<VerseSlice> past = timing.sliceFor(60, 61);
    ASSERT_FALSE(past.isOk());
    EXPECT_EQ(past.error().kind, ErrorKind::Format);
    const Result<VerseSlice> everything = timing.sliceFor(-1e300, 1e300); // extreme times stay defined
    ASSERT_TRUE(everything.isOk());
    EXPECT_EQ(everything->firstByte, 1000);
    EXPECT_EQ(everything->endByte, 42700);
}

TEST(ChapterTiming, ConstantRateFramesByArithmetic)
{
    Json json = validTiming();
    json["frames"] = Json{{"cbr", {{"start", 500}, {"bytes_per_frame", 417}}}};
    // The number of frames follows from the end: (42200 - 500) / 417 = 100.
    json["end"] = 500 + 417 * 100;
    const ChapterTiming even = *parsed(json);
    EXPECT_EQ(even.frameCount(), 100);
    const Result<VerseSlice> middle = even.sliceFor(0.5, 1.0);
    ASSERT_TRUE(middle.isOk());
    EXPECT_EQ(middle->firstByte, 500 + 417 * 17);
    EXPECT_EQ(middle->endByte, 500 + 417 * 42);
    // Without a table a byte can be computed for any frame, so a time past the end is no failure
    // here. The range comes out empty instead, and callers have to check for that.
    const Result<VerseSlice> past = even.sliceFor(60, 61);
    ASSERT_TRUE(past.isOk());
    EXPECT_LE(past->endByte, past->firstByte);

    json["frames"] = Json{{"cbr", {{"start", 500}, {"num", 835}, {"den", 2}, {"r0", 1}}}};
    const ChapterTiming fractional = *parsed(json);
    // The remainder takes part in the count: (2 * 41700 - 1) / 835 is 99.9, so 99 whole frames.
    EXPECT_EQ(fractional.frameCount(), (2 * (500 + 417 * 100 - 500) - 1) / 835);
    // Frame 17 starts (17 * 835 + 1) / 2 = 7098 bytes after byte 500, at 7598.
    EXPECT_EQ(fractional.sliceFor(0.5, 1.0)->firstByte, 500 + (17 * 835 + 1) / 2);
}

TEST(ChapterTiming, FirstEntryOfARepeatedVerse)
{
    Json json = validTiming();
    // The repeated verse has other times, so the start that is found tells which entry was taken.
    json["verses"].push_back(Json{{"v", 1}, {"s", 9}, {"e", 10}});
    const ChapterTiming timing = *parsed(json);
    EXPECT_EQ(timing.verse(1)->start, 0.1);
    EXPECT_EQ(timing.verse(5), std::nullopt);
}

TEST(ChapterSpans, FirstSpanShortLaterSpansLong)
{
    Json json = validTiming();
    json["verses"] = Json::array();
    for (int v = 21; v >= 1; --v) // out of order on purpose
        json["verses"].push_back(Json{{"v", v}, {"s", 5.0 * (v - 1)}, {"e", 5.0 * v}});
    // A verse that starts and ends at the same time has nothing to play, so it appears in no span.
    json["verses"].push_back(Json{{"v", 22}, {"s", 200}, {"e", 200}});
    const ChapterTiming timing = *parsed(json);

    // Verse v runs from 5 * (v - 1) to 5 * v seconds. The first span takes three verses, or 15 s,
    // and the next ones nine each, or 45 s: verses 4 to 12, then 13 to 21.
    const QList<ChapterSpan> spans = chapterSpans(timing, 1);
    ASSERT_EQ(spans.size(), 3);
    EXPECT_EQ(spans[0], (ChapterSpan{{1, 2, 3}, 0, 15}));
    EXPECT_EQ(spans[1].verses, (QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(spans[2].verses.last(), 21);
    // Starting at a later verse leaves out the ones before it, and a start beyond the last verse
    // gives no spans.
    EXPECT_EQ(chapterSpans(timing, 20).first().verses, (QList<int>{20, 21}));
    EXPECT_TRUE(chapterSpans(timing, 23).isEmpty());

    // The third span begins at 60 s, after the upper limit, and is dropped. Clipping moves the
    // times of the others but keeps their lists of verses whole.
    const QList<ChapterSpan> clipped = clipSpans(spans, 14.98, 59.98); // 0.02 s of the first span stays
    ASSERT_EQ(clipped.size(), 2);
    EXPECT_DOUBLE_EQ(clipped[0].start, 14.98);
    EXPECT_EQ(clipped[0].verses, spans[0].verses);
    EXPECT_DOUBLE_EQ(clipped[1].end, 59.98);
    EXPECT_EQ(clipSpans(spans, 14.995, std::nullopt).size(), 2); // 0.005 s of the first is dropped
    // A missing limit leaves that side open, so with neither limit the spans come back unchanged.
    EXPECT_EQ(clipSpans(spans, std::nullopt, std::nullopt), spans);
}

TEST(ChapterTiming, Addresses)
{
    EXPECT_EQ(verseTimingUrl(u"https://audio.example"_s, u"he"_s, u"psa"_s, 119),
              u"https://audio.example/assets/audio/reader/he/ch/psa_119.json"_s);
    // A book code may begin with a digit. The set must be in lower case, and a chapter of four
    // digits is refused.
    EXPECT_TRUE(verseMp3Path().match(u"/assets/audio/reader/kjv/raw/1co_13.mp3"_s).hasMatch());
    EXPECT_FALSE(verseMp3Path().match(u"/assets/audio/reader/KJV/raw/1co_13.mp3"_s).hasMatch());
    EXPECT_FALSE(verseMp3Path().match(u"/assets/audio/reader/el/raw/mat_1000.mp3"_s).hasMatch());
}
