#pragma once
// The word study of a tapped word: a header with the chosen Strong's number, its star and close
// buttons and, for a word with several numbers, one chip per number; below it one scrolling column
// with an entry per number. A number opened from inside the view (a related word, a cross
// reference) is shown alone with a way back. Studies are computed once per view; the panel beside
// the reader keeps its view and shows each tapped word in it.
//
// A shown view builds its column in steps: what fills its height (and a little more) at once, the
// rest in slices of a few milliseconds from the event loop, so that keys and scrolling stay quick.
// Whatever needs the whole column (a jump to an entry, focus moving on, a scroll to its end, an
// accessibility client) finishes it first.

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "data/original/WordStudy.h"
#include "data/records/Records.h"
#include "ui/original/wordstudy/WordStudySources.h"

class QHBoxLayout;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace qf {

class CoreDb;
class LangDb;
class LemmaAudioController;
class Openers;
class WordStudyEntry;

struct StrongsViewArgs
{
    QStringList numbers;      // in the caller's order
    QString lang;             // the edition the word was tapped in
    QString word;             // as printed where it was tapped; may be empty
    bool inSheet = true;      // false in the side panel
    std::optional<Ref> verse; // the edition's verse of the word
    std::optional<QString> verseLabel;
    std::function<void()> onClose;
};

class StrongsView : public QWidget
{
    Q_OBJECT

public:
    StrongsView(const WordStudySources& sources, Openers& openers, StrongsViewArgs args, QWidget* parent = nullptr);

    // Builds anew when the shown numbers, the languages, the open editions or the favourites
    // changed; it follows those itself.
    void rebuild();
    // Shows the study of another tapped word in this view, from its top, after this turn of the
    // event loop (so what changed with the tap repaints first); until then the last study stays.
    // A newer word before then takes its place.
    void showWord(const QStringList& numbers, const QString& lang, const QString& word,
                  const std::optional<Ref>& verse);
    // Builds at once what is still owed: a word waiting to be shown and the rest of the column.
    void finishBuilding();
    // Whether a word waits to be shown or part of the column is still to be built.
    bool building() const;
    // Shows one number alone (writing a history line); the back button returns to all.
    void openInPlace(const QString& number);
    // The chosen chip's index among the numbers.
    int chosen() const { return m_chosen; }
    const std::optional<QString>& focus() const { return m_focus; }
    // Scrolls to entry `index` and chooses its chip.
    void scrollToEntry(int index);
    // The one player of word clips of this view.
    LemmaAudioController& audio() { return *m_audio; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Adds the next piece of the column (a number's holder, a section of its entry, the old-word
    // note); false when nothing was left.
    bool buildStep();
    void buildSlice();
    // What the slices build stays hidden until all is built, then comes in at once: a column that
    // grew in view would lay out and repaint what it shows after every slice.
    void holdRest();
    void revealRest();
    int builtHeight(int width) const;
    QStringList shownNumbers() const;
    const WordStudy& studyOf(CoreDb& core, LangDb& lang, LangDb& glossLang, const QString& number);
    QList<OrigWord> verseWords(LangDb& lang);
    void buildHeader(CoreDb& core, const QStringList& shown);
    void addOldWordNote(QVBoxLayout* column, int at, LangDb& lang);
    // Whether the header's chips stand on a line of their own at this width.
    bool chipsBelow(CoreDb& core, const QStringList& shown, bool current) const;
    void followScroll();
    // Where entry `index` starts in the column.
    int entryTop(int index) const;
    void openOccurrences(const QString& number, int anchorBook);

    WordStudySources m_sources;
    Openers& m_openers;
    StrongsViewArgs m_args;
    std::optional<QString> m_focus;
    int m_chosen = 0;
    bool m_scrolling = false;
    QString m_builtFor;
    bool m_chipsBelow = false;
    LemmaAudioController* m_audio = nullptr;
    QHash<QString, WordStudy> m_studies;
    std::optional<VerseWeights> m_own;
    std::optional<QList<OrigWord>> m_rows;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QList<QWidget*> m_entries;

    // The column being built and what its steps need.
    struct ColumnPlan
    {
        QVBoxLayout* column = nullptr;
        QVBoxLayout* into = nullptr; // where the next holder goes: the column, or the part held back
        QWidget* rest = nullptr;     // the column's part held back, while there is one
        QStringList shown;
        CoreDb* core = nullptr;
        LangDb* lang = nullptr;
        LangDb* primary = nullptr;
        QList<OrigWord> rows;
        QString verseLabel;
        QSet<QString> favourites;
        qsizetype nextNumber = 0;
        WordStudyEntry* entry = nullptr; // the one whose sections are being built
        bool noteOwed = false;
        bool done = true;
    };
    ColumnPlan m_plan;
    QList<WordStudyEntry*> m_built;
    bool m_fromTop = false;
    QTimer* m_showTimer = nullptr;
    QTimer* m_sliceTimer = nullptr;
};

} // namespace qf
