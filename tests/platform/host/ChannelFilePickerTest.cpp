/*
 * Runs a ChannelFilePicker against a scripted host function and checks how the host's replies
 * become results. The function records the call and replies from a zero timer, so each test passes
 * a callback that fills an optional and spins the event loop until it holds a value. The result
 * has two layers: the outer Result tells success from failure, and the inner optional tells a
 * picked file or path from a cancel. The last test uses a picker that was given no host function.
 */
#include "platform/host/ChannelFilePicker.h"

#include <memory>
#include <optional>

#include <QObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/EventDrain.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

struct HostCall
{
    QString channel;
    QString method;
    QVariantMap arguments;
};

// A host that answers every call on the next turn with the given reply.
ChannelFilePicker::Invoke answering(std::optional<HostCall>& seen, bool ok, QVariant value, QString error = {})
{
    // The reply data is captured by value because the returned function outlives this call. Only
    // seen is held by reference, so the caller's optional must live for as long as the picker may
    // call the host.
    return [&seen, ok, value, error](const QString& channel, const QString& method, const QVariant& arguments,
                                     QObject* context, const ChannelFilePicker::Reply& reply) {
        seen = HostCall{channel, method, arguments.toMap()};
        // The context is the timer's receiver, so Qt drops the pending reply if that object is
        // destroyed first. The zero delay keeps the reply out of the call itself.
        QTimer::singleShot(0, context, [reply, ok, value, error] { reply(ok, value, error); });
    };
}

} // namespace

TEST(ChannelFilePicker, OpenReadsTheHostsAnswers)
{
    struct Case
    {
        const char* name;
        bool ok;
        QVariant value;
        bool failed;
        bool picked;
        bool tooLarge;
    };
    const QVariantMap read{{u"name"_s, u"notes"_s}, {u"size"_s, 3}, {u"bytes"_s, QByteArray("abc")}};
    // No bytes here, only the size and the flag. The file must still count as picked, with empty
    // bytes and the size 9000000.
    const QVariantMap big{{u"name"_s, u"big.json"_s}, {u"size"_s, 9000000}, {u"tooLarge"_s, true}};
    // The host says ok, but without a name the picker must report an Io failure instead of a file.
    const QVariantMap nameless{{u"bytes"_s, QByteArray("abc")}};
    const Case cases[] = {
        {"read", true, read, false, true, false},
        {"past the cap", true, big, false, true, true},
        {"cancelled", true, QVariant(), false, false, false},
        {"refused by the host", false, QVariant(), true, false, false},
        {"an answer without a name", true, nameless, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<HostCall> seen;
        ChannelFilePicker picker(answering(seen, c.ok, c.value, u"denied"_s));
        QObject context;
        std::optional<Result<std::optional<PickedFile>>> answer;
        picker.openFile(u"Bring in"_s, 5000, &context, [&](Result<std::optional<PickedFile>> r) { answer = r; });
        EXPECT_FALSE(answer.has_value()) << "never answered inside the call";
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->channel, u"quillfold/file_picker"_s);
        EXPECT_EQ(seen->method, u"open"_s);
        EXPECT_EQ(seen->arguments.value(u"maxBytes"_s).toLongLong(), 5000);
        EXPECT_EQ(answer->isOk(), !c.failed);
        if (c.failed) {
            EXPECT_EQ(answer->error().kind, ErrorKind::Io);
            continue;
        }
        // A cancel is an ok reply with an invalid QVariant, and it must arrive as a successful
        // result holding nullopt.
        ASSERT_EQ(answer->value().has_value(), c.picked);
        if (!c.picked)
            continue;
        EXPECT_EQ(answer->value()->tooLarge, c.tooLarge);
        EXPECT_EQ(answer->value()->bytes, c.tooLarge ? QByteArray() : QByteArray("abc"));
        EXPECT_EQ(answer->value()->size, c.tooLarge ? 9000000 : 3);
    }
}

TEST(ChannelFilePicker, SaveGivesThePathNothingOrTheFailure)
{
    struct Case
    {
        const char* name;
        bool ok;
        QVariant value;
        std::optional<QString> path;
        bool failed;
    };
    const Case cases[] = {
        {"saved", true, u"/home/a/x.qfbackup"_s, u"/home/a/x.qfbackup"_s, false},
        {"cancelled", true, QVariant(), std::nullopt, false},
        {"refused write", false, QVariant(), std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<HostCall> seen;
        ChannelFilePicker picker(answering(seen, c.ok, c.value, u"disk full"_s));
        QObject context;
        std::optional<Result<std::optional<QString>>> answer;
        picker.saveFile(u"x.qfbackup"_s, "{}", &context, [&](Result<std::optional<QString>> r) { answer = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
        EXPECT_EQ(seen->method, u"save"_s);
        EXPECT_EQ(seen->arguments.value(u"name"_s).toString(), u"x.qfbackup"_s);
        EXPECT_EQ(seen->arguments.value(u"bytes"_s).toByteArray(), QByteArray("{}"));
        ASSERT_EQ(answer->isOk(), !c.failed);
        if (c.failed) {
            EXPECT_EQ(answer->error().kind, ErrorKind::Io);
            // The host's own error text is carried through in detail, next to the kind Io.
            EXPECT_EQ(answer->error().detail, u"disk full"_s);
        } else {
            EXPECT_EQ(answer->value(), c.path);
        }
    }
}

TEST(ChannelFilePicker, WithoutAHostItFailsLaterAndNotForAGoneContext)
{
    ChannelFilePicker picker;
    std::optional<Result<std::optional<QString>>> answer;
    {
        // This context lives until the end of the block, so the failure can still be delivered
        // while the loop spins.
        QObject context;
        picker.saveFile(u"x"_s, "1", &context, [&](Result<std::optional<QString>> r) { answer = r; });
        EXPECT_FALSE(answer.has_value());
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
        EXPECT_FALSE(answer->isOk());
    }
    // Cleared so that a value at the end can only come from the second call.
    answer.reset();
    auto gone = std::make_unique<QObject>();
    picker.saveFile(u"x"_s, "1", gone.get(), [&](Result<std::optional<QString>> r) { answer = r; });
    // Destroyed after the call but before the event loop turns, so the pending answer finds no
    // context when its time comes.
    gone.reset();
    test::drainEvents();
    EXPECT_FALSE(answer.has_value()) << "the answer for a context that is gone is dropped";
}
