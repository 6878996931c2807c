/*
 * Shows the user's own notes as cards to tick and sends the ticked ones to the community site. The
 * constructor builds the lasting parts once; refresh() fills in the rest, and does so only when a
 * text key made from the shown state differs from the last one. Signals from the notes and
 * settings lead there, as do setBusy() and a palette change, which empty the key first to force a
 * redraw. publish() and check() keep the page busy until their callback arrives, and each callback
 * first tests whether the page still exists.
 */
#include "ui/notes/publish/PublishScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "community/Community.h"
#include "community/CommunityStore.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/texts/OfflineTexts.h"
#include "ui/notes/BusyCircle.h"
#include "ui/notes/NoteActions.h"
#include "ui/notes/NoteRows.h"
#include "ui/notes/NoteState.h"
#include "ui/notes/NotesIcons.h"
#include "ui/notes/publish/PostingTerms.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/WheelGuard.h"
#include "ui/widgets/fit/ReadingWidth.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// A note's card: its outline is drawn here, not by a style sheet, so that the texts and controls
// inside keep the theme's palette (a style sheet gives them the application's).
class NoteCardFrame : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colorsOf(this).outlineVariant, 1));
        p.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the half-pixel inset keeps the one-pixel line inside
        // the widget and on whole pixels. A card 200 wide has its path from 0.5 to 199.5, and the
        // line covers the first and the last pixel column; without the inset its outer half would
        // be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius::box, radius::box);
    }
};

// Longest author name the field takes. It is set before the stored name is put in, so a longer
// stored name is cut in the field too.
constexpr int kNameCap = 40;
// Where a note stands, in its edition (else the primary one); empty with no
// edition open.
QString placeLabel(const NoteSources& sources, const OutboxNote& note)
{
    LangDb* db = sources.databases.lang(note.lang);
    if (!db)
        db = sources.reading.lang();
    if (!db)
        return {};
    const QString book = db->names().value(note.kjv.book);
    if (note.level == u"book"_s)
        return book;
    // Only the levels "book" and "chapter" are named here; whatever else a note carries is
    // labelled by its verse below.
    if (note.level == u"chapter"_s)
        return book + u' ' + QString::number(note.kjv.chapter);
    return db->labels().kjvRangeLabel(note.kjv, note.kjv.verse);
}

// Gives the host of a site address for display, without scheme, port or path. Text that does not
// parse, or that has no host because it was entered without a scheme, comes back unchanged, so the
// line still names something.
QString hostOf(const QString& site)
{
    const QUrl url(site);
    return url.isValid() && !url.host().isEmpty() ? url.host() : site;
}

} // namespace

// Builds the parts that last as long as the page and leaves m_kept and m_cards as empty layouts
// for refresh() to fill. The signals are connected at the end because refresh() uses the widgets
// without testing them for null.
PublishScreen::PublishScreen(const NoteSources& sources, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_intro(nullptr), m_body(nullptr), m_cloud(nullptr)
{
    setObjectName(u"publish-page"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new PageBar(sources.texts, sources.texts.t(u"app.publish_title"_s), this));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"publish-scroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(spacing::page, spacing::page, spacing::page, spacing::page);
    column->setSpacing(spacing::medium);
    m_intro = plainLine(QString(), content);
    m_intro->setObjectName(u"publish-intro"_s);
    column->addWidget(m_intro);

    m_body = new QWidget(content);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(spacing::medium);
    column->addWidget(m_body);

    m_name = new QLineEdit(m_body);
    m_name->setObjectName(u"publish-name"_s);
    m_name->setMaxLength(kNameCap);
    m_name->setAccessibleName(sources.texts.t(u"js.ci_name"_s));
    // The stored name is read into the field here and not in refresh(), so a name being typed
    // survives a redraw.
    m_name->setText(sources.notes.author());
    m_muted.append(plainLine(sources.texts.t(u"js.ci_name"_s), m_body, true, true));
    body->addWidget(m_muted.back());
    body->addWidget(m_name);

    m_signRow = new QWidget(m_body);
    auto* signRow = new QHBoxLayout(m_signRow);
    signRow->setContentsMargins(0, 0, 0, 0);
    signRow->addWidget(plainLine(sources.texts.t(u"app.sig_sign_with"_s), m_signRow));
    m_signWith = new QComboBox(m_signRow);
    wheelOnlyWhenFocused(m_signWith);
    m_signWith->setObjectName(u"publish-sign-with"_s);
    // The width follows the ten characters set below and not the longest entry, so a long ID label
    // does not widen the page. The expanding policy then gives the box the room that is left in
    // the row.
    m_signWith->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_signWith->setMinimumContentsLength(10);
    m_signWith->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The activated signal comes from the user's choice only, not from the clear() and
    // setCurrentIndex() calls in refresh(). With currentIndexChanged, each redraw would overwrite
    // m_chosenId and call refresh() again from inside itself.
    connect(m_signWith, &QComboBox::activated, this, [this](int index) {
        m_chosenId = m_signWith->itemData(index).toLongLong();
        refresh();
    });
    signRow->addWidget(m_signWith, 1);
    body->addWidget(m_signRow);

    m_kept = new QVBoxLayout;
    m_kept->setSpacing(spacing::tiny);
    body->addLayout(m_kept);
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(spacing::small);
    body->addLayout(m_cards);

    m_muted.append(plainLine(sources.texts.t(u"js.ci_legal"_s), m_body, true, true));
    body->addWidget(m_muted.back());
    m_goesTo = plainLine(QString(), m_body, true, true);
    m_muted.append(m_goesTo);
    m_goesTo->setObjectName(u"publish-goes-to"_s);
    body->addWidget(m_goesTo);

    m_offline = new QFrame(m_body);
    m_offline->setObjectName(u"offline-notes-wait"_s);
    auto* offline = new QHBoxLayout(m_offline);
    offline->setContentsMargins(0, 0, 0, 0);
    m_cloud = new QLabel(m_offline);
    offline->addWidget(m_cloud, 0, Qt::AlignTop);
    offline->addWidget(plainLine(offlineText(sources.texts, u"app.offline_notes_wait"_s), m_offline), 1);
    QPushButton* turnOff =
        flatButton(offlineText(sources.texts, u"app.offline_turn_off"_s), u"offline-turn-off"_s, m_offline);
    // The row is not hidden here: refresh() runs on settingChanged and sets its visibility from
    // the offline field.
    connect(turnOff, &QPushButton::clicked, this,
            [this] { guarded(u"offline off"_s, [&] { m_sources.settings.setSwitch(Setting::OfflineMode, false); }); });
    offline->addWidget(turnOff, 0, Qt::AlignVCenter);
    body->addWidget(m_offline);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(spacing::medium);
    m_publish = new QPushButton(m_body);
    m_publish->setObjectName(u"publish-go"_s);
    m_publish->setAutoDefault(false);
    connect(m_publish, &QPushButton::clicked, this, &PublishScreen::publish);
    actions->addWidget(m_publish);
    m_check = new QPushButton(sources.texts.t(u"app.pub_check"_s), m_body);
    m_check->setObjectName(u"publish-check"_s);
    m_check->setAutoDefault(false);
    m_check->setCursor(Qt::PointingHandCursor);
    connect(m_check, &QPushButton::clicked, this, &PublishScreen::check);
    actions->addWidget(m_check);
    m_circle = new BusyCircle(m_body);
    m_circle->setObjectName(u"publish-busy"_s);
    m_circle->hide();
    actions->addWidget(m_circle);
    actions->addStretch(1);
    body->addLayout(actions);
    m_result = plainLine(QString(), m_body);
    m_result->setObjectName(u"publish-result"_s);
    m_result->hide();
    body->addWidget(m_result);
    column->addStretch(1);

    scroll->setWidget(new ReadingWidth(content));
    restyle();
    // The notes, the IDs and the switches it shows; an unchanged look redraws nothing.
    connect(&sources.notes, &Notes::notesChanged, this, &PublishScreen::refresh);
    connect(&sources.notes, &Notes::signatureIdsChanged, this, &PublishScreen::refresh);
    connect(&sources.settings, &Settings::settingChanged, this, &PublishScreen::refresh);
    // The first fill. m_shown is still empty while a built key holds at least its flags and
    // separators, so this call is not taken for unchanged.
    refresh();
}

void PublishScreen::restyle()
{
    // m_cloud stays null until the constructor reaches the offline row. Before that, the buttons
    // coloured below are not made either, and their pointers must not be used.
    if (!m_cloud)
        return;
    const ThemeColors& colors = colorsOf(this);
    // Icons are drawn in a fixed colour and do not follow the palette, so they have to be made
    // again for each theme.
    m_cloud->setPixmap(noteGlyphIcon(NoteGlyph::CloudOff, colors.onSurfaceVariant, 22).pixmap(22, 22));
    m_publish->setIcon(notesIcon(NotesIcon::Send, colors.onPrimary, 18));
    fillButton(m_publish);
    m_check->setIcon(notesIcon(NotesIcon::Refresh, colors.primary, 18));
    // The list holds only labels made in the constructor. The lines refresh() makes are cleared at
    // the next redraw, so a pointer to one of them kept here would outlive its label.
    for (QLabel* label : m_muted) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colors.outline);
        label->setPalette(palette);
    }
}

void PublishScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The cards take the colours again.
    afterPaletteChange(this, event, [this] {
        restyle();
        // The key contains just one colour, the surface. Two themes that share it would give the
        // same key and leave the cards in the old colours, so the key is emptied to force the
        // redraw.
        m_shown.clear();
        refresh();
    });
}

// Hands the page's choice, which may be empty, to Notes and returns the ID that Notes settles on.
// refresh() displays that result, while publish() compares it with the choice.
std::optional<qint64> PublishScreen::signerInEffect() const
{
    return m_sources.notes.signerInEffect(m_chosenId);
}

// Works in two passes. The first reads the state, counts the ticks and builds the key, returning
// if the key is the same as before; the second rewrites the texts and makes the ID entries, kept
// lines and cards anew. Returning early also spares the user an open drop-down or a lost focus
// when a signal brings no visible change.
void PublishScreen::refresh()
{
    guarded(u"publish screen"_s, [&] {
        const QList<OutboxNote> notes = m_sources.notes.ownNotes();
        const QList<AuthorId> ids = m_sources.notes.signatureIds();
        const std::optional<qint64> signer = signerInEffect();
        const QList<std::pair<AuthorId, int>> kept = m_sources.notes.notesKeepingTheirId(signer);
        int ticked = 0;
        // Whatever alters the look has to go into this text; something displayed below but missing
        // here would stay out of date until another part changed. The four flags come first: a
        // busy page that is not offline, shows local times and has the terms agreed starts with
        // 1001, then a bar and the site.
        QString shown = QString::number(int(m_busy)) + QString::number(int(m_sources.fields.offline)) +
                        QString::number(int(m_sources.fields.timesInUtc)) +
                        QString::number(int(m_sources.notes.termsAgreed())) + u'|' + m_sources.notes.site() + u'|' +
                        QString::number(signer.value_or(0)) + colorsOf(this).surface.name();
        // The letters i, k and n tell the three kinds of entry apart. ID 3 labelled Home adds
        // i3Home, and the same ID kept by two notes adds k3:2.
        for (const AuthorId& id : ids)
            shown += u"i"_s + QString::number(id.id) + id.label;
        for (const auto& [id, count] : kept)
            shown += u"k"_s + QString::number(id.id) + u':' + QString::number(count);
        for (const OutboxNote& note : notes) {
            if (note.status.ticked())
                ++ticked;
            shown += u"n"_s + QString::number(note.id) + note.status.text() + note.text + note.anchor + note.server +
                     note.keyFp + (note.sentAt ? note.sentAt->toString(Qt::ISODateWithMs) : QString());
        }
        if (shown == m_shown)
            return;
        m_shown = shown;

        m_intro->setText(m_sources.texts.t(notes.isEmpty() ? u"app.pub_none"_s : u"app.publish_intro"_s));
        // Without notes only the intro line is left, with its other text; everything else lives in
        // m_body and goes with it.
        m_body->setVisible(!notes.isEmpty());

        m_signWith->clear();
        for (const AuthorId& id : ids)
            m_signWith->addItem(idLabel(m_sources.texts, id), id.id);
        // The box was just refilled, so the signer has to be selected again. With the IDs 4 and 7
        // and signer 7, findData() gives row 1; a signer that is missing or not listed gives -1,
        // which becomes row 0. On an empty box nothing gets selected.
        m_signWith->setCurrentIndex(std::max(0, m_signWith->findData(signer.value_or(0))));
        m_signWith->setEnabled(!m_busy);
        // With one ID or none there is nothing to choose, so the row appears from two IDs up.
        m_signRow->setVisible(ids.size() >= 2);

        clearRows(m_kept);
        for (const auto& [id, count] : kept) {
            QLabel* line = plainLine(
                m_sources.texts.t(u"app.sig_kept_id"_s,
                                  QMap<QString, QString>{{u"label"_s, id.label}, {u"n"_s, QString::number(count)}}),
                m_body, true, true);
            line->setObjectName(u"publish-kept-"_s + QString::number(id.id));
            m_kept->addWidget(line);
        }

        // The focused tick or choice is found again among the new cards.
        QWidget* focused = focusWidget();
        // Has to be read before the cards are cleared. Object names carry the note's ID, so
        // publish-tick-12 leads to the tick of the same note even if its card has moved. Focus
        // outside m_body gives an empty name and is left where it is.
        const QString focusKey = focused && m_body->isAncestorOf(focused) ? focused->objectName() : QString();
        clearRows(m_cards);
        const TextLookup t = textsOf(m_sources.texts);
        const ThemeColors& colors = colorsOf(this);
        for (const OutboxNote& note : notes) {
            const QString id = QString::number(note.id);
            auto* card = new NoteCardFrame(m_body);
            card->setObjectName(u"publish-note-"_s + id);
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(spacing::small, spacing::small, spacing::small, spacing::small);
            if (note.status.tickable()) {
                QCheckBox* tick = noteTick(m_sources.notes, m_sources.texts, note, u"publish-tick-"_s + id, card);
                // Ticks and section boxes are locked during a run, so the notes being sent cannot
                // be changed from this page meanwhile. The redraw in setBusy(false) makes them
                // usable again.
                tick->setEnabled(!m_busy);
                row->addWidget(tick, 0, Qt::AlignTop);
            } else {
                row->addWidget(noteStateIconLabel(note, colors.onSurfaceVariant, 22, card), 0, Qt::AlignTop);
            }
            auto* column = new QVBoxLayout;
            column->setSpacing(spacing::tiny);
            QLabel* text = plainLine(note.text, card);
            text->setObjectName(u"publish-note-text-"_s + id);
            column->addWidget(text);
            auto* where = new QHBoxLayout;
            QLabel* place = plainLine(placeLabel(m_sources, note), card, true);
            place->setObjectName(u"publish-note-place-"_s + id);
            where->addWidget(place, 1);
            const QList<Section> sections = sectionsFor(note.level);
            // A choice needs a note that may still be ticked and at least two sections for its
            // level; otherwise the section is shown as plain text.
            if (note.status.tickable() && sections.size() >= 2) {
                auto* section = new QComboBox(card);
                wheelOnlyWhenFocused(section);
                section->setObjectName(u"publish-section-"_s + id);
                section->setFrame(false);
                section->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                section->setMinimumContentsLength(8);
                section->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                for (const Section& s : sections)
                    section->addItem(m_sources.texts.t(s.labelKey), s.name);
                // An anchor that is not among the sections gives -1 and shows the first entry.
                // That is display only: the note keeps its anchor until the user picks one.
                section->setCurrentIndex(std::max(0, section->findData(note.anchor)));
                section->setEnabled(!m_busy);
                // The note is captured as a copy because the list it comes from ends with this
                // refresh(). Only the anchor is set in the change, so the captured text and state,
                // which may be older than the stored ones, are not written back.
                connect(section, &QComboBox::activated, this, [this, section, note](int index) {
                    NoteChange change;
                    change.anchor = section->itemData(index).toString();
                    guarded(u"note section"_s, [&] { m_sources.notes.updateNote(note.id, change); });
                });
                where->addWidget(section, 2);
            } else {
                where->addWidget(plainLine(sectionLabel(t, note.anchor), card, true), 2);
            }
            column->addLayout(where);
            QLabel* line = noteStateLabel(m_sources, note, card);
            line->setObjectName(u"publish-note-state-"_s + id);
            column->addWidget(line);
            row->addLayout(column, 1);
            m_cards->addWidget(card);
        }
        if (!focusKey.isEmpty())
            for (QWidget* again : m_body->findChildren<QWidget*>(focusKey)) {
                // Controls from rows cleared above can still be found under the same names. Those
                // are passed over, and the first match in a row that stays gets the focus.
                if (!inGoneRow(again, m_body)) {
                    again->setFocus();
                    break;
                }
            }

        // Without a site the line says so instead of naming nothing.
        const QString site = m_sources.notes.site();
        m_goesTo->setText(site.trimmed().isEmpty()
                              ? m_sources.texts.t(u"app.no_community_site"_s)
                              : m_sources.texts.t(u"app.pub_to"_s, QMap<QString, QString>{{u"site"_s, hostOf(site)}}));
        m_offline->setVisible(m_sources.fields.offline);
        m_publish->setText(
            m_sources.texts.t(u"app.publish_n"_s, QMap<QString, QString>{{u"n"_s, QString::number(ticked)}}));
        // Publishing needs a tick, no run under way and Offline switched off. The check below
        // needs no tick, since it does not send the chosen notes.
        m_publish->setEnabled(!m_busy && ticked > 0 && !m_sources.fields.offline);
        m_check->setEnabled(!m_busy && !m_sources.fields.offline);
        m_circle->setVisible(m_busy);
    });
}

// Busy is part of the key already; emptying the key makes the redraw certain even when the flag is
// set to the value it had.
void PublishScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_shown.clear();
    refresh();
}

// An empty text hides the line, which is how a new run removes the result of the last one. The
// line is not part of the key and refresh() does not touch it, so a result survives later redraws.
void PublishScreen::setResult(const QString& text)
{
    m_result->setText(text);
    m_result->setVisible(!text.isEmpty());
}

// Fetches the notes of others and reports the outcome in the result line. When the user has them
// switched off it says so and returns before the page goes busy.
void PublishScreen::check()
{
    if (!m_sources.notes.showOthersNotes()) {
        setResult(m_sources.texts.t(u"app.others_off"_s));
        return;
    }
    setResult({});
    setBusy(true);
    QPointer<PublishScreen> self(this);
    // The report may arrive after the page was closed, hence the QPointer, which turns null when
    // the page is destroyed. No report at all and a report with an error are both told as a failed
    // check.
    m_sources.notes.refreshComments([self](std::optional<PullReport> report) {
        if (!self)
            return;
        self->setBusy(false);
        self->setResult(
            self->m_sources.texts.t(!report || report->error ? u"app.pub_check_failed"_s : u"app.pub_checked"_s));
    });
}

void PublishScreen::publish()
{
    QPointer<PublishScreen> self(this);
    // The answer comes at once when the terms were agreed before, and otherwise after the dialog,
    // by which time the page may be gone. The page goes busy only after a yes, so a refusal leaves
    // it as it was.
    ensurePostingTerms(this, m_sources.notes, m_sources.texts, [self](bool agreed) {
        if (!agreed || !self)
            return;
        self->setResult({});
        self->setBusy(true);
        Notes& notes = self->m_sources.notes;
        // This is where the typed name gets stored. It has a guard of its own, so a failure to
        // store it does not leave the page busy without the publishing having started.
        guarded(u"author name"_s, [&] { notes.setAuthor(self->m_name->text()); });
        // Only a choice the user made is passed on: the engine signs with its
        // default otherwise.
        std::optional<qint64> signWith;
        // The choice counts only while it is also the signer in effect. If ID 7 was chosen but
        // signerInEffect() now gives 4, signWith stays empty.
        if (self->m_chosenId && self->signerInEffect() == self->m_chosenId)
            signWith = self->m_chosenId;
        notes.publishTicked(std::nullopt, signWith, [self](Result<PublishReport> report) {
            if (!self)
                return;
            // Busy ends before the outcome is looked at, so the page can be used again after a
            // failure as well.
            self->setBusy(false);
            if (report.isOk())
                self->setResult(publishDoneLine(self->m_sources.texts, report.value()));
            else
                self->setResult(reasonAlone(textsOf(self->m_sources.texts), report.error().key));
        });
    });
}

} // namespace qf
