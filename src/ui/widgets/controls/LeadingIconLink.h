#pragma once
// A flat link with its icon at the leading edge of its contents and its label after it. A flat
// push button centres both inside its own padding, which sets it a few pixels in from the text
// and rows of its column; this one lines up with them. Hover and the keyboard focus show as a
// soft shade over the whole button, as the essay's addresses do; Enter presses it.

#include <QPushButton>

namespace qf {

class LeadingIconLink : public QPushButton
{
    Q_OBJECT

public:
    explicit LeadingIconLink(const QString& label = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace qf
