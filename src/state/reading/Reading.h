#pragma once
// The reading facet of the application state: the place (book, chapter, selected verse), the
// primary and parallel languages, every arrival at a place, the selected word, the reading trail
// and mark, and the place and search codes. Every arrival ends the visit, closes the trail view,
// raises placeVersion, stores "last_loc" first (a failing store throws and leaves the place as it
// was), records the visit and notifies.

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "data/user/MirrorFields.h"
#include "platform/Result.h"
#include "state/reading/ChapterAlignment.h"
#include "state/reading/LanguageUndo.h"
#include "state/reading/PlaceSource.h"
#include "state/reading/ReadingMark.h"
#include "state/reading/ReadingPlace.h"
#include "state/reading/ReadingRun.h"
#include "state/reading/WordSelection.h"
#include "state/view/Tabs.h"

namespace qf {

class DatabaseKeeper;
class LangDb;
class ReadingTrail;
class UserStore;
struct SearchCode;

// What the reading facet asks of the rest of the program, all on the interface thread.
struct ReadingHost
{
    // The stored settings; a failing store throws.
    std::function<std::optional<QString>(const QString& key)> setting;
    std::function<void(const QString& key, const QString& value)> setSetting;
    std::function<void(ParallelLayout layout)> setLayout;
    // Opens an installed edition without telling the listeners; false when it is not open after.
    std::function<bool(const QString& code)> openEdition;
    // The history visit: at an arrival the place shown so far is recorded when it never was and
    // its visit ends; after it the new place is recorded (a new page, or the selected verse).
    std::function<void()> leaveVisit;
    std::function<void(bool newPage)> recordVisit;
    // The unit the reader last came to rest on; nothing since an arrival.
    std::function<std::optional<Unit>()> restUnit;
    // A history line was written outside the history (a word study).
    std::function<void()> linesWritten;
    // The engaged bookmark follows a place code; an arrival stops it following, quietly.
    std::function<void(const QString& code)> followBookmark;
    std::function<void()> disengageBookmark;
    // The view comes to the reader at an arrival; a code shows its tab.
    std::function<void()> arriveInReader;
    std::function<void(Tab tab)> showTab;
    // Hands a search code to the search screen.
    std::function<void(const SearchCode& code, bool langOpen)> takeSearchCode;
    // Tells what moved in the store underneath, after every change.
    std::function<void()> notify;
    // Ms since the epoch, for the reading trail.
    std::function<qint64()> clock;
    // The monotonic clock of the language undo window; empty: the steady clock.
    LanguageUndo::Clock undoClock;
};

class Reading : public QObject, public PlaceSource
{
    Q_OBJECT

public:
    // `keeper` and `fields` outlive the facet.
    Reading(const DatabaseKeeper& keeper, MirrorFields& fields, ReadingHost host);
    ~Reading() override;

    int book() const { return m_book; }
    int chapter() const { return m_chapter; }
    std::optional<int> verse() const { return m_verse; }

    // The primary chapter lined up with the open parallel editions; empty without the primary open.
    QList<AlignedRow> rowsFor(int book, int chapter);
    // Arrives at a place of the primary edition, clamped to what it holds.
    void open(int book, int chapter, std::optional<int> verse = std::nullopt);
    // Opens the chapter n steps away, across books (nothing when there is none), keeping an engaged
    // bookmark engaged; it then follows to the new chapter.
    void stepChapter(int n);
    bool canStep(int n);
    // The chapter n steps from (book, chapter) in the primary edition, across books; nothing
    // without one or without the primary open.
    std::optional<BookChapter> neighbourChapter(int book, int chapter, int n);
    // Switches the primary language to an installed edition; false when it cannot be opened or is
    // already primary. With `offerUndo` the former language is offered back for 30 seconds.
    bool setPrimary(const QString& code, bool offerUndo = false);
    // Adds or removes a parallel language (opening it first when added).
    void toggleParallel(const QString& code);
    // Switches back to the offered former language; false when there is no offer.
    bool undoPrimary();
    void dismissLangUndo();
    void languageSheetOpened();
    void languageSheetClosed();
    // The former primary language offered back, while the offer stands and that edition is still
    // open; nothing else.
    std::optional<QString> offeredLanguage() const;
    // Ends an offer whose time ran out, sending langUndoChanged; true when it did. The offer's own
    // timer does this at its deadline.
    bool endLangUndoIfDue();
    // How many language sheets are open (the offer's countdown waits while any is).
    int openLanguageSheets() const;

    // Selects a verse of the current chapter (or none), stores "last_loc", refreshes the visit's
    // line and notifies.
    void selectVerse(std::optional<int> verse);
    // The reading screen scrolled to another chapter: the place follows without a visit or trail
    // change; an engaged bookmark follows. Nothing for the current chapter.
    void readingAt(int book, int chapter);
    // Arrives at the unit holding a King James verse in `inLang` (when open, else the primary); with
    // `aimKjv` held in another chapter, at that chapter with no verse and the aim set. Nothing when
    // the edition does not hold the verse.
    void openKjv(const Ref& kjv, const std::optional<Ref>& aimKjv = std::nullopt,
                 const std::optional<QString>& inLang = std::nullopt) override;
    // Arrives at a word's verse (in `lang` when open, else the primary) and selects the word.
    void openWord(const QString& lang, const Ref& ref, int index, const QStringList& ids, const QString& surface);
    // Selects a word (or none); a word with Strong's ids writes a word-study history line. Notifies.
    void selectWord(const std::optional<WordSelection>& selection);
    // setPrimary with the undo offer, opening an installed edition first (openingLang() meanwhile).
    void choosePrimary(const QString& code);
    // toggleParallel, opening an installed edition first (openingLang() meanwhile).
    void chooseParallel(const QString& code);
    // Raised by one at every arrival and primary switch.
    qint64 placeVersion() const { return m_placeVersion; }
    // A native verse of the current chapter to scroll to on arrival, instead of the selected verse.
    const std::optional<Ref>& aim() const { return m_aim; }
    const std::optional<WordSelection>& selectedWord() const { return m_selectedWord; }
    // The language being opened for choosePrimary or chooseParallel; nothing otherwise.
    const std::optional<QString>& openingLang() const { return m_openingLang; }
    // The primary edition, else the first open one; null when none is open.
    LangDb* lang() const override;

    // --- The place source ---

    QString primaryLang() const override;
    LangDb* edition(const QString& code) const override;
    NativePlace place() const override { return NativePlace{m_book, m_chapter, m_verse}; }
    std::optional<QString> slugOf(int book) const override;
    // applyLocationCode, true when it applied.
    bool goToCode(const QString& code) override;

    // --- Trail and reading mark ---

    // The units at the top and the foot of the view at rest; nothing while history is not recorded.
    void trailShow(const Unit& first, const Unit& last);
    // The view came to rest: the engaged bookmark follows the resting unit's verse, and the reading
    // mark moves once the reader has read on since the arrival.
    void restReading();
    // The stored mark; nothing when unset or malformed.
    std::optional<Ref> readingMark() const;
    // None without a mark, Absent when the primary edition lacks it, else arrives and Ok.
    ReadingMarkAnswer goToReadingMark();

    // --- Location codes ---

    QString locationCode() const;
    // The code of a native verse in the primary language (with the parallels and layout).
    QString locationCodeAt(const Ref& at) const override;
    QString locationLink() const;
    // Applies a place or search code; a refused code changes nothing and comes back as the error.
    Status applyLocationCode(const QString& text);
    // The slug of a book of the core (the number when it has none).
    QString bookSlug(int book) const;
    std::optional<int> bookOfSlug(const QString& slug) const;

    // --- For the start, the lifecycle and the other facets ---

    // Takes the new user store and makes the reading mark on it. Before it the mark and the trail
    // answer empty and a word writes no line.
    void attach(UserStore& user);
    // After databases opened: keeps the primary open, drops closed parallels, clamps the place.
    void afterOpen();
    void clampLocation();
    // The place "last_loc" holds, when it does (nothing before the user store).
    void readLastPlace();
    // Reads the stored primary and parallel languages (before any edition is open).
    void readLanguages();
    // After the first databases opened: the primary falls back to an open one, the parallels to the
    // open ones.
    void settleLanguages();
    // Trail calls of the lifecycle and tab changes, which must not throw out of a handler.
    void trailLeave(bool away);
    void trailBack();
    // A unit came to rest in view after the last arrival: it counts towards reading on from there.
    void noteRestingUnit(qint64 seq);

Q_SIGNALS:
    // An arrival at a place (placeVersion() was raised): the reader shows it.
    void arrived();
    // The place followed the reading screen to another chapter, without an arrival.
    void placeFollowed();
    // The selected verse of the chapter changed.
    void verseChanged();
    // The selected word changed, or none is selected any more.
    void wordChanged();
    // The primary or a parallel language changed.
    void languagesChanged();
    // The offer to switch back to the former primary language came or went.
    void langUndoChanged();
    // A language began or ended opening for a choice (openingLang()).
    void openingLangChanged();

private:
    // The reading trail, made at its first use (also before the start has ended).
    ReadingTrail& trail();

    struct ReaderLoc
    {
        QString lang;
        int book = 0;
        int chapter = 0;
        std::optional<int> verse;
    };
    // The one arrival at a place.
    void apply(const ReaderLoc& place, const std::optional<Ref>& aim = std::nullopt);
    // Opens an installed, closed language before a choice takes it, with openingLang set meanwhile.
    void openForChoice(const QString& code);
    void store(const QString& key, const QString& value);
    // Forgets the selected word, telling wordChanged() when there was one.
    void dropWord();

    const DatabaseKeeper& m_keeper;
    MirrorFields& m_fields;
    ReadingHost m_host;
    UserStore* m_user = nullptr;
    int m_book = 43;
    int m_chapter = 1;
    std::optional<int> m_verse;
    qint64 m_placeVersion = 0;
    bool m_stepping = false;
    std::optional<Ref> m_aim;
    std::optional<WordSelection> m_selectedWord;
    std::optional<QString> m_openingLang;
    ReadingRun m_readingRun;
    std::unique_ptr<LanguageUndo> m_langUndo;
    std::unique_ptr<ReadingTrail> m_trail;
    std::unique_ptr<ReadingMark> m_readingMark;
};

} // namespace qf
