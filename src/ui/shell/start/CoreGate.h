#pragma once
// Holds back a page that needs the shared core data: CoreWaiting until the core is open, then the
// page, built once by the given builder and kept.

#include <functional>

#include <QWidget>

#include "ui/shell/AppScope.h"

class QStackedLayout;

namespace qf {

class CoreWaiting;

class CoreGate : public QWidget, public Rebuildable
{
    Q_OBJECT

public:
    using PageBuilder = std::function<QWidget*(QWidget* parent)>;

    // Must be placed under an AppScope before rebuild() runs.
    CoreGate(bool withBar, PageBuilder builder, QWidget* parent = nullptr);

    void rebuild() override;
    // The page once built; null before the core opened.
    QWidget* page() const { return m_page; }

private:
    QStackedLayout* m_stack;
    CoreWaiting* m_waiting;
    PageBuilder m_builder;
    QWidget* m_page = nullptr;
};

} // namespace qf
