#pragma once
// The text of a message the verse player publishes: the Offline texts in the reader's language, any
// other key through the interface texts, shown in a control's message line; and whether a recorded
// chapter can be reached at all.

#include <QString>

class QLabel;

namespace qf {

class ReadingAudioStore;
class StateServices;
class VerseAudio;
struct VerseAudioState;

QString audioMessage(const StateServices& state, const QString& key);
// The message the player has for `owner` in `line`; the line hidden while there is none.
void showAudioMessage(QLabel* line, const StateServices& state, const VerseAudioState& published, const QString& owner);
// Nothing of the chapter can be reached: no audio site is set and the chapter is not on the device.
bool unreachable(const VerseAudio& audio, const ReadingAudioStore& store, const QString& set, const QString& bookCode,
                 int chapter);

} // namespace qf
