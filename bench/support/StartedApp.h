#pragma once
// The program's state started on a fake platform over a temporary home, as the screen benchmarks
// need it: packs go into datasets() before startState().

#include <memory>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "state/AppState.h"

namespace qf::bench {

struct StartedApp
{
    QTemporaryDir home;
    std::unique_ptr<AppState> state;

    // The packs folder of the fake platform; made on the first call.
    QString datasets() const;
    // Copies the named packs from `folder` into datasets(); false when one is missing.
    bool copyPacks(const QString& folder, const QStringList& names) const;
    // Starts the state, fonts accepted unread and lulls run on the next turn of the event loop;
    // false when the start did not finish within 20 s.
    bool startState();
};

// The main of a benchmark that shows widgets: offscreen unless a platform is set.
int runScreenBenchmarks(int argc, char** argv);

} // namespace qf::bench
