// Opening the place picker on the 66 books: the dialog made, laid out at 1280×800 (and 480×800)
// and painted into an image, as when the reader taps the book of the trail. Target: under 30 ms.
// Run from the build folder: bench/qf_book_picker_bench
#include <memory>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "main/pages/pickers/BookPickerOpener.h"
#include "state/AppState.h"
#include "support/CoreFixtures.h"
#include "support/LangFixtures.h"
#include "support/StartedApp.h"
#include "ui/pickers/PickerTiles.h"
#include "ui/shell/AppScope.h"

using namespace Qt::StringLiterals;

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

// A started state on the test packs (all 66 book names), held by a scope.
struct Started : qf::bench::StartedApp
{
    std::unique_ptr<qf::AppScope> scope;
};

Started& started()
{
    static const std::unique_ptr<Started> s = [] {
        app();
        auto r = std::make_unique<Started>();
        qf::test::buildEnglishEdition(r->datasets());
        qf::test::buildCoreDb(r->datasets());
        r->startState();
        r->scope = std::make_unique<qf::AppScope>();
        return r;
    }();
    return *s;
}

void openAndPaint(benchmark::State& run, QSize size)
{
    Started& s = started();
    s.scope->resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const qf::BookPickerSources sources = qf::bookPickerSources(*s.state);
    for (auto _ : run) {
        qf::BookPicker::Start start;
        start.book = 43;
        start.chapter = 3;
        qf::BookPicker picker(sources, start, s.scope.get());
        picker.setAttribute(Qt::WA_DontShowOnScreen);
        picker.resize(size);
        picker.show();
        // The header and the grid plan for the size they got, then the frame is drawn.
        QCoreApplication::sendPostedEvents();
        image.fill(Qt::transparent);
        picker.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        if (!picker.tiles() || picker.tiles()->slotWidgets().size() < 66 || picker.grid().cellHeight < 20) {
            run.SkipWithError("the books were not laid out");
            break;
        }
    }
    if (const QByteArray shot = qgetenv("QF_BENCH_SHOT"); !shot.isEmpty())
        image.save(QString::fromLocal8Bit(shot) + u'-' + QString::number(size.width()) + u".png"_s);
}

void BM_OpenBooksWide(benchmark::State& run)
{
    openAndPaint(run, {1280, 800});
}
BENCHMARK(BM_OpenBooksWide)->Unit(benchmark::kMillisecond);

void BM_OpenBooksNarrow(benchmark::State& run)
{
    openAndPaint(run, {480, 800});
}
BENCHMARK(BM_OpenBooksNarrow)->Unit(benchmark::kMillisecond);

} // namespace
