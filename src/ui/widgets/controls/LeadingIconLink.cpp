/*
 * Paints a flat push button by hand: the shade first, then the icon, then the label, placed from
 * contentsRect() so that they start at the leading edge. sizeHint() and paintEvent() have to count
 * the icon width and kGap alike, or the label could be cut short at its preferred width.
 */
#include "ui/widgets/controls/LeadingIconLink.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>

#include "ui/shell/Theme.h"

namespace qf {

namespace {

constexpr int kMinSide = 48;
constexpr int kGap = spacing::small;

} // namespace

LeadingIconLink::LeadingIconLink(const QString& label, QWidget* parent) : QPushButton(label, parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // Has Qt repaint as the pointer enters or leaves, which the underMouse() shade depends on.
    setAttribute(Qt::WA_Hover);
    // Maximum lets a layout narrow the button below its hint, down to minimumSizeHint(), but not
    // widen it; a label that no longer fits is elided.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize LeadingIconLink::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + kGap;
    // A trailing gap as wide as the one after the icon, so the shade does not end at the last letter.
    const int width = iconWidth + fontMetrics().horizontalAdvance(text()) + kGap + margins.left() + margins.right();
    const int height = std::max({kMinSide, fontMetrics().height() + 2 * spacing::tiny, iconSize().height()}) +
                       margins.top() + margins.bottom();
    return {std::max(kMinSide, width), height};
}

QSize LeadingIconLink::minimumSizeHint() const
{
    return {kMinSide, sizeHint().height()};
}

void LeadingIconLink::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || hasFocus() || underMouse()) {
        QColor shade = colors.primary;
        // A press outranks focus and focus outranks hover, so a focused button under the pointer
        // gets 0.12.
        shade.setAlphaF(isDown() ? 0.18 : hasFocus() ? 0.12 : 0.06);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(rect(), radius::field, radius::field);
    }
    const QRect box = contentsRect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int textStart = box.left();
    int textEnd = box.right();
    if (!icon().isNull()) {
        const QSize side = iconSize();
        // QRect::right() is the last column inside the box, hence the + 1: a box 100 wide from 0
        // has right() 99 and puts an icon 20 wide at 80.
        const int x = rtl ? box.right() + 1 - side.width() : box.left();
        const QRect iconBox(x, box.top() + (box.height() - side.height()) / 2, side.width(), side.height());
        icon().paint(&painter, iconBox, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        if (rtl)
            textEnd = iconBox.left() - kGap - 1;
        else
            textStart = iconBox.right() + 1 + kGap;
    }
    // A box too narrow for the icon and gap would give a negative width, so the text then gets
    // none.
    const QRect textBox(textStart, box.top(), std::max(0, textEnd - textStart + 1), box.height());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width());
    // The side was already chosen from `rtl`; AlignAbsolute keeps Qt from mirroring it a second
    // time.
    painter.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, shown);
}

void LeadingIconLink::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace qf
