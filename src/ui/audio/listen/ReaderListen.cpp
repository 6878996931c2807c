/*
 * Ties one reader page to the shared player for the King James chapter it listens to. listen()
 * settles book, chapter and verse and play() sends the request; the player then reports through
 * onAudio(), which updates the screen lock, the kept place, the drawing and the scrolling. At a
 * chapter's end the request's callback leads to continueAfter(), which moves the members on and
 * calls play() again. Book code and chapter make up key(), by which the page knows its own
 * playback and messages, so an old key must be read before those members change.
 */
#include "ui/audio/listen/ReaderListen.h"

#include <algorithm>

#include <QTimer>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/records/BookCodes.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "platform/net/NetGate.h"
#include "state/history/History.h"
#include "state/history/OriginalPlaces.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/audio/KjvListening.h"
#include "ui/audio/info/AudioMessage.h"
#include "ui/audio/listen/ListenBar.h"
#include "ui/reader/PositionedList.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Resuming repeats this much of what was heard before the pause.
constexpr double kResumeRepeat = 0.4;
// The lit item is brought this far down the view when it lies outside the laid-out rows.
constexpr double kItemAlignment = 0.25;

} // namespace

ReaderListen::ReaderListen(ReaderListenSources sources, VerseAudio& audio, PositionedList* list, Hooks hooks,
                           QObject* parent)
    : QObject(parent), m_sources(std::move(sources)), m_audio(audio), m_list(list), m_hooks(std::move(hooks))
{
    m_follow.beforeScroll = m_hooks.beforeScroll;
    connect(&m_audio, &VerseAudio::stateChanged, this, &ReaderListen::onAudio);
}

ReaderListen::~ReaderListen()
{
    // Comes first, so that a state change caused by the stop below can't run onAudio() on an
    // object being destroyed.
    disconnect(&m_audio, nullptr, this, nullptr);
    m_follow.halt();
    m_awake.release();
    const QString own = key();
    if (!own.isEmpty()) {
        // Playback that belongs to another key goes on when this page closes.
        if (m_audio.state()->key == own)
            m_audio.stop();
        m_audio.clearMessage(own);
    }
}

bool ReaderListen::offered(const DatabaseKeeper& databases, const MirrorFields& fields)
{
    return KjvSwitch::on() && databases.lang(u"en"_s) &&
           (fields.primary == u"en"_s || fields.parallel.contains(u"en"_s));
}

std::optional<std::pair<int, int>> ReaderListen::nextKjvChapter(const DatabaseKeeper& databases, int book, int chapter)
{
    LangDb* english = databases.lang(u"en"_s);
    if (!english)
        return std::nullopt;
    const QList<int> chapters = english->chapters(book);
    const qsizetype at = chapters.indexOf(chapter);
    // Goes by position in the list, not by number plus one, so gaps are skipped. A chapter that
    // isn't in the list has index -1 and goes on to the later books instead of starting at the
    // first entry.
    if (at >= 0 && at + 1 < chapters.size())
        return std::pair{book, chapters.at(at + 1)};
    for (auto it = english->names().cbegin(); it != english->names().cend(); ++it) {
        // Books without an audio code or without chapters are passed over. After the last chapter
        // of book 40 the answer is the first chapter of 41, if 41 has both.
        if (it.key() <= book || !verseAudioBookCode(it.key()))
            continue;
        const QList<int> next = english->chapters(it.key());
        if (!next.isEmpty())
            return std::pair{it.key(), next.first()};
    }
    return std::nullopt;
}

QString ReaderListen::key() const
{
    // Empty until a first listen() has set the book code; callers check for that before clearing
    // messages.
    return m_bookCode.isEmpty() ? QString() : VerseAudio::chapterKey(u"kjv"_s, m_bookCode, m_chapter);
}

bool ReaderListen::mine() const
{
    return m_audio.state()->holds(key());
}

bool ReaderListen::playingNow() const
{
    return m_audio.state()->activeFor(key());
}

bool ReaderListen::barShown() const
{
    const QString own = key();
    if (own.isEmpty())
        return false;
    const auto published = m_audio.state();
    return playingNow() || m_keptVerse || (published->messageOwner == own && !published->messageKey.isEmpty());
}

void ReaderListen::listen(std::optional<Ref> from)
{
    // A given place wins over a kept one, and without either the reader's present spot is used.
    const bool resume = !from && m_keptVerse;
    const Ref place = from ? *from : resume ? Ref{m_book, m_chapter, *m_keptVerse} : readerKjv(m_sources.spot());
    const std::optional<QString> code = verseAudioBookCode(place.book);
    if (!code)
        return;
    // Read before m_keptTime is reset below; a new start has no time and goes by the verse.
    const std::optional<double> time = resume ? m_keptTime : std::nullopt;
    const QString old = key();
    m_book = place.book;
    m_bookCode = *code;
    m_chapter = place.chapter;
    m_keptVerse.reset();
    m_keptTime.reset();
    m_follow.halt();
    m_follow.following = true;
    const QString now = key();
    // Once the key has changed, the bar no longer shows the old chapter's message, so it is
    // cleared here.
    if (!old.isEmpty() && old != now)
        m_audio.clearMessage(old);
    const auto published = m_audio.state();
    if (published->activeFor(now))
        m_audio.stop();
    if (unreachable(m_audio, m_sources.store, u"kjv"_s, m_bookCode, m_chapter)) {
        m_audio.showNoSite(now);
        redraw();
        return;
    }
    // A place that names no verse (0) starts at verse 1.
    play(std::max(place.verse, 1), time);
    redraw();
}

void ReaderListen::play(int verse, std::optional<double> time, bool withAnnouncement)
{
    // Copied for the callbacks, which must speak of the chapter this request was made for, even if
    // the members have moved on by then.
    const int b = m_book;
    const int c = m_chapter;
    ChapterRequest request;
    request.set = u"kjv"_s;
    request.bookCode = m_bookCode;
    request.chapter = m_chapter;
    request.fromVerse = verse;
    request.fromTime = time;
    request.withAnnouncement = withAnnouncement;
    // The player may call back after this object is gone; the pointer is then null, and the end is
    // still answered, with false.
    QPointer<ReaderListen> self(this);
    request.onEnd = [self, b, c](std::function<void(bool)> answer) {
        if (!self) {
            answer(false);
            return;
        }
        self->continueAfter(b, c, std::move(answer));
    };
    request.onNear = [self, b, c] {
        if (self)
            self->preloadNext(b, c);
    };
    m_audio.playChapter(request, &m_sources.store);
}

// Answers once on each path: false where nothing was done, true where the next chapter was started
// or a message shown in its stead.
void ReaderListen::continueAfter(int book, int chapter, std::function<void(bool)> answer)
{
    // The listener may have gone to another chapter, or English may no longer be offered, since
    // the request was made.
    if (book != m_book || chapter != m_chapter || !offered(m_sources.databases, m_sources.fields)) {
        answer(false);
        return;
    }
    const std::optional<std::pair<int, int>> next = nextKjvChapter(m_sources.databases, book, chapter);
    const std::optional<QString> code = next ? verseAudioBookCode(next->first) : std::nullopt;
    if (!next || !code) {
        answer(false);
        return;
    }
    // Offline, the next chapter is tried only if its timing is already stored; otherwise the
    // listener stays on this chapter and a message is shown under its key.
    if (NetGate::instance().offline()) {
        std::optional<QString> text;
        try {
            text = m_sources.store.timingText(u"kjv"_s, *code, next->second);
        } catch (...) {
            // An unreadable stored timing counts as not on this device.
            text.reset();
        }
        if (book != m_book || chapter != m_chapter) {
            answer(false);
            return;
        }
        if (!text) {
            m_audio.showMessage(key());
            answer(true);
            return;
        }
    }
    // Taken before the members change, as key() is built from them.
    const QString old = key();
    m_book = next->first;
    m_bookCode = *code;
    m_chapter = next->second;
    m_keptVerse.reset();
    m_keptTime.reset();
    m_audio.clearMessage(old);
    play(1, std::nullopt, true);
    redraw();
    answer(true);
}

void ReaderListen::preloadNext(int book, int chapter)
{
    if (NetGate::instance().offline())
        return;
    const std::optional<std::pair<int, int>> next = nextKjvChapter(m_sources.databases, book, chapter);
    const std::optional<QString> code = next ? verseAudioBookCode(next->first) : std::nullopt;
    // The result is dropped: the call only gets the next chapter's timing asked for early, and a
    // failure here goes unreported.
    if (next && code)
        m_audio.timing(u"kjv"_s, *code, next->second, &m_sources.store, [](AudioResult<TimingPtr>) {});
}

void ReaderListen::pause()
{
    const auto published = m_audio.state();
    if (mine() && published->litVerse > 0) {
        // Read before stop() ends the playback it describes. If the player's place is already in
        // another verse than the lit one, its time would not fit, so only the verse is kept.
        const std::optional<ChapterPlace> place = m_audio.chapterPlace();
        std::optional<double> time;
        if (place && place->verse == published->litVerse)
            time = place->time;
        keep(published->litVerse, time);
    }
    m_audio.stop();
    redraw();
}

void ReaderListen::keep(int verse, std::optional<double> time)
{
    m_keptVerse = verse;
    // A pause at 12.0 s resumes at 11.6, one at 0.2 s at 0. Without a time the verse alone decides
    // where to resume.
    m_keptTime = time ? std::optional<double>(std::max(*time - kResumeRepeat, 0.0)) : std::nullopt;
}

void ReaderListen::stop()
{
    // Unlike pause(), this forgets the place, so a later listen() starts from the reader's spot.
    m_keptVerse.reset();
    m_keptTime.reset();
    m_audio.stop();
    if (!key().isEmpty())
        m_audio.clearMessage(key());
    redraw();
}

void ReaderListen::follow()
{
    m_follow.following = true;
    redraw();
    const int verse = m_audio.state()->litVerse;
    // Put off to the next turn of the event loop, so that the redraw can take effect before the
    // box is measured.
    if (verse > 0)
        QTimer::singleShot(0, this, [this, verse] { keepInSight(verse, true); });
}

void ReaderListen::onAudio()
{
    const auto published = m_audio.state();
    const bool own = mine();
    m_awake.follow(*published, key());
    if (!published->active()) {
        m_follow.halt();
        // Playback that was cut off, rather than paused here, leaves its place with the player;
        // taking it over lets listen() resume there.
        if (!key().isEmpty())
            if (const std::optional<ChapterPlace> cut = m_audio.takeInterrupted(key()); cut && cut->verse > 0)
                keep(cut->verse, cut->time);
    }
    redraw();
    if (own && published->playing && published->litVerse > 0) {
        // Verse and word together, such as "16/3", so the list is checked once for each newly lit
        // word and not for every state change.
        const QString lit = QString::number(published->litVerse) + u'/' + QString::number(published->litWord);
        if (lit != m_lastLit) {
            m_lastLit = lit;
            QTimer::singleShot(0, this, [this, verse = published->litVerse] { keepInSight(verse); });
        }
    }
}

void ReaderListen::keepInSight(int verse, bool back)
{
    const std::optional<FollowMeasure> m =
        FollowDriver::measure(m_list, m_hooks.litBox ? m_hooks.litBox() : std::nullopt,
                              m_list ? m_list->viewport()->height() : 0, lineHeight);
    // After a scroll by hand nothing moves; following only turns on again once the list rests with
    // the box in view, and the next lit word then scrolls as usual.
    if (!m_follow.following && !back) {
        if (m_follow.comeBack(m)) {
            m_follow.following = true;
            redraw();
        }
        return;
    }
    // The lit row isn't laid out, so there is no box to measure. The list jumps to the item by its
    // index instead, and later words can be measured there.
    if (!m) {
        const int index = m_hooks.itemOfKjv ? m_hooks.itemOfKjv(Ref{m_book, m_chapter, verse}) : -1;
        if (index < 0 || !m_list)
            return;
        if (outOfSight(m_list->positions(), index, back)) {
            m_follow.halt();
            m_follow.following = true;
            if (m_follow.beforeScroll)
                m_follow.beforeScroll();
            m_list->jumpTo(index, kItemAlignment);
        }
        return;
    }
    if (back) {
        m_follow.back(*m);
        redraw();
        return;
    }
    m_follow.keep(*m);
}

void ReaderListen::onScroll(const ScrollNote& note)
{
    // Only this chapter's own playback counts, so scrolling during any other sound doesn't turn
    // following off.
    const bool playing = mine() && m_audio.state()->playing;
    if (m_follow.onScroll(note, playing))
        redraw();
}

std::optional<Ref> ReaderListen::litRef() const
{
    const auto published = m_audio.state();
    if (!mine() || !published->playing || published->litVerse <= 0)
        return std::nullopt;
    return Ref{m_book, m_chapter, published->litVerse};
}

KjvLight ReaderListen::lightFor(const Unit& unit)
{
    const std::optional<Ref> lit = litRef();
    if (!lit || unit.ref != *lit)
        return {};
    // The spoken form of a verse is worked out the first time it is lit and then reused for each
    // further word.
    auto found = m_spoken.find(unit.ref);
    if (found == m_spoken.end())
        found = m_spoken.insert(unit.ref, kjvSpokenOf(unit.text));
    const auto published = m_audio.state();
    return kjvLight(*found, published->litWord, published->wordCount);
}

ListenBar* ReaderListen::bar(QWidget* parent)
{
    // Created on first request; later calls return the same bar and ignore `parent`.
    if (!m_bar)
        m_bar = new ListenBar(*this, parent);
    return m_bar;
}

void ReaderListen::redraw()
{
    // The hook and the bar are both optional: the bar exists only after bar() was called.
    if (m_hooks.redraw)
        m_hooks.redraw();
    if (m_bar)
        m_bar->refresh();
}

} // namespace qf
