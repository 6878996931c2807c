#pragma once
// The original-language screen's place and its listening rules, without widgets: which chapter is
// shown, turning and moving on, the "original" history line that moves along within a book, where
// Listen starts (the top block, a kept verse, a pause point), a stretch between two marks played
// once or looped, going on into the next chapter (Malachi into Matthew too), the Offline stop, and
// which block and word are lit. The screen draws what it says and asks it to follow the lit word.

#include <functional>
#include <optional>
#include <utility>

#include <QObject>
#include <QString>

#include "data/original/OlChapter.h"
#include "ui/audio/listen/PlaybackAwake.h"
#include "ui/original/reading/OlMark.h"

namespace qf {

class CoreDb;
enum class Setting;
struct ChapterTiming;
class ReadingAudioStore;
class VerseAudio;

class OlListenController : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<CoreDb*()> core;              // null while the core is not open
        std::function<bool(Setting key)> settingOn; // the highlight and keep-playing flags
        std::function<bool()> offline;              // the Offline setting
        std::function<int()> topVerse;              // first verse of the topmost shown block
        std::function<std::optional<qint64>(const QString& extra, bool notify)> addHistory; // a line
        std::function<bool(qint64 id, const QString& extra)> moveHistory;                   // true when moved
    };

    // What is lit now: the block and its word (-1 none), or the whole block.
    struct Light
    {
        int block = -1;
        int word = -1;
        bool whole = false;

        friend bool operator==(const Light&, const Light&) = default;
    };

    OlListenController(VerseAudio& audio, ReadingAudioStore* store, Hooks hooks, QObject* parent = nullptr);
    // Stops the own chapter, clears its message.
    ~OlListenController() override;

    // The place of the page; builds its chapter. No signal.
    void open(int book, int chapter, int verse);
    int book() const { return m_book; }
    int chapterNumber() const { return m_chapter; }
    int verse() const { return m_verse; }
    const OlChapter& chapter() const { return m_olChapter; }
    VerseAudio& audio() const { return m_audio; }
    // "chapter:he/psa/23"; empty while no chapter is built.
    QString key() const;

    // The chapter before (-1) or after (+1): stops the own playback, keeps the stretch, writes the
    // history line. False at either end of the Bible.
    bool turn(int delta);
    // Shows the chapter while listening goes on into it (no history line).
    void moveTo(const OlChapter& next);
    // Writes the history line of the place shown (after opening with recording on, and each turn).
    void record();
    // Listening reached the next chapter: moves the line this screen wrote within the same book,
    // else adds one.
    void recordReached();

    // Listen: from `from`, else the kept verse (and time), else the top block; a set stretch
    // plays the stretch instead when no `from` is given.
    void listen(std::optional<int> from = std::nullopt);
    // A tap on a verse label: restarts there while playing, else keeps it for the next Listen.
    void tapVerse(int verse);
    void pause();
    void stop();
    void follow();
    // The own chapter loads or plays.
    bool active() const;
    // Stop is offered: playing, or a paused place kept (not one chosen by a tap).
    bool offerStop() const;
    const std::optional<int>& keptVerse() const { return m_keptVerse; }
    const std::optional<double>& keptTime() const { return m_keptTime; }
    // The verse being read, else the kept one.
    std::optional<int> readingVerse() const;
    bool following() const { return m_following; }
    void setFollowing(bool on);

    // Stretches.
    void startPicking();
    void pick(const OlMark& mark);
    void clearStretch();
    const OlStretch& stretch() const { return m_stretch; }
    bool inStretch(int block, int word) const { return m_stretch.contains(m_book, m_chapter, block, word); }
    bool isStretchEnd(int block, int word) const { return m_stretch.isEnd(m_book, m_chapter, block, word); }
    bool loop() const { return m_loop; }
    void setLoop(bool on);

    // The chapter times the stretch clips a chapter's recording to.
    std::pair<std::optional<double>, std::optional<double>> bounds(const OlChapter& chapter,
                                                                   const ChapterTiming& timing) const;
    // What is lit from the published state (nothing with "ol_highlight" off, but the block).
    Light light() const;
    // The chapter after the shown one when it has blocks.
    std::optional<OlChapter> nextChapter() const;

    // How long a looped stretch waits before it starts again.
    int loopPauseMs = 1000;

Q_SIGNALS:
    // The controls or the lighting changed.
    void changed();
    // Another chapter is shown; the list starts anew at `verse()`.
    void moved();
    // Keep this verse's lit box in sight (`back`: bring it back into view).
    void keepInSight(int verse, bool back);

private:
    void play(const OlChapter& chapter, int verse, std::optional<double> time = std::nullopt, bool toggle = true);
    void playStretch(bool again = false);
    void continueAfter(const OlChapter& chapter, std::function<void(bool)> answer);
    void stretchAfter(const OlChapter& chapter, std::function<void(bool)> answer);
    void preloadNext();
    bool notHere(const OlChapter& chapter) const;
    void keep(int verse, std::optional<double> time, bool marked = false);
    void onAudio();
    bool mine() const;
    bool shows(const OlChapter& chapter) const;
    void resetPlace();

    VerseAudio& m_audio;
    ReadingAudioStore* m_store;
    Hooks m_hooks;
    int m_book = 0;
    int m_chapter = 0;
    int m_verse = 1;
    OlChapter m_olChapter;
    std::optional<int> m_keptVerse;
    std::optional<double> m_keptTime;
    bool m_marked = false;
    bool m_following = true;
    QString m_lastLit;
    OlStretch m_stretch;
    bool m_loop = false;
    bool m_jumpBack = false;
    PlaybackAwake m_awake;
    std::optional<qint64> m_historyId;
    int m_historyBook = 0;
};

} // namespace qf
