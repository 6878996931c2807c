/*
 * Offers one choice in two child forms, a row of exclusive buttons and an upright radio list, and
 * shows the one that suits the current width. A resize places both at once and queues chooseForm()
 * for the next turn, which breaks the labels, swaps visibility and asks the parent for a new
 * layout. m_selected is shared: a pick in one form updates it and the other form before the
 * callback runs. This widget has no layout of its own, so place() must follow a change of size or
 * form.
 */
#include "ui/widgets/fit/FitSegments.h"

#include <cmath>

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTextLayout>
#include <QToolButton>

#include "ui/shell/Theme.h"
#include "ui/widgets/controls/ParentFont.h"
#include "ui/widgets/fit/FitMath.h"
#include "ui/widgets/fit/TextFit.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The label broken at word boundaries for a segment's room (segments never wrap by themselves).
QString brokenFor(const QString& label, const QFont& font, double room)
{
    QTextLayout layout(label, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line needs its width before the next createLine(), since that decides where the
        // following line starts. A room below 1 counts as 1. The space left at a break is trimmed:
        // "Every day", with room for one word, gives "Every" and "day".
        line.setLineWidth(std::max(1.0, room));
        lines.append(label.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

FitSegments::FitSegments(const QList<Choice>& choices, const QVariant& selected,
                         std::function<void(const QVariant&)> onChanged, QWidget* parent)
    : QWidget(parent), m_choices(choices), m_selected(selected), m_onChanged(std::move(onChanged)),
      m_segments(new QWidget(this)), m_group(new QButtonGroup(this))
{
    // Height follows width because the two forms differ in height; without the flag a parent
    // layout would not ask heightForWidth().
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* row = new QHBoxLayout(m_segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_group->setExclusive(true);
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        auto* button = new QToolButton(m_segments);
        button->setText(m_choices[i].label);
        button->setCheckable(true);
        button->setChecked(m_choices[i].value == m_selected);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        button->setEnabled(static_cast<bool>(m_onChanged));
        // Its style sheet would keep it out of the text size's changes.
        followParentFont(button, 1.0);
        // The group id is the index into m_choices, which the click handler relies on; m_buttons
        // keeps the same order.
        m_group->addButton(button, static_cast<int>(i));
        m_buttons.append(button);
        row->addWidget(button);
    }
    paintSegments();
    // idClicked comes from clicks, not from setChecked(), so bringing the forms into step cannot
    // loop back here. The callback runs last and finds both forms agreeing.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_onChanged || id < 0 || id >= m_choices.size())
            return;
        m_selected = m_choices[id].value;
        m_upright->setSelected(m_selected);
        m_onChanged(m_selected);
    });

    m_upright = new UprightChoices(m_choices, m_selected,
                                   m_onChanged ? std::function<void(const QVariant&)>([this](const QVariant& v) {
                                       m_selected = v;
                                       for (qsizetype i = 0; i < m_choices.size(); ++i)
                                           m_buttons[i]->setChecked(m_choices[i].value == v);
                                       m_onChanged(v);
                                   })
                                               : std::function<void(const QVariant&)>(),
                                   std::nullopt, this);
    m_upright->hide();
}

void FitSegments::setSelected(const QVariant& value)
{
    if (value == m_selected)
        return;
    m_selected = value;
    for (qsizetype i = 0; i < m_choices.size(); ++i)
        m_buttons[i]->setChecked(m_choices[i].value == value);
    m_upright->setSelected(value);
}

bool FitSegments::segmentsFitAt(double width) const
{
    QStringList labels;
    for (const Choice& c : m_choices)
        labels.append(c.label);
    return fit::segmentsFitBeside(labels, font(), m_textScale, layoutDirection(), width);
}

void FitSegments::setTextScale(double scale)
{
    m_textScale = scale;
    updateGeometry();
    chooseForm();
}

QSize FitSegments::sizeHint() const
{
    return m_segmentsShown ? m_segments->sizeHint() : m_upright->sizeHint();
}

QSize FitSegments::minimumSizeHint() const
{
    // Width 0 lets a parent squeeze this below the row's own minimum, which is how the upright
    // form gets its turn.
    return {0, m_segments->minimumSizeHint().height()};
}

int FitSegments::heightForWidth(int width) const
{
    // Answers for the width asked, not for the form now shown: a parent measures a new width
    // before chooseForm() has switched to it. The row's height counts the line breaks its labels
    // have at present, so chooseForm() calls updateGeometry() when they change.
    if (segmentsFitAt(width))
        return m_segments->sizeHint().height();
    return m_upright->heightForWidth(width);
}

void FitSegments::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
    // After this pass: showing and hiding children re-enters the parent's layout.
    m_choose.ask();
}

void FitSegments::paintSegments()
{
    // The chosen segment stands out in both themes: filled, with its own text colour, while the
    // others lie open inside the outline.
    const ThemeColors& colours = colorsOf(this);
    const QString rule = u"QToolButton { background: transparent; color: %1; border: 1px solid %2; padding: 4px 8px; }"
                         u"QToolButton:checked { background: %3; color: %4; font-weight: 600; }"
                         u"QToolButton:disabled { color: %5; }"
                         // A choice that cannot be changed now still says what is chosen.
                         u"QToolButton:checked:disabled { color: %6; }"_s;
    const QString sheet =
        rule.arg(colours.onSurface.name(), colours.outline.name(), colours.secondaryContainer.name(),
                 colours.onSecondaryContainer.name(), colours.outlineVariant.name(), colours.onSurfaceVariant.name());
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        // The rules added below come later and so override the shared border. Of three choices the
        // first gets round left corners, the last round right ones, and the second and third drop
        // their left border so neighbours share a single line. A lone choice is rounded on both
        // sides.
        QString own = sheet;
        if (i == 0)
            own += u"QToolButton { border-top-left-radius: 14px; border-bottom-left-radius: 14px; }"_s;
        if (i == m_buttons.size() - 1)
            own += u"QToolButton { border-top-right-radius: 14px; border-bottom-right-radius: 14px; }"_s;
        if (i > 0)
            own += u"QToolButton { border-left: none; }"_s;
        // Setting a style sheet restyles the button even when the text is the same, so equal
        // sheets are skipped.
        if (m_buttons[i]->styleSheet() != own)
            m_buttons[i]->setStyleSheet(own);
    }
}

void FitSegments::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        paintSegments();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void FitSegments::chooseForm()
{
    const bool segments = segmentsFitAt(width());
    if (segments) {
        const double room = fit::segmentRoom(static_cast<int>(m_choices.size()), width(), m_textScale);
        bool broken = false;
        for (qsizetype i = 0; i < m_choices.size(); ++i) {
            const QString text = brokenFor(m_choices[i].label, font(), room);
            // Compares with the text now on the button, so an unchanged break causes no new layout
            // request; otherwise each pass could ask for another.
            broken = broken || text != m_buttons[i]->text();
            m_buttons[i]->setText(text);
        }
        // Labels broken onto more lines make the row taller: the parent lays out again.
        if (broken) {
            updateGeometry();
            place();
        }
    }
    m_upright->setFixedChoiceWidth(width());
    if (segments != m_segmentsShown) {
        m_segmentsShown = segments;
        m_segments->setVisible(segments);
        m_upright->setVisible(!segments);
        updateGeometry();
    }
    place();
}

void FitSegments::place()
{
    // Both forms are placed, hidden or not, each at its own height from the top rather than
    // stretched to this widget's height.
    m_segments->setGeometry(0, 0, width(), m_segments->sizeHint().height());
    m_upright->setGeometry(0, 0, width(), m_upright->heightForWidth(width()));
}

} // namespace qf
