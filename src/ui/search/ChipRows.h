#pragma once
// The chip rows of the search results: on a narrow window the chips wrap onto as many centred
// lines as they need (or, capped, onto two lines ending in a more chip); on a wide one they stay on
// one line that scrolls sideways.

#include <functional>

#include <QList>
#include <QString>

class QWidget;

namespace qf {

// A compact chip with a text on one line.
QWidget* compactChip(const QString& text, const QString& key, QWidget* parent = nullptr);

// Takes ownership of the chips.
QWidget* chipRow(const QList<QWidget*>& chips, bool narrow, QWidget* parent = nullptr);

// chipRow, except that on a narrow window the chips stop after two lines with a more chip keyed
// "more-" + key that reads `moreText` and the hidden count in parentheses and calls `openAll`.
QWidget* cappedChipRow(const QString& key, const QList<QWidget*>& chips, bool narrow, const QString& moreText,
                       std::function<void()> openAll, QWidget* parent = nullptr);

} // namespace qf
