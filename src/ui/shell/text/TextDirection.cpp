/*
 * Finds a text's direction by testing its code points against fixed ranges; the first one that
 * falls in either set decides.
 */
#include "ui/shell/text/TextDirection.h"

#include <QList>

namespace qf {

namespace {

bool rightToLeft(uint c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool leftToRight(uint c)
{
    return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0xC0 && c <= 0x58F) ||
           (c >= 0x1E00 && c <= 0x1FFF);
}

} // namespace

Qt::LayoutDirection dirOf(const QString& text)
{
    // UCS-4 makes a surrogate pair one value. Spaces, ASCII digits and ASCII punctuation match
    // neither set, so 12 followed by a Hebrew letter gives right to left.
    for (const uint c : text.toUcs4()) {
        if (rightToLeft(c))
            return Qt::RightToLeft;
        if (leftToRight(c))
            return Qt::LeftToRight;
    }
    return Qt::LeftToRight;
}

} // namespace qf
