#pragma once
// The page of one unit of an edition: its text large, the jump chips, the Strong's line, the
// original words, the Strong's rows, cross references, topics, the other languages, the notes
// heading and the tags. Steps to the previous and next unit, picks any place through its trail,
// and keeps the reader below on the unit shown.

#include <functional>

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "data/records/Records.h"

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace qf {

class Bookmarks;
class CompareChips;
class DatabaseKeeper;
class EditionLabels;
class History;
class IoReadingAudioStore;
class KjvVerseListen;
class LangDb;
class Openers;
class PackFonts;
class Packs;
class PageBar;
class Reading;
class Settings;
class StartSequence;
class StateServices;
class Tags;
class VerseAudio;
class VerseAudioHeading;
struct MirrorFields;

// What the verse page reads and changes, built by the caller.
struct VersePageSources
{
    const StateServices& texts;
    // The primary language, the text scale, the tag marks and the character forms.
    const MirrorFields& fields;
    // The edition and the core; the other languages, opened from their chips.
    DatabaseKeeper& databases;
    EditionLabels& labels;
    PackFonts& fonts;
    // The reader below, kept on the unit shown; the primary edition.
    Reading& reading;
    // A Strong's number or a topic opened from the page.
    History& history;
    // The star, the tag chips and the favourite numbers.
    Tags& tags;
    // Red letters and the copy format.
    const Settings& settings;
    // Only their change signals: the page is built again when they move.
    const Packs& packs;
    const Bookmarks& bookmarks;
    // Null without the program's start around the page (nothing of the start to follow).
    const StartSequence* start;
    // Handed on to the verse's players, which play from it and read their remarks in it.
    IoReadingAudioStore& readingAudio;
    // Makes the notes of a unit; the page keeps them through its rebuilds of the same unit.
    std::function<QWidget*(const QString& lang, const Unit& unit)> notesTab;
};

class VersePageScreen : public QWidget
{
    Q_OBJECT

public:
    // Follows the change signals of what it shows; shows nothing before the first rebuild().
    // `openers` opens the word study, the pickers, the original reading. `audio`: the verse player
    // (the process's one when null).
    VersePageScreen(const VersePageSources& sources, Openers& openers, QString lang, Unit unit,
                    QWidget* parent = nullptr, VerseAudio* audio = nullptr);
    ~VersePageScreen() override;

    // Builds the page anew, keeping the note being typed and the scroll position.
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
    // Tab from a section chip just pressed goes into the section it showed.
    bool focusNextPrevChild(bool next) override;

private:
    void show(LangDb& db, const Unit& unit);
    void buildBar(LangDb& db);
    QWidget* buildTrail(LangDb& db, QWidget* parent);
    void buildBody(LangDb& db);
    void copyVerse(LangDb& db);
    LangDb* edition() const;

    void followSignals();

    VersePageSources m_sources;
    Openers& m_openers;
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
    QPointer<QWidget> m_notes;
    QHash<QString, QPointer<QWidget>> m_headings;
    // The section chip last pressed and the section it showed, until the focus moves on.
    QPointer<QWidget> m_jumpChip;
    QString m_jumpedTo;
};

} // namespace qf
