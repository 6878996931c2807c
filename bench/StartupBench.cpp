// Start-up: the state's start sequence with an English edition and the core installed, and the
// built program from its process start to the first frame drawn once the start has ended.
//
// The packs are the carried ones of the build (build/assets/base, unpacked once into a temporary
// data root); without them the test packs stand in. Run from the build folder:
//   bench/qf_startup_bench
#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "platform/SqlPlatform.h"
#include "state/AppState.h"
#include "state/StartSequence.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/LangFixtures.h"
#include "support/SqlFixture.h"

using namespace Qt::StringLiterals;

namespace {

struct DataRoot
{
    QTemporaryDir home;
    QString assets;
    bool carried = false;
};

QString buildAssets()
{
    return QCoreApplication::applicationDirPath() + u"/../assets"_s;
}

bool unpack(const QString& packed, const QString& target)
{
    QProcess gzip;
    gzip.setStandardOutputFile(target);
    gzip.start(u"gzip"_s, {u"-dc"_s, packed});
    return gzip.waitForFinished(60000) && gzip.exitCode() == 0;
}

// A data root with an English edition and the core, as a second start finds it.
const DataRoot& dataRoot()
{
    static const std::unique_ptr<DataRoot> root = [] {
        auto r = std::make_unique<DataRoot>();
        const QString datasets = r->home.filePath(u"quillfold/datasets"_s);
        QDir().mkpath(datasets);
        const QString base = buildAssets() + u"/base/"_s;
        r->carried = QFile::exists(base + u"lang_en.sqlite.gz"_s) && QFile::exists(base + u"core.sqlite.gz"_s) &&
                     unpack(base + u"lang_en.sqlite.gz"_s, datasets + u"/lang_en.sqlite"_s) &&
                     unpack(base + u"core.sqlite.gz"_s, datasets + u"/core.sqlite"_s);
        if (!r->carried) {
            qf::test::buildEnglishEdition(datasets);
            qf::test::buildSqlite(datasets + u"/core.sqlite"_s,
                                  u"CREATE TABLE meta(key TEXT, value TEXT);"
                                  "CREATE TABLE book(id INTEGER PRIMARY KEY, name TEXT, slug TEXT, testament TEXT);"
                                  "INSERT INTO book VALUES(43, 'John', 'john', 'NT');"_s);
        }
        r->assets = buildAssets();
        qputenv("QF_HOME", r->home.path().toUtf8());
        // A first start installs what else the build carries; the runs measure the starts after it.
        qf::AppState first(qf::createPlatform(), r->assets);
        bool done = false;
        first.start().init(true, true, [&done] { done = true; });
        QElapsedTimer wait;
        wait.start();
        while (!done && wait.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return r;
    }();
    return *root;
}

void BM_Init(benchmark::State& bench)
{
    const DataRoot& root = dataRoot();
    bench.SetLabel(root.carried ? "carried packs" : "test packs");
    for (auto _ : bench) {
        auto state = std::make_unique<qf::AppState>(qf::createPlatform(), root.assets);
        bool done = false;
        state->start().init(true, true, [&done] { done = true; });
        if (!done || state->startError() || !state->databases().hasData()) {
            bench.SkipWithError("the start did not end with data");
            break;
        }
        bench.PauseTiming();
        state.reset();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_Init)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ProcessToFirstFrame(benchmark::State& bench)
{
    const DataRoot& root = dataRoot();
    const QString program = QCoreApplication::applicationDirPath() + u"/../quillfold"_s;
    QTemporaryDir support;
    for (auto _ : bench) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QF_HOME"_s, root.home.path());
        env.insert(u"XDG_DATA_HOME"_s, support.path());
        env.insert(u"QF_QUIT_AFTER_FIRST_FRAME"_s, u"1"_s);
        if (!env.contains(u"DISPLAY"_s))
            env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        process.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        process.start(program, {});
        QByteArray out;
        while (!out.contains("first frame") && process.waitForReadyRead(10000))
            out += process.readAllStandardOutput();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        process.waitForFinished(10000);
        if (!out.contains("first frame")) {
            bench.SkipWithError("the program drew no frame");
            break;
        }
        bench.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
