#pragma once
// The one main window: holds the engine's content, registers the plug-ins, then has the engine load
// and start the application library. It keeps the size and position it was given. A close request
// always ends it: what is open over it (dialogs, menus) closes first as its cancel would.

#include <memory>

#include <QMainWindow>

namespace qf::engine {
class AppLibraryLoader;
class Engine;
} // namespace qf::engine

namespace qf::host {

class CloseRequests;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    engine::Engine& engine() { return *m_engine; }
    // Loads the application library (queued from the constructor); shows why when it cannot.
    void startApp(const QString& libraryPath = {});

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::AppLibraryLoader> m_loader;
    std::unique_ptr<CloseRequests> m_closeRequests;
};

} // namespace qf::host
