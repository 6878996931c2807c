#pragma once
// Figures that more than one icon set draws, on the same 24-unit square as lineIcon().

#include <utility>

#include <QPainterPath>

class QPainter;

namespace qf {

// The arrow pointing left (or right) across the middle, its tip 5 units from the edge.
void drawSideArrow(QPainter& p, bool right = false);

// The plus sign across the middle.
void drawPlus(QPainter& p);

// The left and the right page of an open book whose spine runs from `top` down to 19, as open
// paths from the top of the spine round to its foot.
std::pair<QPainterPath, QPainterPath> openBookPages(double top);

// Fills the path in the pen's colour, or draws its outline.
void drawFigure(QPainter& p, const QPainterPath& path, bool filled);

} // namespace qf
