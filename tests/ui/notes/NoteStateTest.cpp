/*
 * Checks how a note's status, times and reasons become the words and icons shown for it. The
 * functions take what they need as arguments: a text lookup, and for state lines a NoteWords with
 * the current time and whether the terms are agreed. Most checks run over tables of cases, with
 * SCOPED_TRACE naming the case that fails. Two lookups are used, one giving real English and one
 * giving back the key, depending on whether the wording or the choice of line is tested.
 */
#include "ui/notes/NoteState.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include "community/AuthorId.h"
#include "data/user/UserRecords.h"
#include "state/texts/EnglishTexts.h"
#include "ui/notes/publish/WaitingMessage.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// The built-in English with its placeholders filled, as the state gives it without packs.
QString english(const QString& key, const TextArgs& args)
{
    // An unknown key comes back as itself, so a site's own message can pass through the same
    // lookup as a text key.
    QString text = builtInEnglish(key).value_or(key);
    for (auto it = args.begin(); it != args.end(); ++it)
        text.replace(u'{' + it.key() + u'}', it.value());
    return text;
}

const TextLookup kEnglish = english;

// `server` is the reason kept with the note. It may be the site's own words or a text key such as
// app.pub_offline.
OutboxNote noteWith(const QString& status, const QString& server = {})
{
    OutboxNote note;
    note.status = NoteStatus::fromText(status);
    note.server = server;
    return note;
}

TEST(NoteReasons, JoinAloneAndSentenceReadAsSentences)
{
    // Fetched without arguments, so {why} is still in the template for joinReason to fill.
    const QString failed = english(u"app.pub_state_failed"_s, {});
    const QString refused = english(u"app.pub_state_refused"_s, {});
    struct Case
    {
        const char* name;
        QString templ;
        QString reason;
        QString joined;
    };
    // A reason that ends in a stop counts as a sentence of its own: it takes the place of the
    // brackets or the colon and follows a stop. A reason without one goes in as it is, so "Did not
    // get through ({why})." keeps its brackets around "no answer from the site". Spaces around the
    // reason are trimmed first, which leaves an all-space reason as empty brackets.
    const Case joins[] = {
        {"a stated reason ends the bracketed sentence", failed,
         u"The website could not be reached. Your ticks are kept."_s,
         u"Did not get through. The website could not be reached. Your ticks are kept. Still ticked."_s},
        {"a reason without a stop goes in the brackets", failed, u"no answer from the site"_s,
         u"Did not get through (no answer from the site). Still ticked."_s},
        {"a colon template takes a stated reason after a stop", refused, u"  This place is closed.  "_s,
         u"Refused. This place is closed."_s},
        {"a colon template keeps a bare reason", refused, u"this place does not take comments"_s,
         u"Refused: this place does not take comments"_s},
        {"a wide template stops with a wide stop and no space", u"\u62D2\u7EDD\uFF1A{why}"_s, u"\u4E0D\u884C\u3002"_s,
         u"\u62D2\u7EDD\u3002\u4E0D\u884C\u3002"_s},
        {"a wide reason in an ASCII bracket", u"Failed ({why}). Later."_s, u"\u4E0D\u884C\u3002"_s,
         u"Failed\u3002\u4E0D\u884C\u3002Later."_s},
        {"words after {why} take the reason's stop", u"Because {why} we stop."_s, u"it rained."_s,
         u"Because it rained we stop."_s},
        {"no {why} leaves the template", u"Nothing here."_s, u"Gone."_s, u"Nothing here."_s},
        {"an empty reason", refused, u""_s, u"Refused: "_s},
        {"an all-space reason", failed, u"   "_s, u"Did not get through (). Still ticked."_s},
    };
    for (const Case& c : joins) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joinReason(c.templ, c.reason), c.joined);
    }

    // A text key as the reason is read as its text first.
    EXPECT_EQ(lineWithReason(kEnglish, u"app.pub_state_failed"_s, u"app.pub_slow_down"_s),
              u"Did not get through. The website takes a few at a time. The rest stay ticked: press Publish again "
              "in ten minutes. Still ticked."_s);

    struct Alone
    {
        const char* name;
        QString reason;
        QString sentence;
    };
    // The reason is trimmed, its first letter made a capital, and a stop added unless it already
    // ends in one or in a question mark. The letter outside the BMP is a surrogate pair, so
    // upper-casing its first QChar alone would leave it unchanged. A blank reason gives an empty
    // text and not a lone stop.
    const Alone alone[] = {
        {"a site message gets a capital and a stop", u"this note is not one of yours"_s,
         u"This note is not one of yours."_s},
        {"a question keeps its ending", u"why?"_s, u"Why?"_s},
        {"a full stop stays one", u" done. "_s, u"Done."_s},
        {"a wide text gets a wide stop", u"\u4E0D\u884C"_s, u"\u4E0D\u884C\u3002"_s},
        {"a letter outside the BMP is capitalised whole", u"\U00010428bc"_s, u"\U00010400bc."_s},
        {"markup stays as typed", u"<b>no</b>"_s, u"<b>no</b>."_s},
        {"empty", u""_s, u""_s},
        {"all spaces", u"   "_s, u""_s},
    };
    for (const Alone& c : alone) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sentenceAlone(c.reason), c.sentence);
        // These reasons are not text keys, so the lookup gives them back and both functions must
        // agree.
        EXPECT_EQ(reasonAlone(kEnglish, c.reason), c.sentence);
    }
    // Here the reason is a key, so its English text is shown in place of the key.
    EXPECT_EQ(reasonAlone(kEnglish, u"app.no_community_site"_s), u"No community site is set."_s);
    EXPECT_EQ(notAcceptedLine(kEnglish, u"not a feedback note"_s),
              u"Not sent: the website did not accept it. Not a feedback note."_s);
    // Without a reason the line ends after its first sentence, with no trailing space.
    EXPECT_EQ(notAcceptedLine(kEnglish, {}), u"Not sent: the website did not accept it."_s);
}

TEST(NoteStatusWords, EveryStatusHasItsPredicatesLineAndIcon)
{
    struct Case
    {
        const char* status;
        bool ticked;
        bool tickable;
        bool deviceOnly;
        bool undoable;
        NoteGlyph glyph;
        const char* lineKey;
    };
    // Ticked and tickable differ: a refused or removed note can be ticked again but is not ticked
    // now. A failed note can be undone though it is no longer on the device only. "held" shares
    // the draft's icon and line but none of its four predicates.
    const Case cases[] = {
        {"draft", false, true, true, true, NoteGlyph::Phone, "app.pub_state_draft"},
        {"ready", true, true, true, true, NoteGlyph::Outbox, "app.pub_state_ready"},
        {"sent", false, false, false, false, NoteGlyph::ClockFace, "app.pub_state_sent"},
        {"published", false, false, false, false, NoteGlyph::Globe, "app.pub_state_published"},
        {"refused", false, true, false, false, NoteGlyph::NoEntry, "app.pub_state_refused"},
        {"failed", true, true, false, true, NoteGlyph::CloudOff, "app.pub_state_failed"},
        {"removed", false, true, false, false, NoteGlyph::EyeOff, "app.pub_state_removed"},
        {"held", false, false, false, false, NoteGlyph::Phone, "app.pub_state_draft"},
    };
    NoteWords words;
    // Gives back the key and ignores the arguments, so the test sees which line was chosen
    // whatever its wording.
    words.t = [](const QString& key, const TextArgs&) { return key; };
    // Needed for the failed row: without it that note would show the line about waiting for the
    // terms.
    words.termsAgreed = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const OutboxNote note = noteWith(QString::fromLatin1(c.status));
        EXPECT_EQ(note.status.ticked(), c.ticked);
        EXPECT_EQ(note.status.tickable(), c.tickable);
        EXPECT_EQ(noteOnDeviceOnly(note.status), c.deviceOnly);
        EXPECT_EQ(noteUndoable(note.status), c.undoable);
        EXPECT_EQ(noteStateIcon(note.status), c.glyph);
        EXPECT_EQ(noteStateLine(words, note), QString::fromLatin1(c.lineKey));
    }
}

TEST(NoteStatusWords, ASentNoteIsOverdueOnlyPastADay)
{
    const QDateTime sent(QDate(2026, 12, 1), QTime(8, 5), Qt::UTC);
    NoteWords words;
    words.t = kEnglish;
    words.termsAgreed = true;
    // Keeps the shown time at 08:05 in whatever time zone the test runs.
    words.timesInUtc = true;
    OutboxNote note = noteWith(u"sent"_s);
    note.sentAt = sent;
    // Exactly 24 hours still counts as waiting; one millisecond more, below, makes the note
    // overdue.
    words.now = sent.addSecs(24 * 3600);
    EXPECT_EQ(noteStateLine(words, note), u"Sent 2026-12-01 08:05. Waiting for the website to check it."_s);
    words.now = sent.addMSecs(24LL * 3600 * 1000 + 1);
    EXPECT_EQ(noteStateLine(words, note),
              u"Sent 2026-12-01 08:05. Not on the website after a day: it may have been declined."_s);
    // With no sent time the note cannot be overdue, though `now` is still past the day, and the
    // time in the line is left empty.
    note.sentAt.reset();
    EXPECT_EQ(noteStateLine(words, note), u"Sent . Waiting for the website to check it."_s);
}

TEST(NoteStatusWords, AFailedNoteWaitsForTheTermsWhateverItsReason)
{
    // `termsAgreed` is left at its default, which acts as not agreed, so the stored reason is
    // passed over at first.
    NoteWords words;
    words.t = kEnglish;
    const OutboxNote failed = noteWith(u"failed"_s, u"app.pub_offline"_s);
    EXPECT_EQ(noteStateLine(words, failed), english(u"app.pub_state_wait_terms"_s, {}));
    words.termsAgreed = true;
    EXPECT_EQ(noteStateLine(words, failed),
              u"Did not get through. The website could not be reached. Your ticks are kept. Still ticked."_s);
    // The reason has no stop of its own, so it stays behind the colon and is not made a sentence.
    EXPECT_EQ(noteStateLine(words, noteWith(u"refused"_s, u"too short"_s)), u"Refused: too short"_s);
}

TEST(NoteStatusWords, IdsAndSectionsHaveTheirShownNames)
{
    AuthorId id;
    id.label = u"Phone"_s;
    EXPECT_EQ(idLabel(kEnglish, id), u"Phone"_s);
    // The label is kept and the mark added to it, so a deleted ID can still be told from others.
    id.deleted = true;
    EXPECT_EQ(idLabel(kEnglish, id), u"Phone (deleted)"_s);
    // A section without a text of its own is shown by its name with spaces for underscores.
    EXPECT_EQ(sectionLabel(kEnglish, u"Some_New_Section"_s), u"Some New Section"_s);
    EXPECT_NE(sectionLabel(kEnglish, u"Discussion_/_Insights"_s), u"Discussion_/_Insights"_s);
}

} // namespace
