/*
 * Plays a verse, a reader's word, a publisher's message or a whole chapter, and publishes what
 * sounds and which word is lit as one immutable state. A start goes through begin, which stops
 * what was active, claims the audio focus and publishes loading. Then the timing is found where
 * one is needed, a byte slice comes from the store or the network, and the player sounds it.
 * Chapters repeat this span by span, fetching one ahead. m_generation ties the steps together:
 * each start, stop or shown message raises it, and a playback step holding an older number gives
 * up.
 */
#include "data/audio/playback/VerseAudio.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "data/audio/lighting/ChapterLights.h"
#include "data/audio/playback/AudioFocus.h"
#include "data/audio/reading/ReadingAudioStore.h"
#include "data/audio/reading/RecordingNotes.h"
#include "data/packs/PublisherMessage.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/SiteAddresses.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// 6 x 1024 x 1024 bytes. A larger verse or chapter span is refused before it is read or fetched.
constexpr qint64 kMaxSliceBytes = 6291456;

AudioFetchError fetchError(AudioFetchFailure kind, QString detail = {})
{
    return AudioFetchError{kind, std::move(detail)};
}

// Gives "he/gen_3" for set "he", book "gen", chapter 3; m_downloadedChapters holds such names.
QString chapterName(const QString& set, const QString& bookCode, int chapter)
{
    return set + u'/' + bookCode + u'_' + QString::number(chapter);
}

// Kept apart from the instance, so it can be set before the instance exists without creating it.
VerseAudio::PlayerFactory& instanceFactory()
{
    static VerseAudio::PlayerFactory factory;
    return factory;
}

} // namespace

// What one slice needs to be fetched, sounded and lit. The bytes run from `from` up to but not
// including `to`; skip and span are seconds within the slice, while start is the time in the
// chapter at which the span begins.
struct VerseAudio::Job
{
    QString set;
    QString bookCode;
    int chapter = 0;
    QString mp3;
    qint64 from = 0;
    qint64 to = 0;
    double skip = 0;
    double span = 0;
    QList<TimedWord> words;
    double start = 0;
    // The bytes belong to a publisher's message and are looked up in the store by set alone.
    bool message = false;
};

// One timing request shared by all who ask for the same address. While result is empty, callers
// queue in waiters.
struct VerseAudio::TimingLoad
{
    std::optional<AudioResult<TimingPtr>> result;
    QList<std::function<void(AudioResult<TimingPtr>)>> waiters;
};

// A fetch that may still be running; a failure waits for whoever asks.
struct VerseAudio::PendingBytes
{
    std::optional<AudioResult<QByteArray>> result;
    std::function<void(AudioResult<QByteArray>)> waiter;

    // The waiter is taken out before it runs, so it is called once even if it leads back here.
    void set(AudioResult<QByteArray> value)
    {
        if (waiter)
            std::exchange(waiter, {})(std::move(value));
        else
            result = std::move(value);
    }
    // Hands the result over by moving it out, so the bytes can be waited for once.
    void wait(std::function<void(AudioResult<QByteArray>)> then)
    {
        if (result)
            then(std::move(*std::exchange(result, std::nullopt)));
        else
            waiter = std::move(then);
    }
};

struct VerseAudio::ChapterRun
{
    ChapterRequest request;
    ReadingAudioStore* store = nullptr;
    QString key;
    // The value of m_generation when this chapter began; once the two differ, the run is over.
    int generation = 0;
    TimingPtr timing;
    QList<ChapterSpan> spans;
    ChapterLights lights;
    // Set when onNear has been called, which happens at most once per run.
    bool nearDone = false;
};

VerseAudio::VerseAudio(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_state(idleState())
{
}

VerseAudio::~VerseAudio() = default;

VerseAudio& VerseAudio::instance()
{
    static VerseAudio* one = [] {
        Options options;
        options.site = builtInAudioSite();
        options.makePlayer = [] {
            // The factory is looked up when a player is needed, not when the instance is made, so
            // one set later still counts.
            const PlayerFactory& factory = instanceFactory();
            return factory ? factory() : std::unique_ptr<SlicePlayer>();
        };
        auto* made = new VerseAudio(std::move(options));
        // The platform audio must not outlive the application object it plays through.
        qAddPostRoutine([] { VerseAudio::instance().releasePlayer(); });
        return made;
    }();
    return *one;
}

void VerseAudio::setInstancePlayerFactory(PlayerFactory factory)
{
    instanceFactory() = std::move(factory);
}

std::shared_ptr<const VerseAudioState> VerseAudio::idleState()
{
    // One shared object, so publish can tell by its pointer that the state is already idle.
    static const auto idle = std::make_shared<const VerseAudioState>();
    return idle;
}

// Gives "chapter:he/gen/3". The prefix marks the key as a chapter's.
QString VerseAudio::chapterKey(const QString& set, const QString& bookCode, int chapter)
{
    return u"chapter:"_s + set + u'/' + bookCode + u'/' + QString::number(chapter);
}

void VerseAudio::publish(std::shared_ptr<const VerseAudioState> next)
{
    // Compares pointers, not contents: a newly built state is announced even if its values equal
    // the old ones.
    if (next == m_state)
        return;
    m_state = std::move(next);
    Q_EMIT stateChanged();
}

void VerseAudio::publishPlaying(const QString& key, int litWord, int wordCount, QList<int> wordIds, int litVerse)
{
    // Built from a blank state, so the loading flag and an earlier message disappear.
    VerseAudioState next;
    next.key = key;
    next.playing = true;
    next.litWord = litWord;
    next.wordCount = wordCount;
    next.wordIds = std::move(wordIds);
    next.litVerse = litVerse;
    publish(std::make_shared<const VerseAudioState>(std::move(next)));
}

void VerseAudio::publishMessage(const QString& owner, const QString& messageKey)
{
    VerseAudioState next;
    next.messageKey = messageKey;
    next.messageOwner = owner;
    publish(std::make_shared<const VerseAudioState>(std::move(next)));
}

SlicePlayer& VerseAudio::playerNow()
{
    unlockInGesture();
    return *m_player;
}

// Makes the player if there is none yet. begin calls this directly, before its asynchronous steps,
// and later calls find the player already made.
void VerseAudio::unlockInGesture()
{
    if (!m_player && m_options.makePlayer)
        m_player = m_options.makePlayer();
    if (!m_player) {
        // Without a platform player every slice ends at once as unheard.
        struct Silent : SlicePlayer
        {
            void play(const QByteArray&, std::function<void(bool)> onEnd, std::function<void(double)>, double, double,
                      std::function<void()> started) override
            {
                if (started)
                    started();
                if (onEnd)
                    onEnd(true);
            }
            void stop(std::function<void()> done) override
            {
                if (done)
                    done();
            }
        };
        m_player = std::make_unique<Silent>();
    }
}

void VerseAudio::releasePlayer()
{
    // Raised first, so callbacks of the slice that is cut off find themselves outdated.
    ++m_generation;
    AudioFocus::instance().release(this);
    if (m_state->active())
        publish(idleState());
    m_player.reset();
}

// Gives `then` the number of the new generation, or nothing when the call toggled the sound off or
// was overtaken while it waited.
void VerseAudio::begin(const QString& key, bool toggle, std::function<void(std::optional<int>)> then)
{
    // Loading counts as active as well as playing, judging by how the state is used to guard a
    // stop, so this test comes before the generation is raised for a new start.
    if (toggle && m_state->activeFor(key)) {
        stop([then] { then(std::nullopt); });
        return;
    }
    unlockInGesture();
    // Taken before the old sound is stopped, so the old slice's onEnd sees a newer generation and
    // does not publish idle over the coming state.
    const int generation = ++m_generation;
    const QPointer<VerseAudio> self(this);
    auto claimed = [self, generation, key, then] {
        // A newer start or a stop came while this one waited: it has nothing left to publish.
        if (!self || generation != self->m_generation) {
            then(std::nullopt);
            return;
        }
        VerseAudioState loading;
        loading.key = key;
        loading.loading = true;
        self->publish(std::make_shared<const VerseAudioState>(std::move(loading)));
        sessionLog().note(u"play "_s + key, true);
        then(generation);
    };
    auto stopped = [self, claimed] {
        if (!self)
            return;
        // Other components stop this one through the function passed here. It holds a guarded
        // pointer, since the focus may keep it longer than this object lives.
        AudioFocus::instance().claim(
            self.data(),
            [self](std::function<void()> done) {
                if (self)
                    self->stop(std::move(done));
                else if (done)
                    done();
            },
            claimed);
    };
    // A slice of this object's own is stopped here, because claiming the focus again as the same
    // owner stops nothing.
    if (m_state->active())
        playerNow().stop(stopped);
    else
        stopped();
}

// The common path for a single slice: begin, make the job, get its bytes, play. Each asynchronous
// answer is checked against the generation before it is used.
void VerseAudio::start(const QString& key, JobMaker makeJob, ReadingAudioStore* store)
{
    begin(key, true, [this, key, makeJob = std::move(makeJob), store](std::optional<int> began) {
        if (!began)
            return;
        const int generation = *began;
        makeJob([this, generation, key, store](AudioResult<Job> made) {
            if (generation != m_generation)
                return;
            if (!made) {
                failed(generation, key, made.error());
                return;
            }
            const Job job = std::move(made).value();
            sliceBytes(job.set, job.bookCode, job.chapter, job.mp3, job.from, job.to, store, job.message,
                       [this, generation, key, job](AudioResult<QByteArray> bytes) {
                           if (generation != m_generation)
                               return;
                           if (!bytes) {
                               failed(generation, key, bytes.error());
                               return;
                           }
                           // A negative skip means the slice begins after the wanted time, so the
                           // start of the span is not in its bytes.
                           if (job.skip < 0) {
                               failed(generation, key,
                                      fetchError(AudioFetchFailure::Other, u"span outside the slice"_s));
                               return;
                           }
                           QList<int> wordIds;
                           wordIds.reserve(job.words.size());
                           for (const TimedWord& word : job.words)
                               wordIds.append(word.word);
                           // No word is lit until the first position report; -1 says so.
                           publishPlaying(key, -1, int(job.words.size()), wordIds, 0);
                           playerNow().play(
                               bytes.value(),
                               [this, generation, key](bool noSound) {
                                   if (generation != m_generation)
                                       return;
                                   // The sound is over, so the focus is given up before the new
                                   // state is announced.
                                   AudioFocus::instance().release(this);
                                   if (noSound)
                                       publishMessage(key, u"js.audio_failed"_s);
                                   else
                                       publish(idleState());
                               },
                               [this, generation, key, job, wordIds](double heard) {
                                   if (generation != m_generation)
                                       return;
                                   // The player reports seconds since the skip point, while word
                                   // times count from the start of the chapter. With start 12.5
                                   // and 0.75 heard, the word at 13.25 is lit.
                                   const int lit = job.words.isEmpty() ? -1 : litWordAt(job.words, job.start + heard);
                                   // Reports come more often than words change, so a state is
                                   // published just when the lit word differs.
                                   if (lit == m_state->litWord)
                                       return;
                                   publishPlaying(key, lit, int(job.words.size()), wordIds, 0);
                               },
                               job.skip, job.span, {});
                       });
        });
    });
}

// Ends a start with a message for its key. The focus is released, as nothing will sound.
void VerseAudio::failed(int generation, const QString& key, const AudioFetchError& error)
{
    if (generation != m_generation)
        return;
    AudioFocus::instance().release(this);
    publishMessage(key, failureKey(error.kind));
}

// Finds the verse in its chapter's timing and turns its times into bytes. A plan marked missing is
// ignored, and what is playing goes on.
void VerseAudio::playVerse(const VersePlan& plan, ReadingAudioStore* store)
{
    if (plan.missing)
        return;
    start(
        plan.key(),
        [this, plan, store](std::function<void(AudioResult<Job>)> done) {
            timing(plan.set, plan.bookCode, plan.chapter, store, [plan, done](AudioResult<TimingPtr> found) {
                if (!found) {
                    done(found.error());
                    return;
                }
                // The pointer may be null although the load succeeded: the chapter then has no
                // timing, which is treated like a verse that was not found.
                const TimingPtr timing = found.value();
                const std::optional<TimedVerse> verse = timing ? pickVerse(*timing, plan.parts) : std::nullopt;
                if (!verse) {
                    done(fetchError(AudioFetchFailure::Missing));
                    return;
                }
                const Result<VerseSlice> slice = timing->sliceFor(verse->start, verse->end);
                if (!slice) {
                    done(fetchError(AudioFetchFailure::Other, slice.error().key));
                    return;
                }
                const qint64 size = slice->endByte - slice->firstByte;
                if (size < 1 || size > kMaxSliceBytes) {
                    done(fetchError(AudioFetchFailure::TooBig));
                    return;
                }
                Job job;
                job.set = plan.set;
                job.bookCode = plan.bookCode;
                job.chapter = plan.chapter;
                job.mp3 = timing->mp3;
                job.from = slice->firstByte;
                job.to = slice->endByte;
                // The slice may begin before the verse. With a slice at 12.25 s and a verse from
                // 12.5 to 15, skip is 0.25 and span 2.5.
                job.skip = verse->start - slice->time;
                job.span = verse->end - verse->start;
                job.words = verse->words;
                job.start = verse->start;
                done(std::move(job));
            });
        },
        store);
}

// Builds the job from the pick alone, without a timing. The job has no words, so none is lit.
void VerseAudio::playHeReaderWord(const QString& key, const HeReaderPick& pick, ReadingAudioStore* store)
{
    start(
        key,
        [pick](std::function<void(AudioResult<Job>)> done) {
            Job job;
            job.set = u"he"_s;
            // The file name is read as a three-character book code, one separator and the chapter:
            // "gen_12" gives "gen" and 12.
            job.bookCode = pick.file.left(3);
            bool number = false;
            const int chapter = pick.file.mid(4).toInt(&number);
            // A name without a readable number gives chapter 0.
            job.chapter = number ? chapter : 0;
            job.mp3 = pick.mp3();
            job.from = pick.b0;
            // b1 is the last byte itself, while `to` is excluded: bytes 100 to 199 become 100 and
            // 200.
            job.to = pick.b1 + 1;
            // pick.skip counts in 1/16000 s, so 8000 becomes 0.5 s.
            job.skip = double(pick.skip) / 16000;
            job.span = pick.e - pick.s;
            done(std::move(job));
        },
        store);
}

void VerseAudio::playMessage(ReadingAudioStore* store)
{
    start(
        u"message:kjv"_s,
        [](std::function<void(AudioResult<Job>)> done) {
            const std::optional<PublisherMessage> message = publisherMessageOf(u"kjv"_s);
            if (!message) {
                done(fetchError(AudioFetchFailure::Missing));
                return;
            }
            Job job;
            job.set = u"kjv"_s;
            job.mp3 = message->path;
            // from stays 0, so the slice is the whole file; the size limit for verses is not
            // applied to it.
            job.to = message->bytes;
            job.span = message->seconds;
            job.message = true;
            done(std::move(job));
        },
        store);
}

// Works in the loading phase too: the raised generation makes the waiting steps give up. Idle is
// published before the player is told to stop, and `done` is handed on to the player.
void VerseAudio::stop(std::function<void()> done)
{
    ++m_generation;
    AudioFocus::instance().release(this);
    if (m_state->active())
        publish(idleState());
    if (m_player) {
        m_player->stop(std::move(done));
        return;
    }
    if (done)
        done();
}

void VerseAudio::showMessage(const QString& owner)
{
    // A start that is still waiting becomes outdated and cannot replace this message.
    ++m_generation;
    AudioFocus::instance().release(this);
    publishMessage(owner, u"app.offline_audio"_s);
}

void VerseAudio::showNoSite(const QString& owner)
{
    ++m_generation;
    AudioFocus::instance().release(this);
    publishMessage(owner, u"app.no_audio_site"_s);
}

// Gives the notes for the verse that was found. Without a timing or a matching verse, the set's
// general credit is the single note, so the answer is not left out on a failure.
void VerseAudio::noteKeys(const VersePlan& plan, ReadingAudioStore* store, std::function<void(QStringList)> done)
{
    const QString credit = plan.set == u"he"_s ? u"js.audio_verse_credit_he"_s : u"js.audio_verse_credit_el"_s;
    timing(plan.set, plan.bookCode, plan.chapter, store,
           [plan, credit, done = std::move(done)](AudioResult<TimingPtr> result) {
               std::optional<TimedVerse> verse;
               if (result && result.value())
                   verse = pickVerse(*result.value(), plan.parts);
               done(verse ? verseNoteKeys(plan.set, *verse) : QStringList{credit});
           });
}

void VerseAudio::clearMessage(const QString& owner)
{
    // A state without a message has no owner to match, even an empty one.
    if (!m_state->messageKey.isEmpty() && m_state->messageOwner == owner)
        publish(idleState());
}

// The place of the last position report, given while that same chapter is active. The key is
// compared because m_place stays behind when something else plays.
std::optional<ChapterPlace> VerseAudio::chapterPlace() const
{
    if (!m_place || !m_state->active() || m_state->key != m_place->key)
        return std::nullopt;
    return m_place;
}

// Gives the place once and then forgets it; a different key leaves it for its own chapter.
std::optional<ChapterPlace> VerseAudio::takeInterrupted(const QString& key)
{
    if (!m_interrupted || m_interrupted->key != key)
        return std::nullopt;
    return std::exchange(m_interrupted, std::nullopt);
}

void VerseAudio::onApplicationState(Qt::ApplicationState state)
{
    // Merely losing focus (inactive) does not stop the sound; being hidden or suspended does.
    if (state != Qt::ApplicationHidden && state != Qt::ApplicationSuspended)
        return;
    if (!m_state->active())
        return;
    // Read before stop, which publishes idle and would leave chapterPlace with nothing to give. A
    // single verse has no place, so nothing is kept for it.
    const std::optional<ChapterPlace> place = chapterPlace();
    if (place && place->key == m_state->key)
        m_interrupted = place;
    stop();
}

// ---- timings and bytes ----

void VerseAudio::timing(const QString& set, const QString& bookCode, int chapter, ReadingAudioStore* store,
                        std::function<void(AudioResult<TimingPtr>)> done)
{
    const QString address = verseTimingUrl(m_options.site, set, bookCode, chapter);
    // A settled entry answers at once, and one still loading takes the caller into its queue, so
    // an address is not loaded twice at the same time.
    auto cached = m_timings.find(address);
    if (cached != m_timings.end()) {
        const std::shared_ptr<TimingLoad>& load = cached.value();
        if (load->result)
            done(*load->result);
        else
            load->waiters.append(std::move(done));
        return;
    }
    auto load = std::make_shared<TimingLoad>();
    load->waiters.append(std::move(done));
    // Stored before loading starts, so a request made meanwhile joins this load.
    m_timings.insert(address, load);
    loadTiming(set, bookCode, chapter, store, load);
}

// Tries the downloaded text first. If there is none or it cannot be parsed, the network is asked.
void VerseAudio::loadTiming(const QString& set, const QString& bookCode, int chapter, ReadingAudioStore* store,
                            const std::shared_ptr<TimingLoad>& load)
{
    const QString address = verseTimingUrl(m_options.site, set, bookCode, chapter);
    if (store) {
        if (const std::optional<QString> text = store->timingText(set, bookCode, chapter)) {
            if (std::optional<ChapterTiming> parsed = ChapterTiming::parse(*text)) {
                // Remembered for sliceBytes, which waits and tries the store again for such a
                // chapter before it uses the network.
                m_downloadedChapters.insert(chapterName(set, bookCode, chapter));
                auto found = std::make_shared<const ChapterTiming>(std::move(*parsed));
                // Answered later like a network load, so every caller sees the same order of events.
                QTimer::singleShot(0, this, [load, found] {
                    // Set before the waiters run, so one that asks again gets the result at once
                    // and does not join a list already emptied.
                    load->result = AudioResult<TimingPtr>(found);
                    for (const auto& waiter : std::exchange(load->waiters, {}))
                        waiter(*load->result);
                });
                return;
            }
        }
    }
    fetchTiming(address, load);
}

void VerseAudio::fetchTiming(const QString& address, const std::shared_ptr<TimingLoad>& load)
{
    // Three outcomes pass through here: a timing, a null pointer when the chapter has none, and a
    // failure.
    auto settle = [this, address, load](AudioResult<TimingPtr> result) {
        // Only a found timing stays; none or a failure is asked again next time.
        if (!result || !result.value()) {
            auto it = m_timings.find(address);
            // The entry is removed before the waiters run, so one that asks again starts a new
            // load; the comparison spares an entry that has since been replaced.
            if (it != m_timings.end() && it.value() == load)
                m_timings.erase(it);
        }
        load->result = result;
        for (const auto& waiter : std::exchange(load->waiters, {}))
            waiter(result);
    };
    // Without a site the answer is "no timing" and not a failure, and it comes later, as a network
    // answer would.
    if (m_options.site.isEmpty()) {
        QTimer::singleShot(0, this, [settle] { settle(AudioResult<TimingPtr>(TimingPtr())); });
        return;
    }
    HttpClient* client = netClient(m_options.client).release();
    // The released client now belongs to this object, which deletes it if no answer comes first.
    client->setParent(this);
    HttpRequest request;
    request.url = QUrl(address);
    request.headTimeoutMs = m_options.timingWaitMs;
    request.chunkTimeoutMs = m_options.timingWaitMs;
    client->fetch(request, {}, [client, settle](Result<HttpResponse> answer) {
        client->close();
        // Deletion waits for the event loop, because this code runs inside the client's own
        // callback.
        client->deleteLater();
        if (!answer) {
            const Error& error = answer.error();
            // Each failed request is reported as Offline; the detail names the error when it was
            // of another kind.
            settle(fetchError(AudioFetchFailure::Offline, error.kind == ErrorKind::Offline ? QString() : error.key));
            return;
        }
        const int status = answer.value().head.status;
        // Not found means the chapter has no timing, which callers tell apart from a failed
        // request.
        if (status == 404) {
            settle(AudioResult<TimingPtr>(TimingPtr()));
            return;
        }
        if (status != 200) {
            settle(fetchError(AudioFetchFailure::Other, u"HTTP "_s + QString::number(status)));
            return;
        }
        // A body that cannot be parsed gives a null timing, the same as 404.
        std::optional<ChapterTiming> parsed = ChapterTiming::parse(answer.value().body);
        settle(
            AudioResult<TimingPtr>(parsed ? std::make_shared<const ChapterTiming>(std::move(*parsed)) : TimingPtr()));
    });
}

// Looks for the bytes in the store first and then on the network. The answer may come before this
// function returns, when the store has them, or later.
void VerseAudio::sliceBytes(const QString& set, const QString& bookCode, int chapter, const QString& mp3, qint64 from,
                            qint64 to, ReadingAudioStore* store, bool message,
                            std::function<void(AudioResult<QByteArray>)> done)
{
    if (message) {
        if (store) {
            const std::optional<QByteArray> bytes = store->messageBytes(set);
            // A stored message shorter than the wanted end is passed over for the network.
            if (bytes && bytes->size() >= to) {
                done(bytes->mid(from, to - from));
                return;
            }
        }
        fetchSlice(mp3, from, to, std::move(done));
        return;
    }
    if (store) {
        if (std::optional<QByteArray> bytes = store->range(set, bookCode, chapter, from, to)) {
            done(std::move(*bytes));
            return;
        }
        // The timing came from the store but the audio did not, so the store is asked once more
        // after a short wait.
        if (m_downloadedChapters.contains(chapterName(set, bookCode, chapter))) {
            // A download may be moving the chapter into place right now.
            QTimer::singleShot(m_options.localRetryMs, this,
                               [this, set, bookCode, chapter, mp3, from, to, store, done = std::move(done)]() mutable {
                                   if (std::optional<QByteArray> bytes = store->range(set, bookCode, chapter, from, to))
                                       done(std::move(*bytes));
                                   else
                                       fetchSlice(mp3, from, to, std::move(done));
                               });
            return;
        }
    }
    fetchSlice(mp3, from, to, std::move(done));
}

void VerseAudio::fetchSlice(const QString& mp3, qint64 from, qint64 to,
                            std::function<void(AudioResult<QByteArray>)> done)
{
    // Without a site there is nowhere to fetch from, which counts as missing audio.
    if (m_options.site.isEmpty()) {
        QTimer::singleShot(0, this, [done = std::move(done)] { done(fetchError(AudioFetchFailure::Missing)); });
        return;
    }
    HttpClient* client = netClient(m_options.client).release();
    client->setParent(this);
    fetchRange(
        *client, QUrl(m_options.site + mp3), from, to,
        [client, done = std::move(done)](AudioResult<QByteArray> result) {
            client->close();
            client->deleteLater();
            done(std::move(result));
        },
        m_options.rangeLimits);
}

// ---- chapters ----

void VerseAudio::playChapter(const ChapterRequest& request, ReadingAudioStore* store)
{
    // Shared by all callbacks of this chapter, so the request, timing and spans live as long as
    // one of them is waiting.
    auto run = std::make_shared<ChapterRun>();
    run->request = request;
    run->store = store;
    run->key = chapterKey(request.set, request.bookCode, request.chapter);
    begin(run->key, request.toggle, [this, run](std::optional<int> began) {
        if (!began)
            return;
        run->generation = *began;
        // The place of an earlier chapter, or an earlier run of this one, must not be given out
        // for this run.
        m_place.reset();
        // Starting the interrupted chapter again uses up its saved place; one of another chapter
        // is kept.
        if (m_interrupted && m_interrupted->key == run->key)
            m_interrupted.reset();
        const ChapterRequest& asked = run->request;
        timing(asked.set, asked.bookCode, asked.chapter, run->store, [this, run](AudioResult<TimingPtr> found) {
            if (run->generation != m_generation)
                return;
            if (!found) {
                chapterFailed(run, found.error());
                return;
            }
            if (!found.value()) {
                // The detail "chapter" makes chapterFailed say that the chapter has no audio
                // instead of reporting a general failure.
                chapterFailed(run, fetchError(AudioFetchFailure::Missing, u"chapter"_s));
                return;
            }
            run->timing = found.value();
            const ChapterRequest& wanted = run->request;
            QList<ChapterSpan> spans = chapterSpans(*run->timing, wanted.fromVerse);
            if (spans.isEmpty()) {
                chapterFailed(run, fetchError(AudioFetchFailure::Missing, u"chapter"_s));
                return;
            }
            ChapterSpan& first = spans.first();
            // A start time counts if it lies inside the first span and leaves more than 0.2 s of
            // it. In a span from 10 to 14, 12 is taken and 13.9 is not; the announcement rule is
            // then tried instead.
            if (wanted.fromTime && *wanted.fromTime > first.start && *wanted.fromTime < first.end - 0.2)
                first.start = *wanted.fromTime;
            else if (wanted.withAnnouncement && first.start > 0)
                first.start = 0;
            // Applied after the start was moved, so the bounds have the last word on what is
            // played, and they may leave nothing.
            if (wanted.bounds) {
                const auto [from, to] = wanted.bounds(*run->timing);
                spans = clipSpans(spans, from, to);
                if (spans.isEmpty()) {
                    chapterFailed(run, fetchError(AudioFetchFailure::Missing, u"chapter"_s));
                    return;
                }
            }
            run->spans = spans;
            run->lights = chapterLights(*run->timing, wanted.groups);
            playSpan(run, 0, fetchSpan(run, 0));
        });
    });
}

// Starts getting one span's bytes and returns their holder at once. A failure is kept in the
// holder, so trouble with the next span does not interrupt the one now sounding.
std::shared_ptr<VerseAudio::PendingBytes> VerseAudio::fetchSpan(const std::shared_ptr<ChapterRun>& run, int index)
{
    auto pending = std::make_shared<PendingBytes>();
    const ChapterSpan& span = run->spans[index];
    const Result<VerseSlice> slice = run->timing->sliceFor(span.start, span.end);
    if (!slice) {
        pending->set(fetchError(AudioFetchFailure::Other, slice.error().key));
        return pending;
    }
    const qint64 size = slice->endByte - slice->firstByte;
    if (size < 1 || size > kMaxSliceBytes) {
        pending->set(fetchError(AudioFetchFailure::TooBig));
        return pending;
    }
    const ChapterRequest& asked = run->request;
    sliceBytes(asked.set, asked.bookCode, asked.chapter, run->timing->mp3, slice->firstByte, slice->endByte, run->store,
               false, [pending](AudioResult<QByteArray> bytes) { pending->set(std::move(bytes)); });
    return pending;
}

// Waits for the span's bytes, plays them and, at the end, goes on to the next span with the holder
// already under way.
void VerseAudio::playSpan(const std::shared_ptr<ChapterRun>& run, int index, std::shared_ptr<PendingBytes> bytes)
{
    bytes->wait([this, run, index](AudioResult<QByteArray> got) {
        if (run->generation != m_generation)
            return;
        if (!got) {
            chapterFailed(run, got.error());
            return;
        }
        const bool last = index + 1 >= run->spans.size();
        // The next span downloads while this one plays.
        std::shared_ptr<PendingBytes> next = last ? nullptr : fetchSpan(run, index + 1);
        const ChapterSpan& span = run->spans[index];
        // Worked out again because the holder carries just the bytes, while the skip needs the
        // time at which the slice begins.
        const Result<VerseSlice> slice = run->timing->sliceFor(span.start, span.end);
        if (!slice) {
            chapterFailed(run, fetchError(AudioFetchFailure::Other, slice.error().key));
            return;
        }
        const double skip = span.start - slice->time;
        if (skip < 0) {
            chapterFailed(run, fetchError(AudioFetchFailure::Other, u"span outside the slice"_s));
            return;
        }
        // Keeps the light of the previous span while the next one starts, so the page does not go
        // dark in between; for the first span these are the loading state's blank values.
        publishPlaying(run->key, m_state->litWord, m_state->wordCount, m_state->wordIds, m_state->litVerse);
        // A last span of 6 s or less is already near its end when it starts, so the check does not
        // wait for a report.
        if (last)
            nearCheck(run, span.start);
        auto ended = std::make_shared<bool>(false);
        playerNow().play(
            got.value(),
            [this, run, index, next, ended](bool noSound) {
                // The end of a span is acted on once; a second call would play the next span
                // twice.
                if (std::exchange(*ended, true) || run->generation != m_generation)
                    return;
                if (noSound) {
                    chapterFailed(run, fetchError(AudioFetchFailure::Other, u"no sound"_s));
                    return;
                }
                if (next)
                    playSpan(run, index + 1, next);
                else
                    chapterEnded(run);
            },
            [this, run, index](double heard) { chapterTick(run, index, heard); }, skip, span.end - span.start, {});
    });
}

void VerseAudio::chapterTick(const std::shared_ptr<ChapterRun>& run, int index, double heard)
{
    if (run->generation != m_generation)
        return;
    const ChapterSpan& span = run->spans[index];
    const double time = span.start + heard;
    // Runs for spans before the last too, since a short last span can put the 6 s mark inside an
    // earlier one.
    nearCheck(run, time);
    const LitPoint lit = run->lights.at(time);
    // Updated on each report, even when the light stays the same, so an interrupted chapter can go
    // on from the latest time. Where no verse is lit, the span's first verse stands in, or 0 if it
    // has none.
    m_place = ChapterPlace{run->key, time, lit.verse >= 1 ? lit.verse : span.verses.value(0, 0)};
    if (m_state->litVerse == lit.verse && m_state->litWord == lit.litWord)
        return;
    publishPlaying(run->key, lit.litWord, lit.wordCount, lit.wordIds, lit.verse);
}

void VerseAudio::nearCheck(const std::shared_ptr<ChapterRun>& run, double time)
{
    if (run->nearDone || !run->request.onNear || run->spans.isEmpty())
        return;
    // If the last span ends at 95 s, times before 89 do nothing and 89 or later calls onNear.
    if (run->spans.last().end - time > 6)
        return;
    // Set before the call, so a report arriving during onNear does not call it again.
    run->nearDone = true;
    run->request.onNear();
}

// Asks the request's onEnd whether playback carries on. If so, the playing state and the focus are
// left as they are for what follows; otherwise both are given up.
void VerseAudio::chapterEnded(const std::shared_ptr<ChapterRun>& run)
{
    auto settle = [this, run](bool carriedOn) {
        // When onEnd has already started something new, the generation differs and its state must
        // not be overwritten with idle.
        if (run->generation != m_generation || carriedOn)
            return;
        AudioFocus::instance().release(this);
        publish(idleState());
    };
    if (!run->request.onEnd) {
        settle(false);
        return;
    }
    const QPointer<VerseAudio> self(this);
    auto answered = std::make_shared<bool>(false);
    run->request.onEnd([self, settle, answered](bool carriedOn) {
        // The first answer counts, and one that comes after this object is gone does nothing.
        if (!self || std::exchange(*answered, true))
            return;
        settle(carriedOn);
    });
}

void VerseAudio::chapterFailed(const std::shared_ptr<ChapterRun>& run, const AudioFetchError& error)
{
    // Failures other than missing audio get the message for their kind, as single verses do.
    if (error.kind != AudioFetchFailure::Missing) {
        failed(run->generation, run->key, error);
        return;
    }
    if (run->generation != m_generation)
        return;
    AudioFocus::instance().release(this);
    // Missing bytes, as opposed to a missing chapter timing, are reported as a general audio
    // failure.
    publishMessage(run->key, error.detail == u"chapter"_s ? u"app.ol_audio_unavailable"_s : u"js.audio_failed"_s);
}

} // namespace qf
