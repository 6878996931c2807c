/*
 * Makes the chips, headings, copy buttons and chip rows that several views share, and empties the
 * layouts that held them. Colours arrive in two ways: makeChip, the headings and the copy icon
 * take them from the theme when made and keep them, while the shared chip sheet names palette
 * roles and so follows a later change. Views that use the first kind have to build their widgets
 * again to show new colours.
 */
#include "ui/verse/VerseChips.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "ui/pickers/ChipWrap.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

QIcon copyIcon(const QColor& color, int size)
{
    // Twice the pixels at a ratio of 2, so the icon stays sharp on dense screens while the
    // painting below still counts from 0 to `size`.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.6));
    // The shapes are given on a grid of 24. At size 18 a unit is 0.75, so the front sheet starts
    // at 6 and is 9 wide.
    const double unit = size / 24.0;
    painter.drawRoundedRect(QRectF(8 * unit, 8 * unit, 12 * unit, 13 * unit), 2 * unit, 2 * unit);
    // Of the sheet behind, just the left and top edges are drawn, as the front one would cover the
    // rest.
    painter.drawPolyline(
        QPolygonF({QPointF(5 * unit, 16 * unit), QPointF(5 * unit, 4 * unit), QPointF(15 * unit, 4 * unit)}));
    return QIcon(pixmap);
}

QPushButton* makeChip(const QString& label, bool switchable, bool on, QWidget* parent)
{
    auto* chip = new QPushButton(label, parent);
    chip->setCheckable(switchable);
    chip->setChecked(switchable && on);
    chip->setCursor(Qt::PointingHandCursor);
    const ThemeColors& colours = colorsOf(parent);
    // The first two arg() calls fill %1 and %2; the last fills %3 to %6 in one pass, with %5 in
    // both its places.
    chip->setStyleSheet(
        u"QPushButton { border: 1px solid %1; border-radius: %2px; padding: 4px 10px;"
        " background: transparent; color: %3; }"
        " QPushButton:hover { background: %4; }"
        " QPushButton:checked { background: %5; color: %6; border-color: %5; }"_s
            .arg(colours.outlineVariant.name(QColor::HexArgb))
            .arg(radius::box)
            .arg(colours.onSurface.name(QColor::HexArgb), colours.surfaceContainer.name(QColor::HexArgb),
                 colours.primaryContainer.name(QColor::HexArgb), colours.onPrimaryContainer.name(QColor::HexArgb)));
    return chip;
}

namespace {

// A focused chip keeps its size: border and padding add up to 5 down (1 + 4, then 2 + 3) and 11
// across (1 + 10, then 2 + 9). The focus rule must stay last, as it has the same weight as the
// checked rule and wins by its place.
const QString& chipSheet()
{
    // Mid is the outline, Midlight the outline's lighter variant, Highlight the primary colour.
    static const QString sheet =
        u"QAbstractButton { border: 1px solid palette(midlight); border-radius: %1px; padding: 4px 10px;"
        " background: transparent; color: palette(button-text); }"
        " QAbstractButton:hover { background: palette(button); }"
        " QAbstractButton:checked { background: palette(highlight); color: palette(highlighted-text);"
        " border-color: palette(highlight); }"
        // The focus ring is drawn in the text colour, two wide, so that it also shows round a chosen chip.
        " QAbstractButton:focus { border: 2px solid palette(button-text); padding: 3px 9px; }"_s.arg(radius::box);
    return sheet;
}

} // namespace

void setChipLook(QAbstractButton* chip)
{
    chip->setStyleSheet(chipSheet());
}

void setChipsLook(QWidget* holder)
{
    // The selector names QAbstractButton, so the sheet reaches push and tool buttons at any depth
    // below the holder.
    holder->setStyleSheet(chipSheet());
}

QLabel* makeHeading(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    // Keeps a title with angle brackets from being read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colorsOf(parent).primary);
    label->setPalette(palette);
    label->setContentsMargins(0, spacing::page, 0, spacing::tiny);
    return label;
}

QLabel* makeSmallTitle(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setWeight(QFont::Medium);
    label->setFont(font);
    return label;
}

QToolButton* makeCopyButton(const QString& tooltip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(copyIcon(colorsOf(parent).onSurfaceVariant, 18));
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    // The button has an icon and no text, so a screen reader needs this name to announce it.
    button->setAccessibleName(tooltip);
    return button;
}

QWidget* makeChipRow(int gap, QWidget* parent)
{
    auto* row = new QWidget(parent);
    // Given the row as parent, the wrap becomes its layout; callers add their chips through
    // row->layout().
    auto* wrap = new ChipWrap(gap, row);
    wrap->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    row->setSizePolicy(policy);
    return row;
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, since the call may come from a click on a widget
            // being cleared. Until then the old widget would still be seen, so it is hidden at
            // once.
            widget->hide();
            widget->deleteLater();
        }
        // A nested layout is its own item: it is emptied first, then deleted below. What lies
        // inside a widget goes with that widget.
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

} // namespace qf
