// Opening the verse page of John 3:16 on the carried packs with every section built (the Spanish
// text chosen too), up to its first paint offscreen into a QImage at 1280×800.
//
// Needs the packs of the build (build/packs). Run from the build folder:
//   bench/qf_verse_page_bench
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "data/scripture/LangDb.h"
#include "platform/net/NetGate.h"
#include "state/AppState.h"
#include "state/StartSequence.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/FakePlatform.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"
#include "ui/verse/VersePageScreen.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

struct PageRig
{
    QTemporaryDir home;
    std::unique_ptr<qf::AppState> state;
    std::unique_ptr<qf::AppScope> scope;
    qf::PageStack* stack = nullptr;
    QWidget* first = nullptr;
    QImage frame{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    bool start()
    {
        const QString datasets = home.filePath(u"root/datasets"_s);
        QDir().mkpath(datasets);
        for (const QString& name : {u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_es.sqlite"_s})
            if (!QFile::copy(QStringLiteral(QF_PACKS_WORK) + u'/' + name, datasets + u'/' + name))
                return false;
        qf::AppState::Options options;
        options.fontRegistrar = [](const QByteArray&) { return true; };
        options.lull = [](QObject* context, std::function<void()> then) {
            QTimer::singleShot(0, context, std::move(then));
        };
        state = std::make_unique<qf::AppState>(std::make_unique<qf::test::FakePlatform>(home.filePath(u"root"_s)),
                                               home.filePath(u"assets"_s), std::move(options));
        bool done = false;
        state->start().init(false, false, [&done] { done = true; });
        if (!QTest::qWaitFor([&done] { return done; }, 20000) || !state->databases().core())
            return false;
        scope = std::make_unique<qf::AppScope>(*state);
        first = new QWidget;
        stack = new qf::PageStack(first);
        scope->setChild(stack);
        scope->resize(kWidth, kHeight);
        scope->show();
        return true;
    }
};

void openJohn316(benchmark::State& run)
{
    PageRig rig;
    if (!rig.start()) {
        run.SkipWithError("the carried packs were not built");
        return;
    }
    const qf::Unit unit = *rig.state->databases().lang(u"en"_s)->unitAt(qf::Ref{43, 3, 16});
    // Choose the Spanish text once: the choice stays with the page's comparison.
    qf::openVersePage(rig.first, u"en"_s, unit);
    if (auto* chip = rig.stack->currentWidget()->findChild<QAbstractButton*>(u"compare-chip-es"_s))
        chip->click();
    for (auto _ : run) {
        run.PauseTiming();
        while (rig.stack->canPop())
            rig.stack->pop();
        // Settles what the last page left queued, so that no run pays for an earlier one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        run.ResumeTiming();
        qf::openVersePage(rig.first, u"en"_s, unit);
        rig.frame.fill(Qt::white);
        rig.scope->render(&rig.frame);
    }
}
BENCHMARK(openJohn316)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qf::NetGate::instance().resetForTests();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
