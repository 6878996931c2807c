#include "ui/widgets/controls/ClearedLayout.h"

#include <QLayout>
#include <QWidget>

namespace qf {

void clearLaidOutWidgets(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace qf
