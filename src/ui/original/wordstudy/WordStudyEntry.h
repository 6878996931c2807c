#pragma once
// One entry of the word-study sheet: what one edition does with one Strong's number, section by
// section (the word, the verse's forms, the dictionary word, the gloss, the renderings, where it
// appears, example verses, related words, topics and the lexicon details). Sections whose data is
// empty are left out. Built once from a computed study; every text from a pack is plain text.

#include <functional>

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include "data/original/VerseForms.h"

class QVBoxLayout;

namespace qf {

class AppState;
class CoreDb;
class LangDb;
class LemmaAudioController;
struct WordStudy;

struct EntryContext
{
    QString number;
    LangDb* lang = nullptr;      // the sheet's edition
    LangDb* glossLang = nullptr; // the primary edition
    CoreDb* core = nullptr;
    QList<VerseForm> forms; // the verse's forms of the number; empty without a verse
    QString verseLabel;     // the verse's label, for the verse sections
    QSet<QString> favourites;
    std::function<void(const QString& number)> openInPlace;
    std::function<void(int book)> openOccurrences; // 0: from the start
    std::function<void()> close;
    LemmaAudioController* audio = nullptr; // the sheet's clip player
};

class WordStudyEntry : public QWidget
{
    Q_OBJECT

public:
    // Needs the application state above `parent` for texts and actions. `study` is read while
    // building only: the view's study cache may move it afterwards.
    WordStudyEntry(AppState& state, EntryContext context, const WordStudy& study, QWidget* parent = nullptr);

private:
    void build(AppState& state, const WordStudy& study);
    void addDetails(AppState& state, const QString& shownAbove);
    // "How this Bible renders it": the other open editions' renderings and chips to open the closed.
    void addOtherRenderings(AppState& state, QVBoxLayout* column);

    AppState& m_state;
    EntryContext m_context;
};

} // namespace qf
