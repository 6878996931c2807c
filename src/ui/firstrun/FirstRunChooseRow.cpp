/*
 * Draws a language row as a radio button whose checked state mirrors a choice kept outside it. The
 * owner hears of a tap through the button's clicked signal and answers with setChosen(), which
 * sets both the focus policy and the mark. Painting reads that checked state together with hover,
 * focus and layout direction, so the row needs no separate flag for being chosen.
 */
#include "ui/firstrun/FirstRunChooseRow.h"

#include <QPainter>

#include "ui/firstrun/FirstRunRowLook.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kMark = 20;
constexpr int kHeight = 56;

} // namespace

FirstRunChooseRow::FirstRunChooseRow(const QString& code, const QString& name, QWidget* parent)
    : QAbstractButton(parent), m_code(code)
{
    setObjectName(u"first-run-lang-"_s + code);
    setUpFirstRunRow(this, name, code);
    setAutoExclusive(false);     // the model decides; a tap only asks
    setFocusPolicy(Qt::NoFocus); // until chosen: the page's Up and Down keys choose
}

void FirstRunChooseRow::setChosen(bool chosen)
{
    // A tap checks the row before the model answers, so the focus policy cannot wait for a change.
    setFocusPolicy(chosen ? Qt::StrongFocus : Qt::NoFocus);
    if (chosen == isChecked())
        return;
    setChecked(chosen);
    update();
}

QSize FirstRunChooseRow::sizeHint() const
{
    // Three page spacings: before the mark, between mark and name, and after the name.
    return {QFontMetrics(font()).horizontalAdvance(text()) + kMark + 3 * spacing::page, kHeight};
}

void FirstRunChooseRow::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isChecked() || underMouse()) {
        QColor fill = colors.secondaryContainer;
        if (!isChecked())
            fill.setAlphaF(0.45);
        fillFirstRunRow(painter, this, fill);
    }
    if (hasFocus())
        ringFirstRunRow(painter, this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int markX = rtl ? width() - spacing::page - kMark : spacing::page;
    const QRectF mark(markX, (height() - kMark) / 2.0, kMark, kMark);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(isChecked() ? colors.primary : colors.outline, 2));
    // The pen is 2 wide and reaches 1 beyond its path, so an 18 wide circle just fills the 20 wide
    // mark. The dot below is 10 wide.
    painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primary);
        painter.drawEllipse(mark.adjusted(5, 5, -5, -5));
    }
    const int textStart = spacing::page + kMark + spacing::page;
    const QRect textBox = rtl ? QRect(spacing::page, 0, width() - textStart - spacing::page, height())
                              : QRect(textStart, 0, width() - textStart - spacing::page, height());
    painter.setPen(isChecked() ? colors.onSecondaryContainer : colors.onSurface);
    painter.setFont(font());
    // AlignAbsolute keeps left and right as written; without it a right-to-left painter would swap
    // the side already picked here.
    painter.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, text());
}

} // namespace qf
