#pragma once
// The grip at the top of a sheet: a short rounded bar; dragging it reports how far it moved.

#include <functional>
#include <optional>

#include <QWidget>

namespace qf {

class SheetHandle : public QWidget
{
public:
    static constexpr int kHeight = 24;

    SheetHandle(const QString& key, QWidget* parent);

    // Called with the vertical distance moved since the last call while the left button is held.
    std::function<void(double dy)> dragged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<double> m_from;
};

} // namespace qf
