/*
 * Checks the search through a reader's own notes and the place shown and opened for each note.
 * Matching works on a plain list of notes, so those tests need no database; the labels need an
 * edition for its book names.
 */
#include "state/search/NoteMatch.h"

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// The defaults make a verse note on John 3:16, so the matching tests give just an id and a text.
OutboxNote note(qint64 id, const QString& text, Ref kjv = {43, 3, 16}, const QString& level = u"verse"_s)
{
    OutboxNote n;
    n.id = id;
    n.text = text;
    n.kjv = kjv;
    n.level = level;
    return n;
}

// Keeps the order of the notes, so comparing ids checks their order too.
QList<qint64> idsOf(const QList<OutboxNote>& notes)
{
    QList<qint64> ids;
    for (const OutboxNote& n : notes)
        ids.append(n.id);
    return ids;
}

TEST(NoteMatch, FoldsAccentsPointsAndCaseAndHonoursMinusWords)
{
    const QList<OutboxNote> notes = {
        note(1, u"FAITH without works"_s), note(2, u"Faith alone"_s),           note(3, u"Naïve hope and love"_s),
        note(4, u"שָׁלוֹם to all"_s),         note(5, u"love is patient; hope"_s),
    };
    // All plain words must occur, in any order and not as a phrase: the quoted hope love finds
    // note 3 and also note 5, where love comes first. A minus word only takes away from what the
    // others found, so note 1 drops out of faith -works, and -works alone has nothing to take
    // from.
    struct Case
    {
        const char* name;
        QString query;
        QList<qint64> ids;
    } cases[] = {
        {"minus word excludes", u"faith -works"_s, {2}}, {"minus alone finds nothing", u"-works"_s, {}},
        {"lone minus ignored", u"faith -"_s, {1, 2}},    {"quoted words match apart", u"\"hope love\""_s, {3, 5}},
        {"accents fold both ways", u"naive"_s, {3}},     {"accented query", u"naïve"_s, {3}},
        {"hebrew points fold", u"שלום"_s, {4}},          {"empty query", u"   "_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(notesMatching(notes, c.query)), c.ids);
    }
}

TEST(NoteMatch, KeepsTheFirstTwentyInTheGivenOrder)
{
    QList<OutboxNote> notes;
    for (qint64 id = 30; id >= 1; --id) // newest first, as the store gives them
        notes.append(note(id, u"grace "_s + QString::number(id)));
    const QList<qint64> ids = idsOf(notesMatching(notes, u"grace"_s));
    ASSERT_EQ(ids.size(), 20);
    // The ids run from 30 down to 1, so the first twenty are 30 to 11; the result is cut off, not
    // sorted again.
    EXPECT_EQ(ids.front(), 30);
    EXPECT_EQ(ids.back(), 11);
}

TEST(NoteMatch, PlaceLabelsAndTargetsByLevel)
{
    test::TempDir dir;
    LangDb english(u"en"_s, SqlDatabase::openReadOnly(test::buildEnglishEdition(dir.path())));
    const QString john = english.names().value(43);
    // The level decides how much is written: a book note shows the name alone and a chapter note
    // leaves the verse off, so their zeros do not appear.
    EXPECT_EQ(myNotePlace(english, note(1, {}, {43, 0, 0}, u"book"_s)), john);
    EXPECT_EQ(myNotePlace(english, note(1, {}, {43, 3, 0}, u"chapter"_s)), john + u" 3"_s);
    EXPECT_EQ(myNotePlace(english, note(1, {}, {43, 21, 25})), john + u" 21:25"_s); // no unit holds it
    // The edition has no name for book 99, so its number takes the name's place.
    EXPECT_EQ(myNotePlace(english, note(1, {}, {99, 1, 1})), u"99 1:1"_s);
    // The zeros of book and chapter notes become 1, so the target is a verse that can be opened.
    EXPECT_EQ(myNoteTarget(note(1, {}, {43, 0, 0}, u"book"_s)), (Ref{43, 1, 1}));
    EXPECT_EQ(myNoteTarget(note(1, {}, {43, 3, 0}, u"chapter"_s)), (Ref{43, 3, 1}));
    EXPECT_EQ(myNoteTarget(note(1, {}, {43, 3, 16})), (Ref{43, 3, 16}));
}

} // namespace
} // namespace qf
