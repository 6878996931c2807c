/*
 * Draws a label that wraps between words or, when one piece is wider than the widget, puts the
 * whole text on one line and scales it down. shrinksAt() makes that decision for both
 * heightForWidth() and paintEvent(), so the height reserved and the drawing agree.
 */
#include "ui/widgets/fit/WholeWords.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include "ui/widgets/fit/TextFit.h"

namespace qf {

namespace {

double naturalWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

WholeWords::WholeWords(const QString& text, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool WholeWords::shrinksAt(double width) const
{
    return !fit::piecesFit(m_text, font(), 1, layoutDirection(), width);
}

double WholeWords::scaleAt(double width) const
{
    if (!shrinksAt(width))
        return 1;
    const double natural = naturalWidth(m_text, font());
    // Text 200 wide in 150 gives 0.75. Text without width cannot be divided by, so it keeps 1.
    return natural > 0 ? std::min(1.0, width / natural) : 1;
}

QSize WholeWords::sizeHint() const
{
    const QFontMetricsF fm(font());
    return {static_cast<int>(std::ceil(naturalWidth(m_text, font()))), static_cast<int>(std::ceil(fm.height()))};
}

QSize WholeWords::minimumSizeHint() const
{
    // Width 0 lets a parent squeeze the label, since it can shrink to fit.
    return {0, static_cast<int>(std::ceil(QFontMetricsF(font()).height()))};
}

int WholeWords::heightForWidth(int width) const
{
    const QFontMetricsF fm(font());
    // A shrunk label keeps the full height of one line; paintEvent() centres the smaller text in
    // it.
    if (shrinksAt(width))
        return static_cast<int>(std::ceil(fm.height()));
    // At least one line, so the label never reports a height of zero lines.
    const int lines = std::max(1, fit::wrappedLines(m_text, font(), 1, layoutDirection(), width));
    return static_cast<int>(std::ceil(lines * fm.lineSpacing()));
}

void WholeWords::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color.value_or(palette().color(foregroundRole())));
    const double width = this->width();
    if (!shrinksAt(width)) {
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        option.setTextDirection(layoutDirection());
        option.setAlignment(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading));
        painter.drawText(QRectF(rect()), m_text, option);
        return;
    }
    const double s = scaleAt(width);
    QFont f = font();
    painter.setFont(f);
    painter.save();
    const double h = QFontMetricsF(f).height() * s;
    const double natural = naturalWidth(m_text, f) * s;
    const double x = layoutDirection() == Qt::RightToLeft ? width - natural : 0;
    painter.translate(x, (height() - h) / 2);
    painter.scale(s, s);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    // The painter is scaled, so the rectangle is given in unscaled units, hence the divisions by
    // s; the extra 1 leaves room for rounding.
    painter.drawText(QRectF(0, 0, natural / s + 1, h / s), m_text, option);
    painter.restore();
}

void WholeWords::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace qf
