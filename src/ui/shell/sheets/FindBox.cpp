/*
 * A line edit that lays its own clear button over its right end and places it again on each
 * resize. A change of text drives both the button's visibility and the caller's callback, so
 * clearing by the button takes the same path as typing.
 */
#include "ui/shell/sheets/FindBox.h"

#include <QAction>
#include <QToolButton>

#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/Typing.h"
#include "ui/widgets/controls/ParentFont.h"

using namespace Qt::StringLiterals;

namespace qf {

FindBox::FindBox(const QString& hint, const QIcon& icon, const QString& clearKey, const QString& clearTip,
                 std::function<void(const QString&)> changed, QWidget* parent)
    : QLineEdit(parent), m_clear(new QToolButton(this))
{
    setPlaceholderText(hint);
    addAction(icon, QLineEdit::LeadingPosition);
    m_clear->setObjectName(clearKey);
    m_clear->setToolTip(clearTip);
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->setIcon(shellIcon(ShellIcon::Close, colorsOf(this).onSurfaceVariant, 16));
    m_clear->hide();
    // Keeps the text from running under the clear button.
    setTextMargins(0, 0, 24, 0);
    setStyleSheet(
        u"QLineEdit { border: 1px solid palette(mid); border-radius: %1px; padding: 4px; }"_s.arg(radius::field));
    // A widget with a style sheet of its own is left out when its parent's font changes.
    followParentFont(this, 1.0);
    connect(this, &QLineEdit::textChanged, this, [this, changed](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        if (changed)
            changed(text);
    });
    connect(m_clear, &QToolButton::clicked, this, [this] { clear(); });
    connect(this, &QLineEdit::returnPressed, this, [] { hideKeyboard(); });
}

void FindBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeClear();
}

void FindBox::placeClear()
{
    // A field 200 wide and 30 high gets a 24 pixel button at x 172, y 3; at height 20 the button
    // shrinks to 16, with 2 pixels above and below.
    const int side = std::min(height() - 4, 24);
    m_clear->setGeometry(width() - side - 4, (height() - side) / 2, side, side);
}

} // namespace qf
