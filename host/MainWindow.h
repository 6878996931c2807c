#pragma once
// The one main window: holds the engine's content, registers the plug-ins, then has the engine load
// and start the application library. It keeps the size and position it was given. A close request
// always ends it: what is open over it (dialogs, menus) closes first as its cancel would; the
// standard quit key (Ctrl+Q) closes it the same way. Arguments of later starts are handed to the
// application library on the channel "quillfold/links" (event "arrived", the argument list).

#include <memory>

#include <QMainWindow>
#include <QStringList>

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
    // Restores the size and place kept in `stateFile` (onto a screen that exists now; on Wayland
    // only the size) and keeps them there when the window closes.
    void keepPlaceIn(const QString& stateFile);
    // A later start's arguments (program name first): the window comes to the front and the
    // library hears them; held until the library has started.
    void takeArrival(const QStringList& arguments);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void savePlace() const;

    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::AppLibraryLoader> m_loader;
    std::unique_ptr<CloseRequests> m_closeRequests;
    QString m_stateFile;
    bool m_started = false;
    QList<QStringList> m_heldArrivals;
};

} // namespace qf::host
