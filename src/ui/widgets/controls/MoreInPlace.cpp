/*
 * A column holds the short view and the button, and expand() replaces both, once, by the full
 * view. That view is either given at construction and kept hidden in the column, or made by the
 * stored maker at the first expand().
 */
#include "ui/widgets/controls/MoreInPlace.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qf {

MoreInPlace::MoreInPlace(QWidget* shortView, QWidget* fullView, const QString& label, QWidget* parent)
    : MoreInPlace([shortView](QWidget*) { return shortView; }, ViewMaker(), label, parent)
{
    // The delegated constructor got an empty maker; with m_full set here, expand() only has to
    // show it.
    m_full = fullView;
    addFull();
}

MoreInPlace::MoreInPlace(const ViewMaker& makeShort, ViewMaker makeFull, const QString& label, QWidget* parent)
    : QWidget(parent), m_makeFull(std::move(makeFull))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_short = makeShort(this);
    // Adopts a view whose maker ignored its argument, as the first constructor's does.
    m_short->setParent(this);
    // Made after the short view, so that Tab reaches the button after what that view holds.
    m_button = new QPushButton(label, this);
    m_button->setFlat(true);
    m_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    column->addWidget(m_short);
    column->addWidget(m_button, 0, Qt::AlignLeading);
    connect(m_button, &QPushButton::clicked, this, &MoreInPlace::expand);
}

void MoreInPlace::addFull()
{
    m_full->setParent(this);
    m_full->hide();
    layout()->addWidget(m_full);
}

void MoreInPlace::expand()
{
    // m_short is null after the first run, so a second one has to stop here.
    if (m_expanded)
        return;
    if (!m_full && m_makeFull) {
        m_full = m_makeFull(this);
        addFull();
    }
    m_expanded = true;
    m_short->hide();
    // Hidden but not freed, since button() still hands out the pointer.
    m_button->hide();
    if (m_full)
        m_full->show();
    // Freed after the click that asked for it has returned.
    m_short->deleteLater();
    m_short = nullptr;
}

} // namespace qf
