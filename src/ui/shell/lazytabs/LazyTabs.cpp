/*
 * Builds the selected tab at once and the others one by one in the background while the user is
 * idle. Each wait set by plan() ends in lull(), which builds the next page, waits again or stops
 * for good through done(). Holders, builders and pages share one index, so a page can be added
 * later without moving the others.
 */
#include "ui/shell/lazytabs/LazyTabs.h"

#include <QPointer>
#include <QVBoxLayout>

#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "ui/shell/lazytabs/PointerWatch.h"
#include "ui/shell/lazytabs/QuietTimer.h"

using namespace Qt::StringLiterals;

namespace qf {

LazyTabs::LazyTabs(const DatabaseKeeper& databases, Packs& packs, QList<PageBuilder> builders, QList<int> order,
                   int selected, Waits waits, std::unique_ptr<QuietTimer> timer, QWidget* parent)
    : QStackedWidget(parent), m_databases(databases), m_packs(packs), m_builders(std::move(builders)),
      m_order(std::move(order)), m_waits(waits), m_timer(timer ? std::move(timer) : makeQuietTimer()),
      m_watch(std::make_unique<PointerWatch>())
{
    setObjectName(u"home-pages"_s);
    for (qsizetype i = 0; i < m_builders.size(); ++i) {
        // An empty holder until the page is built; it takes no room.
        auto* holder = new QWidget(this);
        holder->setObjectName(u"tab-"_s + QString::number(i));
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        addWidget(holder);
        m_pages.append(nullptr);
    }
    // The selected page is built here, before the first wait starts.
    select(selected);
    // The first background build comes no sooner than the first wait.
    m_timer->start(std::max(0, m_waits.first - m_waits.quiet), [this] { plan(m_waits.quiet); });
}

LazyTabs::~LazyTabs()
{
    // The timer's callbacks hold `this`.
    m_timer->stop();
}

void LazyTabs::select(int index)
{
    if (index < 0 || index >= m_builders.size())
        return;
    // Built before the switch, so the user does not land on an empty holder.
    show(index);
    m_selected = index;
    setCurrentIndex(index);
}

bool LazyTabs::isBuilt(int index) const
{
    return index >= 0 && index < m_pages.size() && m_pages[index];
}

QWidget* LazyTabs::page(int index) const
{
    return isBuilt(index) ? m_pages[index] : nullptr;
}

void LazyTabs::show(int index)
{
    // A page already there is kept, so each builder is used for one page at most.
    if (index < 0 || index >= m_builders.size() || m_pages[index])
        return;
    QWidget* holder = widget(index);
    QWidget* page = m_builders[index] ? m_builders[index](holder) : nullptr;
    // The blank page also marks the tab as built, so it is not tried again.
    if (!page)
        page = new QWidget(holder);
    m_pages[index] = page;
    holder->layout()->addWidget(page);
}

void LazyTabs::plan(int ms, bool fresh)
{
    m_timer->stop();
    if (fresh && m_watch)
        m_watch->clearBusy();
    m_timer->start(ms, [this] { lull(); });
}

std::optional<int> LazyTabs::nextToBuild() const
{
    // Tabs missing from the order are built only when selected.
    for (const int index : m_order)
        if (index >= 0 && index < m_builders.size() && !m_pages[index])
            return index;
    return std::nullopt;
}

void LazyTabs::lull()
{
    const std::optional<int> next = nextToBuild();
    if (!next || !m_watch) {
        done();
        return;
    }
    if (m_databases.core()) {
        if (!m_watch->quiet()) {
            plan(m_waits.quiet);
            return;
        }
        show(*next);
        // The next page gets the shorter path: a step wait without clearing the watch's busy
        // state.
        if (nextToBuild())
            plan(m_waits.step, false);
        else
            done();
        return;
    }
    if (m_databases.coreDeferred()) {
        // The callback may come after this widget is gone; the QPointer is then null. No timer
        // runs meanwhile.
        QPointer<LazyTabs> alive(this);
        m_packs.coreReady([alive] {
            if (alive && alive->watching())
                alive->plan(alive->m_waits.quiet);
        });
        return;
    }
    // Without any core, tabs are built only when they are chosen.
    done();
}

void LazyTabs::done()
{
    m_timer->stop();
    // Without the watch, a later lull() ends at once; pages still missing are built by select().
    m_watch.reset();
}

} // namespace qf
