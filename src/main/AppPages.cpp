#include "main/AppPages.h"

#include <QPointer>

#include "data/audio/reading/IoReadingAudioStore.h"
#include "state/AppState.h"
#include "state/packs/FirstRun.h"
#include "state/packs/Packs.h"
#include "ui/audio/ReadingAudioSection.h"
#include "ui/audio/ReadingRunLine.h"
#include "ui/firstrun/FirstRunPages.h"
#include "ui/history/HistoryScreen.h"
#include "ui/history/choices/HeatCountActions.h"
#include "ui/history/choices/HistoryKeepChoice.h"
#include "ui/history/choices/TimeShownChoice.h"
#include "ui/history/jump/HistoryNav.h"
#include "ui/library/LibraryScreen.h"
#include "ui/notes/CommentsScreen.h"
#include "ui/original/wordstudy/NoStrongsView.h"
#include "ui/original/wordstudy/StrongsView.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/search/SearchScreen.h"
#include "ui/settings/SettingsScreen.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/start/StartErrorPage.h"
#include "ui/tags/TagsScreen.h"
#include "ui/topics/TopicsScreen.h"

using namespace Qt::StringLiterals;

namespace qf {

ShellPages appPages()
{
    ShellPages pages;
    pages.reader = [](QWidget* parent) -> QWidget* {
        auto* reader = new ReaderScreen(AppScope::read(parent), parent);
        reader->rebuild();
        return reader;
    };
    pages.search = [](QWidget* parent) -> QWidget* { return new SearchScreen(AppScope::read(parent), parent); };
    pages.tags = [](QWidget* parent) -> QWidget* { return new TagsScreen(AppScope::read(parent), parent); };
    pages.topics = [](QWidget* parent) -> QWidget* { return new TopicsScreen(AppScope::read(parent), parent); };
    pages.history = [](QWidget* parent) -> QWidget* { return new HistoryScreen(AppScope::read(parent), parent); };
    pages.historyStep = [](QWidget* context, AppState& state, int step) { return historyStep(context, state, step); };
    pages.library = [](QWidget* parent) -> QWidget* {
        AppState& state = AppScope::read(parent);
        auto* page = new LibraryScreen(state, parent);
        page->placeReadingParts(new ReadingRunLine(state, state.readingDownloads()),
                                new ReadingAudioSection(state, state.readingDownloads(), state.readingAudioStore()));
        return page;
    };
    pages.firstRun = [](QWidget* parent) -> QWidget* {
        FirstRun* model = AppScope::read(parent).packs().firstRun();
        return model ? new FirstRunPages(*model, parent) : nullptr;
    };
    pages.settings = [](QWidget* parent) -> QWidget* {
        AppState& state = AppScope::read(parent);
        SettingsScreen::Slots blocks;
        blocks.heatCountActions = [&state](QWidget* in) -> QWidget* { return new HeatCountActions(state, in); };
        blocks.timeShownChoice = [&state](QWidget* in) -> QWidget* { return new TimeShownChoice(state, in); };
        blocks.historyKeepChoice = [&state](QWidget* in) -> QWidget* { return new HistoryKeepChoice(state, in); };
        return new SettingsScreen(state, state.filePicker(), std::move(blocks), parent);
    };
    pages.comments = [](QWidget* parent) -> QWidget* { return new CommentsScreen(AppScope::read(parent), parent); };
    pages.startError = [](QWidget* parent, const QString&) -> QWidget* {
        AppState& state = AppScope::read(parent);
        // A backup brought in after the fresh start is told over the shell's main page.
        QPointer<QWidget> shell(parent);
        return new StartErrorPage(
            state, state.filePicker(),
            [shell]() -> QWidget* { return shell ? shell->findChild<QWidget*>(u"home-main"_s) : nullptr; }, parent);
    };
    pages.wordPanel = [](QWidget* parent, const WordSelection& word, std::function<void()> close) -> QWidget* {
        AppState& state = AppScope::read(parent);
        if (word.ids.isEmpty())
            return new NoStrongsView(state, word.lang, word.ref, word.surface, std::move(close), parent);
        StrongsViewArgs args;
        args.numbers = word.ids;
        args.lang = word.lang;
        args.word = word.surface;
        args.inSheet = false;
        args.verse = word.ref;
        args.onClose = std::move(close);
        auto* view = new StrongsView(state, std::move(args), parent);
        view->rebuild();
        return view;
    };
    return pages;
}

} // namespace qf
