// One layout pass of a fitted row of 12 chips, a capped run of 12 chips and a 66-book list.
#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include "ui/widgets/books/BookNameList.h"
#include "ui/widgets/fit/CappedRows.h"
#include "ui/widgets/fit/FitLine.h"

namespace {

// Times how long widgets take to lay themselves out again when their width changes. Each benchmark
// calls app() first, because no widget can be made without a QApplication, then puts its widget
// into a column on a plain window. The window is shown and its events are handled before the loop,
// so the first layout is not timed. The two chip benchmarks share layoutPasses(); the book list
// has a loop of its own.
QApplication& app()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static like the instance.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Has to be set before the instance is made, which is when Qt picks its platform; a value
    // given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

QList<QWidget*> twelveChips()
{
    QList<QWidget*> chips;
    for (int i = 0; i < 12; ++i)
        chips.append(new QPushButton(QStringLiteral("Choice %1").arg(i)));
    return chips;
}

// Times invalidating and re-running the layout of `top` at alternating widths.
void layoutPasses(benchmark::State& state, QWidget& top)
{
    top.resize(700, 600);
    top.show();
    QCoreApplication::processEvents();
    int flip = 0;
    for (auto _ : state) {
        top.layout()->invalidate();
        // The first pass goes from 700 to 690, so every pass is a real change of size; a resize to
        // the present size would do nothing.
        top.resize((flip++ & 1) ? 700 : 690, 600);
        top.layout()->activate();
    }
    // Queued steps of the row are left to run once the timing is over.
    QCoreApplication::processEvents();
}

void BM_FitLineTwelveChips(benchmark::State& state)
{
    app();
    QWidget top;
    auto* column = new QVBoxLayout(&top);
    column->addWidget(new qf::FitLine(twelveChips(), {}, 4, 0.8));
    layoutPasses(state, top);
}
BENCHMARK(BM_FitLineTwelveChips);

void BM_CappedRowsTwelveChips(benchmark::State& state)
{
    app();
    QWidget top;
    auto* column = new QVBoxLayout(&top);
    column->addWidget(new qf::CappedRows(twelveChips(), [](int hidden, QWidget* parent) {
        return new QPushButton(QStringLiteral("+%1").arg(hidden), parent);
    }));
    layoutPasses(state, top);
}
BENCHMARK(BM_CappedRowsTwelveChips);

void BM_BookNameListSixtySix(benchmark::State& state)
{
    app();
    qf::BookNameList::Options options;
    for (int b = 1; b <= 66; ++b) {
        options.books.append(b);
        options.names.insert(b, QStringLiteral("Book of the name %1").arg(b));
    }
    options.otHeading = QStringLiteral("Old Testament");
    options.ntHeading = QStringLiteral("New Testament");
    QWidget top;
    auto* column = new QVBoxLayout(&top);
    auto* list = new qf::BookNameList(options);
    column->addWidget(list);
    top.resize(700, 600);
    top.show();
    QCoreApplication::processEvents();
    // The content inside the list is resized directly, so the loop times the layout of the names
    // and not that of the window around them.
    QWidget* content = list->widget();
    int flip = 0;
    for (auto _ : state) {
        content->layout()->invalidate();
        content->resize((flip++ & 1) ? 680 : 670, content->height());
        content->layout()->activate();
    }
}
BENCHMARK(BM_BookNameListSixtySix);

} // namespace
