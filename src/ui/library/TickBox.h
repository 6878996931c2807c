#pragma once
// The tick box of a library tile, drawn in the theme's colours: the style's own box takes its edge
// from the window colour and all but vanishes on a dark surface.

#include <QCheckBox>

namespace qf {

class TickBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TickBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace qf
