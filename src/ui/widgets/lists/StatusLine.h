#pragma once
// The status text of a selection bar: plain text, at most two lines, cut with an ellipsis; text()
// keeps the whole text.

#include <QLabel>

namespace qf {

class StatusLine : public QLabel
{
public:
    explicit StatusLine(QWidget* parent);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qf
