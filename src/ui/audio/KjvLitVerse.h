#pragma once
// Lights the word being heard in a verse drawn alone: follows the player's published state and
// hands the verse the light of its plan, or nothing while another item plays. Lives as long as the
// verse it lights.

#include <optional>

#include <QObject>

#include "data/audio/playback/VersePlan.h"
#include "data/records/Records.h"

namespace qf {

class LoneVerse;
class VerseAudio;

class KjvLitVerse : public QObject
{
    Q_OBJECT

public:
    // Without a plan the verse is left unlit and the player is not followed.
    KjvLitVerse(VerseAudio& audio, std::optional<VersePlan> plan, Unit unit, LoneVerse* verse);

private:
    void follow();

    VerseAudio& m_audio;
    std::optional<VersePlan> m_plan;
    Unit m_unit;
    LoneVerse* m_verse;
};

} // namespace qf
