#pragma once
// A flat icon button with a pointing hand, its tip also its spoken name.

#include <QString>

class QIcon;
class QToolButton;
class QWidget;

namespace qf {

QToolButton* flatIconButton(QWidget* parent, const QIcon& icon, const QString& key, const QString& tip, int iconSize);

} // namespace qf
