#pragma once
// What the verse player publishes and the small values around it. A published state is immutable;
// listeners compare states by identity.

#include <QList>
#include <QString>

namespace qf {

struct VerseAudioState
{
    QString key; // the item loading or playing; "" when idle
    bool loading = false;
    bool playing = false;
    int litWord = -1;   // index into wordIds; -1 none
    int wordCount = 0;  // timed words of the lit verse or verse group
    QList<int> wordIds; // their word numbers, in spoken order
    QString messageKey; // text key of a message to show; "" none
    QString messageOwner;
    int litVerse = 0; // verse spoken in chapter playback; 0 none

    friend bool operator==(const VerseAudioState&, const VerseAudioState&) = default;
};

// Where chapter playback is.
struct ChapterPlace
{
    QString key;
    double time = 0; // seconds from the start of the chapter recording
    int verse = 0;   // 0 when there is none

    friend bool operator==(const ChapterPlace&, const ChapterPlace&) = default;
};

// One Hebrew reader recording of a word form.
struct HeReaderPick
{
    QString form;    // with its marks
    QString printed; // as shown
    QString file;    // book code + "_" + chapter
    double s = 0;    // start and end of the word in the chapter recording, seconds
    double e = 0;
    qint64 b0 = 0; // first and last byte (both included) of the word's stretch of the MP3
    qint64 b1 = 0;
    qint64 skip = 0; // samples at 16000 per second before the word in the decoded stretch

    // "/assets/audio/reader/he/raw/" + file + ".mp3"
    QString mp3() const;

    friend bool operator==(const HeReaderPick&, const HeReaderPick&) = default;
};

} // namespace qf
