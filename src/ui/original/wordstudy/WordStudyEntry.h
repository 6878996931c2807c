#pragma once
// One entry of the word-study sheet: what one edition does with one Strong's number, section by
// section (the word, the verse's forms, the dictionary word, the gloss, the renderings, where it
// appears, example verses, related words, topics and the lexicon details). Sections whose data is
// empty are left out. Built from a computed study one section at a time, so that a view can show
// its first screen before the rest is made; every text from a pack is plain text.

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include "data/original/VerseForms.h"
#include "data/original/WordStudy.h"
#include "data/records/Records.h"
#include "data/scripture/EditionLexicon.h"
#include "ui/original/wordstudy/WordStudySources.h"

class QVBoxLayout;

namespace qf {

class CoreDb;
class LangDb;
class LemmaAudioController;
class Openers;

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
    // Builds no section yet: buildNext() adds them in order.
    WordStudyEntry(const WordStudySources& sources, Openers& openers, EntryContext context, WordStudy study,
                   QWidget* parent = nullptr);

    // Adds the next section; false when every section was built.
    bool buildNext();
    bool built() const { return m_next >= m_steps.size(); }
    // The height of the sections built so far at `width`.
    int builtHeight(int width) const;
    // The sections built from now on stay hidden until revealRest(), which shows them at once.
    void holdRest();
    bool holding() const { return m_rest != nullptr; }
    // The height that revealing adds at `width`.
    int heldHeight(int width) const;
    void revealRest();

private:
    // The translated lexicon texts of the primary edition, read before the details are built.
    struct DetailTexts
    {
        bool english = true;
        bool translated = false;
        LexTexts lex;
        LexTexts extras;
        std::optional<QString> gloss;
    };

    void plan();
    void addLabel(const QString& text, const QString& key = {});
    void addWordAndForms();
    void addLemma();
    void addRenderings();
    void addWhereItAppears();
    void addExample(const Unit& unit);
    void addRelated();
    void addTopics();
    void addField(const QString& labelKey, const QString& text, bool muted = false);
    void addDefinitions();
    // "How this Bible renders it": the other open editions' renderings and chips to open the closed.
    void addOtherRenderings();
    void addNotes();
    void addSenses();
    void addCrossReferences();

    WordStudySources m_sources;
    Openers& m_openers;
    EntryContext m_context;
    WordStudy m_study;
    std::optional<StrongsEntry> m_entry;
    DetailTexts m_details;
    QVBoxLayout* m_column = nullptr; // where the sections go: this entry's layout, or the held part's
    QWidget* m_rest = nullptr;
    QList<std::function<void()>> m_steps;
    qsizetype m_next = 0;
};

} // namespace qf
