/*
 * Shows the comments on one place and the user's own notes there, with an editor that adds a note.
 * Signals from the notes and the settings lead to refreshLists, where gather takes a snapshot with
 * a signature; only a changed signature lets fillLists rebuild the rows, some at once and the rest
 * through addLaterRows. Saving and refreshing change the notes facet and come back to
 * refreshLists. Code that needs a redraw regardless clears m_shownSignature first. The editor's
 * draft is read on construction and stored on destruction, so the notes facet must outlive the
 * panel.
 */
#include "ui/notes/NotesPanel.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "state/notes/ShownComments.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/notes/BusyCircle.h"
#include "ui/notes/CappedTextEdit.h"
#include "ui/notes/MyNoteCard.h"
#include "ui/notes/NoteActions.h"
#include "ui/notes/NotePlaces.h"
#include "ui/notes/NoteRows.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NoteState.h"
#include "ui/notes/NotesIcons.h"
#include "ui/notes/comments/CommentCard.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/verse/VerseChips.h"
#include "ui/widgets/controls/WheelGuard.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kEditorCap = 3000;
// Rows made with the panel; the rest follow in turns of the event loop. A panel under the other
// sections of a page is out of sight when it opens, so all of its first rows follow the first
// paint; later fills keep the first ones at once, so that nothing in sight blinks.
constexpr int kRowsAtOnce = 12;
constexpr int kRowsPerTurn = 16;
constexpr int kBriefMs = 4000;
// A section's name, not its label: sectionInEffect compares it with the names from sectionsFor, so
// it must match them character for character.
const QString kDiscussion = u"Discussion_/_Insights"_s;

QLabel* mutedLine(const QString& text, QWidget* parent)
{
    return plainLine(text, parent, true, true);
}

// A combo box without a frame whose items are cut with an ellipsis to the box's
// width.
void plainChoice(QComboBox* box)
{
    // Scrolling the page past it never picks another choice.
    wheelOnlyWhenFocused(box);
    box->setFrame(false);
    // The width hint comes from the minimum length below, not from the longest item, so a long
    // label cannot widen the panel.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setCursor(Qt::PointingHandCursor);
}

} // namespace

// What the lists show, gathered before anything is drawn, and its fingerprint.
struct NotesPanel::Shown
{
    struct PoolRows
    {
        Pool pool;
        QString label;
        QList<Comment> comments; // hidden ones left out
    };
    struct SectionRows
    {
        QString title;
        QList<PoolRows> pools;
    };
    QList<SectionRows> sections;
    QList<OutboxNote> mine;
    bool anyComment = false; // a title or a row
    bool showOthers = true;
    // Set by any own note that was sent once, even one left out of mine; it keeps the refresh
    // control in reach while others' notes are off.
    bool ownSent = false;
    // A change that does not show up in this text brings no redraw, so whatever a row newly
    // depends on has to be added to it in gather.
    QString signature;
};

// Members are initialised in the order the class declares them, so m_args must come before
// m_draftKey, which reads it after the move, and m_comments and m_mine before the layouts built on
// them.
NotesPanel::NotesPanel(const NoteSources& sources, NotesPanelArgs args, OpenPublish openPublish, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_args(std::move(args)), m_openPublish(std::move(openPublish)),
      m_draftKey(noteDraftKey(m_args.lang, m_args.level, m_args.place)), m_others(new QLabel(this)),
      m_refresh(new QToolButton(this)), m_busy(new BusyCircle(this)), m_comments(new QWidget(this)),
      m_commentsColumn(new QVBoxLayout(m_comments)), m_editor(new CappedTextEdit(kEditorCap, 3, 8, this)),
      m_target(new QComboBox(this)), m_section(new QComboBox(this)), m_save(new QPushButton(this)),
      m_mine(new QWidget(this)), m_mineColumn(new QVBoxLayout(m_mine))
{
    setObjectName(u"notes-panel"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing::small);

    auto* top = new QHBoxLayout;
    m_others->setObjectName(u"notes-others-line"_s);
    m_others->setTextFormat(Qt::PlainText);
    m_others->setWordWrap(true);
    top->addWidget(m_others, 1);
    m_refresh->setObjectName(u"notes-refresh"_s);
    m_refresh->setAutoRaise(true);
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setToolTip(sources.texts.t(u"app.refresh_comments"_s));
    m_refresh->setAccessibleName(sources.texts.t(u"app.refresh_comments"_s));
    connect(m_refresh, &QToolButton::clicked, this, &NotesPanel::refresh);
    top->addWidget(m_refresh);
    m_busy->setObjectName(u"notes-refresh-busy"_s);
    m_busy->hide();
    top->addWidget(m_busy);
    column->addLayout(top);

    m_commentsColumn->setContentsMargins(0, 0, 0, 0);
    m_commentsColumn->setSpacing(spacing::small);
    column->addWidget(m_comments);
    column->addSpacing(spacing::small);

    m_editor->setObjectName(u"note-editor"_s);
    m_editor->setPlaceholderText(
        sources.texts.t(m_args.level == u"verse"_s ? u"app.note_hint"_s : u"app.note_hint_place"_s));
    m_editor->counter()->hide();
    m_editor->setTabChangesFocus(true);
    connect(m_editor, &CappedTextEdit::submitted, this, &NotesPanel::save);
    if (const std::optional<QString> draft = sources.notes.noteDraft(m_draftKey))
        m_editor->setPlainText(*draft);
    column->addWidget(m_editor);

    m_target->setObjectName(u"note-kjv-target"_s);
    plainChoice(m_target);
    for (const auto& [ref, label] : m_args.targets)
        m_target->addItem(label);
    // The activated signal comes from the user's choice only, so the setCurrentIndex calls here
    // never count as one and m_chosenTarget stays unset until then.
    connect(m_target, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_args.targets.size())
            m_chosenTarget = m_args.targets.at(index).first;
    });
    // The choice appears only when the place itself is among the targets. Otherwise the box stays
    // hidden and targetInEffect gives the place.
    const bool targetChoice = std::any_of(m_args.targets.begin(), m_args.targets.end(),
                                          [this](const auto& target) { return target.first == m_args.place; });
    m_target->setMinimumContentsLength(12);
    m_target->setVisible(targetChoice);
    if (targetChoice)
        for (int i = 0; i < m_args.targets.size(); ++i)
            if (m_args.targets.at(i).first == m_args.place)
                m_target->setCurrentIndex(i);
    column->addWidget(m_target);

    auto* saveRow = new QHBoxLayout;
    m_section->setObjectName(u"note-section"_s);
    plainChoice(m_section);
    const QList<Section> sections = sectionsFor(m_args.level);
    const TextLookup t = textsOf(sources.texts);
    // The label is for show; the untranslated name travels as item data, and that is what a choice
    // stores and a saved note carries.
    for (const Section& section : sections)
        m_section->addItem(sectionLabel(t, section.name), section.name);
    // findData gives -1 for a name that is not listed; the first item is taken then.
    m_section->setCurrentIndex(std::max(0, m_section->findData(sectionInEffect())));
    m_section->setVisible(sections.size() >= 2);
    connect(m_section, &QComboBox::activated, this,
            [this](int index) { m_chosenSection = m_section->itemData(index).toString(); });
    saveRow->addWidget(m_section, 1);
    m_save->setObjectName(u"note-save"_s);
    m_save->setText(sources.texts.t(u"app.save"_s));
    // In a dialog an auto-default button could be pressed by Enter in another field.
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &NotesPanel::save);
    saveRow->addWidget(m_save);
    column->addLayout(saveRow);

    m_mineColumn->setContentsMargins(0, spacing::small, 0, 0);
    m_mineColumn->setSpacing(spacing::small);
    column->addWidget(m_mine);
    if (!m_args.embedded)
        column->addStretch(1);

    restyle();
    // The cards continue this chain after the save button, by way of m_lastInTabs.
    setTabOrder(m_editor, m_target);
    setTabOrder(m_target, m_section);
    setTabOrder(m_section, m_save);
    // Only what the lists show; an unchanged gather redraws nothing.
    connect(&sources.notes, &Notes::notesChanged, this, &NotesPanel::refreshLists);
    connect(&sources.notes, &Notes::commentsChanged, this, &NotesPanel::refreshLists);
    connect(&sources.notes, &Notes::signatureIdsChanged, this, &NotesPanel::refreshLists);
    connect(&sources.settings, &Settings::settingChanged, this, &NotesPanel::refreshLists);
    refreshLists();
    QPointer<NotesPanel> self(this);
    // The panel is not yet shown while it is being built, so visibility is asked one turn later; a
    // panel still out of sight by then pulls nothing.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible())
            self->m_sources.notes.pullNotesOnFirstOpen(self->m_args.lang);
    });
}

void NotesPanel::restyle()
{
    const ThemeColors& colors = colorsOf(this);
    QPalette muted = m_others->palette();
    muted.setColor(QPalette::WindowText, colors.outline);
    m_others->setPalette(muted);
    m_refresh->setIcon(notesIcon(NotesIcon::Refresh, colors.primary, 20));
    fillButton(m_save);
}

void NotesPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The cards take the colours again.
    afterPaletteChange(this, event, [this] {
        restyle();
        // The signature holds only the surface colour, so two palettes that share it would compare
        // equal and the rows would keep their old colours.
        m_shownSignature.clear();
        refreshLists();
    });
}

NotesPanel::~NotesPanel()
{
    // The editor is a child and is deleted only after this body, so its text can still be read.
    // After a save the editor is empty, and so is the draft stored here.
    m_sources.notes.keepNoteDraft(m_draftKey, m_editor->text());
}

// Gives the code under which comments are gathered and notes saved. It falls back as noteEdition
// does, but ends with the requested language instead of null when no edition is open.
QString NotesPanel::editionLang() const
{
    if (m_sources.databases.lang(m_args.lang))
        return m_args.lang;
    if (LangDb* primary = m_sources.reading.lang())
        return primary->lang();
    return m_args.lang;
}

// The user's choice wins while the level still offers it, then the discussion section, then the
// first one; a level without sections gives an empty name.
QString NotesPanel::sectionInEffect() const
{
    const QList<Section> sections = sectionsFor(m_args.level);
    auto has = [&sections](const QString& name) {
        return std::any_of(sections.begin(), sections.end(), [&](const Section& s) { return s.name == name; });
    };
    if (m_chosenSection && has(*m_chosenSection))
        return *m_chosenSection;
    if (has(kDiscussion))
        return kDiscussion;
    return sections.isEmpty() ? QString() : sections.first().name;
}

// A chosen target counts only while it is still in the list; otherwise the note goes to the
// panel's own place.
Ref NotesPanel::targetInEffect() const
{
    if (m_chosenTarget) {
        for (const auto& target : m_args.targets)
            if (target.first == *m_chosenTarget)
                return *m_chosenTarget;
    }
    return m_args.place;
}

NotesPanel::Shown NotesPanel::gather() const
{
    Shown shown;
    const QString lang = editionLang();
    QString& sig = shown.signature;
    // Only the pools of the sections this level shows.
    QList<Pool> asked;
    // Sections form the outer loop, so the pools are asked for in the order the sections are
    // shown.
    for (const Section& section : sectionsFor(m_args.level))
        for (const Pool& pool : m_args.pools)
            if (pool.section == section.name)
                asked.append(pool);
    const ShownComments cached = m_sources.notes.commentsIn(lang, asked);
    const QSet<QString>& shownHashes = cached.cachedHashes;
    shown.showOthers = cached.showOthers;
    const TextLookup t = textsOf(m_sources.texts);
    for (const Section& section : sectionsFor(m_args.level)) {
        Shown::SectionRows rows;
        rows.title = sectionLabel(t, section.name);
        for (const ShownComments::InPool& in : cached.pools) {
            if (in.pool.section != section.name)
                continue;
            Shown::PoolRows poolRows;
            poolRows.pool = in.pool;
            poolRows.label = m_args.poolLabel ? m_args.poolLabel(in.pool) : QString();
            for (const ShownComments::Entry& entry : in.entries) {
                const Comment& comment = entry.comment;
                poolRows.comments.append(comment);
                sig += comment.hash + u'|' + comment.author + u'|' + QString::number(comment.parts.size()) +
                       entry.pendingOp + (entry.mine ? u"m"_s : u""_s);
            }
            rows.pools.append(poolRows);
        }
        // A pool without entries still counts here, so its section keeps its title and the "no
        // content" line stays away.
        if (!rows.pools.isEmpty()) {
            shown.anyComment = true;
            sig += u"#"_s + section.name;
            shown.sections.append(rows);
        }
    }
    const QList<OutboxNote> notes = m_args.notes ? m_args.notes() : QList<OutboxNote>();
    for (const OutboxNote& note : notes) {
        // This comes before the skip below, so a published note that is left out of the list still
        // counts as sent.
        if (note.status.sentOnce())
            shown.ownSent = true;
        // The cached comments already hold this note, so listing it here too would show it twice.
        if (note.status.value() == NoteStatus::Published && shownHashes.contains(note.entryHash))
            continue;
        shown.mine.append(note);
        sig += u"n"_s + QString::number(note.id) + note.status.text() + note.text + note.server + note.keyFp +
               (note.sentAt ? note.sentAt->toString(Qt::ISODateWithMs) : QString());
    }
    // Settings that alter the look of the rows or the controls without touching a comment or a
    // note. Agreeing to the terms, for example, turns one digit from 0 to 1 and so redraws the
    // failed notes' lines.
    sig += u"|o"_s + QString::number(int(shown.showOthers)) + QString::number(int(m_sources.fields.offline)) +
           QString::number(int(m_sources.fields.timesInUtc)) + QString::number(int(m_refreshing)) +
           QString::number(int(m_sources.notes.termsAgreed())) + colorsOf(this).surface.name();
    return shown;
}

void NotesPanel::refreshLists()
{
    guarded(u"notes panel"_s, [&] {
        const Shown shown = gather();
        if (shown.signature == m_shownSignature)
            return;
        // Stored before the rows are built, so a nested call with nothing changed returns at once.
        m_shownSignature = shown.signature;
        // The focused card or button is found again among the new rows.
        QWidget* focused = focusWidget();
        // Must be read before fillLists clears the rows. Focus outside the two lists, such as in
        // the editor, leaves the key empty and is not touched.
        m_focusKey = focused && (m_comments->isAncestorOf(focused) || m_mine->isAncestorOf(focused))
                         ? focused->objectName()
                         : QString();
        fillLists(shown);
        takeFocusBack();
    });
}

void NotesPanel::fillLists(const Shown& shown)
{
    if (shown.showOthers)
        m_others->setText(shown.anyComment ? QString() : m_sources.texts.t(u"misc.no_content"_s));
    else
        m_others->setText(m_sources.texts.t(u"app.others_off"_s));
    // With others' notes off, the control still serves a user who has sent notes of their own.
    const bool control = shown.showOthers || shown.ownSent;
    m_refresh->setVisible(control && !m_refreshing);
    m_busy->setVisible(control && m_refreshing);

    clearRows(m_commentsColumn);
    clearRows(m_mineColumn);
    // Each row is a closure that builds its widget when run. The closures capture copies, because
    // those left for later turns run after the snapshot in refreshLists is gone.
    QList<std::function<void()>> rows;
    const QString lang = editionLang();
    for (const Shown::SectionRows& section : shown.sections) {
        const QString title = section.title;
        rows.append([this, title] { m_commentsColumn->addWidget(makeHeading(title, m_comments)); });
        for (const Shown::PoolRows& pool : section.pools) {
            if (m_args.poolLabel) {
                const QString label = pool.label;
                rows.append([this, label] { m_commentsColumn->addWidget(mutedLine(label, m_comments)); });
            }
            for (const Comment& comment : pool.comments) {
                const Pool where = pool.pool;
                rows.append([this, lang, where, comment] {
                    m_commentsColumn->addWidget(new CommentCard(m_sources, lang, where, comment, this, m_comments));
                });
            }
        }
    }

    if (!shown.mine.isEmpty()) {
        rows.append([this] {
            auto* header = new QHBoxLayout;
            auto* titles = new QVBoxLayout;
            titles->addWidget(makeHeading(m_sources.texts.t(u"app.my_notes"_s), m_mine));
            titles->addWidget(mutedLine(m_sources.texts.t(u"app.note_send_choice"_s), m_mine));
            header->addLayout(titles, 1);
            if (m_openPublish) {
                QPushButton* publish =
                    flatButton(m_sources.texts.t(u"app.publish_title"_s), u"notes-publish"_s, m_mine);
                publish->setIcon(noteGlyphIcon(NoteGlyph::Outbox, colorsOf(this).primary, 18));
                connect(publish, &QPushButton::clicked, this, [this] { m_openPublish(this); });
                header->addWidget(publish, 0, Qt::AlignBottom);
            }
            m_mineColumn->addLayout(header);
            // Restarts the tab chain on every fill. The heading is queued before the cards, so
            // this runs first and no card is chained to one from an earlier fill.
            m_lastInTabs = m_save;
        });
        for (const OutboxNote& note : shown.mine) {
            rows.append([this, note] {
                auto* card = new MyNoteCard(m_sources, note, this, m_mine);
                m_mineColumn->addWidget(card);
                if (m_lastInTabs)
                    setTabOrder(m_lastInTabs, card);
                m_lastInTabs = card;
            });
        }
    }

    // The first rows at once (none when an embedded panel opens); the rest after the first paint, a
    // few per turn.
    ++m_rowsGeneration;
    // Drops what an earlier fill had left; its pending timer then finds another generation and
    // returns without building anything.
    m_laterRows.clear();
    // Example with 40 rows: normally 12 now, then 16 and 12 in two turns; on the first fill of an
    // embedded panel none now, then 16, 16 and 8. The flag is set only after this test has read
    // it.
    const int atOnce = m_args.embedded && !m_filled ? 0 : kRowsAtOnce;
    m_filled = true;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i < atOnce)
            rows.at(i)();
        else
            m_laterRows.append(rows.at(i));
    }
    if (!m_laterRows.isEmpty())
        addLaterRows(m_rowsGeneration);
}

void NotesPanel::addLaterRows(int generation)
{
    QPointer<NotesPanel> self(this);
    QTimer::singleShot(0, this, [self, generation] {
        // The panel may be gone, or a newer fill may have started a timer chain of its own.
        if (!self || generation != self->m_rowsGeneration)
            return;
        // The closure leaves the queue before it runs, so no row is built twice.
        for (int n = 0; n < kRowsPerTurn && !self->m_laterRows.isEmpty(); ++n)
            self->m_laterRows.takeFirst()();
        // The row that had the focus may come in any batch, so each one tries again.
        self->takeFocusBack();
        if (!self->m_laterRows.isEmpty())
            self->addLaterRows(generation);
    });
}

void NotesPanel::takeFocusBack()
{
    if (m_focusKey.isEmpty())
        return;
    for (QWidget* again : findChildren<QWidget*>(m_focusKey)) {
        // Cleared rows can still be found by name, hence the test. The key is kept until a live
        // match turns up and is then dropped, so later batches do not pull the focus away again.
        if (!inGoneRow(again, this)) {
            again->setFocus();
            m_focusKey.clear();
            return;
        }
    }
}

void NotesPanel::save()
{
    const QString text = m_editor->text().trimmed();
    if (text.isEmpty())
        return;
    // Counts code points, not QChars: a single emoji stored as a surrogate pair is still too
    // short.
    if (codePoints(text) < 2) {
        say(m_sources.texts.t(u"app.note_too_short"_s));
        return;
    }
    if (!m_sources.userStoreOpen())
        return;
    qint64 id = 0;
    // Turns true only once addNote has returned. If it did not, the editor keeps its text and the
    // user can try again.
    bool stored = false;
    guarded(u"save note"_s, [&] {
        id = m_sources.notes.addNote(targetInEffect(), editionLang(), text, sectionInEffect(), m_args.level);
        stored = true;
    });
    if (!stored)
        return;
    // The editor and the stored draft are emptied together; otherwise the saved text would come
    // back in the next panel for this place.
    m_editor->clear();
    m_sources.notes.keepNoteDraft(m_draftKey, QString());
    QPointer<NotesPanel> self(this);
    afterNoteSaved(this, m_sources.notes, m_sources.texts, id, [self] {
        if (self)
            self->refreshLists();
    });
}

void NotesPanel::refresh()
{
    if (!m_args.page || m_refreshing)
        return;
    // Blocks a second request until the callback resets it, and makes a refill in the meantime
    // keep the busy circle.
    m_refreshing = true;
    m_refresh->hide();
    m_busy->show();
    const bool mine = !m_sources.notes.showOthersNotes();
    // Several pools can belong to one book, so each slug is asked for once.
    QStringList books;
    for (const Pool& pool : m_args.pools) {
        const QString slug = pool.bookSlug();
        if (!books.contains(slug))
            books.append(slug);
    }
    const QStringList langs = mine ? QStringList() : m_sources.databases.readableLangs();
    QPointer<NotesPanel> self(this);
    m_sources.notes.refreshPlace(editionLang(), *m_args.page, books, langs, mine, [self](bool reached) {
        if (!self)
            return;
        self->m_refreshing = false;
        // The button was hidden directly, without a new signature. If the check brings nothing
        // new, the gathered signature equals the one from before it, and without this clearing the
        // circle would never give way to the button.
        self->m_shownSignature.clear();
        self->refreshLists();
        self->say(self->m_sources.texts.t(reached ? u"app.pub_checked"_s : u"app.pub_check_failed"_s));
    });
}

void NotesPanel::say(const QString& text)
{
    // Without a messenger around the panel the text is dropped silently.
    if (Messenger* host = Messenger::of(this))
        host->say(text, kBriefMs);
}

} // namespace qf
