#pragma once
// The icons of the information pages, the first run and the library, as line figures in a given
// colour (see lineIcon).

#include <QColor>
#include <QIcon>

namespace qf {

enum class InfoIcon
{
    Help,     // a question mark in a circle
    Waiting,  // a clock face: the waiting line
    Space,    // the space on this device
    Bin,      // removing
    Check,    // a filled circle with a tick: on this device
    Download, // a cloud with an arrow down
    Info,     // an "i" in a circle
};

QIcon infoIcon(InfoIcon icon, const QColor& color, int size = 24);

} // namespace qf
