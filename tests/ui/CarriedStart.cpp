/*
 * Copies the packs into a new data root, starts the program state over them and runs the event
 * loop until the start reports its end or ten seconds pass.
 */
#include "ui/CarriedStart.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "state/StartSequence.h"
#include "support/FakePlatform.h"

using namespace Qt::StringLiterals;

namespace qf::test {

CarriedStart startOnCarriedPacks(const QString& packs, const QString& root, const QString& assets,
                                 const std::function<void(const QString& datasets)>& addPacks,
                                 const std::function<void(AppState::Options&)>& tweak)
{
    CarriedStart started;
    const QString datasets = root + u"/datasets"_s;
    QDir().mkpath(datasets);
    // `QFile::copy` never overwrites, so a root that already holds one of these files fails just
    // like a missing pack, and the result comes back without a state.
    for (const QString& name : {u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_es.sqlite"_s})
        if (!QFile::copy(packs + u'/' + name, datasets + u'/' + name))
            return started;
    // Further packs have to be in place before the state is made and started.
    if (addPacks)
        addPacks(datasets);
    AppState::Options options;
    options.fontRegistrar = [](const QByteArray&) { return true; };
    // The context object owns the wait: if it is destroyed first, the continuation is dropped.
    options.lull = [](QObject* context, std::function<void()> then) {
        QTimer::singleShot(0, context, std::move(then));
    };
    if (tweak)
        tweak(options);
    started.state = std::make_unique<AppState>(std::make_unique<FakePlatform>(root), assets, std::move(options));
    bool done = false;
    started.state->start().init(false, false, [&done] { done = true; });
    started.finished = QTest::qWaitFor([&done] { return done; }, 10000);
    return started;
}

} // namespace qf::test
