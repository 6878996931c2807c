#pragma once
// The small busy circle of the notes screens: an arc turning while the circle is shown, 20 by 20
// with a stroke of 2 in the theme's primary colour. Its timer runs only while it is visible.

#include <QWidget>

class QTimer;

namespace qf {

class BusyCircle : public QWidget
{
    Q_OBJECT

public:
    explicit BusyCircle(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    int m_angle = 0;
};

} // namespace qf
