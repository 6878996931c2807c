/*
 * Draws a thin progress bar and places it in a page that shares a stacked layout with a blank
 * widget. A single-shot timer and the signals of packs and reading all lead to follow, which reads
 * the carried install anew and picks one of the two. The page is chosen as soon as a byte total is
 * known, an install runs or the delay has passed.
 */
#include "ui/shell/start/StartWaiting.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "state/StateServices.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

StartBar::StartBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"start-bar"_s);
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Clamps before comparing, so 1.2 after 1.0 causes no repaint. update only schedules the painting;
// paintEvent reads m_fraction when it runs.
void StartBar::setFraction(double fraction)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    update();
}

QSize StartBar::sizeHint() const
{
    return {360, 4};
}

void StartBar::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(rect(), radius::bar, radius::bar);
    painter.fillPath(track, colors.surfaceContainerHighest);
    const double filled = width() * m_fraction;
    QRectF part(0, 0, filled, height());
    // In a right-to-left layout the filled part grows from the right edge: at 360 wide and 0.25 it
    // covers 270 to 360.
    if (layoutDirection() == Qt::RightToLeft)
        part.moveRight(width());
    // Clipping to the track gives the filled part the track's rounded corners, while its inner
    // edge stays straight.
    painter.setClipPath(track);
    painter.fillRect(part, colors.primary);
}

StartWaiting::StartWaiting(const Packs& packs, const Reading& reading, const StateServices& texts, int delayMs,
                           QWidget* parent)
    : QWidget(parent), m_packs(packs), m_texts(texts), m_stack(new QStackedLayout(this)), m_quiet(new QWidget(this)),
      m_page(new QWidget(this)), m_name(new QLabel(m_page)), m_bar(new StartBar(m_page)), m_line(new QLabel(m_page)),
      m_delay(new QTimer(this))
{
    setObjectName(u"start-waiting"_s);
    m_quiet->setObjectName(u"start-quiet"_s);
    m_name->setObjectName(u"start-name"_s);
    m_line->setObjectName(u"start-line"_s);
    for (QLabel* label : {m_name, m_line}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    QFont headline = m_name->font();
    headline.setPointSizeF(headline.pointSizeF() * 2);
    m_name->setFont(headline);

    auto* column = new QWidget(m_page);
    // The same width as StartBar's size hint, so the bar can fill the column, and a long name
    // wraps instead of widening it.
    column->setMaximumWidth(360);
    auto* inner = new QVBoxLayout(column);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addWidget(m_name);
    inner->addSpacing(20);
    inner->addWidget(m_bar);
    inner->addSpacing(spacing::medium);
    inner->addWidget(m_line);
    auto* outer = new QVBoxLayout(m_page);
    outer->setContentsMargins(spacing::start, spacing::start, spacing::start, spacing::start);
    outer->addStretch(1);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    m_stack->addWidget(m_quiet);
    m_stack->addWidget(m_page);
    m_delay->setSingleShot(true);
    connect(m_delay, &QTimer::timeout, this, [this] {
        m_delayPassed = true;
        follow();
    });
    m_delay->start(delayMs);
    connect(&packs, &Packs::carriedInstallChanged, this, &StartWaiting::follow);
    // The texts' language.
    connect(&packs, &Packs::packsChanged, this, &StartWaiting::follow);
    connect(&reading, &Reading::languagesChanged, this, &StartWaiting::follow);
    // Even a delay of 0 passes through the event loop first, so this call still picks the blank
    // widget unless an install is known.
    follow();
}

void StartWaiting::follow()
{
    const CarriedInstall carried = m_packs.carriedInstall();
    const qint64 total = carried.bytesTotal;
    const bool preparing = carried.installing;
    // m_delayPassed does not go back to false, so after the delay the blank widget does not
    // return.
    if (total <= 0 && !preparing && !m_delayPassed) {
        m_stack->setCurrentWidget(m_quiet);
        return;
    }
    // The casts avoid integer division: 30 of 120 bytes gives 0.25, not 0. Without a total the bar
    // stands still at 0.35, which also avoids dividing by zero.
    m_bar->setFraction(total > 0 ? double(carried.bytesDone) / double(total) : 0.35);
    m_name->setText(m_texts.t(u"app.name"_s));
    m_line->setText(m_texts.t(preparing ? u"app.base_preparing"_s : u"app.start_opening"_s));
    m_stack->setCurrentWidget(m_page);
}

} // namespace qf
