/*
 * Turns calls on the Openers interface into calls of free functions that also need the application
 * state. Screens hold an Openers reference and pass a context widget with their arguments; the
 * override adds the state kept in m_state and forwards the rest. No override keeps anything
 * between calls, so what lasts lies in the state. The free functions mostly bear the same names as
 * the members, which is why the calls are written with qf::; without it the name would resolve to
 * the member itself.
 */
#include "main/pages/StateOpeners.h"

#include "main/pages/audio/KjvInfoOpener.h"
#include "main/pages/diagnostics/CommunicationOpener.h"
#include "main/pages/diagnostics/TesterReportsOpener.h"
#include "main/pages/history/HistoryNavOpeners.h"
#include "main/pages/history/HistorySheetOpener.h"
#include "main/pages/info/HelpOpener.h"
#include "main/pages/library/LibraryScreenOpener.h"
#include "main/pages/notes/NoteOpeners.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "main/pages/original/OlOpeners.h"
#include "main/pages/original/WordStudyOpeners.h"
#include "main/pages/pickers/BookPickerOpener.h"
#include "main/pages/pickers/LanguageSheetOpener.h"
#include "main/pages/reader/BookmarksSheetOpener.h"
#include "main/pages/reader/QuoteFormatSheetOpener.h"
#include "main/pages/reader/SpanTagSheetOpener.h"
#include "main/pages/settings/SettingsNeighbours.h"
#include "main/pages/topics/TopicPageOpener.h"
#include "main/pages/verse/RefPreviewOpener.h"
#include "main/pages/verse/VersePageOpener.h"
#include "state/AppState.h"
#include "state/StateAttachments.h"
#include "ui/notes/NoteActions.h"

namespace qf {

Openers& StateOpeners::of(AppState& state)
{
    // The object is stored among the state's attachments under its own type, and the function
    // given here makes it when it is needed. Later calls hand back the same object, so screens
    // built at different times share one set of openers.
    return state.attachments().get<StateOpeners>([&state] { return std::make_unique<StateOpeners>(state); });
}

void StateOpeners::openVersePage(QWidget* context, const QString& lang, const Unit& unit)
{
    qf::openVersePage(context, m_state, lang, unit);
}

// An empty `last` is passed on as it is; the free function decides what a missing end means.
void StateOpeners::showRefPreview(QWidget* context, const Ref& ref, const QString& lang, const std::optional<Ref>& last)
{
    qf::showRefPreview(context, m_state, ref, lang, last);
}

// `follow` and `record` are neighbouring bools, so swapping them would still compile. Keep their
// order the same here, in the interface and in the free function.
void StateOpeners::showWordStudySheet(QWidget* context, const QStringList& numbers, const QString& lang,
                                      const QString& word, const std::optional<Ref>& verse, bool follow, bool record,
                                      const std::optional<QString>& verseLabel)
{
    qf::showWordStudySheet(context, m_state, numbers, lang, word, verse, follow, record, verseLabel);
}

void StateOpeners::showNoStrongsSheet(QWidget* context, const QString& lang, const Unit& unit, const QString& word)
{
    qf::showNoStrongsSheet(context, m_state, lang, unit, word);
}

void StateOpeners::showBookPicker(QWidget* context, PickerLevel level, const BookPickerOptions& options)
{
    qf::showBookPicker(context, m_state, level, options);
}

void StateOpeners::openOriginalReading(QWidget* context, const Ref& kjv, const QString& lang)
{
    qf::openOriginalReading(context, m_state, kjv, lang);
}

void StateOpeners::openHistoryEntry(QWidget* context, const HistoryEntry& entry)
{
    qf::openHistoryEntry(context, m_state, entry);
}

// The context is left unnamed because the free function takes none: it works through the state
// alone. The parameter stays to match the interface.
void StateOpeners::openTrailEntry(QWidget*, const HistoryEntry& entry)
{
    qf::openTrailEntry(m_state, entry);
}

void StateOpeners::previewHistoryEntry(const HistoryEntry& entry)
{
    qf::previewHistoryEntry(m_state, entry);
}

void StateOpeners::showHistorySheet(QWidget* context)
{
    qf::showHistorySheet(context, m_state);
}

// The result must be returned, not dropped: the shell's historyStep entry in appPages hands it on
// to its caller.
bool StateOpeners::historyStep(QWidget* context, int step)
{
    return qf::historyStep(context, m_state, step);
}

// The free function has another name, so no qf:: is needed, and it takes the state before the
// context, the reverse of its neighbours.
void StateOpeners::openTopicPage(QWidget* context, const QString& name, const QString& lang, bool gated)
{
    pushTopicPage(m_state, context, name, lang, gated);
}

// An unset `anchorBook` travels on unset; no book number is put in its place.
void StateOpeners::openWordOccurrences(QWidget* context, const QString& number, const QString& lang,
                                       std::optional<int> anchorBook)
{
    qf::openWordOccurrences(context, m_state, number, lang, anchorBook);
}

void StateOpeners::openOriginalPage(QWidget* context, const OlPage& page, bool replace)
{
    qf::openOriginalPage(context, m_state, page, replace);
}

void StateOpeners::openReverseInterlinear(QWidget* context, const Ref& kjv, const QString& lang)
{
    qf::openReverseInterlinear(context, m_state, kjv, lang);
}

void StateOpeners::showBookmarksSheet(QWidget* context)
{
    qf::showBookmarksSheet(context, m_state);
}

// `inputs` is a function that yields the list, so the languages can be read at the time it is
// called. It arrives by value and is moved on, which spares a copy; the callbacks further down are
// handled the same way.
void StateOpeners::showQuoteFormatSheet(QWidget* context, std::function<QList<QuoteLang>()> inputs)
{
    qf::showQuoteFormatSheet(context, m_state, std::move(inputs));
}

void StateOpeners::showSpanTagSheet(QWidget* context, const QList<Span>& spans, const QString& label)
{
    qf::showSpanTagSheet(context, m_state, spans, label);
}

void StateOpeners::showLanguageSheet(QWidget* context)
{
    qf::showLanguageSheet(context, m_state);
}

// No place or language comes in, so the free function has just the context and the state to find
// out where to open.
void StateOpeners::openOriginalAtReader(QWidget* context)
{
    qf::openOriginalAtReader(context, m_state);
}

// `audio` belongs to the caller and is passed by reference without being stored here. The same
// holds for the original audio below.
void StateOpeners::showKjvInfo(QWidget* context, VerseAudio& audio)
{
    qf::showKjvInfo(context, m_state, audio);
}

void StateOpeners::showOriginalAudioInfo(QWidget* context, VerseAudio& audio, const OlChapter& chapter,
                                         std::optional<int> verse)
{
    qf::showOriginalAudioInfo(context, m_state, audio, chapter, verse);
}

// `closed` is handed over and not called here, so whether and when it runs is up to the free
// function.
void StateOpeners::openFeedback(QWidget* context, const QString& pageKey, std::function<void()> closed)
{
    qf::openFeedback(context, m_state, pageKey, std::move(closed));
}

void StateOpeners::openHelp(QWidget* context, const QString& topic)
{
    qf::openHelp(context, m_state, topic);
}

// The caller gets the outcome through `done`, not as a return value, so code that depends on it
// belongs in the callback and not after this call.
void StateOpeners::removeCommentSheet(QWidget* context, const Comment& comment, const QString& poolKey,
                                      const QString& lang, std::function<void(bool)> done)
{
    qf::removeCommentSheet(context, m_state, comment, poolKey, lang, std::move(done));
}

void StateOpeners::openPublishScreen(QWidget* context)
{
    qf::openPublishScreen(context, m_state);
}

// Takes the note sources made from the state instead of the state itself, the same ones the
// comments screen in appPages is built from. They are made anew for this call.
void StateOpeners::shareNote(QWidget* context, const OutboxNote& note)
{
    qf::shareNote(context, noteSourcesOf(m_state), note);
}

void StateOpeners::openProblemReports(QWidget* context)
{
    qf::openProblemReports(context, m_state);
}

void StateOpeners::openCommunication(QWidget* context)
{
    qf::openCommunication(context, m_state);
}

void StateOpeners::openSignatureIds(QWidget* context)
{
    qf::openSignatureIds(context, m_state);
}

// The yes or no comes through `answer`; nothing is returned, so the caller must not assume a
// decision when this call comes back.
void StateOpeners::askAutoPublish(QWidget* context, std::function<void(bool)> answer)
{
    qf::askAutoPublish(context, m_state, std::move(answer));
}

// The file picker is the caller's and not fetched from the state here, so the page uses the one
// that the calling screen works with.
void StateOpeners::openTagSetsPage(QWidget* context, FilePicker& picker)
{
    qf::openTagSetsPage(context, m_state, picker);
}

void StateOpeners::openCreditsPage(QWidget* context)
{
    qf::openCreditsPage(context, m_state);
}

void StateOpeners::openWhatsNew(QWidget* context)
{
    qf::openWhatsNew(context, m_state);
}

// Takes both the language and a title, and passes the title on unchanged; it is not looked up from
// `lang` here.
void StateOpeners::showBibleInfo(QWidget* context, const QString& lang, const QString& title)
{
    qf::showBibleInfo(context, m_state, lang, title);
}

void StateOpeners::openPlaceNotes(QWidget* context)
{
    qf::openPlaceNotes(context, m_state);
}

} // namespace qf
