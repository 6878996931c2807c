/*
 * Resolves the edition, the book's slug and the chapter's units once, then builds all three tabs
 * from them in the constructor. The first two tabs differ only in the arguments filled for their
 * notes panel. The third is a list of buttons made from comment counts taken at that moment, each
 * opening its verse page. Pools and own notes go by King James chapters, while the page path, the
 * tab title and the verse rows keep the edition's numbering.
 */
#include "ui/notes/PlaceNotesScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "state/reading/Reading.h"
#include "ui/notes/NotePlaces.h"
#include "ui/notes/NoteRows.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NoteState.h"
#include "ui/notes/NotesIcons.h"
#include "ui/notes/NotesPanel.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/text/LangFonts.h"
#include "ui/widgets/fit/ReadingWidth.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// About two lines of a narrow window; the label shows at most two lines of it.
constexpr int kVerseLineCut = 160;

// Wraps content in a margin holder, limits it with ReadingWidth and puts that in a scroll area.
// The content is reparented to the holder, so callers may pass a widget without a parent. The
// resizable setting lets the inside follow the viewport's width, so long texts wrap, and the
// stretch at the end keeps short content at the top.
QWidget* scrolled(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(spacing::page, spacing::page, spacing::page, spacing::page);
    content->setParent(holder);
    column->addWidget(content);
    column->addStretch(1);
    scroll->setWidget(new ReadingWidth(holder));
    return scroll;
}

} // namespace

PlaceNotesScreen::PlaceNotesScreen(const NoteSources& sources, const QString& lang, int book, int chapter,
                                   QWidget* parent)
    : QWidget(parent), m_tabs(new QTabWidget(this))
{
    setObjectName(u"place-notes"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new PageBar(sources.texts, sources.texts.t(u"app.notes"_s), this));
    column->addWidget(m_tabs, 1);
    m_tabs->setObjectName(u"place-notes-tabs"_s);

    // The edition asked for may not be open; the one being read stands in. Both can be missing,
    // and then the code stays as given, the book name is empty and no units are read.
    LangDb* db = sources.databases.lang(lang);
    if (!db)
        db = sources.reading.lang();
    const QString edition = db ? db->lang() : lang;
    const std::optional<QString> slug = sources.reading.slugOf(book);
    const bool known = slug && !slug->isEmpty();
    const QString bookName = db ? db->names().value(book) : QString();
    QList<Unit> units;
    if (db)
        guarded(u"place notes"_s, [&] { units = db->chapter(book, chapter); });
    QList<QList<Ref>> unitsKjv;
    for (const Unit& unit : units)
        unitsKjv.append(unit.kjv);
    // One chapter of the edition can cover verses of several King James chapters. The list must
    // hold at least one entry, as its first one becomes the place of new notes below.
    const QList<int> kjvChapters = kjvChaptersOf(unitsKjv, chapter);
    const TextLookup t = textsOf(sources.texts);
    // The lambdas outlive this constructor, so they capture a copy and not the parameter. The copy
    // still refers to the same services, which have to outlive the screen.
    const NoteSources s = sources;
    auto openPublish = [s](QWidget* context) { s.openers.openPublishScreen(context); };

    NotesPanelArgs chapterArgs;
    chapterArgs.lang = edition;
    chapterArgs.level = u"chapter"_s;
    // Without a known slug the panel gets no pools and no page, but the user's own notes still
    // appear, since they are looked up by book number.
    if (known) {
        chapterArgs.pools = chapterPools(*slug, kjvChapters);
        chapterArgs.page = placePagePath(edition, *slug, chapter);
    }
    // Labels are needed only when pools of different chapters stand together: units reaching into
    // chapters 9 and 10 give two entries and so label lines, a single chapter gives none.
    if (kjvChapters.size() >= 2)
        chapterArgs.poolLabel = [t, bookName](const Pool& pool) { return poolLine(t, bookName, pool); };
    // Verse 0 stands for the chapter as a whole; the book tab below uses 0 for both chapter and
    // verse.
    chapterArgs.place = Ref{book, kjvChapters.first(), 0};
    // Runs each time the panel asks, so it reads the notes as they are then, in the order of the
    // King James chapters.
    chapterArgs.notes = [s, book, kjvChapters] {
        QList<OutboxNote> notes;
        for (const int kjvChapter : kjvChapters)
            notes += s.notes.ownNotesAt(u"chapter"_s, book, kjvChapter);
        return notes;
    };
    m_tabs->addTab(scrolled(new NotesPanel(sources, std::move(chapterArgs), openPublish, nullptr), m_tabs),
                   bookName + u' ' + QString::number(chapter));

    NotesPanelArgs bookArgs;
    bookArgs.lang = edition;
    bookArgs.level = u"book"_s;
    if (known) {
        bookArgs.pools = bookPools(*slug);
        bookArgs.page = placePagePath(edition, *slug);
    }
    bookArgs.place = Ref{book, 0, 0};
    bookArgs.notes = [s, book] { return s.notes.ownNotesAt(u"book"_s, book, 0); };
    m_tabs->addTab(scrolled(new NotesPanel(sources, std::move(bookArgs), openPublish, nullptr), m_tabs), bookName);

    // The chapter's verses that have comments.
    auto* verses = new QWidget;
    verses->setObjectName(u"place-notes-verses"_s);
    auto* list = new QVBoxLayout(verses);
    list->setContentsMargins(0, 0, 0, 0);
    // Counts the rows made, so the line for an empty list appears both when no edition is open and
    // when no unit has comments.
    int kept = 0;
    if (db) {
        for (const Unit& unit : units) {
            int count = 0;
            // The count starts at 0 for each unit and is set by the last statement here, so a unit
            // whose pool can't be read is passed over without stopping the others.
            guarded(u"place notes count"_s, [&] {
                QList<Ref> pooled;
                for (const PlaceText& place : db->pool(unit))
                    pooled.append(place.first);
                count = sources.notes.commentCount(unit, edition, pooled.isEmpty() ? unit.kjv : pooled);
            });
            if (count <= 0)
                continue;
            ++kept;
            auto* row = new QPushButton(verses);
            row->setObjectName(u"place-notes-verse-"_s + QString::number(unit.ref.verse));
            row->setFlat(true);
            row->setCursor(Qt::PointingHandCursor);
            // The button has no text of its own, only labels inside it, so a screen reader needs
            // the name set here.
            row->setAccessibleName(db->labels().refLabel(unit.ref));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(spacing::small, spacing::small, spacing::small, spacing::small);
            line->setSpacing(spacing::medium);
            auto* icon = new QLabel(row);
            icon->setPixmap(notesIcon(NotesIcon::Discussion, colorsOf(this).onSurfaceVariant, 22).pixmap(22, 22));
            line->addWidget(icon, 0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            QLabel* title = plainLine(db->labels().refLabel(unit.ref), row);
            title->setWordWrap(false);
            texts->addWidget(title);
            // Runs of white space and line breaks become single spaces before the length is
            // measured. A text of 161 characters is cut to 160, and the trim keeps a space from
            // standing before the ellipsis; one of exactly 160 stays whole.
            QString plain = plainText(unit.text).simplified();
            if (plain.size() > kVerseLineCut)
                plain = plain.left(kVerseLineCut).trimmed() + u"…"_s;
            QLabel* text = plainLine(plain, row, true);
            // The edition's font has to be set before the height limit below, which is worked out
            // from the label's font metrics. With the order reversed, a taller script would be cut
            // off.
            if (const std::optional<LangTextStyle> style =
                    langTextStyle(sources.fields.primary, sources.fonts.fontLangs(), edition)) {
                QFont font = text->font();
                font.setFamilies(style->families);
                text->setFont(font);
                text->setLocale(style->locale);
            }
            // Two lines at most.
            text->setMaximumHeight(2 * text->fontMetrics().lineSpacing() + 2);
            texts->addWidget(text);
            line->addLayout(texts, 1);
            QLabel* counted = plainLine(u"\U0001F4AC"_s + QString::number(count), row);
            counted->setWordWrap(false);
            line->addWidget(counted, 0, Qt::AlignVCenter);
            // The labels cover most of the button and would otherwise take the mouse events;
            // passing them through lets a click anywhere on the row reach it.
            for (QLabel* label : row->findChildren<QLabel*>())
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A push button takes its size hint from its own text and icon, not from a layout
            // inside it, so without this the row would be too low for its labels.
            row->setMinimumHeight(line->sizeHint().height());
            // Copied because the loop variable refers into a list that is gone when the
            // constructor returns, long before a click.
            const Unit shown = unit;
            const QString code = edition;
            connect(row, &QPushButton::clicked, this,
                    [this, openers = &sources.openers, code, shown] { openers->openVersePage(this, code, shown); });
            list->addWidget(row);
        }
    }
    if (kept == 0) {
        auto* none = new QLabel(sources.texts.t(u"app.no_verse_comments"_s), verses);
        none->setObjectName(u"place-notes-no-verses"_s);
        none->setTextFormat(Qt::PlainText);
        none->setAlignment(Qt::AlignCenter);
        list->addWidget(none);
    }
    m_tabs->addTab(scrolled(verses, m_tabs), sources.texts.t(u"app.verses_with_comments"_s));
}

} // namespace qf
