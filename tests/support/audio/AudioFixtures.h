#pragma once
// Timing files and recordings for tests: a constant-rate chapter of 100-byte frames at 44.1 kHz,
// a short announcement and then `verses` verses of `verseSeconds` each with three timed words.

#include <optional>

#include <QByteArray>
#include <QString>

namespace qf::test {

struct TimingShape
{
    QString set = QStringLiteral("el");
    QString book = QStringLiteral("mat");
    int chapter = 1;
    int verses = 3;
    double verseSeconds = 2.0;
    double firstStart = 0.5;
    std::optional<qint64> bytes;   // the "bytes" value; the recording's length when unset
    std::optional<QString> sha256; // nothing: no "sha256" member
};

// Bytes the recording of this chapter timing needs.
qint64 recordingLength(const TimingShape& shape);
// A recording of that length, its bytes a pattern of the seed.
QByteArray recordingBytes(qint64 length, char seed = 'a');
// The timing file's text.
QByteArray timingFile(const TimingShape& shape);

} // namespace qf::test
