#pragma once
// The small pieces every listening control is made of: the outlined play button, compact icon
// buttons with tooltips, small texts, and Enter pressing a button as Space does.

#include <QColor>
#include <QString>

class QAbstractButton;
class QIcon;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace qf {

// Enter and Return press the button as Space does.
void pressOnEnter(QAbstractButton* button);
// An outlined button with an icon and a bold label, at least 44 high.
QPushButton* outlinedButton(const QString& key, QWidget* parent);
// A compact icon button with its tooltip as spoken name.
QToolButton* compactButton(const QIcon& icon, const QString& tip, const QString& key, QWidget* parent);
// Plain, wrapping text in the small size; `color` when valid.
QLabel* smallText(const QString& text, const QString& key, QWidget* parent, const QColor& color = {});

} // namespace qf
