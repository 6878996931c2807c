// The settings page: made, laid out and painted into an image at 1280×800, as when the reader
// opens the More tab's third page (target: under 30 ms to the first paint), and one keystroke in
// its search box to the narrowed list (target: under 3 ms).
// Run from the build folder: bench/qf_settings_bench
#include <memory>

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include "main/pages/settings/SettingsNeighbours.h"
#include "state/AppState.h"
#include "support/CoreFixtures.h"
#include "support/FakeFilePicker.h"
#include "support/LangFixtures.h"
#include "support/StartedApp.h"
#include "ui/settings/SettingsScreen.h"
#include "ui/shell/sheets/FindBox.h"

using namespace Qt::StringLiterals;

namespace {

struct Started : qf::bench::StartedApp
{
    qf::FakeFilePicker picker;
};

// Made on first use, dropped in main while the application still exists.
std::unique_ptr<Started> g_started;

Started& started()
{
    if (!g_started) {
        g_started = std::make_unique<Started>();
        qf::test::buildEnglishEdition(g_started->datasets());
        qf::test::buildChineseEdition(g_started->datasets());
        qf::test::buildCoreDb(g_started->datasets());
        g_started->startState();
    }
    return *g_started;
}

void BM_OpenSettings(benchmark::State& run)
{
    Started& s = started();
    const QSize size(1280, 800);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : run) {
        QWidget host;
        host.setAttribute(Qt::WA_DontShowOnScreen);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* screen = new qf::SettingsScreen(qf::settingsScreenSources(*s.state, s.picker), {}, &host);
        layout->addWidget(screen);
        host.resize(size);
        host.show();
        QCoreApplication::sendPostedEvents();
        image.fill(Qt::transparent);
        host.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (const QByteArray shot = qgetenv("QF_BENCH_SHOT"); !shot.isEmpty())
        image.save(QString::fromLocal8Bit(shot) + u"-settings.png"_s);
}
BENCHMARK(BM_OpenSettings)->Unit(benchmark::kMillisecond);

void BM_SettingsKeystroke(benchmark::State& run)
{
    Started& s = started();
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* screen = new qf::SettingsScreen(qf::settingsScreenSources(*s.state, s.picker), {}, &host);
    layout->addWidget(screen);
    host.resize(1280, 800);
    host.show();
    QCoreApplication::sendPostedEvents();
    // Typing "theme" and taking the last letter back, one keystroke per turn, laid out each time.
    const QString words[] = {u"them"_s, u"theme"_s};
    int turn = 0;
    for (auto _ : run) {
        screen->searchBox()->setText(words[turn++ % 2]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}
BENCHMARK(BM_SettingsKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_started.reset();
    return 0;
}
