#pragma once
// What the word study and its entries use, given by whoever opens it: the facets it reads and
// changes, the open packs, the texts and mirrored settings, and what its clip buttons play from.

#include "ui/original/forms/WordAudioSources.h"

namespace qf {

class DatabaseKeeper;
class EditionLabels;
class History;
class Packs;
class Reading;
class Settings;
class StartSequence;
class Tags;
struct MirrorFields;

struct WordStudySources
{
    Reading& reading;
    History& history;
    Packs& packs;
    Tags& tags;
    Settings& settings;
    DatabaseKeeper& databases;
    EditionLabels& labels;
    const StateServices& texts;
    const MirrorFields& fields;
    WordAudioSources audio;
    // The start the waiting line follows; null without the program around the study.
    const StartSequence* start = nullptr;
};

} // namespace qf
