// From playVerse to the platform player's resume for a verse of a downloaded chapter: the timing is
// cached, the slice is read from the store, the slice player takes it through a fake platform player
// that answers on the next turn of the event loop.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "data/audio/playback/AudioFocus.h"
#include "data/audio/playback/PlatformSlicePlayer.h"
#include "data/audio/playback/VerseAudio.h"
#include "support/audio/AudioFixtures.h"
#include "support/audio/FakeAudioBackend.h"
#include "support/audio/FakeReadingAudioStore.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

void BM_PlayVerseToBackendResume(benchmark::State& state)
{
    test::TimingShape shape;
    shape.verses = 40;
    test::FakeReadingAudioStore store;
    store.putChapter(u"el/mat_1"_s, test::timingFile(shape), test::recordingBytes(test::recordingLength(shape)));

    int resumes = 0;
    VerseAudio::Options options;
    options.makePlayer = [&resumes] {
        return std::make_unique<PlatformSlicePlayer>([&resumes] {
            auto backend = std::make_unique<test::FakeAudioBackend>();
            backend->onResume = [&resumes] { ++resumes; };
            return backend;
        });
    };
    VerseAudio audio(options);
    auto playAndWait = [&](int verse) {
        const int before = resumes;
        audio.playVerse(VersePlan{u"el"_s, u"mat"_s, 1, {HePart{verse, 0, 0}}, false}, &store);
        while (resumes == before)
            QCoreApplication::processEvents();
    };
    playAndWait(1); // the timing is read once and kept
    int verse = 2;
    for (auto _ : state) {
        playAndWait(verse);
        verse = verse % shape.verses + 1;
    }
    audio.stop();
    AudioFocus::instance().resetForTests();
}
BENCHMARK(BM_PlayVerseToBackendResume)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
