/*
 * Shows one history row as a widget with a foreign control at its end. Height, size hints and
 * painting go through planAt(), which plans the content afresh from the present fonts, so no
 * stored layout can go stale. The trailing control takes no part in that plan beyond its size
 * hint: it narrows the text, may raise the row's height, and is placed again at each resize.
 */
#include "ui/history/rows/HistoryPlainRow.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>

#include "ui/history/rows/HistoryIcons.h"
#include "ui/history/rows/HistoryRowDelegate.h"
#include "ui/shell/Theme.h"
#include "ui/shell/text/TextScale.h"

namespace qf {

namespace {

// What the plan keeps at the end of a plain row for one control: the button's width and the pad.
constexpr int kPlanEnd = 48 + 4;
// The gap between the control and the row's right edge; planAt() and placeTrailing() must use the
// same one.
constexpr int kEndPad = 4;

} // namespace

HistoryPlainRow::HistoryPlainRow(HistoryRowContent content, QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)), m_trailing(trailing)
{
    // These two override what the caller put in `content`: the row is planned as plain and draws
    // no end mark of its own.
    m_content.plain = true;
    m_content.trailing = HistoryTrailing::Nothing;
    // The row becomes the control's parent and so deletes it with itself.
    if (m_trailing)
        m_trailing->setParent(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

HistoryRowFonts HistoryPlainRow::fonts() const
{
    HistoryRowFonts fonts = HistoryRowFonts::from(font(), appTextFactorOf(this));
    // Just the title takes the line's own font families; the note stays in the widget's font.
    if (m_content.titleStyle && !m_content.titleStyle->families.isEmpty()) {
        fonts.title.setFamilies(m_content.titleStyle->families);
        fonts.titleBase.setFamilies(m_content.titleStyle->families);
    }
    return fonts;
}

HistoryRowPlan HistoryPlainRow::planAt(int width) const
{
    // The text keeps clear of the whole trailing control, however wide it is.
    const int trailing = m_trailing ? m_trailing->sizeHint().width() + kEndPad : 0;
    // The plan already leaves 52 at the end, so only the excess is taken off. A control 48 wide
    // needs 52 and costs nothing; one 100 wide needs 104, so a row of 400 is planned at 348.
    // Without a control the difference is negative and counts as 0.
    const int planned = std::max(0, width - std::max(0, trailing - kPlanEnd));
    HistoryRowPlan plan = planHistoryRow(m_content, fonts(), planned, 0, {});
    // Callers see the row's real width again, not the narrowed one used for wrapping.
    plan.width = width;
    return plan;
}

int HistoryPlainRow::heightForWidth(int width) const
{
    const int trailing = m_trailing ? m_trailing->sizeHint().height() : 0;
    return std::max(planAt(width).height, trailing);
}

QSize HistoryPlainRow::sizeHint() const
{
    // A row still narrower than 320 is measured at 320, so that a narrow start does not wrap the
    // title into a needlessly tall hint.
    const int width = std::max(this->width(), 320);
    return {width, heightForWidth(width)};
}

QSize HistoryPlainRow::minimumSizeHint() const
{
    return {m_trailing ? m_trailing->sizeHint().width() + kPlanEnd : kPlanEnd, heightForWidth(width())};
}

void HistoryPlainRow::placeTrailing()
{
    if (!m_trailing)
        return;
    const QSize size = m_trailing->sizeHint();
    m_trailing->setGeometry(width() - kEndPad - size.width(), (height() - size.height()) / 2, size.width(),
                            size.height());
}

void HistoryPlainRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTrailing();
}

void HistoryPlainRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Other line heights change heightForWidth(), and the layout asks again only when told.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void HistoryPlainRow::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    const HistoryRowFonts rowFonts = fonts();
    const HistoryRowPlan rowPlan = planAt(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill comes before the painter is shifted, so it covers the full row. Current wins over
    // selected when both are set.
    if (m_content.current)
        painter.fillRect(rect(),
                         colors.secondaryContainer.isValid() ? colors.secondaryContainer : colors.primaryContainer);
    else if (m_content.selected)
        painter.fillRect(rect(), colors.primaryContainer);
    // Centred in the row's own height, which the trailing control may make taller than the plan.
    painter.translate(0, (height() - rowPlan.height) / 2);
    historyKindIcon(m_content.kind, m_content.lit() ? colors.primary : colors.onSurfaceVariant, 24)
        .paint(&painter, rowPlan.icon.toAlignedRect());
    painter.setPen(colors.onSurface);
    drawHistoryLines(&painter, rowPlan.title, rowPlan.titleRect, rowFonts.title, false);
    painter.setPen(colors.onSurfaceVariant);
    drawHistoryLines(&painter, rowPlan.note, rowPlan.noteRect, rowFonts.lang, false);
}

} // namespace qf
