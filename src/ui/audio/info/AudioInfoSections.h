#pragma once
// What the credits and notes of a Greek or Hebrew recording say, without pixels: the sections of
// the panel for a chapter, a verse or a word, and the remarks of several timed verses at once.

#include <QList>
#include <QString>
#include <QStringList>

#include "data/audio/lighting/ChapterTiming.h"

namespace qf {

enum class AudioInfoPlace
{
    Chapter,
    Verse,
    Word,
};

struct AudioInfoSection
{
    QString label;     // text key of the heading
    QStringList lines; // text keys of the fixed lines
    QStringList notes; // text keys of the verse remarks shown here

    friend bool operator==(const AudioInfoSection&, const AudioInfoSection&) = default;
};

// The sections for set "he" or "el" (any other set reads as "el"); of `noteKeys` only the remarks
// a section lists show, in its order.
QList<AudioInfoSection> audioInfoSections(const QString& set, AudioInfoPlace place, const QString& primaryCode,
                                          const QStringList& noteKeys);
// The remark keys of the first timed verse of each number, each key once; numbers without a timed
// verse are skipped.
QStringList groupNoteKeys(const ChapterTiming& timing, const QString& set, const QList<int>& verses);

} // namespace qf
