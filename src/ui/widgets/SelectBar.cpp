/*
 * Builds a selection bar of two rows: a done button, a status text and select-all and clear
 * buttons above, copy buttons and caller-made extras below. The bar holds no selection itself; it
 * asks a bound status function and redraws from the answer in refresh(). Clicks in the upper row
 * go through run(), which performs the bound action and then refreshes. Both groups of buttons sit
 * in a wrapping layout, so a narrow bar grows taller instead of wider.
 */
#include "ui/widgets/SelectBar.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/widgets/ItemListLayout.h"
#include "ui/widgets/TextFit.h"

namespace qf {

namespace {

// The status text: at most two lines, cut with an ellipsis; text() keeps the whole text.
class StatusLabel : public QLabel
{
public:
    explicit StatusLabel(QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }

    // Answered here and not through the size policy, because the bar later gives the label a fresh
    // policy without the height-for-width flag.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Counts at least one line, so an empty text still keeps the height of one line.
        const auto lines =
            static_cast<double>(std::max<qsizetype>(1, fit::elidedLines(text(), font(), width, 2).size()));
        return static_cast<int>(std::ceil(lines * QFontMetricsF(font()).lineSpacing()));
    }
    // Zero width lets the row squeeze the text as far as it needs; painting then cuts it with an
    // ellipsis.
    QSize minimumSizeHint() const override { return {0, QFontMetrics(font()).height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QStringList lines = fit::elidedLines(text(), font(), width(), 2);
        const QFontMetricsF fm(font());
        // Centres the block of lines vertically, then adds the ascent because drawText takes the
        // baseline and not the top of the line.
        double y = (height() - static_cast<double>(lines.size()) * fm.lineSpacing()) / 2 + fm.ascent();
        for (const QString& line : lines) {
            const double x = layoutDirection() == Qt::RightToLeft ? width() - fm.horizontalAdvance(line) : 0;
            painter.drawText(QPointF(x, y), line);
            y += fm.lineSpacing();
        }
    }
};

// Lines of widgets that wrap when narrow, aligned to the end side (AlignRight) or centred.
class WrapLine : public ItemListLayout
{
public:
    // The alignment is tested only for AlignHCenter; another value puts the spare room before the
    // line, so it ends at the end side.
    WrapLine(QWidget* parent, int spacing, int lineSpacing, Qt::Alignment lineAlign)
        : ItemListLayout(parent, SetDefaultConstraint), m_spacing(spacing), m_lineSpacing(lineSpacing),
          m_align(lineAlign)
    {
    }

    Qt::Orientations expandingDirections() const override { return {}; }
    // Measured each time, without the cache: hidden items drop out of the lines.
    int heightForWidth(int width) const override { return measureHeight(width); }
    // The preferred size puts the visible items on a single line: widths 50 and 60 with spacing 8
    // give 118, and the tallest item sets the height.
    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (QLayoutItem* item : items()) {
            if (item->isEmpty())
                continue;
            width += (width > 0 ? m_spacing : 0) + item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        return {width, height};
    }
    QSize minimumSize() const override
    {
        // The widest single item is enough, since wrapping can give an item a line of its own.
        QSize s;
        for (QLayoutItem* item : items())
            if (!item->isEmpty())
                s = s.expandedTo(item->minimumSize());
        return s;
    }

protected:
    int measureHeight(int width) const override { return run(QRect(0, 0, width, 0), false); }
    void place(const QRect& rect) override { run(rect, true); }

private:
    // Measuring and placing share this one pass so that the reported height matches the geometry.
    // It first breaks the items into lines by their preferred widths, then walks the lines to add
    // up heights and, when placing, to set positions. Returns the height used.
    int run(const QRect& rect, bool placing) const
    {
        QList<QList<QLayoutItem*>> lines(1);
        QList<int> widths(1, 0);
        for (QLayoutItem* item : items()) {
            if (item->isEmpty())
                continue;
            const int w = item->sizeHint().width();
            // With spacing 8 and room for 120, widths 50 and 60 fit as 118, and a following 40
            // would make 166, so it opens a new line. The test for an empty line lets an item
            // wider than the room stand alone without leaving a blank line before it.
            if (!lines.last().isEmpty() && widths.last() + m_spacing + w > rect.width()) {
                lines.append(QList<QLayoutItem*>());
                widths.append(0);
            }
            widths.last() += (lines.last().isEmpty() ? 0 : m_spacing) + w;
            lines.last().append(item);
        }
        const bool rtl = rightToLeft();
        int y = rect.y();
        for (qsizetype l = 0; l < lines.size(); ++l) {
            int height = 0;
            for (QLayoutItem* item : lines[l])
                height = std::max(height, item->sizeHint().height());
            if (placing) {
                // Clamped at zero, so a line wider than the room begins at the start edge and not
                // before it.
                const int spare = std::max(0, rect.width() - widths[l]);
                // x runs from the start side; end alignment starts after the spare room.
                int x = m_align & Qt::AlignHCenter ? spare / 2 : spare;
                for (QLayoutItem* item : lines[l]) {
                    const QSize s = item->sizeHint();
                    // Mirrors x for right-to-left. An item 50 wide in a room of 120 has 70 spare;
                    // end alignment puts it at 70 in left-to-right and at 120 - 70 - 50 = 0 in
                    // right-to-left.
                    const int left = rtl ? rect.x() + rect.width() - x - s.width() : rect.x() + x;
                    item->setGeometry(QRect(QPoint(left, y + (height - s.height()) / 2), s));
                    x += s.width() + m_spacing;
                }
            }
            // The gap goes between lines only: two lines of 24 with a gap of 4 measure 52.
            y += height + (l + 1 < lines.size() ? m_lineSpacing : 0);
        }
        return y - rect.y();
    }

    int m_spacing;
    int m_lineSpacing;
    Qt::Alignment m_align;
};

} // namespace

// The done, select-all and clear handlers read their members when clicked, so they can be
// connected here before bindErased() supplies the actions. Until then run() finds them empty and
// does nothing.
SelectBar::SelectBar(const QString& keyPrefix, const QString& hintKey, TextLookup t, Actions actions, QWidget* parent)
    : QWidget(parent), m_prefix(keyPrefix), m_hintKey(hintKey), m_t(std::move(t)), m_actions(std::move(actions))
{
    // A plain child widget does not paint its Window colour unless this is set, so the tint below
    // would not show.
    setAutoFillBackground(true);
    // No theme colours yet: a soft highlight stands for the secondary container.
    QPalette p = palette();
    QColor back = p.color(QPalette::Highlight);
    back.setAlphaF(0.2f);
    p.setColor(QPalette::Window, back);
    setPalette(p);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 4);
    column->setSpacing(4);

    auto* first = new QHBoxLayout();
    first->setSpacing(4);
    m_done = new QToolButton(this);
    m_done->setObjectName(m_prefix + QStringLiteral("-select-done"));
    m_done->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_done->setAutoRaise(true);
    m_done->setToolTip(m_t(QStringLiteral("app.select_done"), {}));
    connect(m_done, &QToolButton::clicked, this, [this] { run(m_leave); });

    m_count = new StatusLabel(this);
    m_count->setObjectName(m_prefix + QStringLiteral("-select-count"));
    QFont small = m_count->font();
    // A font sized in pixels reports a point size of -1 and keeps its size; a 14 point font
    // becomes 12.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 12 / 14);
    m_count->setFont(small);
    m_count->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_all = new QToolButton(this);
    m_all->setObjectName(m_prefix + QStringLiteral("-select-all"));
    m_all->setText(m_t(QStringLiteral("app.select_all"), {}));
    m_all->setAutoRaise(true);
    connect(m_all, &QToolButton::clicked, this, [this] { run(m_selectAll); });

    m_clearButton = new QToolButton(this);
    m_clearButton->setObjectName(m_prefix + QStringLiteral("-select-clear"));
    m_clearButton->setText(m_t(QStringLiteral("app.select_clear"), {}));
    m_clearButton->setAutoRaise(true);
    connect(m_clearButton, &QToolButton::clicked, this, [this] { run(m_clear); });

    auto* ends = new QWidget(this);
    auto* endLine = new WrapLine(ends, 4, 0, Qt::AlignRight);
    endLine->addWidget(m_all);
    endLine->addWidget(m_clearButton);
    QSizePolicy endPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    endPolicy.setHeightForWidth(true);
    ends->setSizePolicy(endPolicy);
    first->addWidget(m_done, 0, Qt::AlignTop);
    first->addWidget(m_count, 1);
    first->addWidget(ends);
    column->addLayout(first);

    auto* second = new QWidget(this);
    QSizePolicy secondPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    secondPolicy.setHeightForWidth(true);
    second->setSizePolicy(secondPolicy);
    m_second = new WrapLine(second, 8, 4, Qt::AlignHCenter);
    // A copy action that was not supplied gets no button, and the checks run in the order in which
    // the buttons appear.
    if (m_actions.copyLinks)
        m_copies.append(copyButton(QStringLiteral("app.copy_links"), QStringLiteral("-copy-links"), m_actions.copyLinks,
                                   QStringLiteral("insert-link")));
    if (m_actions.copyRefs)
        m_copies.append(copyButton(QStringLiteral("app.copy_refs"), QStringLiteral("-copy-verses"), m_actions.copyRefs,
                                   QStringLiteral("format-list-unordered")));
    if (m_actions.copyText)
        m_copies.append(copyButton(QStringLiteral("app.copy_text"), QStringLiteral("-copy-text"), m_actions.copyText,
                                   QStringLiteral("format-text-direction-ltr")));
    for (QToolButton* b : m_copies)
        m_second->addWidget(b);
    column->addWidget(second);
    // Fills in the text and the enabled states before a status function is bound, using a default
    // Status.
    refresh();
}

// The button keeps its own copy of the action and calls it directly, not through run(), so copying
// neither passes through m_change nor refreshes the bar. The action must be callable; the
// constructor checks that before it calls this.
QToolButton* SelectBar::copyButton(const QString& textKey, const QString& key, const Action& action,
                                   const QString& icon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(m_prefix + key);
    button->setText(m_t(textKey, {}));
    button->setIcon(QIcon::fromTheme(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [action] { action(); });
    return button;
}

// Replaces the five callbacks together and refreshes at once, so the bar shows the new selection
// without waiting for a click.
void SelectBar::bindErased(std::function<Status()> status, Action leave, Action selectAll, Action clear, Change change)
{
    m_status = std::move(status);
    m_leave = std::move(leave);
    m_selectAll = std::move(selectAll);
    m_clear = std::move(clear);
    m_change = std::move(change);
    refresh();
}

// When m_change is bound it receives the action itself and decides when to call it; otherwise the
// action runs directly. The refresh comes last so that it reads the status after the change.
void SelectBar::run(const Action& action)
{
    if (!action)
        return;
    if (m_change)
        m_change(action);
    else
        action();
    refresh();
}

QString SelectBar::statusText() const
{
    const Status s = m_status ? m_status() : Status{};
    // A set anchor takes precedence over the count, so the range hint shows even while items are
    // chosen.
    if (s.anchorSet)
        return m_t(QStringLiteral("app.select_range_hint"), {});
    if (s.chosen > 0)
        return m_t(QStringLiteral("app.selected_count"), {{QStringLiteral("count"), QString::number(s.chosen)}});
    return m_t(m_hintKey, {});
}

// Call this after the selection changes outside the bar, as nothing here watches for it. Clear
// stays enabled with only an anchor set, while the copy buttons need at least one chosen item.
void SelectBar::refresh()
{
    const Status s = m_status ? m_status() : Status{};
    const bool any = s.chosen > 0;
    m_count->setText(statusText());
    m_all->setEnabled(s.anyKeys);
    m_clearButton->setEnabled(any || s.anchorSet);
    for (QToolButton* b : m_copies)
        b->setEnabled(any);
    if (m_actions.extra) {
        for (QWidget* w : m_extra) {
            // Old extras leave the layout first because deleteLater() only frees them once control
            // is back in the event loop; until then they would take room beside their
            // replacements.
            m_second->removeWidget(w);
            w->deleteLater();
        }
        m_extra = m_actions.extra(any);
        for (QWidget* w : m_extra) {
            w->setParent(m_second->parentWidget());
            m_second->addWidget(w);
            // setParent() hides a widget, so it has to be shown again explicitly.
            w->show();
        }
    }
}

} // namespace qf
