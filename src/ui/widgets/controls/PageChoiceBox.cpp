#include "ui/widgets/controls/PageChoiceBox.h"

#include <QWheelEvent>

namespace qf {

PageChoiceBox::PageChoiceBox(QWidget* parent) : QComboBox(parent)
{
    // The default wheel focus would take the focus on the first turn of the wheel.
    setFocusPolicy(Qt::StrongFocus);
}

void PageChoiceBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        // Ignored, the wheel goes on to the page around.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace qf
