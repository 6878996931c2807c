/*
 * Builds the buttons and labels of the listening controls with their look and keyboard handling
 * already set. Both button makers finish with pressOnEnter, which hangs an event filter on the
 * button that turns a plain Return or Enter into a click. A parent passed in owns the widget, and
 * each button owns its filter, so the filter goes when the button does.
 */
#include "ui/audio/AudioButtons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "ui/widgets/controls/ParentFont.h"

namespace qf {

namespace {

class EnterPresses : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
                // A disabled button lets the key pass on as usual. For an enabled one, returning
                // true ends the event here, so the button does not also handle it.
                if (auto* button = qobject_cast<QAbstractButton*>(watched); button && button->isEnabled()) {
                    button->click();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void pressOnEnter(QAbstractButton* button)
{
    // Key events go to the widget with the focus, so the button has to accept it, by Tab as well
    // as by click.
    button->setFocusPolicy(Qt::StrongFocus);
    button->installEventFilter(new EnterPresses(button));
}

QPushButton* outlinedButton(const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(key);
    button->setMinimumHeight(44);
    button->setIconSize(QSize(22, 22));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setCursor(Qt::PointingHandCursor);
    pressOnEnter(button);
    return button;
}

QToolButton* compactButton(const QIcon& icon, const QString& tip, const QString& key, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    pressOnEnter(button);
    return button;
}

QLabel* smallText(const QString& text, const QString& key, QWidget* parent, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    followParentFont(label, 0.88);
    if (color.isValid()) {
        QPalette palette = label->palette();
        // Sets the colour for all palette groups, so a disabled label keeps it too.
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

} // namespace qf
