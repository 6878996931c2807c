#pragma once
// The card of one of the user's own notes (key "my-note-" + id): a tick while it may be ticked,
// else its state icon; its text and state lines; Send now while it has not reached the site;
// Share; Delete at once, with an undo for notes that never reached the site. Tapping it (or Enter)
// edits a note kept on this device only; Space ticks it; Delete deletes it.

#include <QFrame>
#include <QPointer>

#include "data/user/UserRecords.h"
#include "ui/notes/NoteSources.h"

class QCheckBox;

namespace qf {

class MyNoteCard : public QFrame
{
    Q_OBJECT

public:
    // `panel` is where the card's messages go and whose presence later steps check.
    MyNoteCard(const NoteSources& sources, const OutboxNote& note, QWidget* panel, QWidget* parent);

    const OutboxNote& note() const { return m_note; }
    // Deletes the note at once; an undoable one gets the undo message.
    void deleteNote();
    // The edit dialog for a note kept on the device only; nothing for other statuses.
    void edit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    NoteSources m_sources;
    OutboxNote m_note;
    QPointer<QWidget> m_panel;
    QCheckBox* m_tick = nullptr;
};

} // namespace qf
