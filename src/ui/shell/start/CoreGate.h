#pragma once
// Holds back a page that needs the shared core data: CoreWaiting until the core is open, then the
// page, built once by the given builder and kept.

#include <functional>

#include <QWidget>

class QStackedLayout;

namespace qf {

class CoreWaiting;
class DatabaseKeeper;
class Packs;
struct CoreWaitingSources;

class CoreGate : public QWidget
{
    Q_OBJECT

public:
    using PageBuilder = std::function<QWidget*(QWidget* parent)>;

    // Builds the page at once when the core is open, else as soon as it opens; the waiting line
    // reads `sources`, which outlive the gate.
    CoreGate(const CoreWaitingSources& sources, bool withBar, PageBuilder builder, QWidget* parent = nullptr);

    // The page once built; null before the core opened.
    QWidget* page() const { return m_page; }

private:
    void follow();

    const DatabaseKeeper& m_databases;
    QStackedLayout* m_stack;
    CoreWaiting* m_waiting;
    PageBuilder m_builder;
    QWidget* m_page = nullptr;
};

} // namespace qf
