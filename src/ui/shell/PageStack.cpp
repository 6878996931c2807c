#include "ui/shell/PageStack.h"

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
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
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
