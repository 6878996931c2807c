#pragma once
// The label sizes of the bottom bar on narrow windows: each label is shrunk until it fits one
// sixth of the width, and when the chosen tab's label would come out too small to read, the bar
// shows no labels at all.

#include <functional>

#include <QFont>
#include <QStringList>

namespace qf {

// The width of a text on one line in a font (tests pass a fixed advance per character).
using LabelMeasure = std::function<double(const QString& text, const QFont& font)>;

// A size in logical pixels of a font: its pixel size, else its point size at 96 dpi; 12 when it
// has neither.
double fontPixelSize(const QFont& font);

// The font size (logical pixels) at which the label fits on one line into `maxWidth` after the
// text `scale`: the font's own size when it fits, when the label is empty or `maxWidth` is not
// above 0; else size × (maxWidth ÷ width) × 0.99. Measured once per distinct input and kept for the
// run when `measure` is not given.
double barLabelSize(const QString& label, const QFont& font, double scale, double maxWidth,
                    const LabelMeasure& measure = {});

// A label size that the scale turns into at least 10 logical pixels.
bool barLabelShown(double scale, double size);

struct BarLabelPlan
{
    bool shown = true;       // labels can be shown at all
    double selectedSize = 0; // of the chosen tab's label
    double otherSize = 0;    // of every other label (the smallest of all)

    friend bool operator==(const BarLabelPlan&, const BarLabelPlan&) = default;
};

// The plan for the six labels in a slot of `slotWidth` (less 4 for the margins), with the scale
// held at 1.3 at most.
BarLabelPlan barLabelPlan(const QStringList& labels, int selected, double slotWidth, const QFont& font, double scale,
                          const LabelMeasure& measure = {});

} // namespace qf
