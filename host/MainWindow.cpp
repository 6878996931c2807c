#include "MainWindow.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "CloseRequests.h"
#include "GeneratedPlugins.h"
#include "ProgramIdentity.h"
#include "WindowPlace.h"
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
    setWindowIcon(programIcon());
    // Ctrl+Q anywhere in the program, dialogs included, takes the window's own close path.
    auto* quit = new QAction(this);
    quit->setObjectName(QStringLiteral("quit"));
    // The platform's quit key, and Ctrl+Q where the platform names none.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quitKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quitKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcuts(quitKeys);
    quit->setShortcutContext(Qt::ApplicationShortcut);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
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
    if (event->isAccepted())
        savePlace();
}

void MainWindow::keepPlaceIn(const QString& stateFile)
{
    m_stateFile = stateFile;
    const std::optional<WindowPlace> kept = readWindowPlace(stateFile);
    if (!kept)
        return;
    // Wayland leaves the place to the compositor: only the size comes back there.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        resize(kept->geometry.size());
    } else {
        QList<QRect> screens;
        if (const QScreen* primary = QGuiApplication::primaryScreen())
            screens.append(primary->availableGeometry());
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen != QGuiApplication::primaryScreen())
                screens.append(screen->availableGeometry());
        setGeometry(placeOnScreens(kept->geometry, screens));
    }
    if (kept->maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::savePlace() const
{
    if (m_stateFile.isEmpty())
        return;
    WindowPlace place;
    place.maximized = isMaximized() || isFullScreen();
    // A maximized window keeps the size it comes back to.
    place.geometry = place.maximized && normalGeometry().isValid() ? normalGeometry() : geometry();
    writeWindowPlace(m_stateFile, place);
}

void MainWindow::takeArrival(const QStringList& arguments)
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    if (!m_started) {
        m_heldArrivals.append(arguments);
        return;
    }
    m_engine->channels().sendEvent(QStringLiteral("quillfold/links"), QStringLiteral("arrived"), arguments);
}

void MainWindow::startApp(const QString& libraryPath)
{
    const QString failure = m_loader->start(*m_engine, libraryPath);
    if (failure.isEmpty()) {
        m_started = true;
        const QList<QStringList> held = std::exchange(m_heldArrivals, {});
        for (const QStringList& arguments : held)
            m_engine->channels().sendEvent(QStringLiteral("quillfold/links"), QStringLiteral("arrived"), arguments);
        return;
    }
    auto* layout = new QVBoxLayout(centralWidget());
    auto* label = new QLabel(failure, centralWidget());
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("start-failure"));
    layout->addWidget(label);
}

} // namespace qf::host
