#pragma once
// A drop-down choice that sits in a scrolling page: the wheel turns its choice only once it has the
// focus, so that scrolling the page past it never changes what it holds; until then the wheel
// scrolls the page.

#include <QComboBox>

namespace qf {

class PageChoiceBox : public QComboBox
{
public:
    explicit PageChoiceBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace qf
