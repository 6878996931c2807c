/*
 * Empties a layout from the front, recursing into inner layouts; deleteLater frees each widget
 * once control is back in the event loop.
 */
#include "ui/widgets/controls/ClearedLayout.h"

#include <QLayout>
#include <QWidget>

namespace qf {

void clearLaidOutWidgets(QLayout* layout, int keep)
{
    while (layout->count() > keep) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        if (QLayout* inner = item->layout())
            clearLaidOutWidgets(inner);
        // An inner layout is its own item, so this frees it too, once emptied.
        delete item;
    }
}

} // namespace qf
