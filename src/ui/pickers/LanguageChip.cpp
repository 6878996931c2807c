/*
 * Draws a choice as a button painted by hand: the fill, a hover or focus tint, the outline, an
 * optional numbered circle and the label, in that order. sizeHint() and paintEvent() share the
 * same pixel constants, so a change to the spacing in one must be matched in the other.
 */
#include "ui/pickers/LanguageChip.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "ui/shell/Theme.h"

namespace qf {

namespace {

constexpr int kHeight = 32;
constexpr int kSide = 12;
constexpr int kBadge = 20;

} // namespace

// The column is kept only for a selected chip, so measuring and painting need to test m_column
// alone.
LanguageChip::LanguageChip(const QString& label, bool selected, std::optional<int> column, QWidget* parent)
    : QAbstractButton(parent), m_selected(selected), m_column(selected ? column : std::nullopt)
{
    setText(label);
    setAccessibleName(label);
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LanguageChip::sizeHint() const
{
    const double advance = QFontMetricsF(font()).horizontalAdvance(text());
    const int badge = m_column ? kBadge + 6 : 0;
    // The advance is rounded up so the label isn't cut: a text 50.2 wide with a circle gives 51 +
    // 24 + 26 = 101.
    return {int(std::ceil(advance)) + 2 * kSide + badge,
            std::max(kHeight, int(std::ceil(QFontMetricsF(font()).height())) + 12)};
}

void LanguageChip::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius::box, radius::box);
    if (m_selected)
        painter.fillPath(box, colors.secondaryContainer);
    if (underMouse() || hasFocus()) {
        QColor over = colors.onSurface;
        over.setAlphaF(0.08f);
        painter.fillPath(box, over);
    }
    painter.setPen(m_selected ? colors.secondaryContainer : colors.outline);
    painter.drawPath(box);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRect text = rect().adjusted(kSide, 0, -kSide, 0);
    if (m_column) {
        const int x = rtl ? width() - 6 - kBadge : 6;
        const QRectF circle(x, (height() - kBadge) / 2.0, kBadge, kBadge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primary);
        painter.drawEllipse(circle);
        QFont small = font();
        small.setPixelSize(12);
        painter.setFont(small);
        painter.setPen(colors.onPrimary);
        painter.drawText(circle, Qt::AlignCenter, QString::number(*m_column));
        // The shift is 20 + 6 - 12 + 6 = 20, which starts the label at 12 + 20 = 32, six pixels
        // past the circle's end at 26. Right to left, the same shift is taken from the right edge.
        text = rtl ? text.adjusted(0, 0, -(kBadge + 6 - kSide + 6), 0) : text.adjusted(kBadge + 6 - kSide + 6, 0, 0, 0);
    }
    painter.setFont(font());
    painter.setPen(m_selected ? colors.onSecondaryContainer : colors.onSurface);
    painter.drawText(text, int(Qt::AlignVCenter | Qt::AlignLeading) | Qt::TextSingleLine, this->text());
}

} // namespace qf
