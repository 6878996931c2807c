/*
 * Shows option lines as checkable buttons and reports presses by chip key. setLines() is the only
 * way in: it compares the new lines with the stored ones, then either sets the checked states in
 * place or has build() make a whole new body. A press changes nothing in the stored lines; the
 * owner answers chipPressed with fresh lines, which also set each button's checked state again.
 */
#include "ui/search/SearchOptionsPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/widgets/controls/ThinScrollBars.h"
#include "ui/widgets/fit/FitLine.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

// The lines without their selection: the same shape is updated in place.
bool sameShape(const QList<OptionLine>& a, const QList<OptionLine>& b)
{
    if (a.size() != b.size())
        return false;
    // The sizes are compared before any chip is read, so the indexes of one list are valid in the
    // other.
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].label != b[i].label || a[i].chips.size() != b[i].chips.size() ||
            a[i].compact.size() != b[i].compact.size())
            return false;
        for (qsizetype j = 0; j < a[i].chips.size(); ++j) {
            if (a[i].chips[j].key != b[i].chips[j].key || a[i].chips[j].shortText != b[i].chips[j].shortText)
                return false;
        }
        for (qsizetype j = 0; j < a[i].compact.size(); ++j) {
            if (a[i].compact[j].shortText != b[i].compact[j].shortText)
                return false;
        }
    }
    return true;
}

} // namespace

SearchOptionsPanel::SearchOptionsPanel(QWidget* parent) : QScrollArea(parent), m_body(new QWidget)
{
    setObjectName(u"search-options-panel"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the width for the chips constant, whether or not the lines
    // need scrolling.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useThinScrollBars(this);
    setWidget(m_body);
}

void SearchOptionsPanel::setLines(const QList<OptionLine>& lines)
{
    // Must be compared before m_lines is overwritten, or nothing would ever look changed.
    const bool rebuild = !sameShape(lines, m_lines);
    m_lines = lines;
    if (rebuild) {
        build();
        return;
    }
    for (const OptionLine& line : m_lines) {
        for (const OptionChip& chip : line.chips + line.compact) {
            // A chip and its compact twin share a key and so an object name; searching by name
            // reaches both. setChecked() doesn't emit clicked(), so updating here sends no
            // chipPressed back. A click toggles the button by itself, and this puts it right if
            // the choice was refused.
            for (QToolButton* button : m_body->findChildren<QToolButton*>(chip.key))
                button->setChecked(chip.selected);
        }
    }
}

// Assembles the new body completely from m_lines before swapping it in, so the scroll area never
// holds a half-built one.
void SearchOptionsPanel::build()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    auto chipOf = [this](const OptionChip& chip) {
        auto* button = new QToolButton;
        button->setObjectName(chip.key);
        button->setText(chip.shortText);
        button->setCheckable(true);
        button->setChecked(chip.selected);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumHeight(32);
        if (chip.longText != chip.shortText)
            button->setToolTip(chip.longText);
        button->setAccessibleName(chip.longText);
        // Copied for the lambda, since `chip` refers into m_lines, which the next setLines()
        // replaces.
        const QString key = chip.key;
        connect(button, &QToolButton::clicked, this, [this, key] { Q_EMIT chipPressed(key); });
        return button;
    };
    for (const OptionLine& line : m_lines) {
        auto* row = new QWidget(body);
        row->setObjectName(line.key);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto* label = new QLabel(line.label, row);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(56);
        layout->addWidget(label, 0, (line.grid ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft);
        if (line.grid) {
            auto* grid = new QWidget(row);
            auto* cells = new QGridLayout(grid);
            cells->setContentsMargins(0, 0, 0, 0);
            cells->setSpacing(4);
            // For nine chips this is 2 rows and 5 columns, so index 7 lands in row 7 / 5 = 1,
            // column 7 % 5 = 2. An empty line gives 0 columns, but then the loop with the division
            // doesn't run.
            const auto [rows, columns] = bibleGrid(int(line.chips.size()));
            for (qsizetype i = 0; i < line.chips.size(); ++i) {
                QToolButton* button = chipOf(line.chips[i]);
                // Ignoring the text's width lets the equal column stretches alone decide, so long
                // and short labels get cells of the same size.
                button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                cells->addWidget(button, int(i) / columns, int(i) % columns);
            }
            for (int c = 0; c < columns; ++c)
                cells->setColumnStretch(c, 1);
            // Each row counts 32 for the button's minimum height and 4 for the spacing.
            row->setMinimumHeight(rows * 36);
            layout->addWidget(grid, 1);
        } else {
            QList<QWidget*> chips;
            for (const OptionChip& chip : line.chips)
                chips.append(chipOf(chip));
            QList<QWidget*> compact;
            for (const OptionChip& chip : line.compact)
                compact.append(chipOf(chip));
            auto* fit = new FitLine(chips, compact, 4, 0.8, row);
            fit->setObjectName(u"fit-"_s + line.key);
            row->setMinimumHeight(36);
            layout->addWidget(fit, 1);
        }
        column->addWidget(row);
    }
    column->addStretch();
    setWidget(body); // deletes the former body
    // The former body is gone now, and setLines() looks for its buttons under this pointer.
    m_body = body;
}

} // namespace qf
