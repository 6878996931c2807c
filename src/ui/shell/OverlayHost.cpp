/*
 * Climbs from the context to the nearest AppScope, else gives its window or null.
 */
#include "ui/shell/OverlayHost.h"

#include "ui/shell/AppScope.h"

namespace qf {

QWidget* overlayHost(QWidget* context)
{
    for (QWidget* w = context; w; w = w->parentWidget())
        if (qobject_cast<AppScope*>(w))
            return w;
    return context ? context->window() : nullptr;
}

} // namespace qf
