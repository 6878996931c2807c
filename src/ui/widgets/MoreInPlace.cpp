/*
 * Stacks a short view, a button and a hidden full view in one column, and swaps the short view for
 * the full one once.
 */
#include "ui/widgets/MoreInPlace.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qf {

MoreInPlace::MoreInPlace(QWidget* shortView, QWidget* fullView, const QString& label, QWidget* parent)
    : QWidget(parent), m_short(shortView), m_full(fullView), m_button(new QPushButton(label, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_short->setParent(this);
    m_full->setParent(this);
    m_full->hide();
    m_button->setFlat(true);
    m_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    column->addWidget(m_short);
    column->addWidget(m_button, 0, Qt::AlignLeading);
    column->addWidget(m_full);
    connect(m_button, &QPushButton::clicked, this, &MoreInPlace::expand);
}

void MoreInPlace::expand()
{
    // A second call must stop here, because the first one clears m_short and the lines below would
    // then go through a null pointer.
    if (m_expanded)
        return;
    m_expanded = true;
    m_short->hide();
    m_button->hide();
    m_full->show();
    // Freed after the click that asked for it has returned.
    m_short->deleteLater();
    m_short = nullptr;
}

} // namespace qf
