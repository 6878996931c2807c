/*
 * Stands in for the real openers in screen tests: an override turns its call into text and appends
 * it to one shared list, which the test reads back through calls(). Parent widgets and many other
 * arguments are dropped, so a line tells which opener ran and, for some, the language, reference,
 * word or key it was given. Callbacks are neither kept nor called, so work that a caller hangs on
 * an answer does not run. Lines stay in call order and nothing here clears them, so a test that
 * checks twice sees the earlier lines too.
 */
#pragma once
// Openers that open nothing and record each call as one line ("verse en 43003016",
// "study G25,G26 love"), for screen tests built without the program.

#include <QStringList>

#include "data/quote/Quote.h"
#include "data/user/UserRecords.h"
#include "ui/shell/openers/Openers.h"

namespace qf::test {

class RecordingOpeners : public Openers
{
public:
    // Returns the live list, not a snapshot: a reference held across further calls grows with
    // them, so copy it to compare before and after.
    const QStringList& calls() const { return m_calls; }

    void openVersePage(QWidget*, const QString& lang, const Unit& unit) override
    {
        // The two-string form of arg() fills both places in one pass, so a percent sign inside the
        // first text is not taken for a place marker.
        m_calls << QStringLiteral("verse %1 %2").arg(lang, unit.ref.toString());
    }
    void showRefPreview(QWidget*, const Ref& ref, const QString& lang, const std::optional<Ref>&) override
    {
        m_calls << QStringLiteral("preview %1 %2").arg(lang, ref.toString());
    }
    void showWordStudySheet(QWidget*, const QStringList& numbers, const QString&, const QString& word,
                            const std::optional<Ref>&, bool, bool, const std::optional<QString>&) override
    {
        // The numbers are joined with commas and no space, so the list stays one field between the
        // blanks; an empty list leaves two blanks in a row.
        m_calls << QStringLiteral("study %1 %2").arg(numbers.join(u','), word);
    }
    void showNoStrongsSheet(QWidget*, const QString&, const Unit&, const QString& word) override
    {
        m_calls << QStringLiteral("no-strongs %1").arg(word);
    }
    void showBookPicker(QWidget*, PickerLevel, const BookPickerOptions&) override
    {
        m_calls << QStringLiteral("picker");
    }
    void openOriginalReading(QWidget*, const Ref& kjv, const QString& lang) override
    {
        m_calls << QStringLiteral("original %1 %2").arg(lang, kjv.toString());
    }
    void openHistoryEntry(QWidget*, const HistoryEntry&) override { m_calls << QStringLiteral("history entry"); }
    void openTrailEntry(QWidget*, const HistoryEntry&) override { m_calls << QStringLiteral("trail entry"); }
    void previewHistoryEntry(const HistoryEntry&) override { m_calls << QStringLiteral("history preview"); }
    void showHistorySheet(QWidget*) override { m_calls << QStringLiteral("history sheet"); }
    bool historyStep(QWidget*, int step) override
    {
        m_calls << QStringLiteral("history step %1").arg(step);
        // The answer is false for any step, so a screen under test sees the same result whichever
        // way it goes; a step of -1 is recorded as "history step -1".
        return false;
    }
    void openTopicPage(QWidget*, const QString& name, const QString& lang, bool) override
    {
        m_calls << QStringLiteral("topic %1 %2").arg(lang, name);
    }
    void openWordOccurrences(QWidget*, const QString& number, const QString& lang,
                             std::optional<int> anchorBook) override
    {
        // A missing anchor book is written as 0, for example "occurrences en G25 0", so the line
        // has the same number of fields with or without an anchor.
        m_calls << QStringLiteral("occurrences %1 %2 %3").arg(lang, number).arg(anchorBook.value_or(0));
    }
    void openOriginalPage(QWidget*, const OlPage&, bool replace) override
    {
        // Only the replace flag shapes the line; which page was asked for is not recorded.
        m_calls << (replace ? QStringLiteral("original page in place") : QStringLiteral("original page"));
    }
    void openReverseInterlinear(QWidget*, const Ref& kjv, const QString& lang) override
    {
        m_calls << QStringLiteral("reverse %1 %2").arg(lang, kjv.toString());
    }
    void showBookmarksSheet(QWidget*) override { m_calls << QStringLiteral("bookmarks"); }
    void showQuoteFormatSheet(QWidget*, std::function<QList<QuoteLang>()>) override
    {
        m_calls << QStringLiteral("quote format");
    }
    void showSpanTagSheet(QWidget*, const QList<Span>& spans, const QString& label) override
    {
        // Records how many spans came, not which ones. The label goes in last, so a percent sign
        // in it cannot disturb the count's place.
        m_calls << QStringLiteral("span tags %1 %2").arg(spans.size()).arg(label);
    }
    void showLanguageSheet(QWidget*) override { m_calls << QStringLiteral("languages"); }
    void openOriginalAtReader(QWidget*) override { m_calls << QStringLiteral("original at reader"); }
    void showKjvInfo(QWidget*, VerseAudio&) override { m_calls << QStringLiteral("kjv info"); }
    void showOriginalAudioInfo(QWidget*, VerseAudio&, const OlChapter&, std::optional<int>) override
    {
        m_calls << QStringLiteral("original info");
    }
    void openFeedback(QWidget*, const QString& pageKey, std::function<void()>) override
    {
        m_calls << QStringLiteral("feedback %1").arg(pageKey);
    }
    void openHelp(QWidget*, const QString& topic) override { m_calls << QStringLiteral("help %1").arg(topic); }
    void removeCommentSheet(QWidget*, const Comment&, const QString& poolKey, const QString&,
                            std::function<void(bool)>) override
    {
        m_calls << QStringLiteral("remove comment %1").arg(poolKey);
    }
    void openPublishScreen(QWidget*) override { m_calls << QStringLiteral("publish"); }
    void shareNote(QWidget*, const OutboxNote& note) override
    {
        m_calls << QStringLiteral("share note %1").arg(note.id);
    }
    void openProblemReports(QWidget*) override { m_calls << QStringLiteral("problem reports"); }
    void openCommunication(QWidget*) override { m_calls << QStringLiteral("communication"); }
    void openSignatureIds(QWidget*) override { m_calls << QStringLiteral("signature ids"); }
    void askAutoPublish(QWidget*, std::function<void(bool)>) override { m_calls << QStringLiteral("ask auto publish"); }
    void openTagSetsPage(QWidget*, FilePicker&) override { m_calls << QStringLiteral("tag sets"); }
    void openCreditsPage(QWidget*) override { m_calls << QStringLiteral("credits"); }
    void openWhatsNew(QWidget*) override { m_calls << QStringLiteral("whats new"); }
    void showBibleInfo(QWidget*, const QString& lang, const QString&) override
    {
        m_calls << QStringLiteral("bible info %1").arg(lang);
    }
    void openPlaceNotes(QWidget*) override { m_calls << QStringLiteral("place notes"); }

private:
    QStringList m_calls;
};

} // namespace qf::test
