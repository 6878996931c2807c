#pragma once
// Real chapter recordings made at test time: every word spoken alone by espeak-ng, the words joined
// with short pauses, the whole encoded by lame at a constant 64 kbit/s at 48 kHz (192-byte frames),
// and the timing file that knows each word's start and end. Words already spoken are kept in the
// work folder, so a second chapter with the same words is quick.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qf::test {

struct SpokenVerse
{
    int verse = 0;
    QStringList words; // as the recording's text has them, in order
};

struct SpokenChapter
{
    QByteArray mp3;
    QByteArray timing;
    QString mp3Path;    // "/assets/audio/reader/<set>/raw/<book>_<chapter>.mp3"
    QString timingPath; // "/assets/audio/reader/<set>/ch/<book>_<chapter>.json"
    QString why;        // empty when made; else why not (a tool is missing or failed)
};

// `voice` is an espeak-ng voice ("en", "grc", "he"); `workDir` must exist.
SpokenChapter speakChapter(const QString& set, const QString& book, int chapter, const QList<SpokenVerse>& verses,
                           const QString& voice, const QString& workDir);

} // namespace qf::test
