#pragma once
// The reading tab: the current reading place as one endless list of chapters,
// each opened by a heading, with the neighbouring chapters loaded around it and more loaded as the
// reader scrolls near either end, so the view never jumps. While the reader scrolls it tells the
// reading which chapter is in view (readingAt) and which verse sits at the top (notePlace), and when
// the reader rests it reports the rest to the history visit, the reading trail and the mark.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/audio/listen/ReaderListen.h"
#include "ui/reader/ReaderItems.h"
#include "ui/reader/ReaderLook.h"
#include "ui/reader/VerseItemRow.h"

namespace qf {

class BookmarkBar;
class BookmarkShades;
class Bookmarks;
class DatabaseKeeper;
class History;
class TagWalkBar;
class LanguageLine;
class ListRow;
class Notes;
class Openers;
class PackFonts;
class Packs;
class PositionedList;
class ReaderFooter;
class ReaderToolbar;
class Reading;
class Settings;
class StartSequence;
class StateServices;
class Tags;
class VerseMarkLookup;
class ViewState;
class ReadingToggle;
class FirstUseTip;
class ReaderSelect;
class ReadSelectBar;
class VerseAudio;
struct ArrowOptions;
struct BookmarkSources;
struct MirrorFields;

// What the reader shows, follows and changes. The history arrows and the listening companion are
// built by the parts of the program they belong to; the reader only places them.
struct ReaderSources
{
    Reading& reading;
    History& history;
    Bookmarks& bookmarks;
    Tags& tags;
    const Notes& notes;
    ViewState& view;
    Settings& settings;
    const Packs& packs;
    const StartSequence& start;
    const DatabaseKeeper& databases;
    const PackFonts& fonts;
    const MirrorFields& fields;
    const StateServices& texts;
    // Whether the start has finished, and whether it opened the user store.
    std::function<bool()> ready;
    std::function<bool()> storeOpen;
    std::function<QWidget*(QWidget* parent, const ArrowOptions& options)> historyArrows;
    // The companion that reads the King James chapter aloud.
    std::function<ReaderListen*(VerseAudio& audio, PositionedList* list, ReaderListen::Hooks hooks, QObject* parent)>
        listen;
};

class ReaderScreen : public QWidget
{
    Q_OBJECT

public:
    // Follows the facets' change signals from the start, each to the part it changes; shows
    // nothing before the first rebuild(). The pages and sheets a tap opens go through `openers`.
    // `audio`: the verse player that reads the chapter aloud (the process's one when null).
    ReaderScreen(ReaderSources sources, Openers& openers, QWidget* parent = nullptr, VerseAudio* audio = nullptr);
    ~ReaderScreen() override;

    // Brings the whole screen to the facets: what the packs, the start, an arrival or a look setting
    // change needs.
    void rebuild();

    PositionedList* list() const { return m_list; }
    // The loaded chapters in reading order, as (book, chapter).
    QList<std::pair<int, int>> loadedChapters() const;
    const std::vector<ReaderItem>& items() const { return m_items; }
    // The footer's item index (one past the last item).
    int footerIndex() const { return int(m_items.size()); }
    const ReaderLook& look() const { return m_look; }
    bool narrow() const { return m_narrow; }
    // The verse the reader rests on in the current chapter, for the place trail.
    std::optional<int> restVerse() const { return m_restVerse; }

    ReaderToolbar* toolbar() const { return m_toolbar; }
    // Hearing the chapter read aloud; null before the first rebuild.
    ReaderListen* listen() const { return m_listen; }
    // The item whose rows hold a unit covering the King James verse; -1 when none is loaded.
    int itemOfKjv(const Ref& kjv) const;
    // The verses or words the reader has chosen, and what is done with them.
    ReaderSelect& selection() const { return *m_select; }
    // The bookmark button's tap and press-and-hold.
    void anchorTap();
    void anchorSet();
    // The reader's short message, for `seconds`.
    void say(const QString& text, int seconds = 3);
    // The clock of the bookmark button's double tap (ms since the epoch); tests set their own.
    void setAnchorClock(std::function<qint64()> clock) { m_anchorClock = std::move(clock); }

    // A chapter step of a horizontal swipe at this speed (pixels per second, negative leftwards):
    // +1, -1 or 0 below 500 px/s; leftwards reads on unless the text runs right to left.
    static int swipeStep(double velocity, bool rightToLeft);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void openPlace();
    void reloadLanguages();
    void changeProse();
    ChapterPtr loadChapter(int book, int chapter);
    void remakeItems();
    void startList();
    std::unique_ptr<ListRow> makeRow(int index);
    ChapterPtr currentChapter() const;
    // Remakes the shared look for the width; true when the rows must be made anew.
    bool updateLook();
    // What the verse marks of the loaded chapters depend on, to tell when rows must be remade.
    QString marksKey();
    void updateLanguageLine();
    void updateFooter();
    void updateBars();
    void placeToggle();
    void updateBookmarkBar();
    void updateWalkBar();
    BookmarkSources bookmarkSources() const;

    // What the list's movement drives.
    void onPositions();
    void guard(const std::vector<ItemPosition>& shown);
    void onUserScroll(int dy);
    void onScrollEnded();
    void restReports();
    void noteRest(bool again = true);
    void trailRest(bool opened = false);
    double listMargin() const;
    void step(int n);
    void onVerseTap(const QString& lang, const Unit& unit, SpanTap tap, int index, const Word* word);
    // The King James verses of every loaded primary unit, in list order.
    QList<Ref> shownKjv() const;
    void redrawSelection();
    // Repaints the rows when the selected word differs from the one they show.
    void showWord();
    // The same for the selected verse, and the selection bar.
    void showVerse();
    // Scrolls the selected verse into view when it lies out of it.
    void revealVerse();
    // Lets the verse rows in view take a changed light in place; rows that grew or shrank move the
    // rows after them.
    void restyleVerses(VerseItemRow::WordShown (VerseItemRow::*take)());
    void followSignals();
    void updateSelectBar();
    bool selectionKey(QKeyEvent* event);
    void ensureListen();
    // Repaints the rows of the verse lit before and the one lit now.
    void relight();
    std::optional<QRectF> litBox() const;
    void mediaKey();

    ReaderSources m_sources;
    Openers& m_openers;
    PositionedList* m_list;
    LanguageLine* m_languageLine;
    ReaderToolbar* m_toolbar;
    FirstUseTip* m_tip;
    ReadingToggle* m_toggle;
    ReaderSelect* m_select;
    ReadSelectBar* m_selectBar = nullptr; // made at the first selection
    QPointer<BookmarkBar> m_bookmarkBar;  // only while shown
    QPointer<TagWalkBar> m_walkBar;       // only while a walk runs
    std::function<qint64()> m_anchorClock;
    std::shared_ptr<VerseMarkLookup> m_marks; // made anew at each look
    BookmarkShades* m_shades = nullptr;
    QHash<Ref, int> m_lookShades; // the shades the look was made with
    std::optional<qint64> m_lastAnchorTap;
    ReaderLook m_look;
    QString m_lookKey;

    qint64 m_builtGen = -1;
    int m_startIndex = 0;
    double m_startEdge = 0;
    QString m_langsKey;
    QString m_jumpWhy;
    bool m_moved = false;
    bool m_userScrolled = false;
    std::vector<ChapterPtr> m_chapters;
    std::vector<ReaderItem> m_items;
    bool m_prose = false;
    bool m_narrow = false;
    int m_lastWidth = -1;
    std::optional<int> m_restVerse;
    QHash<QString, QMap<int, QList<ParaMark>>> m_parasCache; // by "code.book.chapter"
    qint64 m_restGen = -1;
    VerseAudio& m_audio;
    ReaderListen* m_listen = nullptr;
    int m_litItem = -1;
    // A verse was selected while the screen was covered (a verse page stepping over it).
    bool m_revealVerse = false;
};

} // namespace qf
