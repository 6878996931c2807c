/*
 * Lays out a heading, a scrolled content widget and a row of action buttons in one of two
 * arrangements, chosen once in the constructor from the size of the parent's window. The choice is
 * kept in m_full and also names the dialog object, so a later resize of that window does not
 * change the form. Both arrangements use the same widgets and differ in their order and margins.
 */
#include "ui/shell/sheets/TextBoxDialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/shell/Theme.h"
#include "ui/shell/WindowRules.h"

using namespace Qt::StringLiterals;

namespace qf {

bool TextBoxDialog::fullWindow(const QSize& window)
{
    // Both comparisons are strict: 800 by 499 gives the full form, while 800 by 500 and a square
    // 400 by 400 do not.
    return window.height() < 500 && window.width() > window.height();
}

TextBoxDialog::TextBoxDialog(const QString& title, QWidget* content, QList<QAbstractButton*> actions, QWidget* parent)
    : QDialog(parent)
{
    const QSize window = windowSizeOf(parent).toSize();
    m_full = fullWindow(window);
    setObjectName(m_full ? u"text-box-dialog-page"_s : u"text-box-dialog"_s);
    setWindowTitle(title);
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    heading->setFont(big);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Needs no parent here: setWidget below hands it to the scroll area, and content becomes its
    // child through the layout.
    auto* holder = new QWidget;
    auto* inner = new QVBoxLayout(holder);
    inner->addWidget(content);
    scroll->setWidget(holder);
    auto* column = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(spacing::small);
    if (m_full) {
        // One top row: the title takes the free width, the actions follow it.
        setWindowFlag(Qt::FramelessWindowHint);
        column->setContentsMargins(0, 0, 0, 0);
        // Ignoring the title's own width keeps a long title from widening the row; it gets what
        // the actions leave.
        heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        buttons->setContentsMargins(spacing::page, spacing::small, spacing::small, 0);
        buttons->addWidget(heading, 1);
        for (QAbstractButton* action : actions)
            buttons->addWidget(action);
        column->addLayout(buttons);
        inner->setContentsMargins(spacing::page, spacing::tiny, spacing::page, spacing::small);
        column->addWidget(scroll, 1);
        if (QWidget* top = parent ? parent->window() : nullptr)
            setGeometry(QRect(top->mapToGlobal(QPoint()), top->size()));
    } else {
        inner->setContentsMargins(0, 0, 0, 0);
        column->addWidget(heading);
        column->addWidget(scroll, 1);
        buttons->addStretch(1);
        for (QAbstractButton* action : actions)
            buttons->addWidget(action);
        column->addLayout(buttons);
    }
}

} // namespace qf
