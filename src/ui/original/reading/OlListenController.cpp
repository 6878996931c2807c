/*
 * Plays an original-language chapter through a shared player and decides what follows when it
 * ends. listen() chooses the verse and play() builds the request, whose end callback returns to
 * continueAfter(): the next chapter, the next part of a marked stretch, a repeat, or nothing.
 * Player changes arrive in onAudio(), which keeps an interrupted place and emits the signals the
 * screen draws and scrolls by. As others may use the same player, its state is matched against
 * key(), which stays empty until open() has loaded a chapter with sound.
 */
#include "ui/original/reading/OlListenController.h"

#include <algorithm>

#include <QPointer>
#include <QTimer>

#include "data/audio/lighting/ChapterLights.h"
#include "data/audio/lighting/WordRows.h"
#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/ReadingAudioStore.h"
#include "data/user/SettingsTable.h"
#include "state/history/OriginalPlaces.h"
#include "ui/audio/listen/PlaybackAwake.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Resuming repeats this much of what was heard before the pause.
constexpr double kResumeRepeat = 0.4;

// The function returned copies the few values it needs, so it does not depend on the chapter or
// block staying alive. The block must have at least one verse, because the first is read here.
RowsFor rowsOf(const OlChapter& chapter, const OlBlock& block)
{
    return [number = chapter.chapter, code = chapter.audioBook, lang = chapter.lang, pieced = block.verses.size() > 1,
            count = int(block.words.size()), manyKjv = block.kjv.size() > 1,
            first = block.verses.first()](const QList<int>& numbers) {
        return tableRowsForWords(number, code, pieced, numbers, count, manyKjv, lang, first);
    };
}

} // namespace

OlListenController::OlListenController(VerseAudio& audio, ReadingAudioStore* store, Hooks hooks, QObject* parent)
    : QObject(parent), m_audio(audio), m_store(store), m_hooks(std::move(hooks))
{
    connect(&m_audio, &VerseAudio::stateChanged, this, &OlListenController::onAudio);
}

OlListenController::~OlListenController()
{
    // Comes first, so that the stop below cannot call back into an object being destroyed.
    disconnect(&m_audio, nullptr, this, nullptr);
    m_awake.release();
    const QString own = key();
    if (!own.isEmpty()) {
        // Sound started by someone else goes on playing; only this chapter's own is stopped.
        if (m_audio.state()->key == own)
            m_audio.stop();
        m_audio.clearMessage(own);
    }
}

// Without a core the numbers are still kept, but the chapter is empty: key() is then empty and
// play() does nothing. No signal is sent and a kept place is not dropped; turn() does both after
// the call.
void OlListenController::open(int book, int chapter, int verse)
{
    m_book = book;
    m_chapter = chapter;
    m_verse = verse;
    CoreDb* core = m_hooks.core ? m_hooks.core() : nullptr;
    m_olChapter = core ? olChapterOf(*core, book, chapter) : OlChapter{book, chapter, {}, {}, {}};
}

QString OlListenController::key() const
{
    if (m_olChapter.book == 0 || m_olChapter.audioBook.isEmpty())
        return {};
    return VerseAudio::chapterKey(m_olChapter.lang, m_olChapter.audioBook, m_olChapter.chapter);
}

bool OlListenController::mine() const
{
    return m_audio.state()->holds(key());
}

bool OlListenController::active() const
{
    return m_audio.state()->activeFor(key());
}

// Stop also makes sense after a pause, when a place is kept. A verse the reader merely tapped is
// marked and does not count, since nothing was playing.
bool OlListenController::offerStop() const
{
    return active() || (m_keptVerse && !m_marked);
}

// Used by the end callbacks to find out whether the reader has gone to another chapter since
// playing began.
bool OlListenController::shows(const OlChapter& chapter) const
{
    return chapter.book == m_olChapter.book && chapter.chapter == m_olChapter.chapter;
}

// The marked stretch is left alone, since it may run over several chapters. Emptying m_lastLit
// matters when the new chapter lights the same verse and word numbers as the last: without it they
// would look unchanged and nothing would scroll.
void OlListenController::resetPlace()
{
    m_verse = 1;
    m_keptVerse.reset();
    m_keptTime.reset();
    m_following = true;
    m_lastLit.clear();
}

bool OlListenController::turn(int delta)
{
    CoreDb* core = m_hooks.core ? m_hooks.core() : nullptr;
    const std::optional<OlPlace> next = core ? olNeighbour(*core, m_book, m_chapter, delta) : std::nullopt;
    if (!next)
        return false;
    // The old key is needed to clear the old message, and open() changes what key() returns.
    const QString own = key();
    if (mine())
        m_audio.stop();
    if (!own.isEmpty())
        m_audio.clearMessage(own);
    open(next->first, next->second, 1);
    resetPlace();
    Q_EMIT moved();
    QPointer<OlListenController> self(this);
    // The history entry is written once control is back in the event loop, after the screen has
    // reacted to moved().
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->record();
    });
    return true;
}

// Unlike turn(), leaves the player and the history alone and takes a chapter already loaded; it
// serves playback that moves on by itself.
void OlListenController::moveTo(const OlChapter& next)
{
    m_book = next.book;
    m_chapter = next.chapter;
    m_olChapter = next;
    resetPlace();
    Q_EMIT moved();
}

void OlListenController::record()
{
    if (!m_hooks.addHistory)
        return;
    m_historyId = m_hooks.addHistory(olHistoryExtra(m_book, m_chapter, m_verse), false);
    m_historyBook = m_book;
}

// Within one book the entry made last is moved along, so listening from chapter 1 to 5 leaves one
// entry and not five. Another book, or an entry that cannot be moved, gets a new one.
void OlListenController::recordReached()
{
    const QString extra = olHistoryExtra(m_book, m_chapter, 1);
    if (m_historyId && m_historyBook == m_book && m_hooks.moveHistory && m_hooks.moveHistory(*m_historyId, extra))
        return;
    if (!m_hooks.addHistory)
        return;
    m_historyId = m_hooks.addHistory(extra, true);
    m_historyBook = m_book;
}

// The verse comes from the first of these that exists: the argument, the kept verse, the verse at
// the top of the screen, the verse opened at. Without an argument a marked stretch goes before all
// of them.
void OlListenController::listen(std::optional<int> from)
{
    const bool plain = !m_stretch.set() || from;
    int verse = 1;
    std::optional<double> time;
    if (plain) {
        verse = from ? *from : m_keptVerse ? *m_keptVerse : (m_hooks.topVerse ? m_hooks.topVerse() : m_verse);
        // The kept time belongs to the kept verse and would be wrong for another one.
        if (!from && m_keptVerse)
            time = m_keptTime;
    }
    // Cleared only after being read above: a kept place is used for one start.
    m_keptVerse.reset();
    m_keptTime.reset();
    m_following = true;
    if (active())
        m_audio.stop();
    Q_EMIT changed();
    if (plain)
        play(m_olChapter, verse, time);
    else
        playStretch();
}

// During playback a tap jumps to the verse. Otherwise it only marks where the next Listen begins,
// with no time, so from the start of the verse.
void OlListenController::tapVerse(int verse)
{
    if (active()) {
        listen(verse);
        return;
    }
    keep(verse, std::nullopt, true);
    Q_EMIT changed();
}

void OlListenController::play(const OlChapter& chapter, int verse, std::optional<double> time, bool toggle)
{
    if (chapter.audioBook.isEmpty() || chapter.blocks.isEmpty())
        return;
    ChapterRequest request;
    request.set = chapter.lang;
    request.bookCode = chapter.audioBook;
    request.chapter = chapter.chapter;
    request.fromVerse = verse;
    request.fromTime = time;
    request.toggle = toggle;
    request.groups = chapter.groups();
    // The player may call back after this object is gone, so the callbacks hold a guarded pointer
    // and their own copy of the chapter.
    QPointer<OlListenController> self(this);
    request.onEnd = [self, chapter](std::function<void(bool)> answer) {
        if (!self) {
            answer(false);
            return;
        }
        self->continueAfter(chapter, std::move(answer));
    };
    // Fetching ahead serves plain playing on, while a stretch needs its start and end times
    // instead. These are worked out in a callback because they depend on the chapter's timing.
    if (!m_stretch.set()) {
        request.onNear = [self] {
            if (self)
                self->preloadNext();
        };
    } else {
        request.bounds = [self, chapter](const ChapterTiming& timing) {
            return self ? self->bounds(chapter, timing) : std::pair<std::optional<double>, std::optional<double>>{};
        };
    }
    m_audio.playChapter(request, m_store);
}

void OlListenController::playStretch(bool again)
{
    if (!m_stretch.set())
        return;
    const OlMark start = *m_stretch.start;
    // After a stretch over several chapters the screen shows the last one, so a repeat first goes
    // back to where the stretch starts.
    if (start.book != m_book || start.chapter != m_chapter) {
        CoreDb* core = m_hooks.core ? m_hooks.core() : nullptr;
        if (!core)
            return;
        moveTo(olChapterOf(*core, start.book, start.chapter));
    }
    if (start.block < 0 || start.block >= m_olChapter.blocks.size())
        return;
    // The player is sent to the first verse of the block; the exact word comes from bounds().
    play(m_olChapter, m_olChapter.blocks[start.block].verses.first(), std::nullopt, !again);
}

// An edge is left empty when its mark lies in another chapter. For a stretch from chapter 2 to 4,
// chapter 2 gets only a start, chapter 3 neither and chapter 4 only an end, so the parts join into
// one reading.
std::pair<std::optional<double>, std::optional<double>> OlListenController::bounds(const OlChapter& chapter,
                                                                                   const ChapterTiming& timing) const
{
    auto timesOf = [&](const OlMark& mark) -> std::optional<std::pair<double, double>> {
        if (mark.book != chapter.book || mark.chapter != chapter.chapter || mark.block < 0 ||
            mark.block >= chapter.blocks.size())
            return std::nullopt;
        const OlBlock& block = chapter.blocks[mark.block];
        return blockWordTimes(timing, block.verses, mark.word, rowsOf(chapter, block));
    };
    std::pair<std::optional<double>, std::optional<double>> result;
    if (m_stretch.start)
        if (const auto times = timesOf(*m_stretch.start))
            result.first = times->first;
    if (m_stretch.end)
        if (const auto times = timesOf(*m_stretch.end))
            result.second = times->second;
    return result;
}

// Answers true when something follows, be it the next chapter, a repeat or a message, and false
// when playing simply ends.
void OlListenController::continueAfter(const OlChapter& chapter, std::function<void(bool)> answer)
{
    if (!shows(chapter)) {
        answer(false);
        return;
    }
    // Tested before the setting, so a stretch runs on into its next chapter even with
    // OlKeepPlaying off.
    if (m_stretch.set()) {
        stretchAfter(chapter, std::move(answer));
        return;
    }
    if (!m_hooks.settingOn || !m_hooks.settingOn(Setting::OlKeepPlaying)) {
        answer(false);
        return;
    }
    const std::optional<OlChapter> next = nextChapter();
    if (!next) {
        answer(false);
        return;
    }
    if (m_hooks.offline && m_hooks.offline()) {
        const bool missing = notHere(*next);
        if (!shows(chapter)) {
            answer(false);
            return;
        }
        if (missing) {
            // Published under the key of the chapter still on screen, so it has to happen without
            // a moveTo() before it.
            m_audio.showMessage(key());
            answer(true);
            return;
        }
    }
    // The order matters: recordReached() and key() read the chapter set here, and the new
    // request's end is later checked against it.
    moveTo(*next);
    recordReached();
    play(*next, 1);
    answer(true);
}

void OlListenController::stretchAfter(const OlChapter& chapter, std::function<void(bool)> answer)
{
    const OlMark end = *m_stretch.end;
    // A stretch from chapter 2 to 4 comes through here after 2 and after 3; after 4 it is the loop
    // switch that decides. Only chapter numbers are compared, so a neighbour in another book ends
    // the playing.
    if (chapter.chapter < end.chapter) {
        CoreDb* core = m_hooks.core ? m_hooks.core() : nullptr;
        const std::optional<OlPlace> n = core ? olNeighbour(*core, chapter.book, chapter.chapter, 1) : std::nullopt;
        if (!n || n->first != chapter.book) {
            answer(false);
            return;
        }
        const OlChapter next = olChapterOf(*core, n->first, n->second);
        // The screen must still show the chapter that ended before anything is published for it.
        if (!shows(chapter)) {
            answer(false);
            return;
        }
        if (m_hooks.offline && m_hooks.offline() && notHere(next)) {
            m_audio.showMessage(key());
            answer(true);
            return;
        }
        moveTo(next);
        play(next, 1);
        answer(true);
        return;
    }
    if (!m_loop) {
        answer(false);
        return;
    }
    const QString own = key();
    QPointer<OlListenController> self(this);
    // The reader can do anything during the pause, so it all is checked again: the stretch, the
    // loop switch, the chapter shown, and that the player is still active with this same chapter.
    QTimer::singleShot(loopPauseMs, this, [self, chapter, own, answer = std::move(answer)] {
        if (!self || !self->m_stretch.set() || !self->m_loop || !self->shows(chapter) ||
            self->m_audio.state()->key != own || !self->m_audio.state()->active()) {
            answer(false);
            return;
        }
        // Set before playing, so that the first lit word of the repeat brings the screen back to
        // the start.
        self->m_jumpBack = true;
        self->playStretch(true);
        answer(true);
    });
}

// The timing text stands for the whole chapter: without it, or without a store, the chapter counts
// as missing.
bool OlListenController::notHere(const OlChapter& chapter) const
{
    if (!m_store)
        return true;
    try {
        return !m_store->timingText(chapter.lang, chapter.audioBook, chapter.chapter);
    } catch (...) {
        // A store that cannot answer counts as the chapter not being on the device.
        return true;
    }
}

// May cross into the next book. A neighbour without blocks counts as none, so playing ends there.
std::optional<OlChapter> OlListenController::nextChapter() const
{
    CoreDb* core = m_hooks.core ? m_hooks.core() : nullptr;
    const std::optional<OlPlace> n = core ? olNeighbour(*core, m_book, m_chapter, 1) : std::nullopt;
    if (!n)
        return std::nullopt;
    OlChapter next = olChapterOf(*core, n->first, n->second);
    if (next.blocks.isEmpty())
        return std::nullopt;
    return next;
}

void OlListenController::preloadNext()
{
    if (!m_hooks.settingOn || !m_hooks.settingOn(Setting::OlKeepPlaying))
        return;
    // The answer is thrown away: the timing is only asked for early, before the next chapter needs
    // it.
    if (const std::optional<OlChapter> next = nextChapter())
        m_audio.timing(next->lang, next->audioBook, next->chapter, m_store, [](AudioResult<TimingPtr>) {});
}

void OlListenController::keep(int verse, std::optional<double> time, bool marked)
{
    m_keptVerse = verse;
    // A pause at 12.0 resumes at 11.6, and one at 0.2 at 0.0 rather than before the start. Without
    // a time the verse is played from its beginning.
    m_keptTime = time ? std::optional<double>(std::max(0.0, *time - kResumeRepeat)) : std::nullopt;
    m_marked = marked;
}

void OlListenController::pause()
{
    const auto published = m_audio.state();
    // The place is read before the player is stopped, while its state still describes what was
    // heard.
    if (mine() && published->litVerse > 0) {
        const std::optional<ChapterPlace> place = m_audio.chapterPlace();
        // The time is used only when the player's place is in the lit verse; otherwise the verse
        // is kept alone.
        keep(published->litVerse,
             place && place->verse == published->litVerse ? std::optional(place->time) : std::nullopt);
    }
    m_audio.stop();
    Q_EMIT changed();
}

// Unlike pause(), forgets the place, so the next plain Listen starts from the verse at the top of
// the screen.
void OlListenController::stop()
{
    m_keptVerse.reset();
    m_keptTime.reset();
    m_audio.stop();
    Q_EMIT changed();
}

void OlListenController::follow()
{
    m_following = true;
    Q_EMIT changed();
    const int verse = m_audio.state()->litVerse;
    if (verse > 0 && mine())
        Q_EMIT keepInSight(verse, true);
}

void OlListenController::setFollowing(bool on)
{
    // Repeated calls with the same value send no signal, so the screen is not redrawn for nothing.
    if (m_following == on)
        return;
    m_following = on;
    Q_EMIT changed();
}

// The verse being heard goes first; when nothing plays it is the one kept by a pause, an
// interruption or a tap.
std::optional<int> OlListenController::readingVerse() const
{
    const auto published = m_audio.state();
    if (active() && published->litVerse > 0)
        return published->litVerse;
    return m_keptVerse;
}

void OlListenController::startPicking()
{
    m_stretch.clear();
    // Set after clear(), since the old stretch has to be gone before a new one is picked.
    m_stretch.picking = true;
    Q_EMIT changed();
}

void OlListenController::pick(const OlMark& mark)
{
    m_stretch.pick(mark);
    Q_EMIT changed();
}

void OlListenController::clearStretch()
{
    // The running request carries the stretch's bounds, so it cannot simply play on as a plain
    // chapter.
    if (m_stretch.set() && active())
        m_audio.stop();
    m_stretch.clear();
    m_loop = false;
    Q_EMIT changed();
}

void OlListenController::setLoop(bool on)
{
    m_loop = on;
    Q_EMIT changed();
}

// The answer has four grades: nothing, a block without light, the whole block, or one word in it.
OlListenController::Light OlListenController::light() const
{
    const auto published = m_audio.state();
    Light lit;
    if (!mine() || !published->playing || published->litVerse <= 0)
        return lit;
    lit.block = m_olChapter.blockOfVerse(published->litVerse);
    // With lighting off the block is known (to follow it) but nothing in it is lit.
    if (lit.block < 0 || !m_hooks.settingOn || !m_hooks.settingOn(Setting::OlHighlight))
        return lit;
    const OlBlock& block = m_olChapter.blocks[lit.block];
    std::optional<QList<int>> rows;
    // Words are matched only when the player's count agrees with its ids; otherwise the block is
    // lit as a whole.
    if (published->wordCount == published->wordIds.size())
        rows = rowsOf(m_olChapter, block)(published->wordIds);
    if (!rows)
        lit.whole = true;
    else if (published->litWord >= 0 && published->litWord < rows->size())
        lit.word = rows->at(published->litWord);
    return lit;
}

void OlListenController::onAudio()
{
    const auto published = m_audio.state();
    // Read before changed() is emitted, because a receiver may start or stop something in its
    // slot.
    const bool own = mine();
    m_awake.follow(*published, key());
    if (!published->active() && !key().isEmpty()) {
        // Playback cut off from outside leaves its place with the player; keeping it lets the next
        // Listen go on from there, as after a pause.
        if (const std::optional<ChapterPlace> cut = m_audio.takeInterrupted(key()); cut && cut->verse > 0)
            keep(cut->verse, cut->time);
    }
    Q_EMIT changed();
    if (own && published->playing && published->litVerse > 0) {
        // Verse 12, word 3 becomes "12/3". The player reports other changes as well, and comparing
        // this text keeps them from scrolling the screen again.
        const QString lit = QString::number(published->litVerse) + u'/' + QString::number(published->litWord);
        // A repeat asks for the scroll even if the lit word is the same as before, which happens
        // when the stretch is a single word.
        if (m_jumpBack) {
            m_jumpBack = false;
            m_lastLit = lit;
            Q_EMIT keepInSight(published->litVerse, true);
        } else if (lit != m_lastLit) {
            m_lastLit = lit;
            Q_EMIT keepInSight(published->litVerse, false);
        }
    }
}

} // namespace qf
