#pragma once
// Empties a layout whose widgets may still be running a handler of their own (the tap that led to
// the rebuild): each widget leaves the screen and its parent at once and is freed on a later turn.

class QLayout;

namespace qf {

void clearLaidOutWidgets(QLayout* layout);

} // namespace qf
