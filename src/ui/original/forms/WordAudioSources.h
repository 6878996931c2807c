#pragma once
// What the word-audio buttons use: the texts of their labels and messages, the word-audio packs on
// the device and the recorded readings the Hebrew reader's forms come from.

#include <functional>

namespace qf {

class IoAudioStore;
class IoReadingAudioStore;
class StateServices;

struct WordAudioSources
{
    const StateServices& texts;
    // Made at its first use, after the start: asked only when a button needs it.
    std::function<IoAudioStore&()> clips;
    IoReadingAudioStore& readings;
};

} // namespace qf
