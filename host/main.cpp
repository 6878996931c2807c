// The desktop program: one window holding the application library's interface. A start while the
// program already runs for this user and data root hands its link to that window and ends.
#include <QApplication>
#include <QDir>
#include <QTimer>

#include <unistd.h>

#include "MainWindow.h"
#include "ProgramIdentity.h"
#include "RunningInstance.h"
#include "StopSignals.h"
#include "WindowPlace.h"
#include "engine/GuardedApplication.h"

int main(int argc, char** argv)
{
    qf::engine::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillfold"));
    QApplication::setOrganizationName(QStringLiteral("Quillfold"));
    QApplication::setDesktopFileName(qf::host::appId());
    QApplication::setWindowIcon(qf::host::programIcon());
    QApplication::setQuitOnLastWindowClosed(true);

    const QString root = qf::host::dataRoot();
    const QString user = QString::number(getuid());
    qf::host::RunningInstance running(qf::host::RunningInstance::serverName(user, root));
    if (running.claim(QApplication::arguments()) == qf::host::RunningInstance::Outcome::Handed)
        return 0;

    qf::host::MainWindow window;
    window.keepPlaceIn(QDir(root).filePath(QLatin1String(qf::host::kWindowStateFile)));
    QObject::connect(&running, &qf::host::RunningInstance::arrived, &window, &qf::host::MainWindow::takeArrival);
    qf::host::StopSignals stops;
    QObject::connect(&stops, &qf::host::StopSignals::stopAsked, &window, &QWidget::close);
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.startApp(); });
    return app.exec();
}
