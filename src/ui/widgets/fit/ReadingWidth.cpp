/*
 * Centres one child in a column of limited width by means of a single-item layout, which measures
 * the child at the narrowed width. A foot can also follow a scroll area: an event filter on its
 * viewport turns a resize or move into contents margins, and those shrink the rectangle the layout
 * receives.
 */
#include "ui/widgets/fit/ReadingWidth.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLayout>
#include <QWidgetItem>

#include "ui/widgets/fit/FitMath.h"

namespace qf {

namespace {

// One child at most 760 wide, centred at the top.
class ReadingWidthLayout : public QLayout
{
public:
    explicit ReadingWidthLayout(QWidget* parent) : QLayout(parent)
    {
        setContentsMargins(0, 0, 0, 0);
        setSizeConstraint(QLayout::SetNoConstraint);
    }
    ~ReadingWidthLayout() override { delete m_item; }

    void addItem(QLayoutItem* item) override
    {
        // The layout holds one item and owns it, so a second one replaces and deletes the first.
        delete m_item;
        m_item = item;
        invalidate();
    }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    QLayoutItem* takeAt(int index) override
    {
        if (index != 0 || !m_item)
            return nullptr;
        return std::exchange(m_item, nullptr);
    }
    int count() const override { return m_item ? 1 : 0; }
    Qt::Orientations expandingDirections() const override
    {
        return Qt::Horizontal | (m_item ? m_item->expandingDirections() & Qt::Vertical : Qt::Orientations());
    }
    bool hasHeightForWidth() const override { return m_item && m_item->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        // Measured at the column's width, not the full one, because that is the width
        // setGeometry() gives the child.
        return m_item ? m_item->heightForWidth(static_cast<int>(fit::readingWidthFor(width))) : 0;
    }
    QSize sizeHint() const override
    {
        if (!m_item)
            return {};
        const QSize s = m_item->sizeHint();
        return {std::min(s.width(), static_cast<int>(fit::kReadingWidth)), s.height()};
    }
    QSize minimumSize() const override
    {
        if (!m_item)
            return {};
        return {std::min(m_item->minimumSize().width(), static_cast<int>(fit::kReadingWidth)),
                m_item->minimumSize().height()};
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        if (!m_item)
            return;
        const int width = static_cast<int>(fit::readingWidthFor(rect.width()));
        int height = rect.height();
        // A child that does not expand vertically gets its own height, cut to what is there.
        if (!(m_item->expandingDirections() & Qt::Vertical)) {
            const int own = m_item->hasHeightForWidth() ? m_item->heightForWidth(width) : m_item->sizeHint().height();
            height = std::min(height, own);
        }
        // In a rectangle 1000 wide, a column of 760 starts (1000 - 760) / 2 = 120 from the left
        // edge.
        m_item->setGeometry(QRect(rect.x() + (rect.width() - width) / 2, rect.y(), width, height));
    }

private:
    QLayoutItem* m_item = nullptr;
};

} // namespace

ReadingWidth::ReadingWidth(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child)
{
    // The child's vertical policy is copied once, here; a later change on the child does not reach
    // this widget.
    setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
    auto* layout = new ReadingWidthLayout(this);
    child->setParent(this);
    layout->addWidget(child);
}

void ReadingWidth::followViewportOf(QAbstractScrollArea* area)
{
    // The old viewport is let go first, so one viewport at a time drives the margins. Null ends
    // the following and leaves the margins as they last were.
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_viewport = area ? area->viewport() : nullptr;
    if (!m_viewport)
        return;
    m_viewport->installEventFilter(this);
    matchViewport();
}

bool ReadingWidth::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && m_viewport && watched == m_viewport)
        matchViewport();
    return QWidget::eventFilter(watched, event);
}

void ReadingWidth::matchViewport()
{
    const QWidget* area = m_viewport->parentWidget();
    if (!area)
        return;
    const QRect viewport = m_viewport->geometry();
    // QRect::right() is left + width - 1, hence the extra 1. An area 800 wide with a viewport 785
    // wide at 0 gives 800 - 1 - 784 = 15 on the right.
    const QMargins margins(std::max(0, viewport.left()), 0, std::max(0, area->width() - 1 - viewport.right()), 0);
    if (margins != contentsMargins())
        setContentsMargins(margins);
}

} // namespace qf
