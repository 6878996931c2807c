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

// The close cross, corner to corner.
void drawCross(QPainter& p);

// The circle of radius 9 round the middle; filled, the pen turns white for what goes on the disc.
void drawRound(QPainter& p, bool filled = false);

// The "i" in drawRound's circle.
void drawInfoSign(QPainter& p, bool filled = false);

// The question mark in drawRound's circle.
void drawHelpSign(QPainter& p);

// The rounded square of a stop button, filled or outlined.
void drawStopSquare(QPainter& p, bool filled);

// The rim and handle of a bin whose body hangs from 6.5 down.
void drawBinLid(QPainter& p);

// The left and the right page of an open book whose spine runs from `top` down to 19, as open
// paths from the top of the spine round to its foot.
std::pair<QPainterPath, QPainterPath> openBookPages(double top);

// Those pages drawn with the spine between them.
void drawOpenBook(QPainter& p, double top);

// Fills the path in the pen's colour, or draws its outline.
void drawFigure(QPainter& p, const QPainterPath& path, bool filled);

} // namespace qf
