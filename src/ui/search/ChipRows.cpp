/*
 * Builds rows of chips in one of two shapes. A narrow window gets WrapChips, a layout that breaks
 * the chips onto lines, or CappedRows when the number of lines is limited; a wide one gets
 * SidewaysChips, a scroll area with a single line. Callers make the chips first, for instance with
 * compactChip, and hand them to chipRow or cappedChipRow, which choose the shape from `narrow`
 * once, so a window that changes between the two needs a new row.
 */
#include "ui/search/ChipRows.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "ui/widgets/controls/ThinScrollBars.h"
#include "ui/widgets/fit/CappedRows.h"
#include "ui/widgets/fit/ItemListLayout.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

constexpr int kChipGap = 4;
constexpr int kLineGap = 2;

// Chips on lines of their natural widths, each line from the leading edge as the other rows.
class WrapChips : public ItemListLayout
{
public:
    explicit WrapChips(QWidget* parent) : ItemListLayout(parent) {}

    // The preferred size is that of all chips on one line with gaps between them, before any
    // wrapping.
    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (QLayoutItem* item : items()) {
            width += (width > 0 ? kChipGap : 0) + item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        return {width, height};
    }
    // The widest single minimum is enough, because each chip can stand on a line of its own. A sum
    // of the widths here would keep the row from getting narrow enough to wrap.
    QSize minimumSize() const override
    {
        QSize size;
        for (QLayoutItem* item : items())
            size = size.expandedTo(item->minimumSize());
        return size;
    }

protected:
    int measureHeight(int width) const override { return run(QRect(0, 0, width, 0), false); }
    void place(const QRect& rect) override { run(rect, true); }

private:
    // Measures and places with the same line breaking, so the height reported for a width is the
    // height the chips then take. First the chips are dealt onto lines, then the lines are
    // stacked; the return value is the total height, 0 without chips.
    int run(const QRect& rect, bool placing) const
    {
        QList<QList<QLayoutItem*>> lines(1);
        QList<int> widths(1, 0);
        for (QLayoutItem* item : items()) {
            const int w = std::min(rect.width(), item->sizeHint().width());
            // At width 100, chips of 40, 50 and 30 give 40, then 40 + 4 + 50 = 94, then 128, so
            // the third starts a new line. A chip wider than the row is cut to its width and never
            // leaves an empty line before it.
            if (!lines.last().isEmpty() && widths.last() + kChipGap + w > rect.width()) {
                lines.append(QList<QLayoutItem*>());
                widths.append(0);
            }
            widths.last() += (lines.last().isEmpty() ? 0 : kChipGap) + w;
            lines.last().append(item);
        }
        int y = rect.y();
        for (qsizetype l = 0; l < lines.size(); ++l) {
            int height = 0;
            for (QLayoutItem* item : lines[l])
                height = std::max(height, item->sizeHint().height());
            if (placing) {
                const bool mirrored = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
                // In a right-to-left layout x is the right edge of the next chip and moves left.
                // QRect::right() is the last pixel inside the rectangle, so the edge is one
                // further.
                int x = mirrored ? rect.right() + 1 : rect.x();
                for (QLayoutItem* item : lines[l]) {
                    const QSize s(std::min(rect.width(), item->sizeHint().width()), item->sizeHint().height());
                    const int left = mirrored ? x - s.width() : x;
                    // Chips lower than the tallest on their line are centred vertically in it.
                    item->setGeometry(QRect(QPoint(left, y + (height - s.height()) / 2), s));
                    x += mirrored ? -(s.width() + kChipGap) : s.width() + kChipGap;
                }
            }
            y += height + (l + 1 < lines.size() ? kLineGap : 0);
        }
        return y - rect.y();
    }
};

// One line that scrolls sideways; as high as its chips.
class SidewaysChips : public QScrollArea
{
public:
    explicit SidewaysChips(const QList<QWidget*>& chips, QWidget* parent) : QScrollArea(parent)
    {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kChipGap);
        for (QWidget* chip : chips)
            layout->addWidget(chip);
        // The line is stretched to the viewport when that is wider; this takes up the spare width
        // so that the chips stay together at the leading edge.
        layout->addStretch();
        setWidget(line);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        useThinScrollBars(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Tab goes to the chips themselves; the row scrolls to the one that has the focus.
        setFocusPolicy(Qt::NoFocus);
    }

    // The height grows by the scroll bar only when the chips are wider than the viewport is now,
    // so the bar does not cover them. With the fixed vertical policy this hint is the height the
    // row gets.
    QSize sizeHint() const override
    {
        const int bar =
            widget()->sizeHint().width() > viewport()->width() ? horizontalScrollBar()->sizeHint().height() : 0;
        return {widget()->sizeHint().width(), widget()->sizeHint().height() + bar};
    }
};

} // namespace

QWidget* compactChip(const QString& text, const QString& key, QWidget* parent)
{
    auto* chip = new QToolButton(parent);
    chip->setObjectName(key);
    chip->setText(text);
    chip->setToolButtonStyle(Qt::ToolButtonTextOnly);
    chip->setCursor(Qt::PointingHandCursor);
    return chip;
}

QWidget* chipRow(const QList<QWidget*>& chips, bool narrow, QWidget* parent)
{
    if (!narrow)
        return new SidewaysChips(chips, parent);
    auto* row = new QWidget(parent);
    auto* layout = new WrapChips(row);
    for (QWidget* chip : chips)
        layout->addWidget(chip);
    // The height depends on the width: a narrower row needs more lines.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    row->setSizePolicy(policy);
    return row;
}

QWidget* cappedChipRow(const QString& key, const QList<QWidget*>& chips, bool narrow, const QString& moreText,
                       std::function<void()> openAll, QWidget* parent)
{
    // One sideways line needs no cap, so `key`, `moreText` and `openAll` go unused on a wide
    // window.
    if (!narrow)
        return chipRow(chips, narrow, parent);
    auto* rows = new CappedRows(
        chips,
        [key, moreText, openAll](int hidden, QWidget* owner) {
            // With "More" as the text and 7 hidden chips it reads "More (7)". compactChip returns
            // a plain QWidget pointer, and the cast gives back the tool button whose clicked
            // signal is needed.
            auto* more = qobject_cast<QToolButton*>(
                compactChip(moreText + u" ("_s + QString::number(hidden) + u')', u"more-"_s + key, owner));
            QObject::connect(more, &QToolButton::clicked, owner, [openAll] { openAll(); });
            return more;
        },
        parent);
    rows->setObjectName(u"capped-"_s + key);
    return rows;
}

} // namespace qf
