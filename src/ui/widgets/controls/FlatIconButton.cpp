/*
 * Builds a tool button that raises its frame only under the pointer; `key` becomes its object
 * name, and a non-null `parent` owns it.
 */
#include "ui/widgets/controls/FlatIconButton.h"

#include <QToolButton>

namespace qf {

QToolButton* flatIconButton(QWidget* parent, const QIcon& icon, const QString& key, const QString& tip, int iconSize)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace qf
