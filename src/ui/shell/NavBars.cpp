/*
 * Lays out one NavButton for each entry, in a row for the bar or a column for the rail, and marks
 * the chosen one. A click only emits chosen(); the mark moves when setSelected() is called with
 * the new index. Since the choice can decide which label shows, setSelected() applies the label
 * mode again. Icons are renewed when the palette changes, and the rail's width is measured again
 * for new labels or a new font.
 */
#include "ui/shell/NavBars.h"

#include <algorithm>

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "ui/shell/NavButton.h"
#include "ui/shell/Theme.h"

namespace qf {

NavStrip::NavStrip(const QList<NavEntry>& entries, bool vertical, const QString& keyPrefix, QWidget* parent)
    : QWidget(parent), m_entries(entries), m_vertical(vertical)
{
    QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    layout->setContentsMargins(vertical ? 0 : spacing::tiny, spacing::tiny, vertical ? 0 : spacing::tiny,
                               vertical ? spacing::tiny : 0);
    layout->setSpacing(vertical ? spacing::tiny : 0);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        auto* button = new NavButton(QIcon(), QIcon(), this);
        button->setObjectName(keyPrefix + QString::number(i));
        const int index = int(i);
        connect(button, &NavButton::clicked, this, [this, index] {
            // The button's own toggling is undone: the state decides what is chosen.
            setSelected(m_selected);
            Q_EMIT chosen(index);
        });
        // Equal stretch shares the bar's width among its buttons; in the rail they take no
        // stretch, and the one added after the loop keeps them at the top.
        layout->addWidget(button, vertical ? 0 : 1);
        m_buttons.append(button);
    }
    if (vertical) {
        layout->addStretch(1);
        setFixedWidth(spacing::railWidth);
    } else {
        setFixedHeight(spacing::navBarHeight + spacing::small);
    }
    // paintEvent() fills the whole strip itself, so Qt's own background fill is not needed.
    setAutoFillBackground(false);
    refreshIcons();
}

void NavStrip::setLabels(const QStringList& labels)
{
    // Stops at the shorter list: surplus labels are ignored, and buttons without a new label keep
    // their old one.
    for (qsizetype i = 0; i < m_buttons.size() && i < labels.size(); ++i)
        m_buttons[i]->setLabel(labels[i]);
    fitRailWidth();
}

void NavStrip::fitRailWidth()
{
    if (!m_vertical)
        return;
    // The rail keeps its width until a label (in the chosen one's heavier weight) needs more, as
    // with large text: the labels are cut short otherwise.
    int widest = 0;
    for (const NavButton* button : m_buttons) {
        QFont bold = button->font();
        bold.setWeight(QFont::DemiBold);
        widest = std::max(widest, QFontMetrics(bold).horizontalAdvance(button->label()));
    }
    // With a usual width of 80 and a tiny spacing of 4, a widest label of 90 gives 94, while one
    // of 60 leaves the rail at 80.
    const int wanted = std::max(spacing::railWidth, widest + spacing::tiny);
    if (width() != wanted || minimumWidth() != wanted)
        setFixedWidth(wanted);
}

void NavStrip::setSelected(std::optional<int> index)
{
    m_selected = index;
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(index && *index == i);
    // No plan is passed, so in the bar the label sizes return to 0, the widget's own font, until
    // setLabelMode() is called with a plan again.
    setLabelMode(m_allLabels, m_anyLabel);
}

void NavStrip::setLabelMode(bool allLabels, bool anyLabel, std::optional<BarLabelPlan> plan)
{
    m_allLabels = allLabels;
    m_anyLabel = anyLabel;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        const bool chosen = m_selected && *m_selected == i;
        // anyLabel false hides all labels, whatever allLabels says; otherwise the chosen button's
        // label shows, and the others' only with allLabels.
        m_buttons[i]->setLabelShown(anyLabel && (allLabels || chosen));
        if (plan)
            m_buttons[i]->setLabelSize(chosen ? plan->selectedSize : plan->otherSize);
        else if (!m_vertical)
            m_buttons[i]->setLabelSize(0);
    }
}

void NavStrip::refreshIcons()
{
    const ThemeColors& colors = colorsOf(this);
    for (qsizetype i = 0; i < m_buttons.size() && i < m_entries.size(); ++i)
        m_buttons[i]->setIcons(shellIcon(m_entries[i].icon, colors.onSurfaceVariant),
                               shellIcon(m_entries[i].selectedIcon, colors.onSecondaryContainer));
}

void NavStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshIcons();
    if (event->type() == QEvent::FontChange)
        fitRailWidth();
}

void NavStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colorsOf(this).surfaceContainer);
}

} // namespace qf
