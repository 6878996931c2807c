#include "ui/shell/PageStack.h"

#include <QApplication>
#include <QKeyEvent>

#include "ui/shell/HomeShell.h"

using namespace Qt::StringLiterals;

namespace qf {

PageStack::PageStack(QWidget* first, QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(u"page-stack"_s);
    addWidget(first);
}

PageStack* PageStack::of(QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<PageStack*>(w))
            return stack;
        if (auto* shell = qobject_cast<HomeShell*>(w))
            return shell->shownStack();
    }
    return nullptr;
}

void PageStack::push(QWidget* page)
{
    m_focusBefore.append(QApplication::focusWidget());
    addWidget(page);
    setCurrentWidget(page);
    // The hidden page loses the focus; the new one takes it so its keys (and Esc) reach it.
    if (isVisible())
        page->setFocus(Qt::OtherFocusReason);
    Q_EMIT depthChanged(count());
}

void PageStack::replaceTop(QWidget* page)
{
    if (!canPop()) {
        push(page);
        return;
    }
    QWidget* top = widget(count() - 1);
    addWidget(page);
    setCurrentWidget(page);
    removeWidget(top);
    top->deleteLater();
    if (isVisible())
        page->setFocus(Qt::OtherFocusReason);
}

bool PageStack::pop()
{
    if (!canPop())
        return false;
    QWidget* top = widget(count() - 1);
    const QWidget* focused = QApplication::focusWidget();
    const bool focusOnTop = focused && (focused == top || top->isAncestorOf(focused));
    const QPointer<QWidget> before = m_focusBefore.isEmpty() ? nullptr : m_focusBefore.takeLast();
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
    // Dropping the focused page would hand the focus to the window's first control (the rail):
    // it goes back to the page below instead, where the reader left it.
    if (focusOnTop && isVisible()) {
        QWidget* below = currentWidget();
        QWidget* target = before && before->isVisible() && below->isAncestorOf(before) ? before.data() : below;
        target->setFocus(Qt::OtherFocusReason);
    }
    Q_EMIT depthChanged(count());
    return true;
}

void PageStack::popToFirst()
{
    while (pop()) {
    }
}

void PageStack::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && pop()) {
        event->accept();
        return;
    }
    QStackedWidget::keyPressEvent(event);
}

} // namespace qf
