#pragma once
// The shared look of word-form buttons: compact outlined buttons, marked when the form stands in
// the verse being studied, and the label of such a form.

#include <QString>

class QPushButton;

namespace qf {

class StateServices;

// Compact, `side` wide on the left and right; marked (tinted, with a border) when `here`.
void applyHereStyle(QPushButton* button, bool here, int side);
// The printed form kept right to left inside isolates, then "  ·  " and "this verse".
QString hereLabel(const StateServices& state, const QString& printed);

} // namespace qf
