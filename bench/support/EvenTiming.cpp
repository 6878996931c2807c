/*
 * Lays words end to end on a clock in seconds, then writes a zero-filled MP3 of matching length
 * and the JSON that describes it. The clock's last value fixes the size of the MP3, so the verses
 * are timed before anything is written.
 */
#include "support/EvenTiming.h"

#include <QDir>
#include <QFile>

#include "data/audio/reading/IoReadingAudioStore.h"
#include "platform/Json.h"

using namespace Qt::StringLiterals;

namespace qf::bench {

namespace {

constexpr qint64 kFrameBytes = 100;

} // namespace

bool storeEvenTiming(IoReadingAudioStore& store, const QString& set, const QString& book, int chapter,
                     const QList<TimedVerse>& verses, double word)
{
    Json timedVerses = Json::array();
    double at = 0.5;
    for (const TimedVerse& verse : verses) {
        Json timed = Json::array();
        const double start = at;
        // With word = 0.5, a first verse of two words gets 0.5 to 0.98 and 1.0 to 1.48 and ends at
        // 1.5; the next verse starts at 1.7.
        for (qsizetype w = 0; w < verse.words; ++w, at += word)
            timed.push_back(Json::array({int(w + 1), at, at + word - 0.02}));
        timedVerses.push_back(Json{{"v", verse.verse}, {"s", start}, {"e", at}, {"words", timed}});
        at += 0.2;
    }
    const QString name = book + u'_' + QString::number(chapter);
    // Seconds become frames of 1152 samples at 44100 Hz, rounded down, with 8 frames added: at =
    // 1.7 gives 65 + 8 = 73 frames, 7300 bytes.
    const qint64 bytes = (qint64(at * 44100 / 1152) + 8) * kFrameBytes;
    const Json timing{{"v", 1},
                      {"set", set.toStdString()},
                      {"book", book.toStdString()},
                      {"chapter", chapter},
                      {"mp3", (u"/assets/audio/reader/"_s + set + u"/raw/"_s + name + u".mp3"_s).toStdString()},
                      {"bytes", bytes},
                      {"sr", 44100},
                      {"spf", 1152},
                      {"head_skip", 0},
                      {"frames", Json{{"cbr", Json{{"start", 0}, {"bytes_per_frame", kFrameBytes}}}}},
                      {"verses", timedVerses}};
    const QString folder = store.root() + u'/' + set;
    QDir().mkpath(folder);
    QFile mp3(folder + u'/' + name + u".mp3"_s);
    QFile json(folder + u'/' + name + u".json"_s);
    // The JSON is opened only once the MP3 is written in full. A folder that could not be made
    // shows up here as a failed open.
    return mp3.open(QIODevice::WriteOnly) && mp3.write(QByteArray(bytes, '\0')) == bytes &&
           json.open(QIODevice::WriteOnly) && json.write(dumpJson(timing)) > 0;
}

} // namespace qf::bench
