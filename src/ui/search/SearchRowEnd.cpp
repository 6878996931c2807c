#include "ui/search/SearchRowEnd.h"

#include <QEvent>
#include <QGridLayout>
#include <QTimer>
#include <QToolButton>

namespace qf {

namespace {

constexpr int kHeldMs = 500;

} // namespace

SearchRowEnd::SearchRowEnd(const QList<QWidget*>& boxes, QToolButton* hide, QToolButton* help, QWidget* parent)
    : QWidget(parent), m_hide(hide), m_help(help), m_held(new QTimer(this))
{
    // Both buttons share one cell; only one shows at a time.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    hide->setParent(this);
    help->setParent(this);
    // Pressing it must not take the focus first: it belongs to the boxes.
    hide->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(hide, 0, 0, Qt::AlignCenter);
    layout->addWidget(help, 0, 0, Qt::AlignCenter);
    // The hidden help button keeps its size, so the row does not jump while it is held.
    QSizePolicy keep = help->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    help->setSizePolicy(keep);
    m_held->setSingleShot(true);
    m_held->setInterval(kHeldMs);
    connect(m_held, &QTimer::timeout, this, &SearchRowEnd::show);
    for (QWidget* box : boxes) {
        m_boxes.append(box);
        box->installEventFilter(this);
    }
    m_typing = anyFocused();
    show();
}

void SearchRowEnd::setSwap(bool swap)
{
    if (swap == m_swap)
        return;
    m_swap = swap;
    m_held->stop();
    show();
}

bool SearchRowEnd::holding() const
{
    return m_held->isActive();
}

QSize SearchRowEnd::sizeHint() const
{
    return m_help->sizeHint().expandedTo(m_hide->sizeHint());
}

bool SearchRowEnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        QTimer::singleShot(0, this, &SearchRowEnd::focusChanged);
    return QWidget::eventFilter(watched, event);
}

bool SearchRowEnd::anyFocused() const
{
    for (const QPointer<QWidget>& box : m_boxes) {
        if (box && box->hasFocus())
            return true;
    }
    return false;
}

void SearchRowEnd::focusChanged()
{
    const bool now = anyFocused();
    if (now == m_typing)
        return;
    if (now || !m_swap)
        m_held->stop();
    else
        m_held->start();
    m_typing = now;
    show();
}

void SearchRowEnd::show()
{
    const bool hideShown = m_swap && m_typing;
    m_hide->setVisible(hideShown);
    m_help->setVisible(!hideShown && !(m_swap && m_held->isActive()));
}

} // namespace qf
