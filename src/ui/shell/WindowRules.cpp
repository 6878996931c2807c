/*
 * Plain size comparisons with inclusive limits; the widget overload of isWide() measures the
 * top-level window first.
 */
#include "ui/shell/WindowRules.h"

#include <QWidget>

namespace qf {

bool isWide(const QSizeF& window)
{
    return window.width() >= 1000;
}

bool isWide(const QWidget* widget)
{
    return isWide(windowSizeOf(widget));
}

bool railShown(const QSizeF& window)
{
    // So 700 by 500 gets the rail, 700 by 900 does not, and 840 by 1200 does.
    return window.width() >= 600 && (window.width() >= 840 || window.width() > window.height());
}

bool railLabelsShown(const QSizeF& window)
{
    return window.height() >= 520;
}

QSizeF windowSizeOf(const QWidget* widget)
{
    // A default QSizeF is -1 by -1 and fails every rule above.
    if (!widget)
        return {};
    const QWidget* top = widget->window();
    return QSizeF(top ? top->size() : widget->size());
}

} // namespace qf
