#pragma once
// The reading screen's companion for hearing its chapter from the King James recording: starts,
// pauses, resumes and stops the chapter through the verse player, goes on into the next chapter
// when one ends, says which word of which verse to light, keeps the lit verse in sight with a
// follow driver, keeps the screen awake while it plays, and fills the listen bar.

#include <functional>
#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include "data/audio/lighting/KjvLight.h"
#include "data/records/Records.h"
#include "ui/audio/listen/FollowDriver.h"
#include "ui/audio/listen/PlaybackAwake.h"

class QWidget;

namespace qf {

class DatabaseKeeper;
class ListenBar;
class Openers;
class PositionedList;
class ReadingAudioStore;
class StateServices;
class VerseAudio;
struct MirrorFields;
struct ReaderSpot;

// What the listener reads and opens.
struct ReaderListenSources
{
    const StateServices& texts;
    const MirrorFields& fields;
    const DatabaseKeeper& databases;
    ReadingAudioStore& store;
    Openers& openers;
    std::function<ReaderSpot()> spot; // where the reader is now
};

class ReaderListen : public QObject
{
    Q_OBJECT

public:
    // What the reading screen lends.
    struct Hooks
    {
        std::function<void()> redraw;                  // light again and refresh the bar
        std::function<int(const Ref& kjv)> itemOfKjv;  // -1 when no loaded item holds it
        std::function<std::optional<QRectF>()> litBox; // the lit verse in the list's viewport
        std::function<void()> beforeScroll;            // counts a follow step as a move by hand
    };

    ReaderListen(ReaderListenSources sources, VerseAudio& audio, PositionedList* list, Hooks hooks,
                 QObject* parent = nullptr);
    // Stops the own chapter, clears its message and lets the screen sleep.
    ~ReaderListen() override;

    // King James readings are on and "en" is open as the primary or a parallel language.
    static bool offered(const DatabaseKeeper& databases, const MirrorFields& fields);
    // The chapter after this one in the English edition (skipping books it lacks); nothing at the end.
    static std::optional<std::pair<int, int>> nextKjvChapter(const DatabaseKeeper& databases, int book, int chapter);

    // From `from`, else the pause point, else where the reader is.
    void listen(std::optional<Ref> from = std::nullopt);
    void pause();
    void stop();
    // Follow the reading again and bring the lit verse back into view.
    void follow();

    // "chapter:kjv/<book code>/<chapter>"; empty before the first listen.
    QString key() const;
    // The own chapter loads or plays.
    bool playingNow() const;
    bool barShown() const;
    bool following() const { return m_follow.following; }
    const std::optional<int>& keptVerse() const { return m_keptVerse; }
    const std::optional<double>& keptTime() const { return m_keptTime; }
    int book() const { return m_book; }
    int chapter() const { return m_chapter; }

    // A scroll of the reading list.
    void onScroll(const ScrollNote& note);
    // The light of an English unit now; the lit verse is the one that carries the lit key.
    KjvLight lightFor(const Unit& unit);
    static bool carriesKey(const KjvLight& light) { return light.whole || light.token >= 0; }
    // The lit verse as a King James place; nothing while no word is lit.
    std::optional<Ref> litRef() const;
    // Keeps the verse in sight, or with `back` brings it back into view.
    void keepInSight(int verse, bool back = false);

    // The bar under the chapter list, made once; the screen places it.
    ListenBar* bar(QWidget* parent);
    FollowDriver& driver() { return m_follow; }
    // The minimum height of the lit box when it is measured (1.55 × the Bible text size).
    double lineHeight = 28.0;

    const ReaderListenSources& sources() const { return m_sources; }
    VerseAudio& audio() const { return m_audio; }

private:
    void play(int verse, std::optional<double> time, bool withAnnouncement = false);
    void continueAfter(int book, int chapter, std::function<void(bool)> answer);
    void preloadNext(int book, int chapter);
    void keep(int verse, std::optional<double> time);
    void onAudio();
    bool mine() const;
    void redraw();

    ReaderListenSources m_sources;
    VerseAudio& m_audio;
    PositionedList* m_list;
    Hooks m_hooks;
    FollowDriver m_follow;
    int m_book = 0;
    QString m_bookCode;
    int m_chapter = 0;
    std::optional<int> m_keptVerse;
    std::optional<double> m_keptTime;
    PlaybackAwake m_awake;
    QString m_lastLit;
    QHash<Ref, QList<KjvSpoken>> m_spoken;
    QPointer<ListenBar> m_bar;
};

} // namespace qf
