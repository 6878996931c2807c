#pragma once
// The frame's tab container: shows one page at a time and keeps every page it has built. The
// selected page is built at once; the others are built one by one, in a fixed order, in quiet
// moments (no press, drag or wheel for a whole period) once the shared core data is open.

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QStackedWidget>

#include "ui/shell/lazytabs/QuietTimer.h"

namespace qf {

class DatabaseKeeper;
class Packs;
class PointerWatch;

// The waits of the quiet-moment building, in milliseconds.
struct TabWaits
{
    int first = 2000; // before the first page built in the background
    int quiet = 1000; // the period without pointer activity
    int step = 250;   // between two background builds
};

class LazyTabs : public QStackedWidget
{
    Q_OBJECT

public:
    using PageBuilder = std::function<QWidget*(QWidget* parent)>;

    using Waits = TabWaits;

    // Builds the page of `selected` at once and starts watching for quiet moments; the others are
    // built in the background only once the shared core in `databases` is open (a put-off core is
    // waited for through `packs`). `timer` stands in for the real one in tests.
    LazyTabs(const DatabaseKeeper& databases, Packs& packs, QList<PageBuilder> builders, QList<int> order, int selected,
             Waits waits = {}, std::unique_ptr<QuietTimer> timer = {}, QWidget* parent = nullptr);
    ~LazyTabs() override;

    // Shows the tab, building its page first when needed; an index out of range is ignored.
    void select(int index);
    int selected() const { return m_selected; }
    bool isBuilt(int index) const;
    // The page built for the tab (inside its holder "tab-" + index); null when not built.
    QWidget* page(int index) const;
    // Still watching the pointer for quiet moments.
    bool watching() const { return m_watch != nullptr; }

private:
    void show(int index);
    void plan(int ms, bool fresh = true);
    void lull();
    void done();
    std::optional<int> nextToBuild() const;

    const DatabaseKeeper& m_databases;
    Packs& m_packs;
    QList<PageBuilder> m_builders;
    QList<int> m_order;
    Waits m_waits;
    std::unique_ptr<QuietTimer> m_timer;
    std::unique_ptr<PointerWatch> m_watch;
    QList<QWidget*> m_pages;
    int m_selected = 0;
};

} // namespace qf
