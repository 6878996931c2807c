#include "ui/widgets/controls/WheelGuard.h"

#include <QEvent>
#include <QWidget>

namespace qf {

namespace {

class WheelGuard : public QObject
{
public:
    explicit WheelGuard(QWidget* control) : QObject(control), m_control(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_control || event->type() != QEvent::Wheel || m_control->hasFocus())
            return false;
        // Kept from the control and left unaccepted: the application hands it to the parents.
        event->ignore();
        return true;
    }

private:
    QWidget* m_control;
};

} // namespace

void wheelOnlyWhenFocused(QWidget* control)
{
    if (!control)
        return;
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelGuard(control));
}

} // namespace qf
