/*
 * Fills a ShellPages with functions that build screens over one AppState. Nothing is built while
 * appPages runs: the functions keep a reference to the state, and a screen comes into being when
 * the holder of the ShellPages calls its function with a parent. Screens get their data through
 * source helpers or directly from parts of the state, and the reader, the search and the word
 * panel also get the shared openers from StateOpeners::of. Two entries act instead of building:
 * one forwards a step through the history, the other shows a new word in a panel that already
 * exists.
 */
#include "main/AppPages.h"

#include <QPointer>

#include "data/audio/reading/IoReadingAudioStore.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/history/HistoryStateParts.h"
#include "main/pages/library/LibraryScreenOpener.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "main/pages/original/WordStudyOpeners.h"
#include "main/pages/reader/ReaderScreenOpener.h"
#include "main/pages/search/SearchScreenOpener.h"
#include "main/pages/settings/SettingsNeighbours.h"
#include "main/pages/shell/StartErrorPageOpener.h"
#include "main/pages/tags/TagsScreenOpener.h"
#include "main/pages/topics/TopicsScreenOpener.h"
#include "state/AppState.h"
#include "state/packs/FirstRun.h"
#include "state/packs/Packs.h"
#include "ui/audio/ReadingAudioSection.h"
#include "ui/audio/listen/ReadingRunLine.h"
#include "ui/firstrun/FirstRunPages.h"
#include "ui/history/HistoryScreen.h"
#include "ui/history/choices/HeatCountActions.h"
#include "ui/history/choices/HistoryKeepChoice.h"
#include "ui/history/choices/TimeShownChoice.h"
#include "ui/notes/comments/CommentsScreen.h"
#include "ui/original/wordstudy/NoStrongsView.h"
#include "ui/original/wordstudy/StrongsView.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/search/SearchScreen.h"
#include "ui/settings/SettingsScreen.h"
#include "ui/shell/start/StartErrorPage.h"
#include "ui/tags/TagsScreen.h"
#include "ui/topics/TopicsScreen.h"

using namespace Qt::StringLiterals;

namespace qf {

ShellPages appPages(AppState& state)
{
    ShellPages pages;
    // The screen is filled by rebuild() before it is handed back, so the caller gets a finished
    // widget and need not fill it. The search and the StrongsView below follow the same two steps.
    pages.reader = [&state](QWidget* parent) -> QWidget* {
        auto* reader = new ReaderScreen(readerSourcesOf(state), StateOpeners::of(state), parent);
        reader->rebuild();
        return reader;
    };
    pages.search = [&state](QWidget* parent) -> QWidget* {
        auto* search = new SearchScreen(searchSourcesOf(state), StateOpeners::of(state), parent);
        search->rebuild();
        return search;
    };
    pages.tags = [&state](QWidget* parent) -> QWidget* { return new TagsScreen(tagsScreenSources(state), parent); };
    pages.topics = [&state](QWidget* parent) -> QWidget* {
        return new TopicsScreen(topicsScreenSources(state), parent);
    };
    pages.history = [&state](QWidget* parent) -> QWidget* {
        return new HistoryScreen(historyScreenSources(state), parent);
    };
    // Builds nothing. The bool of the opener is passed back as it is, so the caller learns the
    // outcome from the same call that the screens reach through Openers.
    pages.historyStep = [&state](QWidget* context, int step) {
        return StateOpeners::of(state).historyStep(context, step);
    };
    pages.library = [&state](QWidget* parent) -> QWidget* {
        auto* page = new LibraryScreen(libraryScreenSources(state), state.datasetDownloads(), parent);
        // Both parts are created without a parent argument and reach the page through this call.
        // The state goes in twice over: as itself where a part wants its texts, and as the
        // separate stores it holds.
        page->placeReadingParts(
            new ReadingRunLine(state, state.databases(), state.reading(), state.fields(), state.readingDownloads()),
            new ReadingAudioSection({.texts = state,
                                     .fields = state.fields(),
                                     .databases = state.databases(),
                                     .reading = state.reading(),
                                     .packs = state.packs(),
                                     .downloads = state.readingDownloads(),
                                     .packDownloads = state.datasetDownloads(),
                                     .store = state.readingAudioStore()}));
        return page;
    };
    pages.firstRun = [&state](QWidget* parent) -> QWidget* {
        // The question is asked on each call, not once in appPages, so the answer can change while
        // the program runs. Outside the first run the result is null, and the caller has to check
        // for that before using it.
        return state.packs().inFirstRun() ? new FirstRunPages(state.packs().firstRunModel(), parent) : nullptr;
    };
    pages.settings = [&state](QWidget* parent) -> QWidget* {
        // The slots are builders, not widgets: the settings screen calls them with the parent of
        // its choice. They capture nothing local to this call but the state by reference, so they
        // stay valid after this function has returned.
        SettingsScreen::Slots blocks;
        blocks.heatCountActions = [&state](QWidget* in) -> QWidget* {
            // The time is passed as a function, so it is read when the actions ask for it and not
            // fixed at the moment they are built.
            return new HeatCountActions(
                state.history(), state.reading(), state, [&state] { return state.now(); }, in);
        };
        blocks.timeShownChoice = [&state](QWidget* in) -> QWidget* {
            return new TimeShownChoice(state.settings(), state, state.fields(), in);
        };
        blocks.historyKeepChoice = [&state](QWidget* in) -> QWidget* {
            return new HistoryKeepChoice(state.history(), state.settings(), state.reading(), state, state.fields(), in);
        };
        return new SettingsScreen(settingsScreenSources(state, state.filePicker()), std::move(blocks), parent);
    };
    pages.comments = [&state](QWidget* parent) -> QWidget* { return new CommentsScreen(noteSourcesOf(state), parent); };
    pages.startError = [&state](QWidget* parent, const QString&) -> QWidget* {
        // A backup brought in after the fresh start is told over the shell's main page.
        QPointer<QWidget> shell(parent);
        // The lookup by object name happens at the time of the call, through all levels of
        // children. It gives null when the shell is gone or holds no child named "home-main", so
        // the name here must match the one the shell sets.
        return new StartErrorPage(
            startErrorSourcesOf(state, state.filePicker()),
            [shell]() -> QWidget* { return shell ? shell->findChild<QWidget*>(u"home-main"_s) : nullptr; }, parent);
    };
    pages.wordPanel = [&state](QWidget* parent, const WordSelection& word, std::function<void()> close) -> QWidget* {
        // A word without numbers gets the other view, which works from its language, place and
        // surface text. `close` is moved in one branch or the other, never in both, because this
        // branch returns.
        if (word.ids.isEmpty())
            return new NoStrongsView(state.databases(), state.reading(), state, StateOpeners::of(state), word.lang,
                                     word.ref, word.surface, std::move(close), parent);
        StrongsViewArgs args;
        args.numbers = word.ids;
        args.lang = word.lang;
        args.word = word.surface;
        args.inSheet = false;
        args.verse = word.ref;
        args.onClose = std::move(close);
        auto* view = new StrongsView(wordStudySources(state), StateOpeners::of(state), std::move(args), parent);
        view->rebuild();
        return view;
    };
    // Tries to reuse the open panel and returns false when it can't, leaving the panel untouched.
    // A StrongsView and a word with ids gives true; a StrongsView and an empty list gives false; a
    // NoStrongsView or a null panel fails the cast and gives false as well. The caller then needs
    // a new panel from wordPanel, which picks the fitting view.
    pages.showInWordPanel = [](QWidget* panel, const WordSelection& word) {
        auto* view = qobject_cast<StrongsView*>(panel);
        if (!view || word.ids.isEmpty())
            return false;
        view->showWord(word.ids, word.lang, word.surface, word.ref);
        return true;
    };
    return pages;
}

} // namespace qf
