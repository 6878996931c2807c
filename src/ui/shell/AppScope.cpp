/*
 * Shows one child at a time in a layout without margins; a replaced child is deleted later, not at
 * once.
 */
#include "ui/shell/AppScope.h"

#include <QVBoxLayout>

namespace qf {

AppScope::AppScope(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void AppScope::setChild(QWidget* child)
{
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

} // namespace qf
