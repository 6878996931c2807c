#pragma once
// The program's icons are drawn, not loaded: thin round-capped strokes on a 24-unit square, at twice
// the screen's pixel ratio so they stay sharp. Each icon set supplies only its drawing.

#include <functional>

#include <QColor>
#include <QIcon>

class QPainter;

namespace qf {

// `draw` paints in 24 × 24 units with the pen already set in `color`.
QIcon lineIcon(const QColor& color, int size, const std::function<void(QPainter&)>& draw);
// The same, drawn once per icon set, icon, colour, size and pixel ratio and kept for the program
// (screens remake their buttons often; drawing the strokes again costs more than the rest).
// Interface thread only.
QIcon keptLineIcon(const char* set, int icon, const QColor& color, int size,
                   const std::function<void(QPainter&)>& draw);

} // namespace qf
