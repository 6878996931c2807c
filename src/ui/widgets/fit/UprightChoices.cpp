/*
 * Builds a column of radio rows with thin dividers and paints one rounded outline and the chosen
 * row's tint behind them. A click on a row is passed to its radio, the button group turns it into
 * an index, and picked() stores the value, refreshes the rows and then calls the callback.
 * setSelected() joins that path at markSelected(), so it reports nothing.
 */
#include "ui/widgets/fit/UprightChoices.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/widgets/fit/WholeWords.h"

namespace qf {

namespace {

// One radio row; a press anywhere on it picks its radio. The panel paints its background.
class ChoiceRow : public QWidget
{
public:
    ChoiceRow(QRadioButton* radio, QWidget* parent) : QWidget(parent), m_radio(radio) {}

protected:
    // Accepting the left press makes this row the one that receives the release; presses of other
    // buttons go on to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Releasing outside the row cancels the pick. click() rather than setChecked() is needed,
        // as it makes the group emit idClicked.
        if (isEnabled() && rect().contains(event->position().toPoint()))
            m_radio->click();
        event->accept();
    }

private:
    QRadioButton* m_radio;
};

QColor outlineColor(const QWidget* w)
{
    if (w->isEnabled())
        return w->palette().color(QPalette::WindowText);
    QColor c = w->palette().color(QPalette::Text);
    c.setAlphaF(0.12f);
    return c;
}

} // namespace

UprightChoices::UprightChoices(const QList<Choice>& choices, const QVariant& selected,
                               std::function<void(const QVariant&)> onChanged, std::optional<double> width,
                               QWidget* parent)
    : QWidget(parent), m_choices(choices), m_selected(selected), m_onChanged(std::move(onChanged)), m_width(width),
      m_group(new QButtonGroup(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Disabling the whole widget also disables the rows and radios added below.
    setEnabled(static_cast<bool>(m_onChanged));
    m_group->setExclusive(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        if (i > 0) {
            auto* divider = new QFrame(this);
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
            QPalette p = divider->palette();
            p.setColor(QPalette::Window, palette().color(QPalette::Mid));
            divider->setPalette(p);
            column->addWidget(divider);
        }
        auto* radio = new QRadioButton();
        auto* row = new ChoiceRow(radio, this);
        radio->setParent(row);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 12, 6);
        line->setSpacing(8);
        line->addWidget(radio, 0, Qt::AlignVCenter);
        line->addWidget(new WholeWords(m_choices[i].label, std::nullopt, row), 1);
        // The id is the index in m_choices; picked() and markSelected() look choices up by it.
        m_group->addButton(radio, static_cast<int>(i));
        m_rows.append(row);
        column->addWidget(row);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { picked(id); });
    markSelected();
}

void UprightChoices::setSelected(const QVariant& value)
{
    m_selected = value;
    markSelected();
}

void UprightChoices::setFixedChoiceWidth(std::optional<double> width)
{
    m_width = width;
    updateGeometry();
}

QSize UprightChoices::sizeHint() const
{
    QSize s = QWidget::sizeHint();
    if (m_width)
        s.setWidth(static_cast<int>(*m_width));
    return s;
}

void UprightChoices::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The half pixel inset centres the 1 wide pen on whole pixels: at width 100 the path runs from
    // 0.5 to 99.5 and the stroke covers 0 to 1 and 99 to 100.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        if (!(m_choices[i].value == m_selected))
            continue;
        // No theme colours yet: the highlight, softened, stands for the secondary container.
        QColor c = palette().color(QPalette::Highlight);
        c.setAlphaF(0.25f);
        QPainterPath row;
        row.addRect(QRectF(m_rows[i]->geometry()));
        // The first and last rows reach into the rounded corners, so the tint is cut to the
        // outline.
        painter.fillPath(row.intersected(outline), c);
    }
    painter.setPen(QPen(outlineColor(this), 1));
    painter.drawPath(outline);
}

void UprightChoices::picked(int index)
{
    if (index < 0 || index >= m_choices.size() || !m_onChanged)
        return;
    const QVariant value = m_choices[index].value;
    if (!value.isValid())
        return;
    m_selected = value;
    markSelected();
    // Called last, so a callback that reads selected() gets the new value. Picking the chosen row
    // again calls it again.
    m_onChanged(value);
}

void UprightChoices::markSelected()
{
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        const bool chosen = m_choices[i].value == m_selected;
        // setChecked() emits no click, so picked() is not entered again.
        if (auto* radio = m_group->button(static_cast<int>(i)))
            radio->setChecked(chosen);
    }
    update();
}

} // namespace qf
