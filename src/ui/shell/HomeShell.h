#pragma once
// The one element that decides what the window shows: the first-run pages or the start page while
// the start runs, the failure when it failed, the Library while no Bible is open, and otherwise the
// six tabs, reached through a bottom bar on narrow windows or a side rail on wide ones, with the
// word panel beside the reader on very wide windows and the strips about the primary language.
// It keeps no state of its own: the tab, the More page and every flag are the facets'. Switching
// between bar and rail keeps the tab pages and what they hold.

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QWidget>

#include "state/reading/WordSelection.h"
#include "state/view/Tabs.h"
#include "ui/shell/ShellPages.h"
#include "ui/shell/lazytabs/LazyTabs.h"

class QFrame;
class QStackedLayout;

namespace qf {

class Bookmarks;
class Chores;
class DatabaseKeeper;
class EditionLabels;
class History;
class LangUndoStrip;
class Messenger;
class MoreScreen;
class NavStrip;
class OpeningStrip;
class PageBar;
class PageStack;
class Packs;
class QuietTimer;
class Reading;
class Settings;
class StartSequence;
class StateServices;
class ViewState;
struct MirrorFields;

// What the frame reads and changes: the start and the packs decide the case; the view, the reading
// and the bookmarks lay the frame out; the history steps back and forward; the checks and the
// settings show the newer-build banner; the texts, labels and fields fill the strips. All outlive
// the frame.
struct HomeShellSources
{
    Packs& packs;
    const DatabaseKeeper& databases;
    ViewState& view;
    Reading& reading;
    Bookmarks& bookmarks;
    History& history;
    const Chores& chores;
    Settings& settings;
    const StateServices& texts;
    const EditionLabels& labels;
    const MirrorFields& fields;
    // Whether the start has run, and the failed start's error.
    std::function<bool()> ready;
    std::function<std::optional<QString>()> startError;
    // Null without the program's start around it: no start to follow, no notices to tell.
    StartSequence* start = nullptr;
};

class HomeShell : public QWidget
{
    Q_OBJECT

public:
    enum class Case
    {
        FirstRun,
        Starting,
        StartError,
        Library,
        Tabs,
    };

    struct Options
    {
        LazyTabs::Waits waits;
        // The quiet-moment timer of the tab container; default: a real timer.
        std::function<std::unique_ptr<QuietTimer>()> timer;
        int startDelayMs = 700;
    };

    // Shows nothing until the first rebuild(), which its maker calls once the shell is in its
    // window; from then on it follows the facets' signals by itself.
    HomeShell(HomeShellSources sources, ShellPages pages, Options options, QWidget* parent = nullptr);
    HomeShell(HomeShellSources sources, ShellPages pages, QWidget* parent = nullptr);
    ~HomeShell() override;

    // Shows the case the start and the packs call for and lays the frame out for it.
    void rebuild();

    Case shownCase() const { return m_case; }
    // Null until the tabs were first shown.
    LazyTabs* tabs() const { return m_tabs; }
    MoreScreen* more() const;
    bool railLayout() const { return m_railShown; }
    // The page stack of the shown tab; null before the tabs or while that tab is not built.
    PageStack* shownStack() const;
    // The page stack of that tab; null before the tabs or while that tab is not built.
    PageStack* stackOf(Tab tab) const;

    // The back request (Alt+Left, the mouse's back button): closes the open lower sheet, else steps
    // back through history while that is possible, else forgets the back steps and pops the tab's
    // page stack. True when something was done.
    bool back();
    // Alt+Right, the mouse's forward button: one history step forward.
    bool forward();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc that no screen took: closes the word-study side panel, else brings the reader's bars back.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showCase(Case wanted);
    QWidget* makeCase(Case wanted);
    void buildFrame();
    QWidget* tabPage(Tab tab, QWidget* parent);
    // The frame follows the tab, the bars and the strips; nothing before the tabs are shown.
    void relayout();
    void layoutFrame();
    // Says what the start found (damaged packs, another edition shown) once, through the messenger.
    void tellStartNotices();
    void placeUndoStrip(bool applies);
    void placeOverlay();
    void followWord(bool applies);
    bool wordPanelApplies() const;
    bool historyStep(int step);

    HomeShellSources m_sources;
    ShellPages m_pages;
    Options m_options;
    QStackedLayout* m_cases;
    Case m_case = Case::Starting;
    // Set by the first rebuild: the facets' signals are followed from then on.
    bool m_shown = false;
    // Cut in the destructor: the focus moves while the children are deleted, after the members are gone.
    QMetaObject::Connection m_focusWatch;
    QWidget* m_caseWidgets[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};

    // The tabs frame, made once at the first Tabs case.
    QWidget* m_frame = nullptr;
    NavStrip* m_railStrip = nullptr;
    QFrame* m_railLine = nullptr;
    QWidget* m_main = nullptr;
    OpeningStrip* m_opening = nullptr;
    LazyTabs* m_tabs = nullptr;
    LangUndoStrip* m_undo = nullptr;
    bool m_undoInline = false;
    QFrame* m_panelLine = nullptr;
    QWidget* m_panelHolder = nullptr;
    QWidget* m_panel = nullptr;
    std::optional<WordSelection> m_panelWord;
    NavStrip* m_bar = nullptr;
    Messenger* m_messenger = nullptr;
    bool m_railShown = false;
};

} // namespace qf
