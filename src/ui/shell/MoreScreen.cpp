/*
 * Keeps a tab strip and a stack of three pages in step with the view state. When the reader
 * changes the tab, the page is shown and the choice is written to the state; when the state
 * changes, follow() moves the strip and the stack without writing back. A page is built the first
 * time showPage() needs it, inside a holder that has kept its place in the stack from the start.
 */
#include "ui/shell/MoreScreen.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "state/StateServices.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// In the same order as m_builders, the icons in paintIcons() and m_pages; a change of order must
// be made in all of them.
const QString kTitles[3] = {u"app.library"_s, u"app.comments"_s, u"app.settings"_s};

} // namespace

MoreScreen::MoreScreen(ViewState& view, const Reading& reading, const Packs& packs, const StateServices& texts,
                       const ShellPages& pages, QWidget* parent)
    : QWidget(parent), m_view(view), m_texts(texts), m_builders{pages.library, pages.comments, pages.settings},
      m_strip(new QTabBar(this)), m_stack(new QStackedWidget(this))
{
    setObjectName(u"more-screen"_s);
    m_strip->setObjectName(u"more-strip"_s);
    m_strip->setExpanding(true);
    m_strip->setDrawBase(true);
    m_strip->setDocumentMode(true);
    // Flat tabs with a line under the chosen one, in the palette's colours.
    m_strip->setStyleSheet(u"QTabBar::tab { border: none; padding: 12px 16px; background: palette(window); }"
                           u"QTabBar::tab:selected { border-bottom: 2px solid palette(highlight); }"
                           u"QTabBar::tab:hover:!selected { background: palette(alternate-base); }"_s);
    // The first tab added becomes current at once. The signal is connected only further down, so
    // this does not reach the state as the reader's choice. follow() fills in the titles.
    for (int i = 0; i < 3; ++i)
        m_strip->addTab(QString());
    paintIcons();
    for (int i = 0; i < 3; ++i)
        m_stack->addWidget(new QWidget(m_stack));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_strip);
    layout->addWidget(m_stack, 1);
    connect(m_strip, &QTabBar::currentChanged, this, [this](int index) {
        showPage(index);
        if (m_following)
            return;
        if (const std::optional<MorePage> page = morePageAt(index))
            m_view.noteMoreTab(*page);
    });
    const auto follows = [this] { follow(); };
    connect(&view, &ViewState::tabChanged, this, follows);
    // The labels are in the primary edition's language.
    connect(&reading, &Reading::languagesChanged, this, follows);
    connect(&packs, &Packs::packsChanged, this, follows);
    follow();
}

void MoreScreen::paintIcons()
{
    const QColor colour = colorsOf(this).onSurfaceVariant;
    const ShellIcon icons[3] = {ShellIcon::Translate, ShellIcon::Comments, ShellIcon::Gear};
    for (int i = 0; i < 3; ++i)
        m_strip->setTabIcon(i, shellIcon(icons[i], colour));
}

void MoreScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The icons are made in a given colour, so a new palette reaches them only by making them
    // again.
    if (event->type() == QEvent::PaletteChange)
        paintIcons();
}

void MoreScreen::follow()
{
    for (int i = 0; i < 3; ++i)
        m_strip->setTabText(i, m_texts.t(kTitles[i]));
    const int wanted = pageIndex(m_view.moreTab());
    // Called even when the strip need not move: if tab 0 is wanted at the start, the strip is
    // already there, sends no signal, and the page would not be built.
    showPage(wanted);
    if (m_strip->currentIndex() != wanted) {
        // The strip signals during setCurrentIndex(), so the flag is still set when the handler
        // decides whether to write to the state.
        m_following = true;
        m_strip->setCurrentIndex(wanted);
        m_following = false;
    }
}

void MoreScreen::setStripShown(bool shown)
{
    m_strip->setVisible(shown);
}

int MoreScreen::shownPage() const
{
    return m_stack->currentIndex();
}

QWidget* MoreScreen::page(int index) const
{
    return index >= 0 && index < 3 ? m_pages[index] : nullptr;
}

void MoreScreen::showPage(int index)
{
    if (index < 0 || index > 2)
        return;
    if (!m_pages[index]) {
        QWidget* holder = m_stack->widget(index);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* page = m_builders[index] ? m_builders[index](holder) : nullptr;
        // With no builder, or a builder that returns null, an empty page is stored, so building is
        // not tried again on the next visit.
        if (!page)
            page = new QWidget(holder);
        layout->addWidget(page);
        m_pages[index] = page;
    }
    m_stack->setCurrentIndex(index);
}

} // namespace qf
