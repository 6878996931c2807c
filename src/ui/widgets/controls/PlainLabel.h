#pragma once
// A label for text from packs, the site or the reader: always plain text, never rich, and wrapped.

#include <QString>

class QLabel;
class QWidget;

namespace qf {

// `scale` sizes the font against the parent's (0.9 for the smaller notes under a line).
QLabel* wrappedPlainLabel(const QString& text, QWidget* parent, double scale = 1.0);

} // namespace qf
