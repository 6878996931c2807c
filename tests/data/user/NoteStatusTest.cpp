/*
 * Drives stored note statuses through NoteStatus::fromText and checks what comes back: the value,
 * the text and the two flags. A second test covers equality and the default-constructed status.
 */
#include "data/user/NoteStatus.h"

#include <gtest/gtest.h>

using namespace qf;

TEST(NoteStatus, StoredTextsReadBackAsTheyStand)
{
    struct Case
    {
        const char* text;
        NoteStatus::Value value;
        bool ticked;
        bool sentOnce;
    };
    // Matching is exact: "Sent" with a capital and "ready " with a trailing space land in Other
    // with both flags false. Their text must still come back unchanged, so an unknown status isn't
    // lost or normalised when read.
    const Case cases[] = {
        {"draft", NoteStatus::Draft, false, false},    {"ready", NoteStatus::Ready, true, false},
        {"failed", NoteStatus::Failed, true, false},   {"refused", NoteStatus::Refused, false, false},
        {"sent", NoteStatus::Sent, false, true},       {"published", NoteStatus::Published, false, true},
        {"removed", NoteStatus::Removed, false, true}, {"held", NoteStatus::Other, false, false},
        {"Sent", NoteStatus::Other, false, false},     {"ready ", NoteStatus::Other, false, false},
        {"", NoteStatus::Other, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const NoteStatus status = NoteStatus::fromText(QString::fromUtf8(c.text));
        EXPECT_EQ(status.value(), c.value);
        EXPECT_EQ(status.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(status.ticked(), c.ticked);
        EXPECT_EQ(status.sentOnce(), c.sentOnce);
    }
}

TEST(NoteStatus, OtherStatusesDifferByTheirText)
{
    EXPECT_EQ(NoteStatus::fromText(QStringLiteral("held")), NoteStatus::fromText(QStringLiteral("held")));
    // Both sides have the value Other, so equality has to compare the text as well.
    EXPECT_NE(NoteStatus::fromText(QStringLiteral("held")), NoteStatus::fromText(QStringLiteral("lost")));
    EXPECT_EQ(NoteStatus(), NoteStatus::Draft) << "the column's default";
}
