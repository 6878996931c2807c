#pragma once
// One tile of the place picker: a rounded box in its tile colour (a border of the primary colour
// when it is the current place) with its label centred on one line, shrunk to fit but never grown,
// and the tile's marks in its top end corner. A click, Enter or Space taps it.

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QColor>

#include "ui/pickers/AffinityMarks.h"

namespace qf {

class PickerCell : public QAbstractButton
{
    Q_OBJECT

public:
    struct Look
    {
        QString label;
        QString key;
        QString hint; // empty: no tooltip
        QColor fill;
        bool current = false;
        std::optional<TileMarks> marks;
        AffinityColors colors;
        bool dots = false;
    };

    PickerCell(Look look, std::function<void()> onTap, QWidget* parent = nullptr);

    // The label's font at the level's size (already bold).
    void setLabelFont(const QFont& font);
    const Look& look() const { return m_look; }
    // The label's shrink factor at the tile's present size (1: shown at full size).
    double labelScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Look m_look;
    QFont m_font;
    AffinityMarks* m_marks = nullptr;
};

} // namespace qf
