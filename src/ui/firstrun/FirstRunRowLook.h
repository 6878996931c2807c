#pragma once
// What the first run's language rows share: a full-width row in large type, spoken with the
// language's own name, the rounded fill behind a chosen or hovered row and the ring around the
// row that has the keyboard focus.

#include <QString>

class QAbstractButton;
class QColor;
class QPainter;
class QWidget;

namespace qf {

// Makes `row` a checkable, pointing-hand, hover-aware row of fixed height named `name` in `code`.
void setUpFirstRunRow(QAbstractButton* row, const QString& name, const QString& code);

// Fills the row's rounded background in `fill`.
void fillFirstRunRow(QPainter& painter, const QWidget* row, const QColor& fill);
// Rings the row's rounded background in the primary colour, as focused rows and cards are elsewhere.
void ringFirstRunRow(QPainter& painter, const QWidget* row);

} // namespace qf
