#pragma once
// What the notes screens use of the program: the facets they show and change, the texts, the
// mirrored settings, the open editions, the clock and the openers of the pages around. The page
// builders take it out of the program's state; a test builds it from facets of its own.

#include <functional>

#include <QDateTime>
#include <QString>

namespace qf {

class DatabaseKeeper;
class LangDb;
class Notes;
class Openers;
class PackFonts;
class Reading;
class Settings;
class StateServices;
class ViewState;
struct MirrorFields;

struct NoteSources
{
    Notes& notes;
    Settings& settings;
    Reading& reading;
    ViewState& view;
    DatabaseKeeper& databases;
    const PackFonts& fonts;
    const StateServices& texts;
    const MirrorFields& fields;
    Openers& openers;
    // The program's clock.
    std::function<QDateTime()> now;
    // Whether the start has made the user store.
    std::function<bool()> userStoreOpen;
};

// The open edition of `lang`, else the primary edition being read; null when neither is open.
LangDb* noteEdition(const NoteSources& sources, const QString& lang);

} // namespace qf
