/*
 * Draws one bookmark as a button and tells a tap from a hold. A press starts a timer: if it runs
 * out, held is emitted while the button is still down, and the click that follows is swallowed;
 * otherwise the click becomes tapped. The look comes from outside through setLook, and sizeHint
 * and paintEvent use the same font and measures so that the text fits the space asked for.
 */
#include "ui/reader/bookmarks/BookmarkChip.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/text/TextScale.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kHoldMs = 500;
constexpr int kHeight = 44;
constexpr int kMinWidth = 48;
constexpr int kPadding = 12;
constexpr int kIcon = 16;
constexpr int kIconGap = 4;
constexpr double kFontSize = 12.5;
constexpr double kActiveBorder = 2.5;

} // namespace

BookmarkChip::BookmarkChip(qint64 id, QWidget* parent) : QAbstractButton(parent), m_id(id), m_hold(new QTimer(this))
{
    setObjectName(u"bm-chip-"_s + QString::number(id));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_hold->setSingleShot(true);
    m_hold->setInterval(kHoldMs);
    connect(m_hold, &QTimer::timeout, this, [this] {
        m_held = true;
        Q_EMIT held(m_id);
    });
    // Cleared at each press, so an earlier hold cannot swallow a later tap.
    connect(this, &QAbstractButton::pressed, this, [this] {
        m_held = false;
        m_hold->start();
    });
    // Qt emits released before clicked, and also when the pointer is dragged off the button, so
    // leaving the chip ends the wait for a hold.
    connect(this, &QAbstractButton::released, m_hold, &QTimer::stop);
    // A click after a hold is the end of the hold, not a tap; the checked look follows the state.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Qt has already toggled the checkable button by now, so the state is put back.
        setChecked(m_active);
        if (!m_held)
            Q_EMIT tapped(m_id);
    });
}

void BookmarkChip::setLook(const QString& text, const BookmarkColors& colors, const QColor& border, bool active)
{
    // Compared before the old text and state are overwritten below.
    const bool resized = text != this->text() || active != m_active;
    setText(text);
    m_colors = colors;
    m_border = border;
    m_active = active;
    setChecked(active);
    // The named child exists only while the chip is active, so the state can be found by object
    // name; painting does not use it.
    if (active && !m_activeMark) {
        m_activeMark = new QObject(this);
        m_activeMark->setObjectName(u"bm-chip-on-"_s + QString::number(m_id));
    } else if (!active && m_activeMark) {
        delete m_activeMark;
        m_activeMark = nullptr;
    }
    // Tells the layout to ask for sizeHint again, as the icon adds 16 + 4 = 20 to an active chip.
    if (resized)
        updateGeometry();
    update();
}

QFont BookmarkChip::chipFont() const
{
    QFont font = this->font();
    // At factor 1 the 12.5 rounds to 13, at 1.5 the 18.75 to 19. The floor of 1 is there because
    // Qt rejects a pixel size of zero or less.
    font.setPixelSize(std::max(1, int(std::lround(kFontSize * appTextFactorOf(this)))));
    font.setWeight(m_active ? QFont::Bold : QFont::Medium);
    return font;
}

QSize BookmarkChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    // A text 20 wide gives 44 and is raised to the minimum of 48; one 30 wide gives 54, or 74 when
    // active.
    double width = 2 * kPadding + metrics.horizontalAdvance(text());
    if (m_active)
        width += kIcon + kIconGap;
    return {std::max(kMinWidth, int(std::ceil(width))), kHeight};
}

QSize BookmarkChip::minimumSizeHint() const
{
    return sizeHint();
}

void BookmarkChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the pen's width, 1.25 or 0.5, keeps the whole border inside the widget.
    const double inset = m_active ? kActiveBorder / 2 : 0.5;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(box, radius::box, radius::box);
    painter.fillPath(path, m_colors.fill);
    QColor edge = m_active ? m_border : m_colors.accent;
    if (!m_active)
        edge.setAlphaF(0.7);
    painter.setPen(QPen(edge, m_active ? kActiveBorder : 1));
    painter.drawPath(path);
    if (hasFocus()) {
        painter.setPen(QPen(m_border, 1, Qt::DotLine));
        painter.drawRoundedRect(box.adjusted(3, 3, -3, -3), radius::box - 2, radius::box - 2);
    }

    QRectF content = QRectF(rect()).adjusted(kPadding, 0, -kPadding, 0);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (m_active) {
        const QPixmap icon = readerIcon(ReaderIcon::BookmarkFilled, m_colors.onFill, kIcon).pixmap(kIcon, kIcon);
        // In a right-to-left layout the icon sits at the right, and the text gives up its room on
        // that side.
        const double x = rtl ? content.right() - kIcon : content.left();
        painter.drawPixmap(QPointF(x, (height() - kIcon) / 2.0), icon);
        if (rtl)
            content.setRight(content.right() - kIcon - kIconGap);
        else
            content.setLeft(content.left() + kIcon + kIconGap);
    }
    painter.setFont(chipFont());
    painter.setPen(m_colors.onFill);
    // Shortened to what padding and icon leave, in case the chip is narrower than its hint.
    const QString shown = QFontMetricsF(chipFont()).elidedText(text(), Qt::ElideRight, content.width());
    painter.drawText(content, int(Qt::AlignVCenter | Qt::AlignHCenter) | Qt::TextSingleLine, shown);
}

} // namespace qf
