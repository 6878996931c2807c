#pragma once
// The text of a message the verse player publishes: the Offline texts in the reader's language, any
// other key through the interface texts; and whether a recorded chapter can be reached at all.

#include <QString>

namespace qf {

class ReadingAudioStore;
class StateServices;
class VerseAudio;

QString audioMessage(const StateServices& state, const QString& key);
// Nothing of the chapter can be reached: no audio site is set and the chapter is not on the device.
bool unreachable(const VerseAudio& audio, const ReadingAudioStore& store, const QString& set, const QString& bookCode,
                 int chapter);

} // namespace qf
