#pragma once
// A row that answers a click (a left press released inside it) when it has an action; the hand
// cursor shows only then.

#include <functional>

#include <QFrame>

namespace qf {

class TapRow : public QFrame
{
public:
    TapRow(std::function<void()> onTap, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
};

} // namespace qf
