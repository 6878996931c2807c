#pragma once
// The root element of the interface: everything the window shows lives under it.

#include <QWidget>

namespace qf::engine {
class Engine;
}

namespace qf {

class QuillfoldApp : public QWidget
{
    Q_OBJECT

public:
    QuillfoldApp(engine::Engine& engine, QWidget* parent = nullptr);

private:
    engine::Engine& m_engine;
};

} // namespace qf
