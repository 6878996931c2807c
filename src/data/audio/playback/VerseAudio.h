#pragma once
// The one player of recorded readings: a verse, a chapter span by span with lit verses and words,
// a Hebrew reader word form, the publisher's message. It owns the one slice player, lets the newest
// request win through a play generation (stale work ends without publishing), and publishes one
// immutable state that every listen control follows. Nothing here fails outward: every failure
// ends as an idle state with a message owned by the item's key.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/audio/lighting/ChapterTiming.h"
#include "data/audio/playback/SlicePlayer.h"
#include "data/audio/playback/VerseAudioState.h"
#include "data/audio/playback/VersePlan.h"
#include "data/audio/reading/AudioFetchError.h"
#include "data/audio/reading/FetchRange.h"
#include "data/audio/words/HeShards.h"
#include "platform/net/HttpClient.h"

namespace qf {

class ReadingAudioStore;

using TimingPtr = std::shared_ptr<const ChapterTiming>; // null: the chapter has no recording

struct ChapterRequest
{
    QString set;
    QString bookCode;
    int chapter = 0;
    int fromVerse = 1;
    std::optional<double> fromTime; // chapter time inside the first span
    // Asked after the last span whether the caller carried on; answers through its argument.
    std::function<void(std::function<void(bool carriedOn)>)> onEnd;
    // Called once, when the end is 6 s away or less.
    std::function<void()> onNear;
    // Chapter times that clip the play; either end may be open.
    std::function<std::pair<std::optional<double>, std::optional<double>>(const ChapterTiming&)> bounds;
    QList<QList<int>> groups;      // verses that light together
    bool toggle = true;            // a second request for the same chapter stops it
    bool withAnnouncement = false; // start at 0 to hear the opening words before the first verse
};

class VerseAudio : public QObject
{
    Q_OBJECT

public:
    using PlayerFactory = std::function<std::unique_ptr<SlicePlayer>()>;

    struct Options
    {
        PlayerFactory makePlayer;
        QString site;                 // the audio site; empty: nothing is fetched from it
        HttpClientFactory client;     // empty: an Offline-aware client per fetch
        FetchRangeLimits rangeLimits; // waits of a byte-range fetch
        int timingWaitMs = 20000;     // wait for a timing file
        int localRetryMs = 150;       // second read of a downloaded chapter
    };

    explicit VerseAudio(Options options, QObject* parent = nullptr);
    ~VerseAudio() override;

    // The one player of the process, made on first use with the built-in audio site; its slice
    // player comes from setInstancePlayerFactory. Its player is let go when the application object
    // goes away, before the host's audio does.
    static VerseAudio& instance();
    // Sets how the one instance makes its slice player; call before the first play.
    static void setInstancePlayerFactory(PlayerFactory factory);

    // The published state; stateChanged() on every publication of a new state.
    std::shared_ptr<const VerseAudioState> state() const { return m_state; }
    static std::shared_ptr<const VerseAudioState> idleState();

    // Plays one verse with word lighting; a missing plan does nothing at all. `store` may be null.
    void playVerse(const VersePlan& plan, ReadingAudioStore* store);
    // Plays a recorded chapter span by span from a verse, lighting verses and words.
    void playChapter(const ChapterRequest& request, ReadingAudioStore* store);
    // Plays one Hebrew reader word form under the caller's key.
    void playHeReaderWord(const QString& key, const HeReaderPick& pick, ReadingAudioStore* store);
    // Plays the King James publisher message under "message:kjv".
    void playMessage(ReadingAudioStore* store);
    // Stops whatever plays; a published message stays. `done` once the sound has stopped.
    void stop(std::function<void()> done = {});
    // Ends running work and publishes the Offline message for the owner.
    void showMessage(const QString& owner);
    // Removes the published message when `owner` owns it.
    void clearMessage(const QString& owner);
    // Ends running work and publishes "app.no_audio_site" for the owner: nothing can be fetched.
    void showNoSite(const QString& owner);
    // The audio site; empty when none is set.
    const QString& site() const { return m_options.site; }

    // The remark keys of one verse plan: those of its timed verse, else the set's credit key alone.
    // Never fails; `done` runs once (at once when the timing is known).
    void noteKeys(const VersePlan& plan, ReadingAudioStore* store, std::function<void(QStringList keys)> done);

    // Where the chapter now loading or playing is; nothing otherwise.
    std::optional<ChapterPlace> chapterPlace() const;
    // Once: the place where playback of `key` was cut when the application went away.
    std::optional<ChapterPlace> takeInterrupted(const QString& key);
    // "chapter:" + set + "/" + book code + "/" + chapter
    static QString chapterKey(const QString& set, const QString& bookCode, int chapter);
    // Makes the slice player now if it is not made yet.
    void unlockInGesture();
    // The application's state changed: hidden or suspended stops playback and keeps a chapter's place.
    void onApplicationState(Qt::ApplicationState state);
    // Stops and lets the slice player (and its platform audio) go; the next play makes a new one.
    void releasePlayer();

    // The parsed timing of a recorded chapter (null: no recording), from the downloaded copy first,
    // else the site. Callers asking at once share one load; a found timing is kept for the process,
    // a missing or failed one is asked again next time.
    void timing(const QString& set, const QString& bookCode, int chapter, ReadingAudioStore* store,
                std::function<void(AudioResult<TimingPtr>)> done);
    // Bytes from..to-1 of a chapter's MP3 (or of the publisher message): the downloaded copy first
    // (read again after a pause for a chapter known to be downloaded), else a range fetch.
    void sliceBytes(const QString& set, const QString& bookCode, int chapter, const QString& mp3, qint64 from,
                    qint64 to, ReadingAudioStore* store, bool message,
                    std::function<void(AudioResult<QByteArray>)> done);

    int generation() const { return m_generation; }
    SlicePlayer* player() const { return m_player.get(); }

Q_SIGNALS:
    void stateChanged();

private:
    struct Job;
    struct ChapterRun;
    struct TimingLoad;
    struct PendingBytes;
    using JobMaker = std::function<void(std::function<void(AudioResult<Job>)>)>;

    void begin(const QString& key, bool toggle, std::function<void(std::optional<int>)> then);
    void start(const QString& key, JobMaker makeJob, ReadingAudioStore* store);
    void failed(int generation, const QString& key, const AudioFetchError& error);
    SlicePlayer& playerNow();
    void publish(std::shared_ptr<const VerseAudioState> next);
    void publishPlaying(const QString& key, int litWord, int wordCount, QList<int> wordIds, int litVerse);
    void publishMessage(const QString& owner, const QString& messageKey);
    void loadTiming(const QString& set, const QString& bookCode, int chapter, ReadingAudioStore* store,
                    const std::shared_ptr<TimingLoad>& load);
    void fetchTiming(const QString& address, const std::shared_ptr<TimingLoad>& load);
    void fetchSlice(const QString& mp3, qint64 from, qint64 to, std::function<void(AudioResult<QByteArray>)> done);

    std::shared_ptr<PendingBytes> fetchSpan(const std::shared_ptr<ChapterRun>& run, int index);
    void playSpan(const std::shared_ptr<ChapterRun>& run, int index, std::shared_ptr<PendingBytes> bytes);
    void chapterTick(const std::shared_ptr<ChapterRun>& run, int index, double heard);
    void nearCheck(const std::shared_ptr<ChapterRun>& run, double time);
    void chapterEnded(const std::shared_ptr<ChapterRun>& run);
    void chapterFailed(const std::shared_ptr<ChapterRun>& run, const AudioFetchError& error);

    Options m_options;
    std::unique_ptr<SlicePlayer> m_player;
    int m_generation = 0;
    std::shared_ptr<const VerseAudioState> m_state;
    QHash<QString, std::shared_ptr<TimingLoad>> m_timings;
    QSet<QString> m_downloadedChapters; // set + "/" + book code + "_" + chapter
    std::optional<ChapterPlace> m_place;
    std::optional<ChapterPlace> m_interrupted;
};

} // namespace qf
