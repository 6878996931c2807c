// How long the build spends on the carried packs: one whole run of the builder, and the OSIS
// rendering of a single verse that runs 62,000 times in it.
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "OsisVerse.h"

namespace {

// The verse text is built once before the timed loop, so the figure covers rendering alone and not
// the making of the string.
void BM_RenderOsisVerse(benchmark::State& state)
{
    // The sample mixes what the renderer has to deal with: milestone divs, a paragraph sign, a
    // quotation by Jesus, an added word, and tags around one word or two, such as "the world".
    const QString raw = QStringLiteral(
        "<div type=\"x-milestone\" subType=\"x-preverse\" sID=\"pv5746\"/><div sID=\"gen8359\" type=\"x-p\"/> "
        "<div type=\"x-milestone\" subType=\"x-preverse\" eID=\"pv5746\"/><q marker=\"\" who=\"Jesus\">¶ "
        "<w lemma=\"strong:G1063\">For</w> <w lemma=\"strong:G2316\">God</w> <w lemma=\"strong:G3779\">so</w> "
        "<w lemma=\"strong:G0025\">loved</w> <w lemma=\"strong:G2889\">the world</w>, <w "
        "lemma=\"strong:G5620\">that</w> <w lemma=\"strong:G1325\">he gave</w> <w lemma=\"strong:G0846\">his</w> "
        "<w lemma=\"strong:G3439\">only begotten</w> <w lemma=\"strong:G5207\">Son</w>, <transChange "
        "type=\"added\">that</transChange> <w lemma=\"strong:G3956\">whosoever</w> <w "
        "lemma=\"strong:G4100\">believeth</w> <w lemma=\"strong:G1519\">in</w> <w lemma=\"strong:G0846\">him</w> "
        "<w lemma=\"strong:G0622\">should</w> <w lemma=\"strong:G3361\">not</w> <w "
        "lemma=\"strong:G0622\">perish</w>, <w lemma=\"strong:G0235\">but</w> <w lemma=\"strong:G2192\">have</w> "
        "<w lemma=\"strong:G0166\">everlasting</w> <w lemma=\"strong:G2222\">life</w>.</q>");
    // DoNotOptimize makes the compiler treat the result as used; without it the call could be
    // dropped as dead work.
    for (auto _ : state)
        benchmark::DoNotOptimize(qf::renderOsisVerse(raw));
}
BENCHMARK(BM_RenderOsisVerse);

void BM_BuildAllPacks(benchmark::State& state)
{
    for (auto _ : state) {
        // Each pass gets an empty directory of its own. It is declared before the process, so it
        // is destroyed after it and the files go once the builder is done with them.
        QTemporaryDir dir;
        QProcess builder;
        builder.start(QStringLiteral(QF_PACKBUILDER),
                      {QStringLiteral("--sword"), QStringLiteral(QF_SWORD_DIR), QStringLiteral("--work"),
                       dir.filePath(QStringLiteral("work")), QStringLiteral("--out"),
                       dir.filePath(QStringLiteral("out")), QStringLiteral("--originals"),
                       QStringLiteral(QF_ORIGINALS_DIR)});
        // The limit is 600000 ms, ten minutes. The wait also gives false when the program could
        // not be started.
        if (!builder.waitForFinished(600000) || builder.exitCode() != 0)
            state.SkipWithError("the pack builder failed");
    }
}
// One pass is fixed because a run is long; otherwise the library would choose the count itself.
BENCHMARK(BM_BuildAllPacks)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
