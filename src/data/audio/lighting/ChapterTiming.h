#pragma once
// The timing file of one recorded chapter: where each verse and word lies in time and how a time
// maps onto the frames and bytes of the chapter's MP3. Parsing checks every field and gives nothing
// for a file that breaks a rule; a parsed timing is immutable and may be shared.

#include <optional>

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "platform/Result.h"

namespace qf {

struct TimedWord
{
    int word = 0; // counts the words of the verse as the recording's own text has them
    double start = 0;
    double end = 0;
    QStringList tags; // "name", "qk" are read

    friend bool operator==(const TimedWord&, const TimedWord&) = default;
};

struct TimedVerse
{
    int verse = 0; // the recording's numbering
    double start = 0;
    double end = 0;
    QStringList flags;
    QStringList notes;
    std::optional<QString> fclass;
    QList<TimedWord> words; // file order

    friend bool operator==(const TimedVerse&, const TimedVerse&) = default;
};

// The bytes to fetch for a stretch of time.
struct VerseSlice
{
    qint64 firstByte = 0;
    qint64 endByte = 0; // just after the last frame taken
    double time = 0;    // timing time where the first frame taken begins; negative inside the head skip

    friend bool operator==(const VerseSlice&, const VerseSlice&) = default;
};

// One piece of chapter playback.
struct ChapterSpan
{
    QList<int> verses; // ascending
    double start = 0;
    double end = 0;

    friend bool operator==(const ChapterSpan&, const ChapterSpan&) = default;
};

struct ChapterTiming
{
    QString set;
    QString mp3; // path on the audio site
    qint64 bytes = 0;
    qint64 sampleRate = 0;   // above 0
    qint64 frameSamples = 0; // above 0
    qint64 headSkip = 0;     // decoded samples before time 0
    qint64 audioEnd = 0;     // byte offset where the last frame ends
    QList<TimedVerse> verses;
    std::optional<QList<qint64>> frameOffsets; // nothing in the constant-rate form
    qint64 cbrStart = 0;
    qint64 cbrFrameBytes = 0;
    qint64 cbrNum = 0;
    qint64 cbrDen = 0;
    qint64 cbrR0 = 0;

    // Nothing for malformed JSON or any broken rule; never throws.
    static std::optional<ChapterTiming> parse(const QString& text);
    static std::optional<ChapterTiming> parse(const QByteArray& utf8);

    // The first entry of the verse; nothing when there is none.
    std::optional<TimedVerse> verse(int number) const;
    // The frame that holds timing time t (may be negative or past the table).
    qint64 frameOf(double t) const;
    // Number of frames of the file.
    qint64 frameCount() const;
    // The frames from 3 before the one holding `from` to 2 after the one holding `to`. Fails
    // (kind Format) when a frame it needs lies outside the frame table; in the constant-rate form a
    // start past the end gives a slice whose end is not above its start.
    Result<VerseSlice> sliceFor(double from, double to) const;

    friend bool operator==(const ChapterTiming&, const ChapterTiming&) = default;
};

// The chapter cut into the spans that chapter playback plays in turn, from `fromVerse` on: at most
// 15 s for the first span and 45 s for each later one, a longer verse alone.
QList<ChapterSpan> chapterSpans(const ChapterTiming& timing, int fromVerse);
// The spans cut to a window of optional times; spans cut to 0.01 s or less are dropped.
QList<ChapterSpan> clipSpans(const QList<ChapterSpan>& spans, std::optional<double> from, std::optional<double> to);

// `base` + "/assets/audio/reader/" + set + "/ch/" + book code + "_" + chapter + ".json"
QString verseTimingUrl(const QString& base, const QString& set, const QString& bookCode, int chapter);
// The only form a timing file's "mp3" may take.
const QRegularExpression& verseMp3Path();

} // namespace qf
