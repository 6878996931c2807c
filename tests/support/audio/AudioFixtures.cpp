/*
 * Derives a recording's length, its bytes and its timing JSON from one TimingShape, so that they
 * agree. timingFile() works the length out again for "bytes" unless the shape sets its own value.
 */
#include "support/audio/AudioFixtures.h"

#include <cmath>

#include "platform/Json.h"

namespace qf::test {

namespace {

constexpr double kFrameSeconds = 1152.0 / 44100.0;
constexpr qint64 kFrameBytes = 100;

} // namespace

qint64 recordingLength(const TimingShape& shape)
{
    // The default shape gives 0.5 + 3 * 2.0 + 1.0 = 7.5 seconds, which is 287.1 frames; rounded up
    // to 288 plus 4 spare frames, that makes 29200 bytes.
    const double seconds = shape.firstStart + shape.verses * shape.verseSeconds + 1.0;
    return qint64(std::ceil(seconds / kFrameSeconds) + 4) * kFrameBytes;
}

QByteArray recordingBytes(qint64 length, char seed)
{
    QByteArray bytes(length, Qt::Uninitialized);
    // The pattern repeats every 23 bytes, which does not divide the 100-byte frame, so
    // neighbouring frames differ.
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = char(seed + i % 23);
    return bytes;
}

QByteArray timingFile(const TimingShape& shape)
{
    const qint64 length = recordingLength(shape);
    Json verses = Json::array();
    for (int v = 1; v <= shape.verses; ++v) {
        const double start = shape.firstStart + (v - 1) * shape.verseSeconds;
        const double word = shape.verseSeconds / 3;
        Json words = Json::array();
        // Words end 0.05 s before the next begins: with the defaults the first runs from 0.5 to
        // about 1.117, the second from about 1.167.
        for (int w = 1; w <= 3; ++w)
            words.push_back(Json::array({w, start + (w - 1) * word, start + w * word - 0.05}));
        verses.push_back(Json{{"v", v}, {"s", start}, {"e", start + shape.verseSeconds}, {"words", words}});
    }
    Json json{
        {"v", 1},
        {"set", toStd(shape.set)},
        {"book", toStd(shape.book)},
        {"chapter", shape.chapter},
        {"mp3",
         toStd(QStringLiteral("/assets/audio/reader/%1/raw/%2_%3.mp3").arg(shape.set, shape.book).arg(shape.chapter))},
        {"bytes", shape.bytes.value_or(length)},
        {"sr", 44100},
        {"spf", 1152},
        {"head_skip", 0},
        {"frames", Json{{"cbr", Json{{"start", 0}, {"bytes_per_frame", kFrameBytes}}}}},
        {"verses", verses},
    };
    if (shape.sha256)
        json["sha256"] = toStd(*shape.sha256);
    return dumpJson(json);
}

} // namespace qf::test
