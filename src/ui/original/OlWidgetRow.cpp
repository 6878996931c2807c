/*
 * Measures a list row by its one widget and hides that widget at once when the row dies, deleting
 * it directly only when it has no parent.
 */
#include "ui/original/OlWidgetRow.h"

namespace qf {

OlWidgetRow::~OlWidgetRow()
{
    if (!m_widget)
        return;
    m_widget->hide();
    if (m_widget->parent())
        m_widget->deleteLater();
    else
        delete m_widget;
}

int OlWidgetRow::heightForWidth(int width)
{
    if (!m_widget)
        return 0;
    return m_widget->hasHeightForWidth() ? m_widget->heightForWidth(width) : m_widget->sizeHint().height();
}

} // namespace qf
