/*
 * Draws the icon into an image and scans it row by row, so among equally opaque pixels the first
 * one met wins.
 */
#include "IconInk.h"

#include <QImage>

namespace qf::test {

QColor iconInk(const QIcon& icon, int size)
{
    const QImage image = icon.pixmap(size, size).toImage();
    QColor ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); !ink.isValid() || c.alpha() > ink.alpha())
                ink = c;
    ink.setAlpha(255);
    return ink;
}

} // namespace qf::test
