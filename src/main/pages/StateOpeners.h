/*
 * Declares the bridge between the screens, which know just the Openers interface, and the state
 * that the opened pages need. Code that builds a screen calls of() and hands the result on as an
 * Openers reference, so the screen needs no knowledge of this class or of AppState. A new opener
 * needs a virtual in Openers, an override here and a forwarding body.
 */
#pragma once
// The program's openers: each opens its page over the application state, which the pages it opens
// are built from. One per state, made on first use.

#include "ui/shell/openers/Openers.h"

namespace qf {

// A forward declaration is enough, as the class holds a reference and the bodies that use the
// state are in the source file.
class AppState;

class StateOpeners : public Openers
{
public:
    // Public because of() creates the object with std::make_unique. Other code should go through
    // of(): an object made directly would not be the one that the state keeps.
    explicit StateOpeners(AppState& state) : m_state(state) {}

    // The state's openers; they live as long as the state.
    static Openers& of(AppState& state);

    void openVersePage(QWidget* context, const QString& lang, const Unit& unit) override;
    void showRefPreview(QWidget* context, const Ref& ref, const QString& lang, const std::optional<Ref>& last) override;
    // The bools and optionals carry no default values here, so a call through this class must
    // state them all.
    void showWordStudySheet(QWidget* context, const QStringList& numbers, const QString& lang, const QString& word,
                            const std::optional<Ref>& verse, bool follow, bool record,
                            const std::optional<QString>& verseLabel) override;
    void showNoStrongsSheet(QWidget* context, const QString& lang, const Unit& unit, const QString& word) override;
    void showBookPicker(QWidget* context, PickerLevel level, const BookPickerOptions& options) override;
    void openOriginalReading(QWidget* context, const Ref& kjv, const QString& lang) override;
    void openHistoryEntry(QWidget* context, const HistoryEntry& entry) override;
    void openTrailEntry(QWidget* context, const HistoryEntry& entry) override;
    void previewHistoryEntry(const HistoryEntry& entry) override;
    void showHistorySheet(QWidget* context) override;
    // The one opener that reports back directly; the others return nothing, and some answer
    // through a callback.
    bool historyStep(QWidget* context, int step) override;
    void openTopicPage(QWidget* context, const QString& name, const QString& lang, bool gated) override;
    void openWordOccurrences(QWidget* context, const QString& number, const QString& lang,
                             std::optional<int> anchorBook) override;
    void openOriginalPage(QWidget* context, const OlPage& page, bool replace) override;
    void openReverseInterlinear(QWidget* context, const Ref& kjv, const QString& lang) override;
    void showBookmarksSheet(QWidget* context) override;
    // The function may be called after this returns, so whatever it captures has to live long
    // enough. This goes for the other std::function parameters too.
    void showQuoteFormatSheet(QWidget* context, std::function<QList<QuoteLang>()> inputs) override;
    void showSpanTagSheet(QWidget* context, const QList<Span>& spans, const QString& label) override;
    void showLanguageSheet(QWidget* context) override;
    void openOriginalAtReader(QWidget* context) override;
    void showKjvInfo(QWidget* context, VerseAudio& audio) override;
    void showOriginalAudioInfo(QWidget* context, VerseAudio& audio, const OlChapter& chapter,
                               std::optional<int> verse) override;
    void openFeedback(QWidget* context, const QString& pageKey, std::function<void()> closed) override;
    void openHelp(QWidget* context, const QString& topic) override;
    void removeCommentSheet(QWidget* context, const Comment& comment, const QString& poolKey, const QString& lang,
                            std::function<void(bool)> done) override;
    void openPublishScreen(QWidget* context) override;
    void shareNote(QWidget* context, const OutboxNote& note) override;
    void openProblemReports(QWidget* context) override;
    void openCommunication(QWidget* context) override;
    void openSignatureIds(QWidget* context) override;
    void askAutoPublish(QWidget* context, std::function<void(bool)> answer) override;
    void openTagSetsPage(QWidget* context, FilePicker& picker) override;
    void openCreditsPage(QWidget* context) override;
    void openWhatsNew(QWidget* context) override;
    void showBibleInfo(QWidget* context, const QString& lang, const QString& title) override;
    void openPlaceNotes(QWidget* context) override;

private:
    // Not owned. The state keeps this object among its attachments, so the object must not be kept
    // or used once the state is gone.
    AppState& m_state;
};

} // namespace qf
