#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "CloseRequests.h"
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
    m_closeRequests = std::make_unique<CloseRequests>(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The top one first, as the reader would close them: a dialog is cancelled, keeping nothing
    // it holds; a menu or other window is closed.
    for (int guard = 0; guard < 64; ++guard) {
        QPointer<QWidget> top = QApplication::activePopupWidget();
        if (!top)
            top = QApplication::activeModalWidget();
        if (!top || top == this)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(top.data()))
            dialog->reject();
        else
            top->close();
        if (top && top->isVisible())
            top->hide();
    }
    // Dialogs that do not block the window go the same way.
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* other : windows)
        if (auto* dialog = qobject_cast<QDialog*>(other); dialog && dialog->isVisible())
            dialog->reject();
    QMainWindow::closeEvent(event);
}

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
