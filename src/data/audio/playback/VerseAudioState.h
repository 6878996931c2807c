#pragma once
// What the verse player publishes and where chapter playback is. A published state is immutable;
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

    // The state is about `item` (never about no item).
    bool holds(const QString& item) const { return !item.isEmpty() && key == item; }
    // Something is loading or playing; `item` is.
    bool active() const { return loading || playing; }
    bool activeFor(const QString& item) const { return active() && holds(item); }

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

} // namespace qf
