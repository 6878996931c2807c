/*
 * Starts the application state in a temporary home and turns the event loop until the start
 * reports back. Packs are copied below the same root that the fake platform is given, so they must
 * be in place before the state starts. The benchmark main makes the QApplication before it runs
 * any benchmark, since widgets cannot exist without one.
 */
#include "support/StartedApp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "platform/net/NetGate.h"
#include "platform/sql/SqlDatabase.h"
#include "state/StartSequence.h"
#include "support/FakePlatform.h"

using namespace Qt::StringLiterals;

namespace qf::bench {

namespace {

constexpr int kStartMs = 20000;

// The user database as the program keeps it: write-ahead, so a write waits for no sync of the disk.
class BenchPlatform : public test::FakePlatform
{
public:
    using FakePlatform::FakePlatform;
    void userDbSound(SqlDatabase& db) override { db.useWriteAhead(); }
};

} // namespace

QString StartedApp::datasets() const
{
    const QString path = home.filePath(u"root/datasets"_s);
    QDir().mkpath(path);
    return path;
}

bool StartedApp::copyPacks(const QString& folder, const QStringList& names) const
{
    const QString into = datasets();
    // QFile::copy() does not overwrite, so a name already in the folder also gives false. Packs
    // copied before the failure stay.
    for (const QString& name : names)
        if (!QFile::copy(folder + u'/' + name, into + u'/' + name))
            return false;
    return true;
}

bool StartedApp::startState()
{
    AppState::Options options;
    options.fontRegistrar = [](const QByteArray&) { return true; };
    // A zero timer runs the work on a later turn of the loop, and drops it if the context is
    // destroyed first.
    options.lull = [](QObject* context, std::function<void()> then) {
        QTimer::singleShot(0, context, std::move(then));
    };
    state = std::make_unique<AppState>(std::make_unique<BenchPlatform>(home.filePath(u"root"_s)),
                                       home.filePath(u"assets"_s), std::move(options));
    bool done = false;
    state->start().init(false, false, [&done] { done = true; });
    QElapsedTimer wait;
    wait.start();
    // Events must be run here for the start to get past anything it queues, such as a lull.
    while (!done && wait.elapsed() < kStartMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done;
}

int runScreenBenchmarks(int argc, char** argv)
{
    // QApplication reads the platform while it is constructed, so the variable is set before that;
    // a value already given wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NetGate::instance().resetForTests();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qf::bench
