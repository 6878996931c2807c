#pragma once
// The small texts and numbers of the settings rows that need no widget: a language's second line,
// the text-size step and the first sentence of a hint.

#include <optional>

#include <QString>

namespace qf {

// The translated name (when there is one and it differs from the label ignoring case), then the
// code in capitals, joined by " · ": "Español · ES", or only "EN".
QString langSecondLine(const QString& code, const QString& label, const std::optional<QString>& menuName);

// The text scale one step away: (scale + delta) rounded to tenths, kept within 0.8 .. 1.8.
double step(double scale, double delta);

// The text up to and including its first sentence end (".", "!", "?", the Arabic question mark or
// the danda before white space, or an ideographic full stop), trimmed at its end; the whole text
// when it has none.
QString firstSentence(const QString& text);

} // namespace qf
