// The glyph check runs over every unit text of every opened chapter, and scrubbing runs whenever an
// error or event is recorded; both must stay cheap on the interface thread.
#include <benchmark/benchmark.h>

#include "platform/diagnostics/GlyphGuard.h"
#include "platform/diagnostics/Scrub.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// A chapter of Greek verses with accents, about 30 units.
QString greekChapter()
{
    QString text;
    for (int i = 0; i < 30; ++i)
        text += u"Ἐν ἀρχῇ ἦν ὁ λόγος, καὶ ὁ λόγος ἦν πρὸς τὸν θεόν, καὶ θεὸς ἦν ὁ λόγος. "_s;
    return text;
}

void glyphCheckSeenText(benchmark::State& state)
{
    GlyphGuard guard([](const QString&) {}, [] { return QString(); });
    const QString chapter = greekChapter();
    guard.check(chapter, u"reader el"_s);
    for (auto _ : state)
        guard.check(chapter, u"reader el"_s);
    state.SetBytesProcessed(state.iterations() * chapter.size() * 2);
}
BENCHMARK(glyphCheckSeenText);

void scrubLongMessage(benchmark::State& state)
{
    const QString message = u"SqliteException(11): disk image malformed at /home/anna/.local/share/quillfold/"
                            u"user.sqlite while fetching https://site.example/a?key=secret for anna@mail.example.com "
                            u"from 192.168.1.20 and fe80::1 at 10:42:07, Causing statement: SELECT * FROM t"_s +
                            QString(2000, u'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(scrubMessage(message));
}
BENCHMARK(scrubLongMessage);

void scrubStackOf40Frames(benchmark::State& state)
{
    QString stack;
    for (int i = 0; i < 40; ++i)
        stack += QStringLiteral("#%1 0x00007f12 in qf::Reader::frame%1() /home/anna/src/Reader.cpp:%1\n").arg(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(scrubStack(stack));
}
BENCHMARK(scrubStackOf40Frames);

} // namespace
