/*
 * Turns the stored state of a user's own note into an icon, a line of text and yes-or-no answers,
 * and joins the site's reasons into readable sentences. Callers pass either NoteWords, a snapshot
 * gathered by noteWordsOf, or the sources, from which the snapshot is made on the spot. Text goes
 * from a key through TextLookup and, when a reason comes with it, on through reasonText and
 * joinReason. Sentence ends and wide scripts are recognised by shared regular expressions that
 * expect trimmed text.
 */
#include "ui/notes/NoteState.h"

#include <QMap>
#include <QRegularExpression>

#include "community/AuthorId.h"
#include "community/CommunityProtocol.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserRecords.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "ui/notes/NoteSources.h"
#include "ui/shell/LocalTime.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr qint64 kOverdueMs = 24LL * 60 * 60 * 1000;
const QString kWhy = u"{why}"_s;

// The \z anchor looks at the very last character only, so callers trim first. Besides ASCII it
// knows the Arabic question mark and the ideographic and full-width marks; "done.)" does not count
// as ended.
const QRegularExpression& sentenceEnd()
{
    static const QRegularExpression re(u"[.!?\\x{061F}\\x{3002}\\x{FF01}\\x{FF1F}]\\z"_s,
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// One character from these ranges anywhere makes the text wide: ideographs, kana, CJK punctuation,
// full-width forms. Hangul syllables start at U+AC00, outside both ranges, so text made of them
// gets an ASCII stop and a space.
const QRegularExpression& wideScript()
{
    static const QRegularExpression re(u"[\\x{3000}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"_s,
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// "{why}" in round brackets (ASCII or full-width), spaces before, an optional stop after.
const QRegularExpression& bracketedWhy()
{
    static const QRegularExpression re(u"\\s*[(\\x{FF08}]\\{why\\}[)\\x{FF09}][.\\x{3002}]?\\s*"_s,
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// A colon (ASCII or full-width) and "{why}" at the end of the template.
const QRegularExpression& colonWhy()
{
    static const QRegularExpression re(u"\\s*[:\\x{FF1A}]\\s*\\{why\\}\\z"_s,
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

bool endsSentence(const QString& text)
{
    return sentenceEnd().match(text).hasMatch();
}

bool isWide(const QString& text)
{
    return wideScript().match(text).hasMatch();
}

// Without a lookup the key itself is returned, so a NoteWords whose t was left unset still gives
// visible text.
QString text(const TextLookup& t, const QString& key, const TextArgs& args = {})
{
    return t ? t(key, args) : key;
}

// "YYYY-MM-DD HH:MM" of the shown time.
QString minuteText(const QDateTime& time)
{
    return time.toString(u"yyyy-MM-dd HH:mm"_s);
}

} // namespace

bool noteOnDeviceOnly(const NoteStatus& status)
{
    return status.value() == NoteStatus::Draft || status.value() == NoteStatus::Ready;
}

bool noteUndoable(const NoteStatus& status)
{
    return status.value() == NoteStatus::Draft || status.value() == NoteStatus::Ready ||
           status.value() == NoteStatus::Failed;
}

NoteGlyph noteStateIcon(const NoteStatus& status)
{
    switch (status.value()) {
    case NoteStatus::Ready:
        return NoteGlyph::Outbox;
    case NoteStatus::Sent:
        return NoteGlyph::ClockFace;
    case NoteStatus::Published:
        return NoteGlyph::Globe;
    case NoteStatus::Refused:
        return NoteGlyph::NoEntry;
    case NoteStatus::Failed:
        return NoteGlyph::CloudOff;
    case NoteStatus::Removed:
        return NoteGlyph::EyeOff;
    case NoteStatus::Draft:
    case NoteStatus::Other:
        break;
    }
    return NoteGlyph::Phone;
}

// The lookup keeps a pointer to the texts, not a copy, so neither it nor a NoteWords holding it
// may outlive them.
TextLookup textsOf(const StateServices& texts)
{
    const StateServices* s = &texts;
    return [s](const QString& key, const TextArgs& args) {
        QMap<QString, QString> values;
        for (auto it = args.begin(); it != args.end(); ++it)
            values.insert(it.key(), it.value());
        return s->t(key, values);
    };
}

NoteWords noteWordsOf(const NoteSources& sources)
{
    NoteWords words;
    words.t = textsOf(sources.texts);
    words.termsAgreed = sources.notes.termsAgreed();
    words.timesInUtc = sources.fields.timesInUtc;
    words.now = sources.now();
    return words;
}

QString noteStateLine(const NoteWords& words, const OutboxNote& note)
{
    switch (note.status.value()) {
    case NoteStatus::Ready:
        return text(words.t, u"app.pub_state_ready"_s);
    case NoteStatus::Sent: {
        // A sent note without a time gets an empty "when" and never reads as overdue. The age is
        // taken between the raw instants, so the UTC setting changes only the text; a clock set
        // back gives a negative age, which is not overdue.
        const std::optional<QDateTime>& sent = note.sentAt;
        const QString when = sent ? minuteText(shownTime(*sent, words.timesInUtc)) : QString();
        const bool overdue = sent && words.now.isValid() && sent->msecsTo(words.now) > kOverdueMs;
        return text(words.t, overdue ? u"app.pub_state_overdue"_s : u"app.pub_state_sent"_s, {{u"when"_s, when}});
    }
    case NoteStatus::Published:
        return text(words.t, u"app.pub_state_published"_s);
    case NoteStatus::Refused:
        return lineWithReason(words.t, u"app.pub_state_refused"_s, note.server);
    case NoteStatus::Failed:
        // Until the terms are agreed, the waiting line takes the place of the server's reason.
        if (!words.termsAgreed)
            return text(words.t, u"app.pub_state_wait_terms"_s);
        return lineWithReason(words.t, u"app.pub_state_failed"_s, note.server);
    case NoteStatus::Removed:
        return text(words.t, u"app.pub_state_removed"_s);
    case NoteStatus::Draft:
    case NoteStatus::Other:
        break;
    }
    return text(words.t, u"app.pub_state_draft"_s);
}

QString noteStateLine(const NoteSources& sources, const OutboxNote& note)
{
    return noteStateLine(noteWordsOf(sources), note);
}

std::optional<QString> sentUnderLine(const Notes& notes, const StateServices& texts, const OutboxNote& note)
{
    const std::optional<AuthorId> signer = notes.signerOfNote(note);
    if (!signer)
        return std::nullopt;
    return texts.t(u"app.sig_sent_under"_s, QMap<QString, QString>{{u"label"_s, idLabel(texts, *signer)}});
}

QString idLabel(const TextLookup& t, const AuthorId& id)
{
    if (id.deleted)
        return text(t, u"app.sig_deleted_label"_s, {{u"label"_s, id.label}});
    return id.label;
}

QString idLabel(const StateServices& texts, const AuthorId& id)
{
    return idLabel(textsOf(texts), id);
}

void setNoteTicked(Notes& notes, const OutboxNote& note, bool ticked)
{
    if (!note.status.tickable())
        return;
    NoteChange change;
    change.status = ticked ? NoteStatus(NoteStatus::Ready) : NoteStatus(NoteStatus::Draft);
    notes.updateNote(note.id, change);
}

QString sectionLabel(const TextLookup& t, const QString& name)
{
    // Example: without a key, "Discussion_/_Insights" is shown as "Discussion / Insights".
    if (const std::optional<QString> key = sectionLabelKey(name))
        return text(t, *key);
    QString shown = name;
    return shown.replace(u'_', u' ');
}

QString reasonText(const TextLookup& t, const QString& reason)
{
    if (reason.startsWith(u"app."_s) || reason.startsWith(u"js."_s))
        return text(t, reason);
    return reason;
}

QString lineWithReason(const TextLookup& t, const QString& key, const QString& reason)
{
    return joinReason(text(t, key), reasonText(t, reason));
}

QString joinReason(const QString& templ, const QString& reason)
{
    QString why = reason.trimmed();
    // A reason that is no full sentence goes in as it is: "Not sent ({why})" with "timeout" gives
    // "Not sent (timeout)". A template without the placeholder comes back unchanged.
    if (!endsSentence(why) || !templ.contains(kWhy)) {
        QString joined = templ;
        return joined.replace(kWhy, why);
    }
    // Either side being wide is enough for the ideographic stop, which takes no space after it.
    const bool wide = isWide(templ) || isWide(why);
    const QString stop = wide ? u"\u3002"_s : u"."_s;
    const QString gap = wide ? QString() : u" "_s;

    const QRegularExpressionMatch bracket = bracketedWhy().match(templ);
    // The match takes in the spaces and the stop around the bracket, so they are not doubled: "Not
    // sent ({why})." with "Server down." gives "Not sent. Server down."
    if (bracket.hasMatch()) {
        const QString after = templ.mid(bracket.capturedEnd());
        QString joined = templ.left(bracket.capturedStart()) + stop + gap + why;
        if (!after.isEmpty())
            joined += gap + after;
        return joined;
    }
    // The colon gives way to a stop: "Failed: {why}" with "Too long." becomes "Failed. Too long."
    const QRegularExpressionMatch colon = colonWhy().match(templ);
    if (colon.hasMatch())
        return templ.left(colon.capturedStart()) + stop + gap + why;

    // Example: "{why}." with "Too long." drops the reason's own stop and keeps the template's, so
    // only one is left. Every mark sentenceEnd accepts is one QChar, so chopping one is exact.
    const qsizetype at = templ.indexOf(kWhy);
    if (!templ.mid(at + kWhy.size()).trimmed().isEmpty())
        why.chop(1); // the template's own words close the sentence
    QString joined = templ;
    return joined.replace(at, kWhy.size(), why);
}

QString reasonAlone(const TextLookup& t, const QString& reason)
{
    return sentenceAlone(reasonText(t, reason));
}

QString sentenceAlone(const QString& textIn)
{
    const QString trimmed = textIn.trimmed();
    if (trimmed.isEmpty())
        return {};
    // A letter beyond U+FFFF takes two QChars; both must be raised together, or the case change
    // would miss it and mid would cut the pair.
    const bool pair = trimmed.size() > 1 && trimmed.at(0).isHighSurrogate() && trimmed.at(1).isLowSurrogate();
    const char32_t first =
        pair ? QChar::surrogateToUcs4(trimmed.at(0), trimmed.at(1)) : char32_t(trimmed.at(0).unicode());
    QString sentence = QString::fromUcs4(&first, 1).toUpper() + trimmed.mid(pair ? 2 : 1);
    if (endsSentence(sentence))
        return sentence;
    return sentence + (isWide(sentence) ? u"\u3002"_s : u"."_s);
}

} // namespace qf
