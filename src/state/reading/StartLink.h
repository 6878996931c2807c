#pragma once
// The address fragment the program was started with, which decides whether the start is a link
// start: no first-run pages, the core opened during the start, the place opened when it ends.

#include <QString>
#include <QStringList>

namespace qf {

// The text after "#" of the first argument (after the program name) that holds one, or the first
// argument that is itself a "qf:" code; empty when none.
QString startFragment(const QStringList& arguments);
// True when the fragment begins with "qf:".
bool isLinkStart(const QString& fragment);

} // namespace qf
