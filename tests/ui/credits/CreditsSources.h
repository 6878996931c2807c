/*
 * Takes the parts of a running state that the credits page reads and adds a factory for the
 * publisher's message. The factory runs later and holds references to the state and the audio, so
 * both must outlive the returned value and any screen built from it.
 */
#pragma once
// The credits page's sources taken out of a started state, as the settings row builds them.

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "state/AppState.h"
#include "ui/audio/info/PublisherMessageButton.h"
#include "ui/credits/CreditsScreen.h"

namespace qf::test {

inline CreditsScreenSources creditsSources(AppState& state, VerseAudio& audio)
{
    return CreditsScreenSources{.reading = state.reading(),
                                .packs = state.packs(),
                                .databases = state.databases(),
                                .labels = state.labels(),
                                .platform = state.platform(),
                                .texts = state,
                                .assetsDir = state.assetsDir(),
                                .kjvMessage = [&state, &audio](QWidget* parent) -> QWidget* {
                                    // The button is made anew on each call and handed its parent,
                                    // which by Qt's rules deletes it.
                                    return new PublisherMessageButton(state, state.readingAudioStore(), audio,
                                                                      QStringLiteral("kjv"), parent);
                                }};
}

} // namespace qf::test
