#pragma once
// The Drafts view of the comments page: every note of the outbox whatever its status, newest
// first under day headings, each with its place, its state line and its text. A row (key "draft-"
// + note id) takes the focus with Tab and opens its place with Enter or a click.

#include <functional>

#include <QList>
#include <QWidget>

#include "data/user/UserRecords.h"
#include "ui/notes/NoteSources.h"

class QVBoxLayout;

namespace qf {

// The place a note opens: chapter 1 verse 1 of a book, verse 1 of a chapter, the note's verse.
Ref draftPlace(const OutboxNote& note);

class DraftsList : public QWidget
{
    Q_OBJECT

public:
    explicit DraftsList(const NoteSources& sources, QWidget* parent = nullptr);

    // Shows the notes (sorted here); the rows stay when the notes are the same.
    void setNotes(QList<OutboxNote> notes);
    int rows() const { return static_cast<int>(m_notes.size()); }

private:
    QWidget* row(const OutboxNote& note, QWidget* parent);
    QString placeLabel(const OutboxNote& note);

    NoteSources m_sources;
    QVBoxLayout* m_rows;
    QList<OutboxNote> m_notes;
    bool m_drawn = false;
};

} // namespace qf
