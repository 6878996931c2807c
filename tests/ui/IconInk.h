#pragma once
// The colour a drawn icon is drawn in, for tests that follow an icon through a theme change.

#include <QColor>
#include <QIcon>

namespace qf::test {

// The colour of the icon's most opaque pixel at `size`, made opaque.
QColor iconInk(const QIcon& icon, int size);

} // namespace qf::test
