#include "support/audio/AudioFixtures.h"

#include <cmath>

#include "platform/Json.h"

namespace qf::test {

namespace {

constexpr double kFrameSeconds = 1152.0 / 44100.0;
constexpr qint64 kFrameBytes = 100;

} // namespace

qint64 recordingLength(const TimingSpec& spec)
{
    const double seconds = spec.firstStart + spec.verses * spec.verseSeconds + 1.0;
    return qint64(std::ceil(seconds / kFrameSeconds) + 4) * kFrameBytes;
}

QByteArray recordingBytes(qint64 length, char seed)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = char(seed + i % 23);
    return bytes;
}

QByteArray timingFile(const TimingSpec& spec)
{
    const qint64 length = recordingLength(spec);
    Json verses = Json::array();
    for (int v = 1; v <= spec.verses; ++v) {
        const double start = spec.firstStart + (v - 1) * spec.verseSeconds;
        const double word = spec.verseSeconds / 3;
        Json words = Json::array();
        for (int w = 1; w <= 3; ++w)
            words.push_back(Json::array({w, start + (w - 1) * word, start + w * word - 0.05}));
        verses.push_back(Json{{"v", v}, {"s", start}, {"e", start + spec.verseSeconds}, {"words", words}});
    }
    Json json{
        {"v", 1},
        {"set", toStd(spec.set)},
        {"book", toStd(spec.book)},
        {"chapter", spec.chapter},
        {"mp3",
         toStd(QStringLiteral("/assets/audio/reader/%1/raw/%2_%3.mp3").arg(spec.set, spec.book).arg(spec.chapter))},
        {"bytes", spec.bytes.value_or(length)},
        {"sr", 44100},
        {"spf", 1152},
        {"head_skip", 0},
        {"frames", Json{{"cbr", Json{{"start", 0}, {"bytes_per_frame", kFrameBytes}}}}},
        {"verses", verses},
    };
    if (spec.sha256)
        json["sha256"] = toStd(*spec.sha256);
    return dumpJson(json);
}

} // namespace qf::test
