#pragma once
// Empties a layout whose widgets may still be running a handler of their own (the tap that led to
// the rebuild): each widget leaves the screen and its parent at once and is freed on a later turn.

class QLayout;

namespace qf {

// Takes every item but the last `keep` ones (a closing stretch, say); inner layouts are emptied too.
void clearLaidOutWidgets(QLayout* layout, int keep = 0);

} // namespace qf
