/*
 * Builds a trail measurer whose widths grow evenly with length and font size: three characters at
 * 28 pixels measure 60.
 */
#include "FixedAdvance.h"

using namespace Qt::StringLiterals;

namespace qf::test {

TrailMeasure fixedAdvance()
{
    TrailMeasure m;
    m.width = [](const QString& text, const QFont& font) {
        return text.size() * 10.0 * PlaceTrail::fontSize(font) / 14.0;
    };
    m.tag = u"fixed-10"_s;
    return m;
}

QFont font14()
{
    QFont font;
    font.setPixelSize(14);
    return font;
}

} // namespace qf::test
