#pragma once
// The chips, headings and small copy buttons the verse page and its sections share, drawn in the
// theme's colours.

#include <QIcon>
#include <QString>

class QAbstractButton;
class QLabel;
class QLayout;
class QPushButton;
class QToolButton;
class QWidget;

namespace qf {

// Two overlapping sheets: the copy sign.
QIcon copyIcon(const QColor& color, int size);
// A chip with a label; `switchable` chips hold an on state (no check mark), shown filled.
QPushButton* makeChip(const QString& label, bool switchable, bool on, QWidget* parent);
// Styles a switchable chip of a lasting screen: its on state is filled in the primary colour. The
// look is read from the palette, so it follows a change of theme without being set again.
void setChipLook(QAbstractButton* chip);
// Gives every button made inside `holder` the look of setChipLook, through one sheet on the
// holder: a sheet of each chip's own is read and matched for that chip alone, which a row of many
// chips pays for. Set it before the chips are made, so that each takes the look once.
void setChipsLook(QWidget* holder);
// A section heading: the medium title style in the primary colour.
QLabel* makeHeading(const QString& title, QWidget* parent);
// A line in the small title style.
QLabel* makeSmallTitle(const QString& title, QWidget* parent);
// A small copy button with a tooltip.
QToolButton* makeCopyButton(const QString& tooltip, QWidget* parent);
// A widget holding chips that wrap onto further rows, `gap` apart.
QWidget* makeChipRow(int gap, QWidget* parent);
// Deletes every item of a layout and the widgets in it.
void clearLayout(QLayout* layout);

} // namespace qf
