/*
 * Paints a checkable button by hand: an icon over a rounded pill, with an optional label below.
 * The setters store their values and ask for a repaint, and also for a new layout where the size
 * hint may change. sizeHint() and paintEvent() both take the font from labelFont(), so the space
 * asked for matches the text drawn. Hover and keyboard focus are kept as flags for the next paint.
 */
#include "ui/shell/NavButton.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/shell/Theme.h"

namespace qf {

namespace {

constexpr int kPillWidth = 56;
constexpr int kPillHeight = 32;
constexpr int kIconSize = 24;

} // namespace

NavButton::NavButton(QIcon icon, QIcon selectedIcon, QWidget* parent)
    : QAbstractButton(parent), m_icon(std::move(icon)), m_selectedIcon(std::move(selectedIcon))
{
    setCheckable(true);
    // The owner decides which button is checked, and may leave none checked.
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    // Reached with the Tab key only; a mouse click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void NavButton::setLabel(const QString& label)
{
    setText(label);
    setToolTip(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

void NavButton::setIcons(QIcon icon, QIcon selectedIcon)
{
    m_icon = std::move(icon);
    m_selectedIcon = std::move(selectedIcon);
    update();
}

void NavButton::setLabelShown(bool shown)
{
    // The strip applies its label mode to every button on each selection, so unchanged values must
    // not cause a new layout.
    if (shown == m_labelShown)
        return;
    m_labelShown = shown;
    updateGeometry();
    update();
}

void NavButton::setLabelSize(double pixels)
{
    if (pixels == m_labelSize)
        return;
    m_labelSize = pixels;
    updateGeometry();
    update();
}

QFont NavButton::labelFont() const
{
    QFont f = font();
    // Rounded to the nearest pixel, so 11.5 gives 12; at least 1, because Qt refuses a pixel size
    // of 0.
    if (m_labelSize > 0)
        f.setPixelSize(std::max(1, int(m_labelSize + 0.5)));
    f.setWeight(isChecked() ? QFont::DemiBold : QFont::Medium);
    return f;
}

QSize NavButton::sizeHint() const
{
    // A font 16 high adds 20, for a total height of 32 + 20 + 12 = 64; without the label it is 44.
    const int labelHeight = m_labelShown ? QFontMetrics(labelFont()).height() + 4 : 0;
    return {kPillWidth + 16, kPillHeight + labelHeight + 12};
}

QSize NavButton::minimumSizeHint() const
{
    return {24, kPillHeight};
}

void NavButton::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    const bool withLabel = m_labelShown && !text().isEmpty();
    const int labelHeight = withLabel ? metrics.height() + 4 : 0;
    const int pillWidth = std::min(kPillWidth, width() - 4);
    // Centres pill and label together: 64 high with a 20 high label part gives 6. When the height
    // is too small, drawing starts at 0 and the label is cut off, not the pill.
    const int top = std::max(0, (height() - kPillHeight - labelHeight) / 2);
    const QRectF pill((width() - pillWidth) / 2.0, top, pillWidth, kPillHeight);
    const bool keyFocus = m_keyFocus && hasFocus();
    if (isChecked() || m_hover || keyFocus) {
        QColor fill = isChecked() ? colors.secondaryContainer : colors.onSurface;
        // The chosen pill stays opaque; otherwise it is a faint tint, stronger for keyboard focus,
        // which wins over hover.
        if (!isChecked())
            fill.setAlpha(keyFocus ? 40 : 20);
        QPainterPath path;
        path.addRoundedRect(pill, radius::indicator, radius::indicator);
        painter.fillPath(path, fill);
    }
    const QIcon& icon = isChecked() ? m_selectedIcon : m_icon;
    const QRect iconRect(int(pill.center().x() - kIconSize / 2.0), int(pill.center().y() - kIconSize / 2.0), kIconSize,
                         kIconSize);
    icon.paint(&painter, iconRect);
    if (withLabel) {
        painter.setFont(font);
        painter.setPen(isChecked() ? colors.onSurface : colors.onSurfaceVariant);
        // The gap of 4 is the one counted in labelHeight, so the two must change together.
        const QRect labelRect(0, int(pill.bottom()) + 4, width(), metrics.height());
        painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         metrics.elidedText(text(), Qt::ElideRight, width()));
    }
}

void NavButton::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void NavButton::focusInEvent(QFocusEvent* event)
{
    // Set before the base handler, which asks for the repaint. Focus gained in another way, such
    // as from code, leaves the pill unmarked.
    m_keyFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void NavButton::focusOutEvent(QFocusEvent* event)
{
    m_keyFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void NavButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace qf
