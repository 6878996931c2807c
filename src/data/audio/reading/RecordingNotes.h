#pragma once
// The message keys of the remarks a timed verse carries: its flags, an audible difference of the
// reader's text, the reader's wording notes and the credit of the recording set.

#include <QString>
#include <QStringList>

#include "data/audio/lighting/ChapterTiming.h"

namespace qf {

// Each key once, in order of first appearance.
QStringList verseNoteKeys(const QString& set, const TimedVerse& verse);

} // namespace qf
