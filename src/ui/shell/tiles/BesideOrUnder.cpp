/*
 * Arranges two slots, words and actions, either side by side or stacked. Every size answer and the
 * final placement come from measure(), so the height reported for a width matches what
 * setGeometry() then lays out at that width. Either slot may be empty and then counts as zero in
 * size. The layout owns its two items, while the widgets belong to the parent widget.
 */
#include "ui/shell/tiles/BesideOrUnder.h"

#include <algorithm>

#include <QWidget>

namespace qf {

namespace {

int heightAt(const QLayoutItem* item, int width)
{
    if (!item)
        return 0;
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

} // namespace

BesideOrUnder::BesideOrUnder(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

BesideOrUnder::~BesideOrUnder()
{
    // Deleting a QWidgetItem does not delete the widget it wraps.
    delete m_words;
    delete m_actions;
}

void BesideOrUnder::setWords(QWidget* words)
{
    addChildWidget(words);
    // Only the old item goes; a widget set earlier remains a child of the parent.
    delete m_words;
    m_words = new QWidgetItem(words);
    invalidate();
}

void BesideOrUnder::setActions(QWidget* actions)
{
    addChildWidget(actions);
    delete m_actions;
    m_actions = new QWidgetItem(actions);
    invalidate();
}

void BesideOrUnder::addItem(QLayoutItem* item)
{
    if (!m_words)
        m_words = item;
    else if (!m_actions)
        m_actions = item;
    else
        delete item;
    invalidate();
}

int BesideOrUnder::count() const
{
    return (m_words ? 1 : 0) + (m_actions ? 1 : 0);
}

QLayoutItem* BesideOrUnder::itemAt(int index) const
{
    // With no words the actions move up to index 0, so the indexes have no hole and agree with
    // count(). Null past the end is what stops Qt's walks over a layout.
    if (index == 0)
        return m_words ? m_words : m_actions;
    if (index == 1 && m_words)
        return m_actions;
    return nullptr;
}

// The slot is emptied and the item passes to the caller, who must delete it.
QLayoutItem* BesideOrUnder::takeAt(int index)
{
    QLayoutItem* item = itemAt(index);
    if (item == m_words)
        m_words = nullptr;
    else if (item == m_actions)
        m_actions = nullptr;
    invalidate();
    return item;
}

// With actions 100 wide, a width of 292 leaves 292 - 100 - 12 = 180 for the words, so both stay
// side by side. A width of 280 leaves 168, so the actions go under and the words get all 280.
BesideOrUnder::Measure BesideOrUnder::measure(int width) const
{
    Measure m;
    width = std::max(0, width);
    // Actions wider than the row are cut to its width, so they never reach past it.
    const int aw = m_actions ? std::min(m_actions->sizeHint().width(), width) : 0;
    const int ah = heightAt(m_actions, aw);
    int room = width - aw - kGap;
    m.under = room < kMinRoom;
    if (m.under)
        room = width;
    const int wh = heightAt(m_words, room);
    m.words = QSize(room, wh);
    m.actions = QSize(aw, ah);
    m.size = QSize(width, m.under ? wh + kUnderGap + ah : std::max(wh, ah));
    return m;
}

QSize BesideOrUnder::sizeHint() const
{
    const int words = m_words ? m_words->sizeHint().width() : 0;
    const int actions = m_actions ? m_actions->sizeHint().width() : 0;
    const int width = words + kGap + actions;
    return {width, measure(width).size.height()};
}

QSize BesideOrUnder::minimumSize() const
{
    // At 180 pixels the gap alone leaves at most 168 for the words, so this is the height of the
    // stacked form.
    return {kMinRoom, measure(kMinRoom).size.height()};
}

int BesideOrUnder::heightForWidth(int width) const
{
    return measure(width).size.height();
}

void BesideOrUnder::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const Measure m = measure(rect.width());
    m_under = m.under;
    const int w = rect.width();
    const int h = rect.height();
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    QRect words;
    QRect actions;
    // Stacked words fill the whole width, so only the actions need mirroring for right-to-left.
    // Side by side, both swap ends and each is centred in the height.
    if (m.under) {
        words = QRect(0, 0, m.words.width(), m.words.height());
        actions =
            QRect(rtl ? w - m.actions.width() : 0, m.words.height() + kUnderGap, m.actions.width(), m.actions.height());
    } else {
        words = QRect(rtl ? w - m.words.width() : 0, (h - m.words.height()) / 2, m.words.width(), m.words.height());
        actions =
            QRect(rtl ? 0 : w - m.actions.width(), (h - m.actions.height()) / 2, m.actions.width(), m.actions.height());
    }
    // The rectangles were worked out from (0, 0) and are moved to the layout's own corner here.
    if (m_words)
        m_words->setGeometry(words.translated(rect.topLeft()));
    if (m_actions)
        m_actions->setGeometry(actions.translated(rect.topLeft()));
}

} // namespace qf
