/*
 * Sizes and paints a search button: a magnifier in a rounded box, with a text beside it if there
 * is one. widthFor gives the width both to the constructor, which fixes the size, and to the
 * header's plan, so the plan and the real button agree.
 */
#include "ui/pickers/PickerMagnifier.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"

namespace qf {

namespace {

constexpr int kHeight = 44;
constexpr int kIcon = 22;

} // namespace

double PickerMagnifier::widthFor(const TrailMeasure& measure, const std::optional<QString>& text, const QFont& font)
{
    if (!text || text->isEmpty())
        return kHeight;
    // 38 is the 6 before the icon, its 22, the 2 after it and the 8 at the end, as paintEvent lays
    // them out: a text 50 wide gives 88, one 4 wide stays at 44.
    return std::max<double>(kHeight, PlaceTrail::textWidth(measure, *text, font) + 38);
}

PickerMagnifier::PickerMagnifier(const QString& tooltip, std::optional<QString> text, const QFont& font,
                                 std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), m_text(std::move(text)), m_font(PlaceTrail::bold(font)),
      m_width(int(std::ceil(widthFor(TrailMeasure{}, m_text, font))))
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFixedSize(m_width, kHeight);
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [tap = std::move(onTap)] { tap(); });
}

QSize PickerMagnifier::sizeHint() const
{
    return {m_width, kHeight};
}

void PickerMagnifier::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius::box, radius::box);
    // Keyboard focus shows through the same faint tint as hovering.
    if (underMouse() || isDown() || hasFocus()) {
        QColor over = colors.primary;
        over.setAlphaF(isDown() ? 0.16f : 0.08f);
        painter.fillPath(box, over);
    }
    painter.setPen(colors.outline);
    painter.drawPath(box);
    const QPixmap icon = shellIcon(ShellIcon::Search, colors.primary, kIcon).pixmap(kIcon, kIcon);
    const int top = (height() - kIcon) / 2;
    if (!m_text || m_text->isEmpty()) {
        painter.drawPixmap((width() - kIcon) / 2, top, icon);
        return;
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // At a width of 88, right to left, the icon starts at 60 and the text takes 8 to 58; left to
    // right they start at 6 and 30.
    painter.drawPixmap(rtl ? width() - 6 - kIcon : 6, top, icon);
    painter.setFont(m_font);
    painter.setPen(colors.primary);
    const QRect text = rtl ? QRect(8, 0, width() - 8 - 6 - kIcon - 2, height())
                           : QRect(6 + kIcon + 2, 0, width() - 6 - kIcon - 2 - 8, height());
    painter.drawText(text, int(Qt::AlignVCenter | Qt::AlignLeading) | Qt::TextSingleLine, *m_text);
}

} // namespace qf
