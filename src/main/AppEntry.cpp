// The application library's entry point, called once by the engine with the window's services.
// Before the first frame it readies the diagnostics, the licences and the state, hands the root
// element to the window and starts the start sequence; the rest follows the end of the start and
// the first drawn frame.
//
// Test hooks: with the environment variable QF_QUIT_AFTER_FIRST_FRAME set to 1, the program prints
// "first frame" and "place <code>" and closes its window right after the first frame drawn once the
// start has ended (the host then ends with status 0); first-run pages on a fresh device are answered
// as they stand after they are drawn. With QF_QUIT_AFTER_ARRIVAL set to 1 it prints "ready place
// <code>" after that frame, and once a link from a later start has been applied and drawn,
// "arrived place <code>" or "arrived search <query>", " at <milliseconds since 1970>", then closes
// its window. Nothing else reads them.
#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include "data/audio/playback/ChannelAudioBackend.h"
#include "data/audio/playback/PlatformSlicePlayer.h"
#include "data/audio/playback/VerseAudio.h"
#include "data/audio/words/LemmaAudioController.h"
#include "data/fonts/FontLicences.h"
#include "engine/Engine.h"
#include "engine/GuardedApplication.h"
#include "main/QuillfoldApp.h"
#include "platform/SoftwareLicences.h"
#include "platform/SqlPlatform.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/diagnostics/SessionLogStore.h"
#include "platform/host/ChannelFilePicker.h"
#include "platform/host/LinkOpener.h"
#include "platform/host/ScreenAwake.h"
#include "platform/host/ShareSheet.h"
#include "state/AppState.h"
#include "state/Lifecycle.h"
#include "state/StartSequence.h"
#include "state/chores/Chores.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/FirstRun.h"
#include "state/packs/Packs.h"
#include "state/reading/LinkArrivals.h"
#include "state/reading/Reading.h"
#include "state/reading/StartLink.h"
#include "state/search/SearchHandOver.h"
#include "state/view/ViewState.h"
#include "ui/shell/AppStyle.h"
#include "ui/shell/lazytabs/Lull.h"

using namespace Qt::StringLiterals;

namespace {

void startBackgroundWork(qf::AppState& state)
{
    state.platform().flushUserDb();
    state.chores().keepDataFresh();
    state.notes().dailyNotesCheck();
    state.chores().tidyProblemRecordLater();
}

void say(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// What the window shows, for the test hooks: the place, or the search (by the code that asked for
// it) when that tab is in front.
QString shownPlace(const qf::AppState& state, const QString& code = {})
{
    if (state.view().tab() == qf::Tab::Search)
        return u"search "_s + code;
    return u"place "_s + state.reading().locationCode();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int quillfold_app_start(qf::engine::Engine* engine)
{
    if (!engine || !engine->contentSlot())
        return 1;
    QWidget* slot = engine->contentSlot();

    qf::engine::setZoneHandler([](const QString& error, const QString& stack) { qf::zoneError(error, stack); });
    qf::registerFontLicences(
        [engine](const QStringList& packages, const QString& text) { engine->licences().add(packages, text); },
        [engine](const QString& key) { return engine->assets().load(key); });
    for (const qf::LicenceNotice& notice : qf::softwareLicences())
        engine->licences().add(notice.packages, notice.text);
    std::shared_ptr<qf::SessionLogStore> logStore = qf::openSessionLogStore(qf::applicationSupportFolder());
    qf::sessionLog().begin(logStore, QSysInfo::kernelType());

    qf::AppState::Options options;
    // The credits list every licence the registry holds.
    for (const qf::engine::LicenceEntry& entry : engine->licences().entries())
        options.licences.append(qf::LicenceNotice{entry.packages, entry.text});
    // Start-up chores wait for the user to leave the pointer alone.
    options.lull = [](QObject* context, std::function<void()> then) { qf::Lull::quiet(context, std::move(then)); };
    // Files are chosen and saved through the host's picker.
    QPointer<qf::engine::Channels> pickerChannels(&engine->channels());
    options.filePicker = std::make_shared<qf::ChannelFilePicker>(
        [pickerChannels](const QString& channel, const QString& method, const QVariant& arguments, QObject* context,
                         qf::ChannelFilePicker::Reply reply) {
            if (!pickerChannels) {
                reply(false, {}, u"no file picker"_s);
                return;
            }
            pickerChannels->invoke(
                channel, method, arguments, context,
                [reply](const qf::engine::ChannelResult& result) { reply(result.ok, result.value, result.error); });
        });
    auto owned = std::make_unique<qf::AppState>(qf::createPlatform(), engine->assets().root(), std::move(options));
    qf::AppState* state = owned.get();
    QPointer<qf::AppState> watched(state);
    qf::installProblemRecord(
        [watched]() -> std::optional<QString> {
            if (watched && watched->databases().hasData())
                return watched->primary();
            return std::nullopt;
        },
        [watched]() -> std::optional<QString> { return watched ? watched->errorPlace() : u"start"_s; });

    QPointer<qf::engine::Channels> channels(&engine->channels());
    qf::ScreenAwake::instance().setChannel(
        [channels, watched](const QString& channel, const QString& method, const QVariant& argument) {
            if (!channels || !watched)
                return false;
            // The host has no handler for it; the failure that comes back is ignored.
            channels->invoke(channel, method, argument, watched.data(), [](const qf::engine::ChannelResult&) {});
            return true;
        });

    // Addresses open in the system's browser or mail program through the host's link plug-in.
    qf::LinkOpener::instance().setChannel([channels, watched](const QString& url, qf::LinkAnswer answer) {
        if (!channels || !watched) {
            answer(false);
            return;
        }
        channels->invoke(
            u"quillfold/link"_s, u"open"_s, QVariantMap{{u"url"_s, url}}, watched.data(),
            [answer](const qf::engine::ChannelResult& result) { answer(result.ok && result.value.toBool()); });
    });

    // Shared texts go to the host's share choices; "copy" and failures come back as Copy.
    qf::ShareSheet::instance().setChannel([channels, watched](const qf::ShareRequest& request, qf::ShareAnswer answer) {
        if (!channels || !watched) {
            answer(qf::ShareOutcome::Copy);
            return;
        }
        const QVariantMap labels{
            {u"copy"_s, request.copyLabel}, {u"mail"_s, request.mailLabel}, {u"save"_s, request.saveLabel}};
        channels->invoke(u"quillfold/share"_s, u"share"_s,
                         QVariantMap{{u"text"_s, request.text}, {u"subject"_s, request.subject}, {u"labels"_s, labels}},
                         watched.data(), [answer](const qf::engine::ChannelResult& result) {
                             answer(result.ok ? qf::shareOutcomeOf(result.value.toString()) : qf::ShareOutcome::Copy);
                         });
    });

    // Links opened elsewhere on the desktop while the program runs arrive from the host.
    QPointer<qf::LinkArrivals> arrivals(new qf::LinkArrivals(
        state->packs(), state->reading(), [state] { return state->startError().has_value(); }, state));
    QObject::connect(&engine->channels(), &qf::engine::Channels::event, arrivals.data(),
                     [arrivals](const QString& channel, const QString& name, const QVariant& payload) {
                         if (arrivals && channel == u"quillfold/links"_s && name == u"arrived"_s)
                             arrivals->arrive(payload.toStringList());
                     });

    // Recorded readings sound through the host's audio player; hiding the window stops them.
    qf::VerseAudio::setInstancePlayerFactory([channels]() -> std::unique_ptr<qf::SlicePlayer> {
        return std::make_unique<qf::PlatformSlicePlayer>([channels]() -> std::unique_ptr<qf::AudioBackend> {
            if (!channels)
                return nullptr;
            return std::make_unique<qf::ChannelAudioBackend>(*channels);
        });
    });
    // Word clips of the word study sound through a player of their own.
    qf::LemmaAudioController::Options clips = qf::LemmaAudioController::defaults();
    clips.makeBackend = [channels]() -> std::unique_ptr<qf::AudioBackend> {
        if (!channels)
            return nullptr;
        return std::make_unique<qf::ChannelAudioBackend>(*channels);
    };
    qf::LemmaAudioController::setDefaults(std::move(clips));
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, state,
                     [](Qt::ApplicationState now) { qf::VerseAudio::instance().onApplicationState(now); });

    const QString fragment = qf::startFragment(QCoreApplication::arguments());
    const bool link = qf::isLinkStart(fragment);
    const bool quitAfterFrame = qEnvironmentVariable("QF_QUIT_AFTER_FIRST_FRAME") == u"1"_s;
    const bool quitAfterArrival = qEnvironmentVariable("QF_QUIT_AFTER_ARRIVAL") == u"1"_s;

    qf::AppStyle::install();
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* root = new qf::QuillfoldApp(std::move(owned), slot);
    layout->addWidget(root);
    QPointer<qf::QuillfoldApp> app(root);

    state->lifecycle().startLifecycle();
    state->lifecycle().shown();
    // The start runs after this first frame of the start view.
    if (quitAfterArrival && arrivals)
        QObject::connect(arrivals.data(), &qf::LinkArrivals::applied, root, [state, app](bool, const QString& code) {
            if (app)
                app->afterNextFrame([state, app, code] {
                    say(u"arrived "_s + shownPlace(*state, code) + u" at "_s +
                        QString::number(QDateTime::currentMSecsSinceEpoch()));
                    if (app)
                        app->window()->close();
                });
        });
    QTimer::singleShot(0, state, [state, app, link, fragment, quitAfterFrame, quitAfterArrival, arrivals] {
        // A link start goes straight to its place; a fresh device is asked for its languages.
        const bool firstRunPages = !link;
        state->start().init(!link, firstRunPages,
                            [state, app, link, fragment, quitAfterFrame, quitAfterArrival, arrivals] {
                                if (link && !state->startError()) {
                                    // A link start opened the core and the named languages in init; a refused code
                                    // leaves the last place.
                                    qf::sessionLog().note(u"start link given"_s);
                                    const qf::Status opened = state->reading().applyLocationCode(fragment);
                                    if (!opened.isOk())
                                        qf::sessionLog().note(u"start link refused: "_s + opened.error().key);
                                }
                                if (arrivals)
                                    arrivals->startEnded();
                                if (app) {
                                    app->afterNextFrame([state, app, quitAfterFrame, quitAfterArrival] {
                                        state->start().afterFirstPage();
                                        if (quitAfterArrival)
                                            say(u"ready "_s + shownPlace(*state));
                                        if (quitAfterFrame && app) {
                                            say(u"first frame"_s);
                                            say(shownPlace(*state));
                                            app->window()->close();
                                        }
                                    });
                                }
                                startBackgroundWork(*state);
                            });
        // The test hook on a fresh device: the first-run pages are drawn, then answered as they
        // stand (Start reading), so the start runs on to its own first frame.
        if (quitAfterFrame && app)
            if (state->packs().inFirstRun())
                app->afterNextFrame([model = QPointer<qf::FirstRun>(&state->packs().firstRunModel())] {
                    if (model)
                        model->start();
                });
    });
    return 0;
}
