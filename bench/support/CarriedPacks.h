#pragma once
// The packs the build carries, for the benchmarks whose target names their folder in QF_PACKS_WORK.

#include <cstdio>

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

namespace qf::bench {

inline QString carriedPack(const QString& name)
{
    return QString::fromUtf8(QF_PACKS_WORK) + u'/' + name;
}

// Runs the benchmarks once the application is made; 1 when the carried packs are not built.
inline int runCarriedPackBenchmarks(int argc, char** argv)
{
    if (!QFile::exists(carriedPack(QStringLiteral("lang_en.sqlite")))) {
        std::fprintf(stderr, "the carried packs are not built\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qf::bench
