/*
 * Checks that fetchRange accepts exactly the bytes asked for and gives each other outcome its own
 * error kind. A local server plays the misbehaving site: wrong status, wrong length, wrong
 * Content-Range or a stall. fetchFrom() turns the callback into a return value by running the
 * event loop until the answer comes. The last test maps error kinds to message keys, where the
 * offline kind also depends on the NetGate setting.
 */
#include "data/audio/reading/FetchRange.h"

#include <QTest>

#include <gtest/gtest.h>

#include "platform/net/HttpClient.h"
#include "platform/net/NetGate.h"
#include "support/LocalHttpServer.h"
#include "support/audio/AudioFixtures.h"

using namespace qf;
using namespace Qt::StringLiterals;
using Reply = test::LocalHttpServer::Reply;

namespace {

// The end is exclusive, as in 1000 to 1500 for 500 bytes. An empty result means that no answer
// came within 5 s.
std::optional<AudioResult<QByteArray>> fetchFrom(test::LocalHttpServer& server, qint64 from, qint64 to)
{
    HttpClient client;
    std::optional<AudioResult<QByteArray>> result;
    // The callback writes to a local by reference, so the function has to wait for it before
    // returning.
    fetchRange(
        client, server.url(u"/r.mp3"_s), from, to, [&](AudioResult<QByteArray> r) { result = std::move(r); },
        FetchRangeLimits{300, 300});
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    client.close();
    return result;
}

// A 206 reply written by hand. Range handling is off so that the server sends this body and header
// as they stand, even when they disagree with each other or with the request.
Reply partial(const QByteArray& body, const QByteArray& contentRange)
{
    Reply reply;
    reply.status = 206;
    reply.body = body;
    reply.ranges = false;
    reply.headers = {{"Content-Range", contentRange}};
    return reply;
}

} // namespace

TEST(FetchRange, TakesOnlyTheExactAskedBytes)
{
    const QByteArray file = test::recordingBytes(5000);
    const QByteArray slice = file.mid(1000, 500);
    Reply stalledHead;
    stalledHead.body = file;
    // Ten times the 300 ms limit that fetchFrom sets, so the client gives up long before the head
    // arrives.
    stalledHead.delayMs = 3000;
    Reply stalledBody;
    stalledBody.body = file;
    // The head and the first 100 bytes arrive and then nothing, which tests the wait for the body
    // apart from the wait for the head.
    stalledBody.stallAfter = 100;
    Reply plain200;
    plain200.body = file;
    plain200.ranges = false;

    // Both the kind and the detail text are compared. A body 10 bytes too long is an ordinary
    // failure that names both sizes, while one four times the asked length is TooBig. A correct
    // body is still refused when its Content-Range is absent or gives another end.
    const struct
    {
        const char* name;
        Reply reply;
        std::optional<AudioFetchError> error; // nothing: the slice comes back
    } cases[] = {
        {"206 with the asked range", Reply{200, file, {}, 0, -1, 0, 0, true, true}, std::nullopt},
        {"200 ignoring the range", plain200, AudioFetchError{AudioFetchFailure::NoRange, {}}},
        {"404", Reply{404, "gone", {}, 0, -1, 0, 0, false, true}, AudioFetchError{AudioFetchFailure::Missing, {}}},
        {"500", Reply{500, "oops", {}, 0, -1, 0, 0, false, true},
         AudioFetchError{AudioFetchFailure::Other, u"HTTP 500"_s}},
        {"far more than asked", partial(file.mid(1000, 2000), "bytes 1000-1499/5000"),
         AudioFetchError{AudioFetchFailure::TooBig, {}}},
        {"a few bytes more than asked", partial(file.mid(1000, 510), "bytes 1000-1499/5000"),
         AudioFetchError{AudioFetchFailure::Other, u"510 bytes, 500 asked"_s}},
        {"a short body", partial(file.mid(1000, 300), "bytes 1000-1499/5000"),
         AudioFetchError{AudioFetchFailure::Other, u"300 bytes, 500 asked"_s}},
        {"a shifted range", partial(file.mid(900, 500), "bytes 900-1399/5000"),
         AudioFetchError{AudioFetchFailure::Other, u"wrong Content-Range"_s}},
        {"the right start with a wrong end", partial(slice, "bytes 1000-1599/5000"),
         AudioFetchError{AudioFetchFailure::Other, u"wrong Content-Range"_s}},
        {"no Content-Range", partial(slice, {}), AudioFetchError{AudioFetchFailure::Other, u"wrong Content-Range"_s}},
        {"stalled head", stalledHead, AudioFetchError{AudioFetchFailure::Offline, u"no answer"_s}},
        {"stalled body", stalledBody, AudioFetchError{AudioFetchFailure::Offline, u"stalled"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so requests().value(0) below is the request of this case.
        test::LocalHttpServer server;
        ASSERT_TRUE(server.start());
        server.route(u"/r.mp3"_s, c.reply);
        const auto result = fetchFrom(server, 1000, 1500);
        ASSERT_TRUE(result.has_value());
        if (!c.error) {
            ASSERT_TRUE(result->isOk()) << result->error().toString().toStdString();
            EXPECT_EQ(result->value(), slice);
            // The header's end is inclusive, so the exclusive 1500 becomes 1499.
            EXPECT_EQ(server.requests().value(0).header("Range"), "bytes=1000-1499");
        } else {
            ASSERT_FALSE(result->isOk());
            EXPECT_EQ(result->error(), *c.error) << result->error().toString().toStdString();
        }
    }
}

TEST(FetchRange, OfflineRefusesWithoutAskingAndNamesTheSetting)
{
    test::LocalHttpServer server;
    ASSERT_TRUE(server.start());
    server.route(u"/r.mp3"_s, 200, test::recordingBytes(5000));
    NetGate::instance().setOffline(true);
    const auto result = fetchFrom(server, 0, 100);
    // Restored before the assertions, since a failed ASSERT would leave the setting on for later
    // tests.
    NetGate::instance().setOffline(false);
    ASSERT_TRUE(result && !result->isOk());
    // The detail is empty here, unlike the "no answer" and "stalled" failures of the same kind.
    EXPECT_EQ(result->error(), (AudioFetchError{AudioFetchFailure::Offline, {}}));
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST(FetchRange, FailureKeysFollowTheOfflineSetting)
{
    // One kind has two messages: this one while the setting is off, and another when the user's
    // own setting is the cause.
    EXPECT_EQ(failureKey(AudioFetchFailure::Offline), u"app.audio_offline"_s);
    NetGate::instance().setOffline(true);
    EXPECT_EQ(failureKey(AudioFetchFailure::Offline), u"app.offline_audio"_s);
    NetGate::instance().setOffline(false);
    EXPECT_EQ(failureKey(AudioFetchFailure::Missing), u"js.audio_unavailable"_s);
    // These three differ for the code that handles them, but the user sees the same message.
    for (const AudioFetchFailure kind :
         {AudioFetchFailure::Other, AudioFetchFailure::TooBig, AudioFetchFailure::NoRange})
        EXPECT_EQ(failureKey(kind), u"js.audio_failed"_s);
    EXPECT_EQ((AudioFetchError{AudioFetchFailure::Other, u"HTTP 500"_s}).toString(),
              u"AudioFetchError(AudioFetchFailure.other: HTTP 500)"_s);
}
