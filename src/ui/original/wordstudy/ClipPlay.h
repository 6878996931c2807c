#pragma once
// What a tap on a dictionary clip button does: the installed copy first, else the audio site, and
// at most one short message when the clip cannot be heard (missing, Offline, no connection, no
// audio site). Nothing is thrown to the screen.

#include <QString>

class QWidget;

namespace qf {

class LemmaAudioController;
class Messenger;
class StateServices;
struct WordAudioSources;
struct ReaderForm;
enum class LemmaClip;

// Stops the voice clip when `playing`, else plays it.
void tapVoiceClip(QWidget* context, const WordAudioSources& audio, LemmaAudioController& controller,
                  const QString& number, LemmaClip voice, bool playing);
// Stops the reader form when it is the one playing now, else plays it.
void playReaderForm(QWidget* context, const WordAudioSources& audio, LemmaAudioController& controller,
                    const QString& number, const ReaderForm& form);
// The message for a site clip that could not be had: no audio site set ("No audio site is set"),
// refused by the Offline setting, or no answer from the site.
QString offlineClipText(const StateServices& texts, bool siteSet);
// Where clip messages show: the nearest messenger above the context, else the window's (the side
// panel stands beside the page that has one).
Messenger* clipMessenger(QWidget* context);

} // namespace qf
