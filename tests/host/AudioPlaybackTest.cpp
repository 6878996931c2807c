// A recording made from text at test time, served by the local server, fetched by range and played
// to its end through the host's QtMultimedia player.
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "data/audio/playback/ChannelAudioBackend.h"
#include "data/audio/playback/PlatformSlicePlayer.h"
#include "data/audio/reading/FetchRange.h"
#include "engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Speaks the text into an MP3; empty with the reason when the tools are missing or fail.
QByteArray spokenMp3(const test::TempDir& dir, const QString& text, QString& why)
{
    const QString espeak = QStandardPaths::findExecutable(u"espeak-ng"_s);
    const QString lame = QStandardPaths::findExecutable(u"lame"_s);
    if (espeak.isEmpty() || lame.isEmpty()) {
        why = u"espeak-ng and lame are needed to make the recording (scripts/install-deps)"_s;
        return {};
    }
    const QString wav = dir.path(u"spoken.wav"_s);
    const QString mp3 = dir.path(u"spoken.mp3"_s);
    if (QProcess::execute(espeak, {u"-w"_s, wav, text}) != 0 ||
        QProcess::execute(lame, {u"--quiet"_s, u"-b"_s, u"64"_s, wav, mp3}) != 0) {
        why = u"espeak-ng or lame failed"_s;
        return {};
    }
    return dir.read(u"spoken.mp3"_s);
}

} // namespace

TEST(AudioPlayback, PlaysAFetchedSliceToItsEndThroughQtMultimedia)
{
    test::TempDir dir;
    QString why;
    const QByteArray mp3 = spokenMp3(dir, u"In the beginning God created the heaven and the earth."_s, why);
    if (mp3.isEmpty())
        GTEST_SKIP() << why.toStdString();

    test::LocalHttpServer server;
    ASSERT_TRUE(server.start());
    server.route(u"/assets/audio/reader/kjv/raw/gen_1.mp3"_s, 200, mp3);
    HttpClient client;
    std::optional<AudioResult<QByteArray>> fetched;
    fetchRange(client, server.url(u"/assets/audio/reader/kjv/raw/gen_1.mp3"_s), 0, mp3.size(),
               [&](AudioResult<QByteArray> r) { fetched = std::move(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched.has_value(); }, 5000));
    ASSERT_TRUE(fetched->isOk()) << fetched->error().toString().toStdString();
    client.close();

    host::MainWindow window; // registers the host's audio player on its channel
    PlatformSlicePlayer player([&window] { return std::make_unique<ChannelAudioBackend>(window.engine().channels()); });
    std::optional<bool> noSound;
    double heard = 0;
    // A span far past the recording's few seconds: only the player's own end can end it in time.
    player.play(
        fetched->value(), [&](bool flag) { noSound = flag; }, [&](double t) { heard = std::max(heard, t); }, 0.1, 60,
        {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return noSound.has_value(); }, 20000));
    EXPECT_FALSE(*noSound) << "the recording sounded";
    EXPECT_GT(heard, 1.0) << "position reports came while it played";
}
