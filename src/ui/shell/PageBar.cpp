#include "ui/shell/PageBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "state/StateServices.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/ParentFont.h"

using namespace Qt::StringLiterals;

namespace qf {

PageBar::PageBar(const StateServices& texts, const QString& title, QWidget* parent)
    : PageBar(&texts, QString(), title, parent)
{
}

PageBar::PageBar(const QString& backTip, const QString& title, QWidget* parent)
    : PageBar(nullptr, backTip, title, parent)
{
}

PageBar::PageBar(const StateServices* texts, const QString& backTip, const QString& title, QWidget* parent)
    : QWidget(parent), m_texts(texts), m_backTip(backTip), m_back(new QToolButton(this)),
      m_title(new QLabel(title, this))
{
    setObjectName(u"page-bar"_s);
    m_back->setObjectName(u"page-back"_s);
    m_back->setAutoRaise(true);
    m_back->setIconSize(QSize(24, 24));
    m_back->hide();
    m_title->setTextFormat(Qt::PlainText);
    followParentFont(m_title, 1.35);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(spacing::tiny, spacing::tiny, spacing::page, spacing::tiny);
    layout->addWidget(m_back);
    layout->addWidget(m_title, 1);
    setMinimumHeight(48);
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (PageStack* stack = PageStack::of(this))
            stack->pop();
        else if (window()->parentWidget())
            window()->close();
    });
}

void PageBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

void PageBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page is the stack's child that holds this bar; it can go back unless it is the first.
    PageStack* stack = PageStack::of(this);
    QWidget* page = this;
    while (stack && page && page->parentWidget() != stack)
        page = page->parentWidget();
    // A page opened as a window over another (no page stack above it) goes back by closing.
    const bool ownWindow = !stack && window() != this && window()->parentWidget();
    m_back->setVisible((stack && page && stack->indexOf(page) > 0) || ownWindow);
    // In the home window its own back key steps history and then pops the page; the same key here
    // too would make it ambiguous, so that neither acts.
    m_back->setShortcut(ownWindow ? QKeySequence(QKeySequence::Back) : QKeySequence());
    // Drawn here, once the bar is in the window, so it takes the theme's colour.
    m_back->setIcon(shellIcon(ShellIcon::Back, colorsOf(this).onSurface));
    m_back->setToolTip(m_texts ? m_texts->t(u"app.back"_s) : m_backTip);
}

} // namespace qf
