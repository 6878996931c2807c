#include "MainWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "GeneratedPlugins.h"
#include "engine/AppLibraryLoader.h"
#include "engine/Engine.h"

namespace qf::host {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quillfold"));
    // Open at a roomy size, but never larger than the screen's free area, so a small screen
    // shows the whole window.
    QSize size(1100, 760);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("engine-content"));
    const QRect frame = geometry();
    setCentralWidget(content);
    setGeometry(frame);
    m_engine = std::make_unique<engine::Engine>(content, engine::AssetBundle::besideProgram());
    m_loader = std::make_unique<engine::AppLibraryLoader>();
    registerGeneratedPlugins(*m_engine);
}

MainWindow::~MainWindow() = default;

void MainWindow::startApp(const QString& libraryPath)
{
    const QString failure = m_loader->start(*m_engine, libraryPath);
    if (failure.isEmpty())
        return;
    auto* layout = new QVBoxLayout(centralWidget());
    auto* label = new QLabel(failure, centralWidget());
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("start-failure"));
    layout->addWidget(label);
}

} // namespace qf::host
