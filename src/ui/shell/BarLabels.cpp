/*
 * Works out font sizes for the bottom bar's labels. barLabelPlan asks barLabelSize for the size at
 * which each label fits its slot, then takes the chosen label's own size and the smallest size for
 * the others. Whether labels show at all depends on the chosen label alone. Sizes measured with
 * the real font are remembered between calls.
 */
#include "ui/shell/BarLabels.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QHash>

namespace qf {

namespace {

double measured(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

QFont sized(const QFont& font, double pixels)
{
    QFont out = font;
    // setPixelSize takes whole pixels above 0, so the size is rounded and held at 1 or more.
    out.setPixelSize(std::max(1, int(pixels + 0.5)));
    return out;
}

} // namespace

double fontPixelSize(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // A font of 9 points gives 9 × 96 ÷ 72 = 12 pixels.
    if (font.pointSizeF() > 0)
        return font.pointSizeF() * 96.0 / 72.0;
    return 12;
}

double barLabelSize(const QString& label, const QFont& font, double scale, double maxWidth, const LabelMeasure& measure)
{
    const double size = fontPixelSize(font);
    if (label.isEmpty() || maxWidth <= 0)
        return size;
    static QHash<QString, double> sizes;
    // The key has to name every input that changes the answer, or a label would get a size worked
    // out for another font or width.
    const QString key = QStringList{label,
                                    font.family(),
                                    font.families().join(QLatin1Char(',')),
                                    QString::number(font.weight()),
                                    QString::number(font.letterSpacing()),
                                    QString::number(size),
                                    QString::number(size * scale),
                                    QString::number(maxWidth),
                                    QString::number(scale)}
                            .join(QLatin1Char('|'));
    // A given `measure` is not part of the key, so its answers are neither read from the store nor
    // put there.
    if (!measure) {
        if (auto found = sizes.constFind(key); found != sizes.constEnd())
            return *found;
    }
    const QFont scaled = sized(font, size * scale);
    const double width = measure ? measure(label, scaled) : measured(label, scaled);
    // A label 80 wide at size 12 with room for 60 gets 12 × 60 ÷ 80 × 0.99 = 8.91, which is too
    // small to show at scale 1.
    const double answer = width > maxWidth ? size * (maxWidth / width) * 0.99 : size;
    if (!measure)
        sizes.insert(key, answer);
    return answer;
}

bool barLabelShown(double scale, double size)
{
    return size * scale >= 10;
}

BarLabelPlan barLabelPlan(const QStringList& labels, int selected, double slotWidth, const QFont& font, double scale,
                          const LabelMeasure& measure)
{
    scale = std::min(scale, 1.3);
    // With no labels the upper bound is 0, which keeps the clamp's range valid.
    selected = std::clamp<int>(selected, 0, std::max<int>(0, int(labels.size()) - 1));
    QList<double> sizes;
    for (const QString& label : labels)
        sizes.append(barLabelSize(label, font, scale, slotWidth - 4, measure));
    BarLabelPlan plan;
    if (sizes.isEmpty())
        return plan;
    plan.selectedSize = sizes[selected];
    plan.otherSize = *std::min_element(sizes.begin(), sizes.end());
    plan.shown = barLabelShown(scale, plan.selectedSize);
    return plan;
}

} // namespace qf
