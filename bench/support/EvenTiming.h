#pragma once
// A chapter's recording as the listening benchmarks need it in the reading store: a silent MP3 of
// fixed-size frames and its timing file, every word the same length.

#include <QList>
#include <QString>

namespace qf {
class IoReadingAudioStore;
}

namespace qf::bench {

struct TimedVerse
{
    int verse = 0;
    qsizetype words = 0;
};

// Writes `set`/`book`_`chapter` (.mp3 and .json) under the store's root, each word lasting `word`
// seconds; false when a file could not be written.
bool storeEvenTiming(IoReadingAudioStore& store, const QString& set, const QString& book, int chapter,
                     const QList<TimedVerse>& verses, double word);

} // namespace qf::bench
