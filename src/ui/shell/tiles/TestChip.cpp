/*
 * Paints a small badge and keeps it pinned to the top end corner of its host widget. The badge is
 * a plain child outside any layout, so it watches the host's resize events and places itself again
 * after each one. Size and painting use the same font helper, so the plate fits its text.
 */
#include "ui/shell/tiles/TestChip.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QFont chipFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(8);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

} // namespace

TestChip::TestChip(QWidget* host) : QWidget(host)
{
    setObjectName(u"test-chip"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The host must not be null: it is used here and again in place().
    host->installEventFilter(this);
    place();
}

void TestChip::setDistances(int top, int end)
{
    m_top = top;
    m_end = end;
    place();
}

QSize TestChip::sizeHint() const
{
    const QFontMetrics metrics(chipFont(font()));
    return {metrics.horizontalAdvance(u"TEST"_s) + 8, 10};
}

bool TestChip::isTestSite(const QString& address)
{
    // An address without a scheme is parsed as a path with no host, so it gives false.
    return QUrl(address).host().startsWith(u"test."_s);
}

void TestChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    const QRectF r = rect();
    const double c = radius::badge;
    // The top corners are square. The bottom ones are curves that use the corner itself as control
    // point and start c pixels away from it.
    plate.moveTo(r.topLeft());
    plate.lineTo(r.topRight());
    plate.lineTo(r.right(), r.bottom() - c);
    plate.quadTo(r.bottomRight(), QPointF(r.right() - c, r.bottom()));
    plate.lineTo(r.left() + c, r.bottom());
    plate.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - c));
    plate.closeSubpath();
    painter.fillPath(plate, colorsOf(this).testBadge);
    painter.setFont(chipFont(font()));
    painter.setPen(colorsOf(this).testBadgeText);
    painter.drawText(rect(), Qt::AlignCenter, u"TEST"_s);
}

bool TestChip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The event is only observed; the host still receives it.
    return QWidget::eventFilter(watched, event);
}

void TestChip::place()
{
    QWidget* host = parentWidget();
    const QSize size = sizeHint();
    // With a host 400 wide, an end distance of 4 and a badge 30 wide, x is 366; in a right-to-left
    // layout it is 4.
    const int x = layoutDirection() == Qt::RightToLeft ? m_end : host->width() - m_end - size.width();
    setGeometry(x, m_top, size.width(), size.height());
    // Brings the badge back above siblings added since the last placement.
    raise();
}

} // namespace qf
