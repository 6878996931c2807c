#pragma once
// Makes a close request of the main window always end the program. The window system's request
// (the title bar's close button) is dropped by Qt while a modal dialog blocks the window, so on X11
// it is taken before Qt sees it and turned into the window's own close; the window then closes
// what is open over it as a cancel would (see MainWindow::closeEvent).

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

namespace qf::host {

class CloseRequests : public QAbstractNativeEventFilter
{
public:
    // Watches the window system's close requests of `window`; installs itself on the application
    // and removes itself when destroyed. Does nothing on platforms other than X11.
    explicit CloseRequests(QWidget* window);
    ~CloseRequests() override;
    CloseRequests(const CloseRequests&) = delete;
    CloseRequests& operator=(const CloseRequests&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> m_window;
    quint32 m_protocols = 0; // the atoms WM_PROTOCOLS and WM_DELETE_WINDOW; 0 off X11
    quint32 m_delete = 0;
};

} // namespace qf::host
