#pragma once
// What the verse page's players of one verse share: the look of their play button, what a press on
// it does, and letting the verse go.

#include <QString>

class QColor;
class QPushButton;

namespace qf {

class ReadingAudioStore;
class StateServices;
class VerseAudio;
struct VerseAudioState;
struct VersePlan;

// A ring while the verse loads, Stop while it sounds, else Play with the listen word; the label is
// also the spoken name. Returns the label.
QString showPlayButton(QPushButton* play, const StateServices& texts, const VerseAudioState& published,
                       const QString& key, const QColor& ink);
// Plays the verse (a press while it sounds stops it), or tells that no site is set and the chapter
// is not on the device.
void pressPlay(ReadingAudioStore& store, VerseAudio& audio, const VersePlan& plan);
// Stops the verse when it still sounds and clears its message.
void leaveVerse(VerseAudio& audio, const QString& key);

} // namespace qf
