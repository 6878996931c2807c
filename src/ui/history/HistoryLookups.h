#pragma once
// What the history lines' texts, rows and filter read: the interface texts, the mirrored settings,
// the open editions, the reading edition, the stored settings (switches, copy format), the pack
// fonts, the gloss and first-words caches and the clock. A plain set of references the caller
// keeps alive; copied freely.

#include <functional>

#include <QDateTime>

namespace qf {

class DatabaseKeeper;
class HistoryGlosses;
class HistoryWords;
class PackFonts;
class Reading;
class Settings;
class StateServices;
struct MirrorFields;

struct HistoryLookups
{
    const StateServices& texts;
    const MirrorFields& fields;
    DatabaseKeeper& databases;
    Reading& reading;
    Settings& settings;
    PackFonts& fonts;
    HistoryGlosses& glosses;
    HistoryWords& words;
    std::function<QDateTime()> now;
};

} // namespace qf
