/*
 * Builds the header of a chapter page by reworking a PageBar: the bar's own label is hidden and a
 * column of title and subtitle goes into its row, followed by the buttons of addAction. The caller
 * fills in the texts and places the bar in the page's layout, before calling addChapterList so
 * that the list lands below it.
 */
#include "ui/original/ChapterBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/reader/PositionedList.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"

namespace qf {

// The cast needs the PageBar's layout to be a QHBoxLayout. The search for the bar's own label has
// to come before the two new labels are made, so that it cannot find one of them.
ChapterBar::ChapterBar(const StateServices& texts, QWidget* page, const QString& titleKey, const QString& subtitleKey)
    : m_bar(new PageBar(texts, QString(), page)), m_row(static_cast<QHBoxLayout*>(m_bar->layout()))
{
    // The bar's own title gives way to the two lines of the page.
    if (auto* own = m_bar->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        own->hide();
        m_row->setStretchFactor(own, 0);
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = new QLabel(m_bar);
    if (!titleKey.isEmpty())
        m_title->setObjectName(titleKey);
    m_title->setTextFormat(Qt::PlainText);
    // An explicit minimum replaces the one QLabel derives from its text, so a long title can be
    // squeezed instead of forcing the page wider.
    m_title->setMinimumWidth(40);
    QFont big = m_title->font();
    // A 10-point font becomes 13 points.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_title->setFont(big);
    m_subtitle = new QLabel(m_bar);
    if (!subtitleKey.isEmpty())
        m_subtitle->setObjectName(subtitleKey);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setMinimumWidth(40);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    // The stretch of 1 gives the titles the spare width, which pushes buttons added later to the
    // end.
    m_row->addLayout(titles, 1);
}

QToolButton* ChapterBar::addAction(const QString& key, const QString& tip)
{
    auto* button = new QToolButton(m_bar);
    button->setObjectName(key);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    // Buttons stand in the order of the calls.
    m_row->addWidget(button);
    return button;
}

PositionedList* addChapterList(QWidget* page)
{
    constexpr int kMaxListWidth = 900;
    auto* list = new PositionedList(page);
    list->setMaxContentWidth(kMaxListWidth);
    list->setPadding(QMargins(spacing::small, spacing::small, spacing::small, spacing::page));
    list->setFrameShape(QFrame::NoFrame);
    // The page must already have a QVBoxLayout; the stretch of 1 gives the list the height the bar
    // leaves.
    static_cast<QVBoxLayout*>(page->layout())->addWidget(list, 1);
    return list;
}

int chapterStepOf(const QKeyEvent& event)
{
    // The modifiers must be exactly Ctrl: Ctrl+Shift+Left gives 0, not -1.
    if (event.modifiers() != Qt::ControlModifier)
        return 0;
    if (event.key() == Qt::Key_Left)
        return -1;
    return event.key() == Qt::Key_Right ? 1 : 0;
}

} // namespace qf
