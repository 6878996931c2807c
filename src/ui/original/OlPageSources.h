#pragma once
// What the two original-language chapter pages (the reading and the reverse interlinear) use,
// given by whoever opens them.

#include <functional>

#include <QString>

namespace qf {

class DatabaseKeeper;
class EditionLabels;
class History;
class IoReadingAudioStore;
class Packs;
class Reading;
class Settings;
class StateServices;
struct MirrorFields;

struct OlPageSources
{
    Reading& reading;
    Packs& packs;
    Settings& settings;
    History& history;
    DatabaseKeeper& databases;
    EditionLabels& labels;
    const StateServices& texts;
    const MirrorFields& fields;
    IoReadingAudioStore& readings;
    // A book's full name in the interface.
    std::function<QString(int book)> bookName;
};

} // namespace qf
