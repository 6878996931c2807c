#pragma once
// The program's own scroll bars for small scrolling areas inside a page (a sideways chip row, a
// panel of options): a thin rounded thumb in the theme's outline colour on a clear track, with no
// arrow buttons.

class QAbstractScrollArea;
class QScrollBar;

namespace qf {

// How thick a thin bar is, in logical pixels.
inline constexpr int kThinScrollBar = 8;

// Gives both bars of the area the thin look; their policies stay as they are.
void useThinScrollBars(QAbstractScrollArea* area);
void useThinScrollBar(QScrollBar* bar);

} // namespace qf
