#pragma once
// The page of one unit of an edition: its text large, the jump chips, the Strong's line, the
// original words, the Strong's rows, cross references, topics, the other languages, the notes
// heading and the tags. Steps to the previous and next unit, picks any place through its trail,
// and keeps the reader below on the unit shown.

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "data/records/Records.h"

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace qf {

class AppState;
class CompareChips;
class KjvVerseListen;
class VerseAudio;
class VerseAudioHeading;
class NotesTab;
class LangDb;
class PageBar;

class VersePageScreen : public QWidget
{
    Q_OBJECT

public:
    // Follows the state's change signals of what it shows; shows nothing before the first
    // rebuild(). `audio`: the verse player (the process's one when null).
    VersePageScreen(AppState& state, QString lang, Unit unit, QWidget* parent = nullptr, VerseAudio* audio = nullptr);
    ~VersePageScreen() override;

    // Builds the page anew from the state, keeping the note being typed and the scroll position.
    void rebuild();

    const Unit& shown() const { return m_unit; }
    // Shows the unit with the sequence number one lower (-1) or higher (+1), when there is one.
    void step(int delta);
    // Shows the unit at a native place, when the edition has one.
    void pick(int book, int chapter, int verse);
    // Scrolls the heading of a section into view; nothing when it is not built.
    void jump(const QString& id);
    // Whether the trail stands beside the version label in the bar (wide and low windows).
    static bool trailBeside(const QSize& window);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show(LangDb& db, const Unit& unit);
    void buildBar(AppState& state, LangDb& db);
    QWidget* buildTrail(AppState& state, LangDb& db, QWidget* parent);
    void buildBody(AppState& state, LangDb& db);
    void copyVerse(AppState& state, LangDb& db);

    void followSignals();

    AppState& m_state;
    QString m_lang;
    Unit m_unit;
    bool m_built = false;
    bool m_beside = false;
    PageBar* m_bar;
    QWidget* m_barRow;
    QWidget* m_strip;
    QScrollArea* m_scroll;
    QWidget* m_body = nullptr;
    QWidget* m_waiting = nullptr;
    QPointer<CompareChips> m_compare;
    VerseAudio& m_audio;
    // Kept across rebuilds of the body: they hold what is open and what plays.
    QPointer<KjvVerseListen> m_kjvListen;
    QPointer<VerseAudioHeading> m_audioHeading;
    // Kept through rebuilds of the body, so the note being typed survives them.
    QPointer<NotesTab> m_notes;
    QHash<QString, QPointer<QWidget>> m_headings;
};

// Pushes the page of `unit` of the edition `lang` on the page stack of `context`; returns at once.
void openVersePage(QWidget* context, AppState& state, const QString& lang, const Unit& unit);

} // namespace qf
