#pragma once
// The grid of one picker level: tiles (or empty slots) in rows of the grid's column count, 4
// apart, each row one cell high, sized to its content and never scrolling by itself. Arrow keys
// move the focus between neighbouring tiles.

#include <QList>
#include <QWidget>

#include "ui/pickers/PickerGrid.h"

namespace qf {

class PickerTiles : public QWidget
{
    Q_OBJECT

public:
    // Takes the slots (tiles or empty placeholders), in order.
    PickerTiles(QList<QWidget*> slots, QWidget* parent = nullptr);

    // Places every slot for the grid; the label font of every tile at `fontSize` pixels.
    void setGrid(const PickerGrid& grid, const QFont& labelFont);
    const PickerGrid& grid() const { return m_grid; }
    const QList<QWidget*>& slotWidgets() const { return m_slots; }
    // The width the grid takes: its columns and the gaps between them.
    int contentWidth() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    // The nearest tile from `index` in steps of `step`; -1 when there is none.
    int tileFrom(qsizetype index, int step) const;

    QList<QWidget*> m_slots;
    PickerGrid m_grid;
};

} // namespace qf
