#pragma once
// A trail measurer of a fixed advance per character, so that every width a plan is built from is
// exact: 10 pixels a character at 14 pixels, in proportion at other sizes.

#include <QFont>

#include "ui/pickers/PlaceTrail.h"

namespace qf::test {

TrailMeasure fixedAdvance();
// The 14-pixel font the advance is given for.
QFont font14();

} // namespace qf::test
