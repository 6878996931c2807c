/*
 * Lays out the user's notes as rows under day headings, each opening its place in the reader.
 * setNotes is the way in: it sorts the notes, compares them with those last drawn and, if they
 * differ, clears the layout and builds everything again. Each row takes its label from placeLabel,
 * its status from noteStateLine and its target from draftPlace. Labels, colours and click targets
 * are fixed when a row is built, so a row is replaced, not updated.
 */
#include "ui/notes/publish/DraftsList.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/notes/CommunityIcons.h"
#include "ui/notes/CutLabel.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NoteState.h"
#include "ui/shell/LocalTime.h"
#include "ui/shell/Theme.h"
#include "ui/shell/text/TextDirection.h"
#include "ui/widgets/controls/ClearedLayout.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// A row that a click, Enter or Space opens.
class DraftRow : public QFrame
{
public:
    DraftRow(std::function<void()> open, QWidget* parent) : QFrame(parent), m_open(std::move(open))
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves, which the :hover rule in its
        // style sheet depends on.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release must fall inside the row, so a press that is dragged off it opens nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_open();
        QFrame::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            m_open();
            // Returning here keeps the key from the base class, which would pass it on to the
            // parent. Other keys do go on.
            return;
        }
        QFrame::keyPressEvent(event);
    }

private:
    std::function<void()> m_open;
};

QLabel* plain(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Note text is the user's own typing, so anything that looks like markup is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The row's hover sheet would otherwise give its labels the application's colours.
    QPalette own = label->palette();
    own.setColor(QPalette::WindowText, colorsOf(parent).onSurface);
    label->setPalette(own);
    return label;
}

} // namespace

// For a note stored at book 43, chapter 3, verse 16, level "book" gives 43 1:1, "chapter" gives 43
// 3:1, and any other level gives 43 3:16 unchanged.
Ref draftPlace(const OutboxNote& note)
{
    if (note.level == u"book"_s)
        return Ref{note.kjv.book, 1, 1};
    if (note.level == u"chapter"_s)
        return Ref{note.kjv.book, note.kjv.chapter, 1};
    return note.kjv;
}

DraftsList::DraftsList(const NoteSources& sources, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_rows(new QVBoxLayout(this))
{
    setObjectName(u"drafts-list"_s);
    m_rows->setContentsMargins(0, 0, 0, spacing::wide);
    m_rows->setSpacing(0);
}

// Book and chapter names come from the edition in the note's language, or from the main one when
// that is not available. Verse labels always use the main edition, with its own numbering.
QString DraftsList::placeLabel(const OutboxNote& note)
{
    Reading& reading = m_sources.reading;
    LangDb* edition = reading.edition(note.lang);
    if (!edition)
        edition = reading.lang();
    if (note.level == u"book"_s || note.level == u"chapter"_s) {
        const QString name = edition ? edition->names().value(note.kjv.book) : QString();
        return note.level == u"book"_s ? name : name + u' ' + QString::number(note.kjv.chapter);
    }
    LangDb* primary = reading.lang();
    if (!primary)
        return {};
    try {
        // The stored place uses King James numbers. The first unit covering it carries the number
        // this edition prints; when no unit covers it, the King James place is labelled instead.
        const QList<Unit> units = primary->covering(note.kjv);
        return primary->labels().refLabel(units.isEmpty() ? note.kjv : units.first().ref);
    } catch (const std::exception&) {
        // An edition that cannot be read names the verse by its King James numbers.
        return primary->labels().refLabel(note.kjv);
    }
}

void DraftsList::setNotes(QList<OutboxNote> notes)
{
    // Sorting comes before the comparison because m_notes is kept sorted. A stable sort leaves
    // notes of equal time in the order given, so the same input does not cause a redraw.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const OutboxNote& a, const OutboxNote& b) { return a.time > b.time; });
    // m_drawn tells a list never drawn from one drawn empty, since m_notes is empty in both cases.
    if (m_drawn && notes == m_notes)
        return;
    m_drawn = true;
    m_notes = std::move(notes);
    clearLaidOutWidgets(m_rows);
    const ThemeColors& colors = colorsOf(this);
    // Unset means no row yet, which differs from an empty day. Days "A", "A", "B" give headings
    // before the first and third notes, and a first note without a day still gets the undated
    // heading.
    std::optional<QString> before;
    for (const OutboxNote& note : std::as_const(m_notes)) {
        const QString day = localDay(shownTime(note.time, m_sources.fields.timesInUtc));
        if (!before || *before != day) {
            auto* heading = plain(day.isEmpty() ? m_sources.texts.t(u"app.undated"_s) : day, this);
            heading->setObjectName(u"drafts-day-"_s + day);
            QFont big = heading->font();
            big.setPointSizeF(big.pointSizeF() * 1.15);
            big.setBold(true);
            heading->setFont(big);
            QPalette p = heading->palette();
            p.setColor(QPalette::WindowText, colors.primary);
            heading->setPalette(p);
            heading->setContentsMargins(spacing::page, spacing::page, spacing::page, spacing::small);
            m_rows->addWidget(heading);
            // A child created under a parent that is already visible stays hidden until it is
            // shown.
            heading->show();
        }
        before = day;
        QWidget* made = row(note, this);
        m_rows->addWidget(made);
        made->show();
    }
    m_rows->addStretch(1);
}

QWidget* DraftsList::row(const OutboxNote& note, QWidget* parent)
{
    const ThemeColors& colors = colorsOf(parent);
    const QString id = QString::number(note.id);
    Reading& reading = m_sources.reading;
    const Ref place = draftPlace(note);
    // The row can outlive the note it was made from, so the lambda holds copies of the place and
    // language. Reading is held by reference and must outlive the rows.
    const QString lang = note.lang;
    auto* row = new DraftRow([&reading, place, lang] { reading.openKjv(place, std::nullopt, lang); }, parent);
    row->setObjectName(u"draft-"_s + id);
    // The rule names this row because QLabel is a QFrame too; a bare QFrame selector would also
    // match the labels inside.
    row->setStyleSheet(u"QFrame#%1:hover, QFrame#%1:focus { background: %2; }"_s.arg(
        row->objectName(), colors.surfaceContainerHighest.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::small);
    column->setSpacing(spacing::tiny);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    auto* label = plain(placeLabel(note), row);
    label->setObjectName(u"draft-place-"_s + id);
    label->setWordWrap(false);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    top->addWidget(label);
    top->addSpacing(spacing::small);
    auto* icon = new QLabel(row);
    icon->setPixmap(communityIcon(CommunityIcon::EditNote, colors.onSurfaceVariant, 16).pixmap(16, 16));
    top->addWidget(icon);
    top->addSpacing(spacing::tiny);
    auto* status = new CutLabel(noteStateLine(m_sources, note), 1, row);
    status->setObjectName(u"draft-state-"_s + id);
    QFont small = status->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    status->setFont(small);
    QPalette muted = status->palette();
    muted.setColor(QPalette::WindowText, colors.onSurfaceVariant);
    status->setPalette(muted);
    top->addWidget(status, 1);
    column->addLayout(top);
    auto* text = plain(note.text, row);
    text->setObjectName(u"draft-text-"_s + id);
    // Direction follows the note's own text, not the interface, and AlignLeading then puts
    // right-to-left text on the right.
    text->setLayoutDirection(dirOf(note.text));
    text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    column->addWidget(text);
    // Clicks on a label must reach the row beneath it. This runs last because it only finds labels
    // that already exist.
    for (QLabel* child : row->findChildren<QLabel*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

} // namespace qf
