#pragma once
// The leading icons of the settings rows, drawn like the program's other line icons.

#include <QColor>
#include <QIcon>

namespace qf {

enum class SettingsIcon
{
    Pen,       // signature IDs
    Outbox,    // publishing notes
    UpDown,    // what the app sends and receives
    Upload,    // saving the user's data to a file
    Download,  // bringing a saved file in, getting more languages
    Label,     // sharing tags
    Help,      // why these old Bibles
    Info,      // credits
    Report,    // problem reports
    Tune,      // the internal settings
    Storage,   // where datasets come from
    Globe,     // where notes are published
    Refresh,   // counting the reading places again
    Translate, // the reading language
    Copy,      // copying the lines of this copy
    New,       // what's new
};

QIcon settingsIcon(SettingsIcon icon, const QColor& color, int size = 22);

} // namespace qf
