/*
 * An application-wide event filter turns a plain Enter or Return on the focused push or tool
 * button into a click and swallows the key. The filter is a child of `owner`, and Qt drops it when
 * it is destroyed.
 */
#include "ui/widgets/controls/EnterPresses.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace qf {

namespace {

class EnterPresses : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad carries KeypadModifier, so that one is masked out; Ctrl+Enter and
        // the like pass through.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // A key that a child let pass reaches its parents too: only the focused button acts.
        if (!button || !button->hasFocus() || !button->isEnabled())
            return false;
        if (auto* push = qobject_cast<QPushButton*>(button); push && (push->autoDefault() || push->isDefault()))
            return false;
        if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
            return false;
        // The repeats of a held key are swallowed without a click, so one press clicks once.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void enterPressesFocusedButtons(QObject* owner)
{
    if (qApp && owner)
        qApp->installEventFilter(new EnterPresses(owner));
}

} // namespace qf
