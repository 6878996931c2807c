/*
 * Holds the reading place, the selected word and the language choices, and moves them together.
 * Most arrivals, from chapter steps, King James references, words and location codes, run through
 * apply(), which clamps the place, stores it, updates the fields and then signals. setPrimary()
 * does the same for a switch of language, carrying the place over, while selectVerse() and
 * readingAt() are lighter moves within a visit. Bookmarks, visits, tabs and redraws are reached
 * through the host's functions. At the start, readLanguages() takes the stored choice and
 * settleLanguages() fits it to the open editions.
 */
#include "state/reading/Reading.h"

#include <exception>

#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/CaughtError.h"
#include "platform/ErrorReport.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/LanguageUndo.h"
#include "state/reading/LocationCode.h"
#include "state/reading/ReadingMark.h"
#include "state/reading/ReadingPlace.h"
#include "state/reading/ReadingTrail.h"
#include "state/settings/SettingValues.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Before the core is open the keeper's cached list stands in, so slugs can still be written and
// read. The result refers to the keeper's own list or the core's.
const QList<Book>& coreBooks(const DatabaseKeeper& keeper)
{
    return keeper.core() ? keeper.core()->books() : keeper.cachedBooks();
}

} // namespace

// The undo clock is read from m_host because `host` has been moved from by then; m_host must
// therefore be declared ahead of m_langUndo.
Reading::Reading(const DatabaseKeeper& keeper, MirrorFields& fields, ReadingHost host)
    : m_keeper(keeper), m_fields(fields), m_host(std::move(host)),
      m_langUndo(std::make_unique<LanguageUndo>(m_host.undoClock))
{
    QObject::connect(m_langUndo.get(), &LanguageUndo::expired, this, [this] {
        Q_EMIT langUndoChanged();
        m_host.notify();
    });
}

// Defined here, where the types held by unique_ptr are complete.
Reading::~Reading() = default;

void Reading::store(const QString& key, const QString& value)
{
    m_host.setSetting(key, value);
}

void Reading::dropWord()
{
    if (!m_selectedWord)
        return;
    m_selectedWord.reset();
    Q_EMIT wordChanged();
}

void Reading::attach(UserStore& user)
{
    // The store is kept as a plain pointer, so it must outlive this object or at least its last
    // use here.
    m_user = &user;
    m_readingMark = std::make_unique<ReadingMark>(user);
}

LangDb* Reading::lang() const
{
    // Falls back to the first open edition, so the result can be in another language than
    // primaryLang(). Methods that need the primary itself ask the keeper directly.
    if (LangDb* primary = m_keeper.lang(m_fields.primary))
        return primary;
    const QStringList& open = m_keeper.openLangs();
    return open.isEmpty() ? nullptr : m_keeper.lang(open.first());
}

QString Reading::primaryLang() const
{
    return m_fields.primary;
}

LangDb* Reading::edition(const QString& code) const
{
    return m_keeper.lang(code);
}

std::optional<QString> Reading::slugOf(int book) const
{
    return qf::bookSlug(coreBooks(m_keeper), book);
}

bool Reading::goToCode(const QString& code)
{
    return applyLocationCode(code).isOk();
}

// --- Languages and the place at the start ---

void Reading::readLanguages()
{
    // Takes the stored choice without asking what is open. Without a stored primary the current
    // one stays.
    if (const std::optional<QString> stored = m_host.setting(settingKey(Setting::Primary)))
        m_fields.primary = *stored;
    m_fields.parallel = readParallel(m_host.setting(settingKey(Setting::Parallel)), m_fields.primary);
}

void Reading::settleLanguages()
{
    // Changes the fields but not the settings, so a stored language that isn't open now is still
    // the stored choice next time. With "de" stored, open editions fr and en give en, while fr and
    // es give fr.
    const QStringList open = m_keeper.openLangs();
    if (!open.isEmpty() && !open.contains(m_fields.primary))
        m_fields.primary = open.contains(u"en"_s) ? u"en"_s : open.first();
    // Read again from the settings, because the primary they are read against may just have
    // changed.
    m_fields.parallel = readParallel(m_host.setting(settingKey(Setting::Parallel)), m_fields.primary);
    m_fields.parallel.removeIf([&open](const QString& code) { return !open.contains(code); });
}

void Reading::afterOpen()
{
    const QStringList open = m_keeper.openLangs();
    if (!open.isEmpty() && !open.contains(m_fields.primary))
        m_fields.primary = open.contains(u"en"_s) ? u"en"_s : open.first();
    // Filters the parallels held in memory instead of reading the settings again, and by readable
    // editions, where settleLanguages() goes by open ones.
    const QStringList readable = m_keeper.readableLangs();
    QStringList kept;
    for (const QString& code : m_fields.parallel)
        if (code != m_fields.primary && readable.contains(code))
            kept.append(code);
    m_fields.parallel = kept;
    if (m_keeper.hasData())
        clampLocation();
}

void Reading::clampLocation()
{
    LangDb* edition = m_keeper.lang(m_fields.primary);
    if (!edition)
        return;
    try {
        const BookChapter place = clampPlace(*edition, m_book, m_chapter);
        // Compared before the new place is assigned: a verse number from one chapter means nothing
        // in another. If clampPlace() throws, nothing has been assigned and the place stays whole.
        if (place.book != m_book || place.chapter != m_chapter)
            m_verse.reset();
        m_book = place.book;
        m_chapter = place.chapter;
    } catch (const std::exception& error) {
        reportException(error, u"clamp place"_s);
    }
}

void Reading::readLastPlace()
{
    if (!m_user)
        return;
    const QMap<QString, QString> pair = m_user->settingPair();
    const auto it = pair.find(settingKey(Setting::LastLoc));
    // Without a stored place the current fields stay as they are.
    if (it == pair.end())
        return;
    const NativePlace place = readLastLoc(*it, NativePlace{m_book, m_chapter, m_verse});
    m_book = place.book;
    m_chapter = place.chapter;
    m_verse = place.verse;
}

// --- The trail ---

ReadingTrail& Reading::trail()
{
    // Built on first use, which may come before attach(). The store is therefore passed as a
    // function that looks at m_user when called, not as a pointer taken now.
    if (!m_trail) {
        // Spans are written only while history is recorded; before the start there is no store.
        m_trail = std::make_unique<ReadingTrail>(
            [this]() -> UserStore* { return m_user && m_user->keeping() ? m_user : nullptr; },
            [this] { return m_host.clock(); });
    }
    return *m_trail;
}

void Reading::trailLeave(bool away)
{
    // A failure while closing the view is reported here and doesn't reach the caller.
    try {
        trail().leave(away);
    } catch (const std::exception& error) {
        reportException(error, u"reading trail"_s);
    }
}

void Reading::trailBack()
{
    trail().back();
}

void Reading::trailShow(const Unit& first, const Unit& last)
{
    if (!m_user || !m_user->keeping())
        return;
    if (const std::optional<TrailView> view = TrailView::of(m_fields.primary, first, last))
        trail().show(*view);
}

void Reading::restReading()
{
    const std::optional<Unit> restUnit = m_host.restUnit();
    // The mark is reopened through openKjv(), so a unit without a King James reference can't serve
    // as one.
    if (!restUnit || restUnit->kjv.isEmpty())
        return;
    const Unit rest = *restUnit;
    m_host.followBookmark(locationCodeAt(rest.ref));
    m_readingMark->rest(m_readingRun, m_placeVersion, rest);
}

std::optional<Ref> Reading::readingMark() const
{
    return m_readingMark ? m_readingMark->mark() : std::nullopt;
}

ReadingMarkAnswer Reading::goToReadingMark()
{
    if (!m_readingMark)
        return ReadingMarkAnswer::None;
    // The mark is handed back as a King James reference, so it can be reopened under another
    // primary edition than the one it was set in.
    return m_readingMark->goTo(lang(), [this](const Ref& kjv) { openKjv(kjv); });
}

// --- Place and languages ---

QList<AlignedRow> Reading::rowsFor(int book, int chapter)
{
    LangDb* primary = m_keeper.lang(m_fields.primary);
    if (!primary)
        return {};
    QList<LangDb*> parallels;
    // A parallel that isn't open is skipped, so the rows can hold fewer editions than
    // m_fields.parallel names.
    for (const QString& code : m_fields.parallel)
        if (LangDb* edition = m_keeper.lang(code))
            parallels.append(edition);
    return ChapterAlignment::rowsFor(*primary, parallels, book, chapter);
}

void Reading::open(int book, int chapter, std::optional<int> verse)
{
    apply(ReaderLoc{m_fields.primary, book, chapter, verse});
}

void Reading::stepChapter(int n)
{
    LangDb* edition = m_keeper.lang(m_fields.primary);
    if (!edition)
        return;
    // A chapter step keeps the bookmark engaged, so that it follows below.
    m_stepping = true;
    try {
        // open() ends in apply(), which leaves the bookmark engaged while m_stepping is set. At
        // either end of the edition there is no neighbour and the place doesn't move.
        const std::optional<BookChapter> next = qf::neighbourChapter(*edition, m_book, m_chapter, n);
        if (next)
            open(next->book, next->chapter);
    } catch (...) {
        // A failed step must not leave stepping stuck on; the caller still sees the error.
        m_stepping = false;
        throw;
    }
    m_stepping = false;
    // Comes after the step because locationCode() reads the new place from the fields.
    m_host.followBookmark(locationCode());
}

bool Reading::canStep(int n)
{
    LangDb* edition = m_keeper.lang(m_fields.primary);
    return edition && qf::canStep(*edition, m_book, m_chapter, n);
}

std::optional<BookChapter> Reading::neighbourChapter(int book, int chapter, int n)
{
    LangDb* edition = m_keeper.lang(m_fields.primary);
    return edition ? qf::neighbourChapter(*edition, book, chapter, n) : std::nullopt;
}

bool Reading::setPrimary(const QString& code, bool offerUndo)
{
    // The edition is opened last, after the cheap tests, and a refusal at any of them leaves
    // everything unchanged. Past this point the new edition can be asked for from the keeper.
    if (code.isEmpty() || code == m_fields.primary || !m_host.openEdition(code))
        return false;
    const QString former = m_fields.primary;
    LangDb* next = m_keeper.lang(code);
    LangDb* before = m_keeper.lang(former);
    NativePlace place{m_book, m_chapter, m_verse};
    // With both editions open the place is carried from one to the other. Without the former one
    // there is nothing to translate from, so the numbers are merely clamped and the verse is
    // dropped.
    if (before)
        place = placeAfterSwitch(*before, *next, place);
    else {
        const BookChapter clamped = clampPlace(*next, m_book, m_chapter);
        place = NativePlace{clamped.book, clamped.chapter, std::nullopt};
    }
    const QStringList parallel = keptParallels(swapIntoParallel(m_fields.parallel, code, former), code);
    // The view on screen is counted before anything moves.
    trail().leave();
    // All three settings are written before the fields change, so a store that throws leaves the
    // languages and place in memory as they were.
    store(settingKey(Setting::Primary), code);
    store(settingKey(Setting::Parallel), parallelText(parallel));
    store(settingKey(Setting::LastLoc), lastLocText(place.book, place.chapter, place.verse));
    m_fields.primary = code;
    m_fields.parallel = parallel;
    m_book = place.book;
    m_chapter = place.chapter;
    m_verse = place.verse;
    // The aim belonged to the place before the switch.
    m_aim.reset();
    // Resting units are noted together with this number, so those noted before the switch carry a
    // different one from those after it.
    ++m_placeVersion;
    // Undoing passes false, so going back doesn't offer the way forward again; any older offer
    // ends as well.
    if (offerUndo)
        m_langUndo->offer(former);
    else
        m_langUndo->dismiss();
    // Signals wait until every field is settled, so a slot sees the new language and the new place
    // together.
    Q_EMIT languagesChanged();
    Q_EMIT arrived();
    dropWord();
    Q_EMIT langUndoChanged();
    m_host.notify();
    return true;
}

void Reading::toggleParallel(const QString& code)
{
    if (code.isEmpty() || code == m_fields.primary)
        return;
    // Opening is required for adding alone; a parallel whose edition can't be opened can still be
    // removed.
    const bool adding = !m_fields.parallel.contains(code);
    if (adding && !m_host.openEdition(code))
        return;
    const QStringList parallel = toggledParallel(m_fields.parallel, code);
    store(settingKey(Setting::Parallel), parallelText(parallel));
    m_fields.parallel = parallel;
    Q_EMIT languagesChanged();
    m_host.notify();
}

bool Reading::undoPrimary()
{
    // pending() returns a copy, so the code is still at hand after dismiss() has cleared the
    // offer.
    const std::optional<QString> former = m_langUndo->pending();
    if (!former)
        return false;
    m_langUndo->dismiss();
    return setPrimary(*former, false);
}

void Reading::dismissLangUndo()
{
    m_langUndo->dismiss();
    Q_EMIT langUndoChanged();
    m_host.notify();
}

void Reading::noteRestingUnit(qint64 seq)
{
    m_readingRun.seen(m_placeVersion, seq);
}

void Reading::languageSheetOpened()
{
    m_langUndo->sheetOpened();
}

void Reading::languageSheetClosed()
{
    m_langUndo->sheetClosed();
}

std::optional<QString> Reading::offeredLanguage() const
{
    const std::optional<QString> former = m_langUndo->pending();
    // An offer whose language is closed is hidden, not dropped: if the edition opens again within
    // the window, the offer shows again.
    if (!former || !m_keeper.openLangs().contains(*former))
        return std::nullopt;
    return former;
}

bool Reading::endLangUndoIfDue()
{
    return m_langUndo->poll();
}

int Reading::openLanguageSheets() const
{
    return m_langUndo->sheets();
}

// --- Arrivals ---

void Reading::apply(const ReaderLoc& place, const std::optional<Ref>& aim)
{
    // A language that is not open is ignored: the place opens in the current primary.
    const QString code = place.lang != m_fields.primary && m_keeper.lang(place.lang) ? place.lang : m_fields.primary;
    BookChapter at{place.book, place.chapter};
    std::optional<int> verse = place.verse;
    // The fallback to lang() matters when even the primary isn't open. With no edition open at
    // all, the place is taken unclamped.
    if (LangDb* target = m_keeper.lang(code) ? m_keeper.lang(code) : lang()) {
        at = clampPlace(*target, place.book, place.chapter);
        // A verse number means nothing in the chapter the clamp moved to.
        if (at.book != place.book || at.chapter != place.chapter)
            verse.reset();
    }
    // Stored before anything changes, so that a failing store leaves the place as it was.
    store(settingKey(Setting::LastLoc), lastLocText(at.book, at.chapter, verse));

    // Any arrival other than a chapter step lets go of the bookmark, so that jumping elsewhere
    // doesn't drag it along.
    if (!m_stepping)
        m_host.disengageBookmark();
    // Called while the fields still hold the old place; recordVisit(true) below starts the new
    // visit once they hold the new one.
    m_host.leaveVisit();
    const bool languageMoved = code != m_fields.primary;
    // Unlike setPrimary(), this switch offers no undo and doesn't translate the place, since the
    // caller already gave it for the target language.
    if (languageMoved) {
        const QString former = m_fields.primary;
        const QStringList parallel = swapIntoParallel(m_fields.parallel, code, former);
        store(settingKey(Setting::Primary), code);
        store(settingKey(Setting::Parallel), parallelText(parallel));
        m_fields.primary = code;
        m_fields.parallel = parallel;
    }
    m_book = at.book;
    m_chapter = at.chapter;
    m_verse = verse;
    // The aim is kept only when it lies in the chapter that really opened: one in chapter 4 is
    // dropped if the clamp ended in chapter 3.
    m_aim = aim && aim->book == at.book && aim->chapter == at.chapter ? aim : std::nullopt;
    // Remembered because the word is cleared before any signal: slots of arrived() already find no
    // word, and wordChanged() follows only if there was one.
    const bool hadWord = m_selectedWord.has_value();
    m_selectedWord.reset();
    m_host.arriveInReader();
    trail().leave();
    ++m_placeVersion;
    m_host.recordVisit(true);
    if (languageMoved)
        Q_EMIT languagesChanged();
    Q_EMIT arrived();
    if (hadWord)
        Q_EMIT wordChanged();
    m_host.notify();
}

// Moves the verse within the open chapter, or clears it when given none. The visit is updated
// rather than begun anew, and the place version stays, as this is no arrival.
void Reading::selectVerse(std::optional<int> verse)
{
    store(settingKey(Setting::LastLoc), lastLocText(m_book, m_chapter, verse));
    m_verse = verse;
    m_host.recordVisit(false);
    Q_EMIT verseChanged();
    m_host.notify();
}

void Reading::readingAt(int book, int chapter)
{
    // Repeated reports of the same chapter end here, which avoids needless writes and keeps the
    // selected verse.
    if (book == m_book && chapter == m_chapter)
        return;
    store(settingKey(Setting::LastLoc), lastLocText(book, chapter, std::nullopt));
    m_book = book;
    m_chapter = chapter;
    m_verse.reset();
    // The bookmark follows instead of being let go, and the code is formatted after the fields
    // have moved. The selected word, the aim and the place version stay, and placeFollowed() is
    // emitted in place of arrived().
    m_host.followBookmark(locationCode());
    Q_EMIT placeFollowed();
    m_host.notify();
}

void Reading::openKjv(const Ref& kjv, const std::optional<Ref>& aimKjv, const std::optional<QString>& inLang)
{
    // Editions may number verses differently, so the target edition is settled first and the
    // reference is then translated for it. If that edition isn't open, or finds no arrival for the
    // verse, nothing changes.
    const QString code = inLang && m_keeper.lang(*inLang) ? *inLang : m_fields.primary;
    LangDb* target = m_keeper.lang(code);
    if (!target)
        return;
    const std::optional<KjvArrival> arrival = kjvArrival(*target, kjv, aimKjv);
    if (!arrival)
        return;
    apply(ReaderLoc{code, arrival->place.book, arrival->place.chapter, arrival->place.verse}, arrival->aim);
}

void Reading::openWord(const QString& lang, const Ref& ref, int index, const QStringList& ids, const QString& surface)
{
    const QString code = m_keeper.lang(lang) ? lang : m_fields.primary;
    // Must come before the selection is set, because apply() clears the selected word.
    apply(ReaderLoc{code, ref.book, ref.chapter, ref.verse});
    QString shown = surface;
    if (LangDb* target = m_keeper.lang(code))
        shown = shownWord(surface, target->wordJoin());
    // Both forms are kept: `shown` has been through shownWord() with the edition's joiner, and
    // `surface` is the text as it was given.
    m_selectedWord = WordSelection{code, ref, index, ids, shown, surface};
    Q_EMIT wordChanged();
    m_host.notify();
}

void Reading::selectWord(const std::optional<WordSelection>& selection)
{
    m_selectedWord = selection;
    // A selection without ids, or none at all, still changes the word but writes no line. The line
    // joins ids, index and surface: ids a and b, index 3 and surface "word" give "a;b|3|word".
    if (selection && !selection->ids.isEmpty() && m_user) {
        m_user->addWord(selection->lang, selection->ref,
                        selection->ids.join(u';') + u'|' + QString::number(selection->index) + u'|' +
                            selection->surface);
        m_host.linesWritten();
    }
    // Only the screens that show the word follow it: a tap must not rebuild the others.
    Q_EMIT wordChanged();
}

void Reading::openForChoice(const QString& code)
{
    // An edition already open needs no waiting notice, and a code that isn't among the closed
    // languages has nothing to open.
    if (m_keeper.lang(code) || !m_keeper.closedLangs().contains(code))
        return;
    // The shell says which language is opening meanwhile.
    m_openingLang = code;
    Q_EMIT openingLangChanged();
    m_host.notify();
    // The result is ignored here, since setPrimary() and toggleParallel() ask for the edition
    // again and stop if it didn't open. The opening state must be cleared in either case.
    m_host.openEdition(code);
    m_openingLang.reset();
    Q_EMIT openingLangChanged();
}

void Reading::choosePrimary(const QString& code)
{
    openForChoice(code);
    setPrimary(code, true);
    // Needed even when setPrimary() refuses: openForChoice() clears the opening language without
    // notifying the host afterwards.
    m_host.notify();
}

void Reading::chooseParallel(const QString& code)
{
    openForChoice(code);
    toggleParallel(code);
    // As in choosePrimary(), this passes on the end of the opening even if the parallel wasn't
    // added.
    m_host.notify();
}

// --- Location codes ---

QString Reading::bookSlug(int book) const
{
    // The number stands in for a missing slug, and parseCode() reads it back as a book number.
    return slugOf(book).value_or(QString::number(book));
}

std::optional<int> Reading::bookOfSlug(const QString& slug) const
{
    return qf::bookOfSlug(coreBooks(m_keeper), slug);
}

QString Reading::locationCode() const
{
    PlaceCode code{m_fields.primary, m_book, m_chapter, m_verse, m_fields.parallel, m_fields.layout};
    // The formatter's function refers to this list, which is enough because it runs before
    // format() returns.
    const QList<Book>& books = coreBooks(m_keeper);
    return LocationCode::format(code, [&books](int book) { return qf::bookSlug(books, book); });
}

QString Reading::locationCodeAt(const Ref& at) const
{
    PlaceCode code{m_fields.primary, at.book, at.chapter, at.verse, m_fields.parallel, m_fields.layout};
    const QList<Book>& books = coreBooks(m_keeper);
    return LocationCode::format(code, [&books](int book) { return qf::bookSlug(books, book); });
}

QString Reading::locationLink() const
{
    return LocationCode::link(locationCode());
}

Status Reading::applyLocationCode(const QString& text)
{
    // A refusal returns before any field, setting or tab has been touched.
    const Result<ParsedCode> parsed =
        LocationCode::parse(text, [this](const QString& slug) { return bookOfSlug(slug); });
    if (!parsed)
        return parsed.status();
    if (const auto* search = std::get_if<SearchCode>(&parsed.value())) {
        // A search doesn't move the primary language. The search facet gets the code even if the
        // edition didn't open and is told so through langOpen.
        const bool langOpen = m_host.openEdition(search->lang);
        m_host.takeSearchCode(*search, langOpen);
        m_host.showTab(Tab::Search);
        return Status::ok();
    }
    const PlaceCode& place = std::get<PlaceCode>(parsed.value());
    // Comes before the parallels, which are filtered against the primary that results. If the
    // language can't be opened, the place opens in the current primary.
    if (place.lang != m_fields.primary && m_host.openEdition(place.lang))
        setPrimary(place.lang, false);
    // Collects the parallels that open, leaving out the primary: with en as primary, "with=de,en"
    // leaves de if that edition opens.
    QStringList wanted;
    for (const QString& code : place.with)
        if (code != m_fields.primary && m_host.openEdition(code))
            wanted.append(code);
    const QStringList parallel =
        keptParallels(wanted, m_fields.primary, [this](const QString& code) { return m_keeper.lang(code) != nullptr; });
    // An unchanged list isn't written again.
    if (parallel != m_fields.parallel) {
        store(settingKey(Setting::Parallel), parallelText(parallel));
        m_fields.parallel = parallel;
    }
    if (place.layout && *place.layout != m_fields.layout)
        m_host.setLayout(*place.layout);
    // Comes after the language switch because open() uses the primary then in force, and its clamp
    // handles a book or chapter outside the edition, which parsing doesn't check.
    open(place.book, place.chapter, place.verse);
    m_host.showTab(Tab::Reader);
    return Status::ok();
}

} // namespace qf
