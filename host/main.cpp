// The desktop program: one window holding the application library's interface.
#include <QApplication>
#include <QTimer>

#include "MainWindow.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillfold"));
    QApplication::setOrganizationName(QStringLiteral("Quillfold"));
    QApplication::setQuitOnLastWindowClosed(true);
    qf::host::MainWindow window;
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.startApp(); });
    return app.exec();
}
