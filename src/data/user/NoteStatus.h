#pragma once
// A note's publishing state. Stored as its text ("draft", "ready", ...); a text outside the known
// set (from another version's backup, say) reads as Other and keeps that text, so writing the note
// back changes nothing.
#include <QString>

namespace qf {

class NoteStatus
{
public:
    enum Value
    {
        Draft,
        Ready,
        Failed,
        Refused,
        Sent,
        Published,
        Removed,
        Other,
    };

    NoteStatus() = default;
    // Other needs its text: use fromText for it.
    NoteStatus(Value value);

    // The status a stored text names; Other, holding the text, for any text outside the set.
    static NoteStatus fromText(const QString& text);
    // The text as stored: the known status's own, or Other's text unchanged.
    QString text() const;
    Value value() const { return m_value; }

    // Ticked for publishing: "ready" and "failed".
    bool ticked() const;
    // May be ticked or unticked by the user: "draft", "ready", "refused", "failed" and "removed";
    // never an Other text, whose meaning this version does not know.
    bool tickable() const;
    // Accepted by the site at least once: "sent", "published" and "removed".
    bool sentOnce() const;

    friend bool operator==(const NoteStatus&, const NoteStatus&) = default;

private:
    Value m_value = Draft;
    QString m_other; // the stored text of Other; empty for every known status
};

} // namespace qf
