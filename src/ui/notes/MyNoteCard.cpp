/*
 * Shows one of the user's notes with its state and lets it be ticked, sent, shared, edited or
 * deleted. The card works from a copy of the note taken when it was built, and what it offers
 * depends on that copy's status. Deleting and editing can outlive the card: a delete may remove
 * it, and the edit dialog answers later. Both therefore carry on with copies of the note and
 * sources, and look to the panel, where there is one, for a messenger.
 */
#include "ui/notes/MyNoteCard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "ui/notes/NoteActions.h"
#include "ui/notes/NotePlaces.h"
#include "ui/notes/NoteRows.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NoteState.h"
#include "ui/notes/NotesIcons.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/notices/DeletedUndo.h"
#include "ui/shell/openers/Openers.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kBriefMs = 4000;

} // namespace

MyNoteCard::MyNoteCard(const NoteSources& sources, const OutboxNote& note, QWidget* panel, QWidget* parent)
    : QFrame(parent), m_sources(sources), m_note(note), m_panel(panel)
{
    const QString id = QString::number(note.id);
    setObjectName(u"my-note-"_s + id);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(note.text);
    const ThemeColors& colors = colorsOf(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spacing::small, spacing::small, spacing::tiny, spacing::small);
    row->setSpacing(spacing::small);
    // Only a tickable note gets a check box; for the others m_tick is not set here, which the
    // Space key relies on.
    if (note.status.tickable()) {
        m_tick = noteTick(sources.notes, sources.texts, note, u"note-tick-"_s + id, this);
        row->addWidget(m_tick, 0, Qt::AlignTop);
    } else {
        QLabel* icon = noteStateIconLabel(note, colors.onSurfaceVariant, 20, this);
        icon->setObjectName(u"note-state-icon-"_s + id);
        row->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing::tiny);
    QLabel* text = plainLine(note.text, this);
    text->setObjectName(u"my-note-text-"_s + id);
    column->addWidget(text);
    QLabel* line = noteStateLabel(sources, note, this);
    line->setObjectName(u"my-note-state-"_s + id);
    column->addWidget(line);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(spacing::tiny);
    if (noteUndoable(note.status)) {
        QPushButton* send = flatButton(sources.texts.t(u"app.comm_send_now"_s), u"note-send-now-"_s + id, this);
        send->setIcon(notesIcon(NotesIcon::Send, colors.primary, 18));
        // Read once while building: going offline or online later doesn't change this button.
        send->setEnabled(!sources.fields.offline);
        connect(send, &QPushButton::clicked, this, [this, send] {
            // Switched off at the first press, so a second can't ask for the same send again.
            send->setEnabled(false);
            // The panel is preferred as the context because it can outlast the card; without one
            // the card stands in.
            sendNoteNow(m_panel ? m_panel.data() : this, m_sources.notes, m_sources.texts, m_note.id);
        });
        actions->addWidget(send);
    }
    QPushButton* share = flatButton(sources.texts.t(u"app.share"_s), u"note-share-"_s + id, this);
    share->setIcon(notesIcon(NotesIcon::Share, colors.primary, 18));
    connect(share, &QPushButton::clicked, this,
            [this] { m_sources.openers.shareNote(m_panel ? m_panel.data() : this, m_note); });
    actions->addWidget(share);
    actions->addStretch(1);
    column->addLayout(actions);
    row->addLayout(column, 1);
    auto* remove = new QToolButton(this);
    remove->setObjectName(u"note-delete-"_s + id);
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setIcon(notesIcon(NotesIcon::Delete, colors.onSurfaceVariant, 20));
    remove->setToolTip(sources.texts.t(u"app.delete"_s));
    remove->setAccessibleName(sources.texts.t(u"app.delete"_s));
    connect(remove, &QToolButton::clicked, this, &MyNoteCard::deleteNote);
    row->addWidget(remove, 0, Qt::AlignTop);
    // The hand cursor appears just for the notes that edit() will open.
    if (noteOnDeviceOnly(note.status))
        setCursor(Qt::PointingHandCursor);
}

void MyNoteCard::deleteNote()
{
    // Looked up before the delete: the card goes with the refresh it causes.
    Messenger* host = Messenger::of(m_panel ? m_panel.data() : this);
    const OutboxNote note = m_note;
    const NoteSources sources = m_sources;
    // Stays false if the delete doesn't run to its end, and then no undo is offered.
    bool deleted = false;
    guarded(u"delete note"_s, [&] {
        m_sources.notes.deleteNote(note.id);
        deleted = true;
    });
    // From here on only locals are used, as the card may be gone. A note that can't be undone is
    // deleted without a notice.
    if (!deleted || !noteUndoable(note.status))
        return;
    // Undo may be pressed long after the card is gone, so the handler owns the whole note and
    // restores it from that copy.
    showDeletedUndo(host, sources.texts.t(u"app.note_deleted"_s), sources.texts.t(u"app.undo"_s),
                    [sources, note] { sources.notes.restoreNote(note); });
}

void MyNoteCard::edit()
{
    if (!noteOnDeviceOnly(m_note.status))
        return;
    QPointer<QWidget> panel = m_panel;
    const NoteSources sources = m_sources;
    const OutboxNote note = m_note;
    // The answer handler doesn't capture the card, only a guarded panel pointer and copies.
    // Cancelling, a vanished panel or an unchanged text ends it without a write.
    askLongText(this, sources.texts.t(u"js.ci_edit"_s), sources.texts.t(u"app.save"_s),
                sources.texts.t(u"js.ci_cancel"_s), note.text, [panel, sources, note](std::optional<QString> typed) {
                    if (!typed || !panel)
                        return;
                    const QString text = typed->trimmed();
                    if (text == note.text)
                        return;
                    // Measured after trimming, so spaces don't help a short text through. The
                    // stored note stays as it was.
                    if (codePoints(text) < 2) {
                        if (Messenger* host = Messenger::of(panel))
                            host->say(sources.texts.t(u"app.note_too_short"_s), kBriefMs);
                        return;
                    }
                    bool written = false;
                    guarded(u"edit note"_s, [&] {
                        // The note may have been sent or deleted while the dialog was open, so its
                        // present state is read again; the copy's status could be out of date. The
                        // return leaves only the guarded block, with `written` still false.
                        const std::optional<OutboxNote> now = sources.notes.ownNote(note.id);
                        if (!now || !noteOnDeviceOnly(now->status))
                            return;
                        NoteChange change;
                        change.text = text;
                        sources.notes.updateNote(note.id, change);
                        written = true;
                    });
                    // Runs only after a completed write, so a refused or failed edit sets off
                    // nothing further.
                    if (written)
                        afterNoteSaved(panel, sources.notes, sources.texts, note.id);
                });
}

void MyNoteCard::paintEvent(QPaintEvent*)
{
    // Drawn here, not by a style sheet, so that the texts inside keep the theme's palette.
    const ThemeColors& colors = colorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = hasFocus();
    const double width = focused ? 2 : 1;
    p.setPen(QPen(focused ? colors.primary : colors.outlineVariant, width));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the frame moves in by half its width, 1 when focused and
    // 0.5 otherwise; the outer half would be clipped at the widget's edge without this.
    p.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), radius::box, radius::box);
}

void MyNoteCard::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    // The frame's colour and width depend on the focus, so a change needs a repaint.
    update();
}

void MyNoteCard::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    update();
}

void MyNoteCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // Letting go outside the card calls the click off. edit() itself turns away notes that can't
    // be changed.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        edit();
}

void MyNoteCard::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
        deleteNote();
        // Returns at once, since the delete may have taken the card with it.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        edit();
        return;
    case Qt::Key_Space:
        // Without a check box, Space goes on to the base class like any other key.
        if (m_tick) {
            m_tick->toggle();
            return;
        }
        break;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}

} // namespace qf
