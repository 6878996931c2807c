#pragma once
// The window-size rules that several screens share: when a window counts as wide (side panels),
// and when the frame shows its side rail instead of the bottom bar.

#include <QSizeF>

class QWidget;

namespace qf {

// At least 1000 wide.
bool isWide(const QSizeF& window);
// isWide of the widget's top-level window.
bool isWide(const QWidget* widget);
// At least 600 wide, and either at least 840 wide or wider than high.
bool railShown(const QSizeF& window);
// The rail shows its labels on windows at least 520 high.
bool railLabelsShown(const QSizeF& window);
// The size of the widget's top-level window (its own size when it has none).
QSizeF windowSizeOf(const QWidget* widget);

} // namespace qf
