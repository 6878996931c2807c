#pragma once
// The first run's full-width filled button: the primary colour behind the label, and a ring in
// the label's colour inside its edge while it has the keyboard focus (the style's own focus mark
// does not show on the primary fill).

#include <QPushButton>

namespace qf {

class FilledButton : public QPushButton
{
    Q_OBJECT

public:
    explicit FilledButton(const QString& key, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qf
