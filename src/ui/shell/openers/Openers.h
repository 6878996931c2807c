#pragma once
// What a screen opens over itself or beside itself: the other pages, sheets and dialogs. A screen is
// given its openers with its facets and asks them, so that it needs nothing of what the page it
// opens shows. The program's are the state's (`StateOpeners`); a screen test gives a fake that
// records the calls. Every call returns at once.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "data/records/Records.h"

class QWidget;

namespace qf {

enum class PickerLevel;
struct BookPickerOptions;
struct Comment;
class FilePicker;
struct HistoryEntry;
struct OlChapter;
struct OutboxNote;
struct OlPage;
struct QuoteLang;
struct Span;
class VerseAudio;

class Openers
{
public:
    virtual ~Openers() = default;

    // --- Reading and study ---

    // The page of one unit of the edition `lang`, pushed on the page stack of `context`.
    virtual void openVersePage(QWidget* context, const QString& lang, const Unit& unit) = 0;
    // A reference's preview; `last` ends a range.
    virtual void showRefPreview(QWidget* context, const Ref& ref, const QString& lang,
                                const std::optional<Ref>& last) = 0;
    // The word study of `numbers` in a tall lower sheet (see showWordStudySheet).
    virtual void showWordStudySheet(QWidget* context, const QStringList& numbers, const QString& lang,
                                    const QString& word, const std::optional<Ref>& verse, bool follow, bool record,
                                    const std::optional<QString>& verseLabel) = 0;
    // The sheet of a word without Strong's numbers.
    virtual void showNoStrongsSheet(QWidget* context, const QString& lang, const Unit& unit, const QString& word) = 0;
    // The book picker at `level`.
    virtual void showBookPicker(QWidget* context, PickerLevel level, const BookPickerOptions& options) = 0;
    // The original-language reading at a King James verse, beside the edition `lang` (none: the primary).
    virtual void openOriginalReading(QWidget* context, const Ref& kjv, const QString& lang) = 0;
    // A history line opened where it was read.
    virtual void openHistoryEntry(QWidget* context, const HistoryEntry& entry) = 0;
    // A reading-trail span opened in the reader at its first verse, as an ordinary open.
    virtual void openTrailEntry(QWidget* context, const HistoryEntry& entry) = 0;
    // A read line, or a word line with a word, shown in the reader with nothing over it.
    virtual void previewHistoryEntry(const HistoryEntry& entry) = 0;
    // The history jump list in a lower sheet.
    virtual void showHistorySheet(QWidget* context) = 0;
    // One step back (step < 0) or forward through the history; false when there is none that way.
    virtual bool historyStep(QWidget* context, int step) = 0;
    // The page of a topic (named as the core stores it) showing the edition `lang`; `gated` holds it
    // behind the core gate until the core is open.
    virtual void openTopicPage(QWidget* context, const QString& name, const QString& lang, bool gated) = 0;
    // The verses of the edition `lang` that hold a Strong's number, opened at `anchorBook` if given.
    virtual void openWordOccurrences(QWidget* context, const QString& number, const QString& lang,
                                     std::optional<int> anchorBook) = 0;
    // The original-language chapter page, pushed, or with `replace` put in place of the top page.
    virtual void openOriginalPage(QWidget* context, const OlPage& page, bool replace) = 0;
    // The reverse interlinear of the edition `lang` at a King James verse, in place of the top page.
    virtual void openReverseInterlinear(QWidget* context, const Ref& kjv, const QString& lang) = 0;
    // The list of every bookmark in a lower sheet.
    virtual void showBookmarksSheet(QWidget* context) = 0;
    // The copy-format sheet over the quotation `inputs` gives at every redraw.
    virtual void showQuoteFormatSheet(QWidget* context, std::function<QList<QuoteLang>()> inputs) = 0;
    // The sheet that tags the King James spans, titled with their label.
    virtual void showSpanTagSheet(QWidget* context, const QList<Span>& spans, const QString& label) = 0;
    // The sheet that chooses the primary and parallel languages.
    virtual void showLanguageSheet(QWidget* context) = 0;
    // The original-language reading at the King James verse the reader is at.
    virtual void openOriginalAtReader(QWidget* context) = 0;

    // --- Listening ---

    // The King James recording's information page.
    virtual void showKjvInfo(QWidget* context, VerseAudio& audio) = 0;
    // The information page of an original-language chapter's recording, at the verse being read.
    virtual void showOriginalAudioInfo(QWidget* context, VerseAudio& audio, const OlChapter& chapter,
                                       std::optional<int> verse) = 0;

    // --- Notes and the pages around ---

    // The feedback sheet for the page `pageKey`; `closed` runs when it closes.
    virtual void openFeedback(QWidget* context, const QString& pageKey, std::function<void()> closed) = 0;
    // The help page of a topic.
    virtual void openHelp(QWidget* context, const QString& topic) = 0;
    // The sheet of ways to remove another reader's comment; `done` gets whether something was done.
    virtual void removeCommentSheet(QWidget* context, const Comment& comment, const QString& poolKey,
                                    const QString& lang, std::function<void(bool)> done) = 0;
    // The page for publishing the user's notes.
    virtual void openPublishScreen(QWidget* context) = 0;
    // Shares one of the user's notes, asking first whether its verse goes with it.
    virtual void shareNote(QWidget* context, const OutboxNote& note) = 0;

    // --- Settings, the library and their pages ---

    // The problem reports page.
    virtual void openProblemReports(QWidget* context) = 0;
    // The page of what the program sends and receives.
    virtual void openCommunication(QWidget* context) = 0;
    // The page of the user's signature ids.
    virtual void openSignatureIds(QWidget* context) = 0;
    // Asks to confirm that notes publish by themselves; `answer` gets true only when confirmed.
    virtual void askAutoPublish(QWidget* context, std::function<void(bool)> answer) = 0;
    // The tag sets page, reaching files through `picker`.
    virtual void openTagSetsPage(QWidget* context, FilePicker& picker) = 0;
    // The credits page.
    virtual void openCreditsPage(QWidget* context) = 0;
    // The what's-new page.
    virtual void openWhatsNew(QWidget* context) = 0;
    // The information page of the installed edition `lang`, titled `title`.
    virtual void showBibleInfo(QWidget* context, const QString& lang, const QString& title) = 0;
    // The comments of the reader's place.
    virtual void openPlaceNotes(QWidget* context) = 0;
};

} // namespace qf
