#pragma once
// Who the program is on this desktop: the application id its desktop entry, icon and metainfo are
// named after, its icon, and the data root it shares with the application library.

#include <QIcon>
#include <QString>

namespace qf::host {

// "org.quillfold.Quillfold": the desktop entry's name without ".desktop", so docks match the window.
QString appId();
// The installed theme icon of that id, else the drawing carried in the program.
QIcon programIcon();
// The folder the library keeps its data in: "quillfold" under QF_HOME when set, else under the
// user's application-data folder. The host's own state file lives there too.
QString dataRoot();

} // namespace qf::host
