#pragma once
// Hearing one verse of the King James edition from its recording, without pixels: whether the verse
// page offers it and what it plays, the light of the verse while it plays, the remarks on the
// verse's recording and the credits' sections and texts.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "data/audio/lighting/ChapterTiming.h"
#include "data/audio/lighting/KjvLight.h"
#include "data/audio/playback/VersePlan.h"
#include "data/records/Records.h"

namespace qf {

class StateServices;
struct VerseAudioState;

// Whether King James readings are offered at all; always.
struct KjvSwitch
{
    static bool on() { return true; }
};

struct KjvInfoSection
{
    QString label;
    QStringList lines;
    QStringList verseLines; // remarks on the verse shown, in the section's order

    friend bool operator==(const KjvInfoSection&, const KjvInfoSection&) = default;
};

// The plan of a unit of the "en" edition; nothing for any other language (a missing plan when the
// recording lacks the verse).
std::optional<VersePlan> kjvPlanFor(const QString& lang, const Unit& unit);
// The spoken word lit while this plan plays; no light otherwise, also while it loads.
KjvLight kjvVerseLight(const std::optional<VersePlan>& plan, const VerseAudioState& state, const Unit& unit);
// The remark keys of a timed verse, each once in order of its first flag.
QStringList kjvVerseNoteKeys(const TimedVerse& verse);
// Always five sections; of `notes` only those a section lists show.
QList<KjvInfoSection> kjvInfoSections(const QStringList& notes);
// The interface text, with the five section labels in English when the table lacks them.
QString kjvText(const StateServices& state, const QString& key);

} // namespace qf
