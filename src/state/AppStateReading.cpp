// AppState's arrivals and what they drive: the history visit, the reading trail and mark, the
// active bookmark and the tag walk.

#include <exception>

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "state/AppState.h"
#include "state/bookmarks/BookmarkState.h"
#include "state/bookmarks/TagWalker.h"
#include "state/history/HistoryVisits.h"
#include "state/reading/LocationCode.h"
#include "state/reading/ReadingMark.h"
#include "state/reading/ReadingPlace.h"
#include "state/reading/ReadingTrail.h"
#include "state/settings/SettingValues.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// walk() returns a reference, so it needs an object that outlives the call when there is no
// walker; this one stays empty.
const std::optional<TagWalk> kNoWalk;

} // namespace

// Needs m_user to hold a store already, since all four parts are built on *m_user. The hosts are
// sets of lambdas that read the fields when called, so a part sees the place, primary and editions
// of that moment and not those of its construction.
void AppState::makeReadingParts()
{
    HistoryHost history;
    history.primary = [this] { return m_primary; };
    history.primaryEdition = [this] { return lang(); };
    history.edition = [this](const QString& code) { return m_keeper.lang(code); };
    history.place = [this] { return NativePlace{m_book, m_chapter, m_verse}; };
    history.tab = [this] { return m_tab; };
    // The argument order differs: history passes the language first, while openKjv() takes it last
    // as an optional.
    history.openKjv = [this](const QString& lang, const Ref& kjv, const std::optional<Ref>& aimKjv) {
        openKjv(kjv, aimKjv, lang);
    };
    history.seen = [this](qint64 seq) { m_readingRun.seen(m_placeVersion, seq); };
    history.notify = [this] { notifyListeners(); };
    history.clock = [this] { return now().toMSecsSinceEpoch(); };
    m_visits = std::make_unique<HistoryVisits>(*m_user, std::move(history));
    // Connected before start(), so that a change signalled during the start is passed on too.
    connect(m_visits.get(), &HistoryVisits::deviceBackChanged, this, &AppState::deviceBackChanged);
    m_visits->start();

    m_readingMark = std::make_unique<ReadingMark>(*m_user);

    BookmarkHost bookmarks;
    bookmarks.primary = [this] { return m_primary; };
    bookmarks.primaryEdition = [this] { return lang(); };
    bookmarks.place = [this] { return NativePlace{m_book, m_chapter, m_verse}; };
    bookmarks.codeOf = [this](const Ref& at) { return locationCodeAt(at); };
    bookmarks.slugOf = [this](int book) -> std::optional<QString> {
        const QList<Book>& books = m_keeper.core() ? m_keeper.core()->books() : m_keeper.cachedBooks();
        return qf::bookSlug(books, book);
    };
    bookmarks.applyLocationCode = [this](const QString& code) { return applyLocationCode(code).isOk(); };
    bookmarks.t = [this](const QString& key) { return t(key); };
    bookmarks.notify = [this] { notifyListeners(); };
    m_bookmarks = std::make_unique<BookmarkState>(*m_user, std::move(bookmarks));

    // The walker moves through openKjv() without naming a language, so a step opens in the current
    // primary and is an arrival like any other.
    m_walker = std::make_unique<TagWalker>(*m_user, TagWalkHost{
                                                        [this] { return lang(); },
                                                        [this](const Ref& kjv) { openKjv(kjv); },
                                                        [this] { notifyListeners(); },
                                                    });
}

// Falls back to the first open language when the primary is not open, and gives null when none is.
// Callers have to handle null.
LangDb* AppState::lang() const
{
    if (LangDb* primary = m_keeper.lang(m_primary))
        return primary;
    const QStringList& open = m_keeper.openLangs();
    return open.isEmpty() ? nullptr : m_keeper.lang(open.first());
}

// Built on first use. The store is looked up through the lambda and not held, so a trail made
// before the store exists begins to write once there is one that keeps history, and it need not be
// rebuilt when keeping is switched.
ReadingTrail& AppState::trail()
{
    if (!m_trail) {
        // Spans are written only while history is recorded; before the start there is no store.
        m_trail = std::make_unique<ReadingTrail>(
            [this]() -> UserStore* { return m_user && m_user->keeping() ? m_user.get() : nullptr; },
            [this] { return now().toMSecsSinceEpoch(); });
    }
    return *m_trail;
}

void AppState::trailLeave(bool away)
{
    // Reports a failure here and does not pass it on, unlike apply(), which calls trail().leave()
    // directly and lets an exception reach its caller.
    try {
        trail().leave(away);
    } catch (const std::exception& error) {
        reportError(u"data"_s, QString::fromUtf8(error.what()), u"reading trail"_s);
    }
}

void AppState::trailBack()
{
    trail().back();
}

// --- Arrivals ---

void AppState::apply(const ReaderLoc& place, const std::optional<Ref>& aim)
{
    // A language that is not open is ignored: the place opens in the current primary.
    const QString code = place.lang != m_primary && m_keeper.lang(place.lang) ? place.lang : m_primary;
    BookChapter at{place.book, place.chapter};
    std::optional<int> verse = place.verse;
    // When the primary itself is not open, the place is clamped against the first open language;
    // when none is open it is taken as given.
    if (LangDb* target = m_keeper.lang(code) ? m_keeper.lang(code) : lang()) {
        at = clampPlace(*target, place.book, place.chapter);
        // A verse number means nothing in the chapter the clamp moved to.
        if (at.book != place.book || at.chapter != place.chapter)
            verse.reset();
    }
    // Stored before anything changes, so that a failing store leaves the place as it was.
    setSetting(u"last_loc"_s, lastLocText(at.book, at.chapter, verse));

    // An arrival of any other kind lets go of the active bookmark; while m_stepping is set the
    // bookmark stays engaged.
    if (m_bookmarks && !m_stepping)
        m_bookmarks->disengageQuiet();
    if (m_visits) {
        // The old visit ends while the fields still hold the old place. The history host reads
        // m_book, m_chapter and m_verse live, so after the assignments below it would be given the
        // new place instead.
        m_visits->endVisit();
        m_visits->clearRestUnit();
    }
    if (code != m_primary) {
        const QString former = m_primary;
        // The new list is worked out from the old one and both codes, and both settings are stored
        // before either field changes.
        const QStringList parallel = swapIntoParallel(m_parallel, code, former);
        setSetting(u"primary"_s, code);
        setSetting(u"parallel"_s, parallelText(parallel));
        m_primary = code;
        m_parallel = parallel;
    }
    m_book = at.book;
    m_chapter = at.chapter;
    m_verse = verse;
    // The aim is compared with the clamped place: if chapter 4 was asked for and the clamp gave 3,
    // an aim in chapter 4 is dropped.
    m_aim = aim && aim->book == at.book && aim->chapter == at.chapter ? aim : std::nullopt;
    // A selection belongs to the place being left. openWord() therefore sets its own only after
    // apply() has returned.
    m_selectedWord.reset();
    m_tab = 0;
    trail().leave();
    // Numbers the arrivals. It rises before recordVisit() because history's seen callback hands
    // this number to m_readingRun, and restReading() later passes the same number to the reading
    // mark.
    ++m_placeVersion;
    if (m_visits)
        m_visits->recordVisit(true);
    notifyListeners();
}

// A move inside the current chapter and not an arrival: the visit is not ended, the place version
// stays, and recordVisit() gets false where apply() gives true. An empty verse clears the
// selection.
void AppState::selectVerse(std::optional<int> verse)
{
    setSetting(u"last_loc"_s, lastLocText(m_book, m_chapter, verse));
    m_verse = verse;
    if (m_visits)
        m_visits->recordVisit(false);
    notifyListeners();
}

// Moves the place along with the reader without an arrival: no visit is recorded, no version
// rises, and aim and selected word stay. The numbers are stored as given, with no clamp, so the
// caller must pass a chapter that exists.
void AppState::readingAt(int book, int chapter)
{
    if (book == m_book && chapter == m_chapter)
        return;
    setSetting(u"last_loc"_s, lastLocText(book, chapter, std::nullopt));
    m_book = book;
    m_chapter = chapter;
    // The verse belonged to the chapter just left.
    m_verse.reset();
    // Comes after the fields have changed, and moves the active bookmark along where apply() would
    // let go of it.
    if (m_bookmarks)
        m_bookmarks->followBookmark(locationCode());
    notifyListeners();
}

// Turns a KJV reference into a place of the wanted edition and arrives there through apply(). An
// edition that is not open gives way to the primary. If that is not open either, or the reference
// has no arrival in it, nothing happens and the place stays.
void AppState::openKjv(const Ref& kjv, const std::optional<Ref>& aimKjv, const std::optional<QString>& inLang)
{
    const QString lang = inLang && m_keeper.lang(*inLang) ? *inLang : m_primary;
    LangDb* target = m_keeper.lang(lang);
    if (!target)
        return;
    const std::optional<KjvArrival> arrival = kjvArrival(*target, kjv, aimKjv);
    if (!arrival)
        return;
    apply(ReaderLoc{lang, arrival->place.book, arrival->place.chapter, arrival->place.verse}, arrival->aim);
}

// Listeners are told twice, first by apply() with no word selected, then with the selection. The
// word is not added to the store here; selectWord() does that.
void AppState::openWord(const QString& lang, const Ref& ref, int index, const QStringList& ids, const QString& surface)
{
    const QString code = m_keeper.lang(lang) ? lang : m_primary;
    apply(ReaderLoc{code, ref.book, ref.chapter, ref.verse});
    QString shown = surface;
    if (LangDb* target = m_keeper.lang(code))
        shown = shownWord(surface, target->wordJoin());
    // Carries the surface twice: as shown, worked out with the edition's word join, and as it came
    // in, which is the form selectWord() stores.
    m_selectedWord = WordSelection{code, ref, index, ids, shown, surface};
    notifyListeners();
}

void AppState::selectWord(const std::optional<WordSelection>& selection)
{
    m_selectedWord = selection;
    // Clearing the selection or choosing a word without ids stores nothing. Otherwise ids "a" and
    // "b", index 3 and surface "w" are stored as "a;b|3|w".
    if (selection && !selection->ids.isEmpty() && m_user)
        m_user->addWord(selection->lang, selection->ref,
                        selection->ids.join(u';') + u'|' + QString::number(selection->index) + u'|' +
                            selection->surface);
    notifyListeners();
}

// Does nothing for a language that is already open or is not among the closed ones, so
// choosePrimary() and chooseParallel() can call it without checking first.
void AppState::openForChoice(const QString& code)
{
    if (m_keeper.lang(code) || !m_keeper.closedLangs().contains(code))
        return;
    // The shell says which language is opening meanwhile.
    m_openingLang = code;
    // Listeners must hear of m_openingLang before ensureOpen() starts the work. Its reset below is
    // not announced here; both callers notify once their own change is made.
    notifyListeners();
    ensureOpen(code, false);
    m_openingLang.reset();
}

void AppState::choosePrimary(const QString& code)
{
    // Opening comes first, so that setPrimary() can find the language among the open ones.
    openForChoice(code);
    setPrimary(code, true);
    notifyListeners();
}

void AppState::chooseParallel(const QString& code)
{
    openForChoice(code);
    toggleParallel(code);
    notifyListeners();
}

// Only book, chapter and verse come from the argument; primary, parallel list and layout are the
// current ones. The slugs come from the core's book list, or from the cached list while the core
// is not open.
QString AppState::locationCodeAt(const Ref& at) const
{
    PlaceCode code{m_primary, at.book, at.chapter, at.verse, m_parallel, m_layout};
    const QList<Book>& books = m_keeper.core() ? m_keeper.core()->books() : m_keeper.cachedBooks();
    return LocationCode::format(code, [&books](int book) { return qf::bookSlug(books, book); });
}

// --- History ---

void AppState::notePlace(const Unit& unit)
{
    // m_visits exists only once makeReadingParts() has run. Until then this call and the history
    // calls below do nothing, or answer with an empty value, zero, false or a default HistoryKeep.
    if (m_visits)
        m_visits->notePlace(unit);
}

void AppState::flushPlace()
{
    if (m_visits)
        m_visits->flushPlace();
}

std::optional<qint64> AppState::recordVerse(const QString& lang, const Unit& unit)
{
    return m_visits ? m_visits->recordVerse(lang, unit) : std::nullopt;
}

void AppState::replayRead(const HistoryEntry& entry, const QString& lang)
{
    if (m_visits)
        m_visits->replayRead(entry, lang);
}

std::optional<HistoryEntry> AppState::histTarget(int direction)
{
    return m_visits ? m_visits->histTarget(direction) : std::nullopt;
}

void AppState::histMoved(const HistoryEntry& entry)
{
    if (m_visits)
        m_visits->histMoved(entry);
}

void AppState::forgetBackSteps(bool cleared)
{
    if (m_visits)
        m_visits->forgetBackSteps(cleared);
}

bool AppState::viewIs(const HistoryEntry& entry) const
{
    return m_visits && m_visits->viewIs(entry);
}

HistoryKeep AppState::historyKeep() const
{
    return m_visits ? m_visits->historyKeep() : HistoryKeep{};
}

void AppState::setHistoryKeep(const HistoryKeep& keep)
{
    if (m_visits)
        m_visits->setHistoryKeep(keep);
}

int AppState::historyCutCount(const HistoryKeep& keep) const
{
    return m_visits ? m_visits->historyCutCount(keep) : 0;
}

int AppState::cutHistoryOnce()
{
    return m_visits ? m_visits->cutHistoryOnce() : 0;
}

void AppState::clearHistory()
{
    if (m_visits)
        m_visits->clearHistory();
}

std::optional<qint64> AppState::historyPos() const
{
    return m_visits ? m_visits->historyPos() : std::nullopt;
}

std::optional<qint64> AppState::visitId() const
{
    return m_visits ? m_visits->visitId() : std::nullopt;
}

bool AppState::deviceBack() const
{
    return m_visits && m_visits->deviceBack();
}

void AppState::setSearchShown(const QString& query)
{
    if (m_visits)
        m_visits->setSearchShown(query);
}

// --- Trail and reading mark ---

void AppState::trailShow(const Unit& first, const Unit& last)
{
    // The trail's own store lookup tests the same thing; testing here as well means that no view
    // is built and no trail created while history is not kept.
    if (!m_user || !m_user->keeping())
        return;
    // When the two units give no view, the trail keeps the one it had.
    if (const std::optional<TrailView> view = TrailView::of(m_primary, first, last))
        trail().show(*view);
}

void AppState::restReading()
{
    // A unit without KJV references moves neither the bookmark nor the mark. m_bookmarks and
    // m_readingMark are used unchecked below, because makeReadingParts() makes them in the same
    // call as m_visits.
    if (!m_visits || !m_visits->restUnit() || m_visits->restUnit()->kjv.isEmpty())
        return;
    // A copy, so that both calls below work on the same unit even if the rest unit changes
    // meanwhile.
    const Unit rest = *m_visits->restUnit();
    m_bookmarks->followBookmark(locationCodeAt(rest.ref));
    m_readingMark->rest(m_readingRun, m_placeVersion, rest);
}

std::optional<Ref> AppState::readingMark() const
{
    return m_readingMark ? m_readingMark->mark() : std::nullopt;
}

// The jump goes through openKjv() and so counts as a normal arrival. The answer is "none" before
// there is a mark part, otherwise whatever goTo() reports.
QString AppState::goToReadingMark()
{
    if (!m_readingMark)
        return u"none"_s;
    return m_readingMark->goTo(lang(), [this](const Ref& kjv) { openKjv(kjv); });
}

// --- Bookmarks and tag walk ---

std::optional<qint64> AppState::activeBookmark()
{
    return m_bookmarks ? m_bookmarks->activeBookmark() : std::nullopt;
}

bool AppState::bookmarkEngaged()
{
    return m_bookmarks && m_bookmarks->bookmarkEngaged();
}

qint64 AppState::newBookmarkHere(const Ref& ref)
{
    // Zero means that no bookmark was made, because the bookmark part does not exist yet.
    return m_bookmarks ? m_bookmarks->newBookmarkHere(ref) : 0;
}

void AppState::moveBookmarkHere(qint64 id, const Ref& ref)
{
    if (m_bookmarks)
        m_bookmarks->moveBookmarkHere(id, ref);
}

void AppState::undoBookmarkMove(qint64 id, const QString& code)
{
    if (m_bookmarks)
        m_bookmarks->undoBookmarkMove(id, code);
}

bool AppState::goToBookmark(qint64 id)
{
    return m_bookmarks && m_bookmarks->goToBookmark(id);
}

void AppState::bookmarkChanged(qint64 id)
{
    if (m_bookmarks)
        m_bookmarks->bookmarkChanged(id);
}

void AppState::setBookmarkFlow(qint64 id, bool flow)
{
    if (m_bookmarks)
        m_bookmarks->setBookmarkFlow(id, flow);
}

bool AppState::bookmarkBarOpen()
{
    return m_bookmarks && m_bookmarks->bookmarkBarOpen();
}

void AppState::setBookmarkBar(bool open)
{
    if (m_bookmarks)
        m_bookmarks->setBookmarkBar(open);
}

void AppState::settleBookmarks()
{
    if (m_bookmarks)
        m_bookmarks->settleBookmarks();
}

qint64 AppState::bookmarksVersion() const
{
    return m_bookmarks ? m_bookmarks->bookmarksVersion() : 0;
}

std::optional<TagWalk> AppState::startWalk(qint64 tagId)
{
    // An empty answer also covers the time before there is a walker.
    return m_walker ? m_walker->start(tagId) : std::nullopt;
}

bool AppState::walkStep(int n)
{
    return m_walker && m_walker->step(n);
}

void AppState::stopWalk()
{
    if (m_walker)
        m_walker->stop();
}

// Refers to the walker's own state and not to a snapshot; a caller that wants to keep the walk
// across a step or stop must copy it.
const std::optional<TagWalk>& AppState::walk() const
{
    return m_walker ? m_walker->walk() : kNoWalk;
}

} // namespace qf
