/*
 * Runs the send, publish-after-save and share steps of one note as chains of callbacks. Sending
 * passes through the posting terms, then the publish run, then one brief message, and the
 * completion callback comes last, also after declined terms. Sharing works out the verse quote
 * first and asks a question only when that quote is not empty. Widgets that may be gone when an
 * answer arrives are held in QPointer, while Notes and StateServices are captured as plain
 * pointers and so must outlive a pending answer.
 */
#include "ui/notes/NoteActions.h"

#include <QMap>
#include <QPointer>
#include <QSet>

#include "community/Community.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserRecords.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "state/reading/QuoteInput.h"
#include "state/texts/OfflineTexts.h"
#include "ui/notes/ChoiceDialog.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NoteState.h"
#include "ui/notes/publish/PostingTerms.h"
#include "ui/reader/quote/QuoteActions.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kBriefMs = 4000;

void finish(const std::function<void()>& done)
{
    if (done)
        done();
}

} // namespace

QString publishDoneLine(const StateServices& texts, const PublishReport& report)
{
    QString line = texts.t(u"app.pub_done"_s, QMap<QString, QString>{{u"sent"_s, QString::number(report.sent)},
                                                                     {u"refused"_s, QString::number(report.refused)},
                                                                     {u"failed"_s, QString::number(report.failed)}});
    if (report.stopKey)
        line += u' ' + texts.t(*report.stopKey);
    return line;
}

void sendNoteNow(QWidget* context, Notes& notes, const StateServices& texts, qint64 noteId, bool quiet,
                 std::function<void()> done)
{
    // The messenger is taken before anything waits: the screen may be gone by the answer.
    QPointer<Messenger> host = Messenger::of(context);
    Notes* n = &notes;
    const StateServices* s = &texts;
    ensurePostingTerms(context, notes, texts, [host, n, s, noteId, quiet, done = std::move(done)](bool agreed) {
        if (!agreed) {
            finish(done);
            return;
        }
        // `done` is copied here, not moved: the enclosing lambda is not mutable, so its captures
        // are const.
        n->sendNotesNow({noteId}, [host, s, quiet, done](Result<std::optional<PublishReport>> result) {
            QString line;
            if (!result) {
                line = reasonAlone(textsOf(*s), result.error().key);
            } else if (!*result) {
                // A result without a report means nothing was sent because of being offline; this
                // is said even with `quiet`, as are errors.
                line = offlineText(*s, u"app.offline_notes_wait"_s);
            } else if (!(quiet && (*result)->sent > 0)) {
                // With `quiet`, 2 sent and 1 failed leaves the line empty and says nothing, while
                // 0 sent and 1 failed still shows the counts.
                line = publishDoneLine(*s, **result);
            }
            // A closed screen loses only the message; `done` still runs below.
            if (host && !line.isEmpty())
                host->say(line, kBriefMs);
            finish(done);
        });
    });
}

void afterNoteSaved(QWidget* context, Notes& notes, const StateServices& texts, qint64 noteId,
                    std::function<void()> done)
{
    if (!notes.autoPublishNotes()) {
        finish(done);
        return;
    }
    sendNoteNow(context, notes, texts, noteId, true, std::move(done));
}

std::pair<QString, QString> noteVerseQuote(const NoteSources& sources, const OutboxNote& note)
{
    if (note.level != u"verse"_s)
        return {};
    LangDb* db = noteEdition(sources, note.lang);
    if (!db)
        return {};
    std::pair<QString, QString> quote;
    // The pair is assigned as the last step, so leaving the lambda early gives two empty strings.
    guarded(u"note quote"_s, [&] {
        const QList<Unit> units = db->covering(note.kjv);
        if (units.isEmpty())
            return;
        // When several units cover the verse, the first alone is quoted.
        const FormattedQuote formatted = formatVerses(sources.settings, sources.fields.charForms, *db, {units.first()});
        quote = {formatted.text, formatted.ref};
    });
    return quote;
}

QString noteShareText(const QString& noteText, const QString& quote)
{
    // " Amen " with the quote " In the beginning " gives "Amen", an empty line and "In the
    // beginning"; a quote of blanks counts as none.
    QString text = noteText.trimmed();
    const QString verse = quote.trimmed();
    if (!verse.isEmpty())
        text += u"\n\n"_s + verse;
    return text;
}

void shareNote(QWidget* context, const NoteSources& sources, const OutboxNote& note)
{
    // Named copies, not a structured binding: lambdas below capture them.
    const std::pair<QString, QString> verse = noteVerseQuote(sources, note);
    const QString quote = verse.first;
    const QString ref = verse.second;
    const StateServices& texts = sources.texts;
    if (quote.isEmpty()) {
        shareQuote(context, texts, noteShareText(note.text, {}), ref);
        return;
    }
    ChoiceSpec spec;
    spec.key = u"note-share"_s;
    spec.title = texts.t(u"app.share"_s);
    spec.content = quote;
    spec.noLabel = texts.t(u"app.note_share_only"_s);
    spec.noKey = u"note-share-only"_s;
    spec.yesLabel = texts.t(u"app.note_share_verse"_s);
    spec.yesKey = u"note-share-verse"_s;
    QPointer<QWidget> guard(context);
    const StateServices* s = &texts;
    // The text is copied because the caller's note may be gone by the time the question is
    // answered.
    const QString text = note.text;
    // No answer shares nothing, false shares the note alone and true adds the verse; the reference
    // line is passed on in both sharing cases.
    askChoice(context, spec, [guard, s, text, quote, ref](std::optional<bool> answer) {
        if (!answer || !guard)
            return;
        shareQuote(guard, *s, noteShareText(text, *answer ? quote : QString()), ref);
    });
}

} // namespace qf
