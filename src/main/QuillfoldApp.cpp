#include "main/QuillfoldApp.h"

#include <QLabel>
#include <QVBoxLayout>

#include "engine/Engine.h"

namespace qf {

QuillfoldApp::QuillfoldApp(engine::Engine& engine, QWidget* parent) : QWidget(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("quillfold-app"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Quillfold"), this);
    title->setObjectName(QStringLiteral("app-title"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
}

} // namespace qf
