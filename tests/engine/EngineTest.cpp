/*
 * Tests three parts of the engine without a window: the channels that carry calls to named
 * handlers, the bundle that reads asset files by relative key, and the guard that catches errors
 * thrown during event delivery. Channel answers come through the event loop, so those tests invoke
 * first, then let events run, and only then look at the result. The bundle and guard tests get
 * their results straight from the call.
 */
#include <memory>
#include <stdexcept>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "engine/AssetBundle.h"
#include "engine/Channels.h"
#include "engine/GuardedApplication.h"
#include "support/EventDrain.h"
#include "support/TempDir.h"

using namespace qf;
using namespace qf::engine;

TEST(Channels, AnswersLaterOnceAndFailsForMissingHandlers)
{
    Channels channels;
    QObject context;
    std::optional<ChannelResult> missing;
    // No handler is set yet, so the call must still be answered, with a failure that names the
    // channel.
    channels.invoke(QStringLiteral("quillfold/screen_awake"), QStringLiteral("set"), true, &context,
                    [&](const ChannelResult& r) { missing = r; });
    EXPECT_FALSE(missing.has_value()) << "answers never arrive inside the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing.has_value(); }, 2000));
    EXPECT_FALSE(missing->ok);
    EXPECT_EQ(missing->error, QStringLiteral("no handler for quillfold/screen_awake"));

    // This handler tries both ways to misbehave: it answers twice, and for the method throw it
    // raises an exception, which must come back as a failed answer carrying the exception's text.
    channels.setHandler(QStringLiteral("echo"), [](const QString& method, const QVariant& args, ChannelReply reply) {
        if (method == QLatin1String("throw"))
            throw std::runtime_error("boom");
        reply(ChannelResult::success(args));
        reply(ChannelResult::failure(QStringLiteral("second answer is dropped")));
    });
    QList<ChannelResult> answers;
    channels.invoke(QStringLiteral("echo"), QStringLiteral("x"), 42, &context,
                    [&](const ChannelResult& r) { answers.append(r); });
    channels.invoke(QStringLiteral("echo"), QStringLiteral("throw"), {}, &context,
                    [&](const ChannelResult& r) { answers.append(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 2000));
    // Waiting stops as soon as two answers are in. Draining the remaining events gives a wrongly
    // kept second answer the chance to show up as a third.
    test::drainEvents();
    ASSERT_EQ(answers.size(), 2);
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(answers[0].value.toInt(), 42);
    EXPECT_FALSE(answers[1].ok);
    EXPECT_EQ(answers[1].error, QStringLiteral("boom"));
}

TEST(Channels, DropsTheAnswerWhenTheCallerIsGone)
{
    Channels channels;
    channels.setHandler(QStringLiteral("c"),
                        [](const QString&, const QVariant&, ChannelReply reply) { reply(ChannelResult::success()); });
    bool called = false;
    auto context = std::make_unique<QObject>();
    channels.invoke(QStringLiteral("c"), QStringLiteral("m"), {}, context.get(),
                    [&](const ChannelResult&) { called = true; });
    // The context dies after the handler's call was requested but before the event loop has run,
    // so the answer has nobody left to go to.
    context.reset();
    test::drainEvents();
    EXPECT_FALSE(called);
}

TEST(AssetBundle, ReadsRelativeKeysAndRefusesEscapes)
{
    test::TempDir dir;
    dir.write(QStringLiteral("assets/base/base_manifest.json"), "{}");
    // This file really exists one level above the bundle's root, so an empty result for a key
    // leading to it shows a refused key and not a missing file.
    dir.write(QStringLiteral("secret.txt"), "no");
    AssetBundle bundle(dir.path(QStringLiteral("assets")));
    EXPECT_EQ(bundle.load(QStringLiteral("base/base_manifest.json")), QByteArray("{}"));
    EXPECT_TRUE(bundle.exists(QStringLiteral("base/base_manifest.json")));
    EXPECT_EQ(bundle.list(QStringLiteral("base")), QStringList{QStringLiteral("base_manifest.json")});
    // The keys cover a step to the parent, an absolute path, a climb that starts inside a real
    // folder, an empty key, an empty path segment and a backslash. Each must fail in load and also
    // give no path.
    for (const char* key : {"../secret.txt", "/etc/passwd", "base/../../secret.txt", "", "base//x", "a\\b"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(bundle.load(QString::fromUtf8(key)).has_value());
        EXPECT_TRUE(bundle.pathOf(QString::fromUtf8(key)).isEmpty());
    }
    EXPECT_FALSE(bundle.load(QStringLiteral("base/missing.json")).has_value());
}

TEST(GuardedZone, AnErrorThrownInDeliveryReachesTheZoneHandler)
{
    QString seen;
    QString where;
    qf::engine::setZoneHandler([&](const QString& error, const QString& stack) {
        seen = error;
        where = stack;
    });
    QObject receiver;
    // The exception must not leave guarded: it returns false, and the handler gets the error's
    // text and a trace that mentions the receiver's class.
    EXPECT_FALSE(
        qf::engine::GuardedApplication::guarded(&receiver, []() -> bool { throw std::runtime_error("boom"); }));
    EXPECT_EQ(seen, QStringLiteral("boom"));
    EXPECT_TRUE(where.contains(QStringLiteral("QObject")));
    EXPECT_TRUE(qf::engine::GuardedApplication::guarded(&receiver, [] { return true; }));
    // The handler holds references to this test's local strings, so it has to be removed before
    // they go out of scope.
    qf::engine::setZoneHandler({});
}
