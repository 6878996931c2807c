/*
 * Reads a chapter's timing from JSON and converts play times to frames and bytes of its MP3. Both
 * parse overloads end in readTiming, whose helpers either skip a bad entry or throw Rejected,
 * which parse turns into nothing. sliceFor then goes from time to frame with frameOf, bounds the
 * result with frameCount and gets bytes from frameStart. These share two layouts, a table of
 * offsets or a constant rate, and the table wins wherever both could apply. chapterSpans and
 * clipSpans cut the verses into pieces to play and work in seconds alone.
 */
#include "data/audio/lighting/ChapterTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Json.h"

namespace qf {

namespace {

// Thrown inside the parser only; parse turns it into nothing.
struct Rejected
{
};

// Beyond this a truncated number cannot be held; no real timing comes near it.
constexpr double kIntegerLimit = 9.0e18;

// An integer is taken exactly, since a double would lose digits above 2^53. A fraction is cut
// toward zero: 2.9 gives 2 and -2.9 gives -2. The value must already be known to be a number.
qint64 truncatedNumber(const Json& value)
{
    if (const std::optional<qint64> exact = jsonIntegerValue(value))
        return *exact;
    const double real = value.get<double>();
    // Converting a double outside the range of qint64 is undefined, so the check has to come
    // before the cast.
    if (!std::isfinite(real) || std::fabs(real) >= kIntegerLimit)
        throw Rejected{};
    return qint64(std::trunc(real));
}

// The pointer belongs to the object and is good only while that lives unchanged. A key whose value
// is JSON null still gives a pointer; nullptr means the key is absent.
const Json* member(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A present non-number counts as 0.
qint64 integerOr0(const Json* value)
{
    return value && value->is_number() ? truncatedNumber(*value) : 0;
}

// Unlike integerOr0 it keeps a missing value apart from a real 0, so the caller can fall back to
// another field.
std::optional<qint64> maybeInteger(const Json* value)
{
    if (!value || !value->is_number())
        return std::nullopt;
    return truncatedNumber(*value);
}

// A present non-number rejects the file.
double secondsOr0(const Json* value)
{
    if (!value)
        return 0;
    if (!value->is_number())
        throw Rejected{};
    return value->get<double>();
}

// A value that is not a string is kept as its JSON text, so 7 becomes "7". With the replace
// handler, broken UTF-8 inside it does not throw.
QString textForm(const Json& value)
{
    if (value.is_string())
        return fromStd(value.get_ref<const std::string&>());
    return fromStd(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Absent means none; a present non-list rejects the file.
QStringList textList(const Json* value)
{
    QStringList texts;
    if (!value)
        return texts;
    if (!value->is_array())
        throw Rejected{};
    for (const Json& item : *value)
        texts.append(textForm(item));
    return texts;
}

// An entry is [number, start, end, tags], the tags being optional. A malformed entry gives nothing
// and costs one word, but a number too large for truncatedNumber still rejects the file.
std::optional<TimedWord> readWord(const Json& item)
{
    if (!item.is_array() || item.size() < 3 || !item[0].is_number() || !item[1].is_number() || !item[2].is_number())
        return std::nullopt;
    const qint64 number = truncatedNumber(item[0]);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    TimedWord word{int(number), item[1].get<double>(), item[2].get<double>(), {}};
    if (item.size() > 3 && item[3].is_array()) {
        for (const Json& tag : item[3])
            word.tags.append(textForm(tag));
    }
    return word;
}

// Two kinds of failure: an entry that is no object or has no numeric "v" gives nothing and is
// skipped, while a numbered verse with a broken field throws and rejects the file.
std::optional<TimedVerse> readVerse(const Json& item)
{
    if (!item.is_object())
        return std::nullopt;
    const Json* number = member(item, "v");
    if (!number || !number->is_number())
        return std::nullopt;
    const qint64 verseNumber = truncatedNumber(*number);
    if (verseNumber < std::numeric_limits<int>::min() || verseNumber > std::numeric_limits<int>::max())
        throw Rejected{};
    TimedVerse verse;
    verse.verse = int(verseNumber);
    verse.start = secondsOr0(member(item, "s"));
    verse.end = secondsOr0(member(item, "e"));
    if (const Json* words = member(item, "words")) {
        if (!words->is_array())
            throw Rejected{};
        for (const Json& entry : *words) {
            if (std::optional<TimedWord> word = readWord(entry))
                verse.words.append(std::move(*word));
        }
    }
    verse.flags = textList(member(item, "flags"));
    verse.notes = textList(member(item, "notes"));
    if (const Json* fclass = member(item, "fclass"); fclass && fclass->is_string())
        verse.fclass = fromStd(fclass->get_ref<const std::string&>());
    return verse;
}

// Fills one of the two layouts. A list under "offsets" decides alone and "cbr" is then not read;
// when "offsets" is anything else, "cbr" is required.
void readFrames(const Json& frames, ChapterTiming& timing)
{
    if (const Json* offsets = member(frames, "offsets"); offsets && offsets->is_array()) {
        if (offsets->empty())
            throw Rejected{};
        QList<qint64> table;
        table.reserve(qsizetype(offsets->size()));
        // A non-number is stored as 0 instead of being skipped, because the position in the table
        // is the frame number.
        for (const Json& offset : *offsets)
            table.append(offset.is_number() ? truncatedNumber(offset) : 0);
        timing.frameOffsets = std::move(table);
        return;
    }
    const Json* cbr = member(frames, "cbr");
    if (!cbr || !cbr->is_object())
        throw Rejected{};
    timing.cbrStart = integerOr0(member(*cbr, "start"));
    timing.cbrFrameBytes = integerOr0(member(*cbr, "bytes_per_frame"));
    timing.cbrNum = integerOr0(member(*cbr, "num"));
    timing.cbrDen = integerOr0(member(*cbr, "den"));
    timing.cbrR0 = integerOr0(member(*cbr, "r0"));
    // The constant rate needs either a fixed frame size or a fraction with both parts above 0.
    // frameCount divides by these values.
    if (timing.cbrFrameBytes <= 0 && (timing.cbrNum <= 0 || timing.cbrDen <= 0))
        throw Rejected{};
}

ChapterTiming readTiming(const Json& json)
{
    if (!json.is_object())
        throw Rejected{};
    const Json* version = member(json, "v");
    // Compared as a double, so both 1 and 1.0 are accepted.
    if (!version || !version->is_number() || version->get<double>() != 1.0)
        throw Rejected{};

    ChapterTiming timing;
    if (const Json* set = member(json, "set"))
        timing.set = textForm(*set);
    // The duration is checked but not stored.
    if (const Json* duration = member(json, "duration"); duration && !duration->is_number())
        throw Rejected{};
    const Json* mp3 = member(json, "mp3");
    if (!mp3 || !mp3->is_string())
        throw Rejected{};
    timing.mp3 = fromStd(mp3->get_ref<const std::string&>());
    if (!verseMp3Path().match(timing.mp3).hasMatch())
        throw Rejected{};

    timing.bytes = integerOr0(member(json, "bytes"));
    timing.sampleRate = integerOr0(member(json, "sr"));
    timing.frameSamples = integerOr0(member(json, "spf"));
    // frameOf divides by frameSamples and sliceFor by sampleRate, so neither may be 0.
    if (timing.sampleRate <= 0 || timing.frameSamples <= 0)
        throw Rejected{};
    // "head_skip" wins over "delay", which is used with 529 added: a delay of 1000 gives a head
    // skip of 1529. With neither, headSkip stays 0.
    if (const std::optional<qint64> headSkip = maybeInteger(member(json, "head_skip")))
        timing.headSkip = *headSkip;
    else if (const std::optional<qint64> delay = maybeInteger(member(json, "delay")))
        timing.headSkip = *delay + 529;

    const Json* frames = member(json, "frames");
    if (!frames || !frames->is_object())
        throw Rejected{};
    // The end of the audio comes from "end" at the top level, then from "end" inside "frames", and
    // last from the file size, so bytes must be read before this.
    if (const std::optional<qint64> end = maybeInteger(member(json, "end")))
        timing.audioEnd = *end;
    else if (const std::optional<qint64> framesEnd = maybeInteger(member(*frames, "end")))
        timing.audioEnd = *framesEnd;
    else
        timing.audioEnd = timing.bytes;
    readFrames(*frames, timing);

    const Json* verses = member(json, "verses");
    if (!verses || !verses->is_array() || verses->empty())
        throw Rejected{};
    for (const Json& item : *verses) {
        if (std::optional<TimedVerse> verse = readVerse(item))
            timing.verses.append(std::move(*verse));
    }
    // Single bad verses may be skipped, but a file in which none could be read is rejected.
    if (timing.verses.isEmpty())
        throw Rejected{};
    return timing;
}

// Exact arithmetic that reports an overflow instead of wrapping.
std::optional<qint64> mulAdd(qint64 a, qint64 b, qint64 c)
{
    qint64 product = 0;
    qint64 sum = 0;
    // The builtins return true on overflow, and the sum is tried only once the product is known to
    // fit.
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum))
        return std::nullopt;
    return sum;
}

// The byte where frame f begins; nothing outside the offsets table or on overflow.
std::optional<qint64> frameStart(const ChapterTiming& timing, qint64 f)
{
    if (timing.frameOffsets) {
        if (f < 0 || f >= timing.frameOffsets->size())
            return std::nullopt;
        return timing.frameOffsets->at(qsizetype(f));
    }
    // Frame f begins at cbrStart + (f * cbrNum + cbrR0) / cbrDen, rounded down for positive
    // values. With start 100, fraction 835/2 and cbrR0 0, frames 1, 2 and 3 begin at 517, 935 and
    // 1352, so frame sizes alternate between 417 and 418 bytes without drifting.
    if (timing.cbrNum >= 1 && timing.cbrDen >= 1) {
        const std::optional<qint64> scaled = mulAdd(f, timing.cbrNum, timing.cbrR0);
        if (!scaled)
            return std::nullopt;
        return mulAdd(1, timing.cbrStart, *scaled / timing.cbrDen);
    }
    // readFrames let this layout through without a usable fraction only because cbrFrameBytes is
    // above 0.
    return mulAdd(f, timing.cbrFrameBytes, timing.cbrStart);
}

} // namespace

std::optional<ChapterTiming> ChapterTiming::parse(const QByteArray& utf8)
{
    try {
        const std::optional<Json> json = parseJson(utf8);
        if (!json)
            return std::nullopt;
        return readTiming(*json);
    } catch (...) {
        // A timing file that breaks the reader counts as no timing; the verse plays whole.
        return std::nullopt;
    }
}

std::optional<ChapterTiming> ChapterTiming::parse(const QString& text)
{
    return parse(text.toUtf8());
}

std::optional<TimedVerse> ChapterTiming::verse(int number) const
{
    // A linear search in file order, which returns a copy with all its words.
    for (const TimedVerse& entry : verses) {
        if (entry.verse == number)
            return entry;
    }
    return std::nullopt;
}

qint64 ChapterTiming::frameOf(double t) const
{
    // Clamped first because llround has no defined result for a value that does not fit its type.
    const double samples = std::clamp(t * double(sampleRate), -kIntegerLimit, kIntegerLimit);
    const qint64 r = std::llround(samples); // halves away from zero
    qint64 shifted = 0;
    // On overflow the sum is held at the limit on the side of r, so a far time stays far instead
    // of wrapping round.
    if (__builtin_add_overflow(r, headSkip, &shifted))
        shifted = r < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    // At 44100 samples per second, 1152 per frame and a head skip of 1105, t = 1.0 gives 45205 /
    // 1152 = frame 39. The division cuts toward zero, so a time slightly before the first sample
    // also gives frame 0.
    return shifted / frameSamples;
}

qint64 ChapterTiming::frameCount() const
{
    if (frameOffsets)
        return frameOffsets->size();
    // Solves the formula of frameStart for the frame that would begin at audioEnd, rounding down.
    // An overflow gives 0 frames, and sliceFor then reads up to audioEnd.
    if (cbrNum >= 1 && cbrDen >= 1) {
        qint64 span = 0;
        qint64 scaled = 0;
        if (__builtin_sub_overflow(audioEnd, cbrStart, &span) || __builtin_mul_overflow(cbrDen, span, &scaled) ||
            __builtin_sub_overflow(scaled, cbrR0, &scaled))
            return 0;
        return scaled / cbrNum;
    }
    qint64 span = 0;
    if (cbrFrameBytes <= 0 || __builtin_sub_overflow(audioEnd, cbrStart, &span))
        return 0;
    return span / cbrFrameBytes;
}

Result<VerseSlice> ChapterTiming::sliceFor(double from, double to) const
{
    const qint64 n = frameCount();
    const qint64 at = frameOf(from);
    // With 100 frames, from in frame 40 and to in frame 50, frames 37 to 52 are taken and endByte
    // is where frame 53 begins. Near the start the lead is shortened to begin at frame 0.
    const qint64 first = at < 3 ? 0 : at - 3;
    qint64 last = frameOf(to);
    // Compares before adding, so a huge frame number cannot overflow. With 100 frames, frame 98 is
    // held to 99, the last one.
    last = last > n - 3 ? n - 1 : last + 2;
    const std::optional<qint64> firstByte = frameStart(*this, first);
    if (!firstByte)
        return Result<VerseSlice>::failure(ErrorKind::Format, QStringLiteral("js.audio_failed"),
                                           QStringLiteral("frame %1 lies outside the frame table").arg(first));
    // After the last frame there is no next start to ask for, so the slice ends with the audio.
    qint64 endByte = audioEnd;
    if (last + 1 < n) {
        const std::optional<qint64> next = frameStart(*this, last + 1);
        if (!next)
            return Result<VerseSlice>::failure(ErrorKind::Format, QStringLiteral("js.audio_failed"),
                                               QStringLiteral("frame %1 lies outside the frame table").arg(last + 1));
        endByte = *next;
    }
    // Undoes frameOf for the first sample of the first frame. Frame 0 with a head skip of 1105 at
    // 44100 per second begins at about -0.025 s.
    const double time = (double(first) * double(frameSamples) - double(headSkip)) / double(sampleRate);
    return VerseSlice{*firstByte, endByte, time};
}

QList<ChapterSpan> chapterSpans(const ChapterTiming& timing, int fromVerse)
{
    QList<TimedVerse> taken;
    for (const TimedVerse& verse : timing.verses) {
        // Verses without a positive length are left out, so each span has something to play.
        if (verse.verse >= fromVerse && verse.end > verse.start)
            taken.append(verse);
    }
    std::stable_sort(taken.begin(), taken.end(),
                     [](const TimedVerse& a, const TimedVerse& b) { return a.verse < b.verse; });

    QList<ChapterSpan> spans;
    for (qsizetype i = 0; i < taken.size();) {
        // The limit counts from the start of the span and includes pauses. For verses that follow
        // each other from 0 and end at 6, 14 and 20, the first span takes two, as 20 is over 15;
        // the third opens a span with the 45 s limit.
        const double limit = spans.isEmpty() ? 15.0 : 45.0;
        ChapterSpan span{{taken[i].verse}, taken[i].start, taken[i].end};
        // The first verse is taken before any limit is tested, so a verse of 60 s gets its own
        // span and the loop always moves on.
        ++i;
        while (i < taken.size() && taken[i].end - span.start <= limit) {
            span.verses.append(taken[i].verse);
            span.end = taken[i].end;
            ++i;
        }
        spans.append(std::move(span));
    }
    return spans;
}

QList<ChapterSpan> clipSpans(const QList<ChapterSpan>& spans, std::optional<double> from, std::optional<double> to)
{
    QList<ChapterSpan> clipped;
    for (const ChapterSpan& span : spans) {
        const double start = from ? std::max(span.start, *from) : span.start;
        const double end = to ? std::min(span.end, *to) : span.end;
        // A span wholly outside the window comes out with a negative length and is dropped here
        // too. A span that is cut keeps its full verse list, even for verses now outside it.
        if (end - start > 0.01)
            clipped.append(ChapterSpan{span.verses, start, end});
    }
    return clipped;
}

QString verseTimingUrl(const QString& base, const QString& set, const QString& bookCode, int chapter)
{
    return base + QStringLiteral("/assets/audio/reader/") + set + QStringLiteral("/ch/") + bookCode + u'_' +
           QString::number(chapter) + QStringLiteral(".json");
}

const QRegularExpression& verseMp3Path()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A path ending in "/he/raw/gen_12.mp3" fits; one with four chapter digits does
    // not.
    static const QRegularExpression pattern(
        QStringLiteral("^/assets/audio/reader/(el|he|kjv)/raw/[0-9a-z]{3}_[0-9]{1,3}\\.mp3$"));
    return pattern;
}

} // namespace qf
