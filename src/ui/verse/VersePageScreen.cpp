/*
 * Shows one verse unit of an edition: a bar with star, copy and step buttons and a place trail,
 * over a scrolled body of sections. rebuild() is the centre: it draws bar and body afresh from
 * m_unit, or a waiting panel while the edition or the core is not open. Signals and star or tag
 * taps call it; step() and pick() go through show(), which changes m_unit, moves the reader along
 * and then rebuilds. Widgets with state of their own (audio controls, compare chips, the notes of
 * the same verse) are lifted out of the old body and put into the new one.
 */
#include "ui/verse/VersePageScreen.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/quote/CopyFormat.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "platform/host/Clipboard.h"
#include "state/StartSequence.h"
#include "state/StateServices.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/bookmarks/Tags.h"
#include "state/history/History.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "ui/audio/KjvListening.h"
#include "ui/audio/KjvLitVerse.h"
#include "ui/audio/KjvVerseListen.h"
#include "ui/audio/VerseAudioHeading.h"
#include "ui/audio/VerseAudioPlans.h"
#include "ui/pickers/BookPicker.h"
#include "ui/pickers/PlaceTrail.h"
#include "ui/reader/text/StrongsLabel.h"
#include "ui/reader/text/VerseSpans.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/Typing.h"
#include "ui/shell/start/CoreWaiting.h"
#include "ui/shell/text/TextScale.h"
#include "ui/verse/CompareChips.h"
#include "ui/verse/LoneVerse.h"
#include "ui/verse/OriginalRows.h"
#include "ui/verse/OriginalSection.h"
#include "ui/verse/StrongsVerse.h"
#include "ui/verse/VerseChips.h"
#include "ui/verse/VerseRefs.h"
#include "ui/verse/VerseSections.h"
#include "ui/verse/VerseSheetMarks.h"
#include "ui/widgets/controls/TapRow.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kBodyWidth = 760;
constexpr int kStripHeight = 52;
constexpr double kTrailFontSize = 16;

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Without this QLabel would guess the format and could read characters in the data as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QToolButton* barButton(const QIcon& icon, const QString& tooltip, const QString& key, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    // The button shows nothing but an icon, so assistive tools need the tooltip's text as its
    // name.
    button->setAccessibleName(tooltip);
    return button;
}

// Gathers the fonts, colours and text lookup with which the verse and its numbered line are drawn.
// The colours are copied, so a change of theme reaches the widgets through a rebuild.
ReaderLook lookFor(QWidget* widget, const VersePageSources& sources, LangDb& db, double fontSize)
{
    const ThemeColors& colours = colorsOf(widget);
    ReaderLook look;
    look.fontSize = fontSize;
    look.bible = widget->font();
    // The fonts for the edition's language come first and the widget's own families after them, as
    // a fallback for characters the first ones lack.
    look.bible.setFamilies(sources.fonts.fontsFor(db.lang()) + widget->font().families());
    // setPixelSize() needs a value above 0: 18.4 becomes 18, and 0.3, which rounds to 0, becomes
    // 1.
    look.bible.setPixelSize(std::max(1, int(std::lround(fontSize))));
    look.label = widget->font();
    look.primary = db.lang();
    look.tagMarks = sources.fields.tagMarks;
    look.text = colours.onSurface;
    look.muted = colours.onSurfaceVariant;
    look.outline = colours.outline;
    look.accent = colours.primary;
    look.currentFill = colours.surfaceContainerHighest;
    look.chosenFill = colours.primaryContainer;
    look.strongsFill = colours.tertiaryContainer;
    look.familyFill = colours.secondaryContainer;
    look.red = colours.wordsOfJesus;
    look.litFill = colours.readAloud;
    look.gold = colours.gold;
    look.editionMark = colours.editionMark;
    // The lambda keeps a copy of this pointer and runs long after this function has returned, so
    // the texts must outlive each widget that holds the look.
    const StateServices* texts = &sources.texts;
    look.t = [texts](const QString& key) { return texts->t(key); };
    return look;
}

} // namespace

// True for a wide but low window, where a strip of its own for the trail would cost too much
// height: 800 x 400 puts the trail into the bar, while 800 x 500 and 599 x 400 keep the strip.
bool VersePageScreen::trailBeside(const QSize& window)
{
    return window.width() >= 600 && window.height() < 500;
}

// Builds the empty frame; the contents come with the first rebuild(). With no audio given, the
// page uses the shared VerseAudio instance. In either case it holds a reference and does not own
// it.
VersePageScreen::VersePageScreen(const VersePageSources& sources, Openers& openers, QString lang, Unit unit,
                                 QWidget* parent, VerseAudio* audio)
    : QWidget(parent), m_sources(sources), m_openers(openers), m_lang(std::move(lang)), m_unit(std::move(unit)),
      m_bar(new PageBar(sources.texts, {}, this)), m_barRow(new QWidget(m_bar)), m_strip(new QWidget(this)),
      m_scroll(new QScrollArea(this)), m_audio(audio ? *audio : VerseAudio::instance())
{
    setObjectName(u"verse-page"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar's own title gives its room to the version label and the trail.
    if (auto* title = m_bar->findChild<QLabel*>())
        title->hide();
    // Relies on PageBar having a box layout. The stretch of 1 gives the row the width that the
    // hidden title leaves free.
    qobject_cast<QBoxLayout*>(m_bar->layout())->addWidget(m_barRow, 1);
    auto* barLayout = new QHBoxLayout(m_barRow);
    barLayout->setContentsMargins(0, 0, spacing::small, 0);
    barLayout->setSpacing(spacing::tiny);
    column->addWidget(m_bar);
    auto* stripLayout = new QHBoxLayout(m_strip);
    stripLayout->setContentsMargins(spacing::page, 0, spacing::page, 0);
    m_strip->setFixedHeight(kStripHeight);
    column->addWidget(m_strip);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setObjectName(u"verse-body"_s);
    column->addWidget(m_scroll, 1);
    new Messenger(this);
    followSignals();
}

void VersePageScreen::followSignals()
{
    // What the page shows: the packs and the core, the other languages, the look settings and the
    // marks. Its own steps and a word tap elsewhere are none of these; the notes follow their own
    // changes.
    const auto again = [this] {
        // Before the owner's first rebuild() there is nothing on the page to refresh.
        if (m_built)
            rebuild();
    };
    connect(&m_sources.packs, &Packs::packsChanged, this, again);
    // The start sequence is optional; without it the page simply has one signal fewer to follow.
    if (m_sources.start)
        connect(m_sources.start, &StartSequence::startChanged, this, again);
    connect(&m_sources.reading, &Reading::languagesChanged, this, again);
    connect(&m_sources.tags, &Tags::tagsChanged, this, again);
    connect(&m_sources.bookmarks, &Bookmarks::bookmarksChanged, this, again);
    connect(&m_sources.settings, &Settings::settingChanged, this, [again](Setting key) {
        // The settings that lead to a rebuild. A setting newly read while the page is built
        // belongs in this list too, or its change would show only when something else rebuilds the
        // page.
        static constexpr Setting shown[] = {Setting::Theme,      Setting::TextScale,   Setting::TagMarks,
                                            Setting::RedLetters, Setting::CharForms,   Setting::OlTranslit,
                                            Setting::OlGloss,    Setting::OlHighlight, Setting::FavoritesInStar,
                                            Setting::CopyFormat, Setting::LangNames};
        if (std::find(std::begin(shown), std::end(shown), key) != std::end(shown))
            again();
    });
}

VersePageScreen::~VersePageScreen()
{
    // The kept controls stop what they play while the parts they read still stand.
    delete m_kjvListen;
    delete m_audioHeading;
}

// Looks the edition up on each call instead of keeping a pointer, since packs can change while the
// page is open. The result may be null, and callers check it.
LangDb* VersePageScreen::edition() const
{
    return editionFor(m_sources.databases, m_sources.reading, m_lang);
}

// Redraws the whole page from m_unit. It can be called at any time and any number of times, also
// while the edition or the core is still closed; the page then shows the waiting panel, and the
// signals from followSignals() bring it back here.
void VersePageScreen::rebuild()
{
    m_built = true;
    LangDb* db = edition();
    // buildBody() dereferences the core's reader without a check of its own, so this test has to
    // come first.
    const bool coreOpen = m_sources.databases.core() && m_sources.databases.core()->reader();
    if (!db || !coreOpen) {
        // One panel serves the whole wait: further rebuilds that still find something closed just
        // show it again.
        if (!m_waiting) {
            m_waiting = new CoreWaiting(CoreWaitingSources{.texts = m_sources.texts,
                                                           .databases = m_sources.databases,
                                                           .packs = m_sources.packs,
                                                           .reading = m_sources.reading,
                                                           .start = m_sources.start},
                                        true, this);
            layout()->addWidget(m_waiting);
        }
        m_bar->hide();
        m_strip->hide();
        m_scroll->hide();
        m_waiting->show();
        return;
    }
    if (m_waiting) {
        m_waiting->hide();
        // Deleted on a later turn of the event loop, so that a call still running inside the panel
        // could return first. The pointer is cleared at once, because resizeEvent() takes it as
        // the sign that the page is waiting.
        m_waiting->deleteLater();
        m_waiting = nullptr;
        // The bar and the strip are not shown here: buildBar() decides on their visibility.
        m_scroll->show();
    }
    guarded(u"verse page"_s, [&] {
        buildBar(*db);
        buildBody(*db);
    });
}

void VersePageScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Compares the place the trail should have with the one buildBar() last gave it, so the bar is
    // rebuilt when the window crosses that limit and not on each resize. The body and its scroll
    // position stay as they are. During the wait the bar is hidden and left alone.
    if (m_built && trailBeside(window()->size()) != m_beside && !m_waiting) {
        if (LangDb* db = edition())
            guarded(u"verse page bar"_s, [&] { buildBar(*db); });
    }
}

void VersePageScreen::buildBar(LangDb& db)
{
    const StateServices& texts = m_sources.texts;
    // Bar and strip are emptied and filled again on each call, so the values that the buttons
    // capture below belong to this build.
    clearLayout(m_barRow->layout());
    clearLayout(m_strip->layout());
    // While someone types on a short screen, both bar and strip give up their height to the body.
    const bool typing = typingOnShortScreen(this);
    m_bar->setVisible(!typing);
    // Has to be set before buildTrail(), which takes its width from it.
    m_beside = trailBeside(window()->size());
    m_strip->setVisible(!typing && !m_beside);
    const ThemeColors& colours = colorsOf(this);
    auto* row = qobject_cast<QHBoxLayout*>(m_barRow->layout());

    auto* version = new QLabel(db.versionOf(m_unit.ref.book), m_barRow);
    version->setObjectName(u"verse-version"_s);
    version->setTextFormat(Qt::PlainText);
    // Ignoring the label's own width keeps a long version name from pushing the bar wider than the
    // page; the label gets just its share of the stretch.
    version->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette palette = version->palette();
    palette.setColor(QPalette::WindowText, colours.outline);
    version->setPalette(palette);
    QFont small = version->font();
    small.setWeight(QFont::Medium);
    version->setFont(small);
    if (m_beside) {
        // Stretch 1 against 4: the version gets about a fifth of the width the two share, the
        // trail the rest.
        row->addWidget(version, 1);
        row->addWidget(buildTrail(db, m_barRow), 4);
    } else {
        row->addWidget(version, 1);
        m_strip->layout()->addWidget(buildTrail(db, m_strip));
    }

    Tags& tags = m_sources.tags;
    const qint64 starId = tags.starId();
    const VerseSheetMarks marks = tags.verseMarks(db, m_unit);
    // The mark counts only while the tags are open; otherwise the star is drawn empty.
    const bool starred = tags.open() && marks.tagIds.contains(starId);
    QToolButton* star = barButton(starred ? readerIcon(ReaderIcon::StarFilled, colours.gold)
                                          : readerIcon(ReaderIcon::Star, colours.onSurface),
                                  texts.t(u"app.star"_s), u"verse-star"_s, m_barRow);
    // A tap asks for the opposite of the state that was drawn. The rebuild() that follows makes a
    // new button, so the captured value does not go stale. The edition is looked up again, because
    // the one this bar was built from may have closed since.
    connect(star, &QToolButton::clicked, this, [this, starId, starred] {
        if (LangDb* shown = edition())
            guarded(u"verse star"_s,
                    [&] { toggleVerseMark(this, m_sources.tags, m_sources.texts, *shown, m_unit, starId, !starred); });
        rebuild();
    });
    row->addWidget(star);
    if (starred && marks.spanLabels.contains(starId)) {
        auto* badge = new QLabel(marks.spanLabels.value(starId), m_barRow);
        badge->setObjectName(u"verse-star-span"_s);
        badge->setTextFormat(Qt::PlainText);
        QPalette outline = badge->palette();
        outline.setColor(QPalette::WindowText, colours.outline);
        badge->setPalette(outline);
        row->addWidget(badge);
    }
    QToolButton* copy = barButton(copyIcon(colours.onSurface, 24), texts.t(u"app.copy"_s), u"verse-copy"_s, m_barRow);
    connect(copy, &QToolButton::clicked, this, [this] {
        if (LangDb* shown = edition())
            guarded(u"verse copy"_s, [&] { copyVerse(*shown); });
    });
    row->addWidget(copy);
    QToolButton* previous = barButton(readerIcon(ReaderIcon::Back, colours.onSurface), texts.t(u"app.prev_verse"_s),
                                      u"verse-prev"_s, m_barRow);
    // At the first unit of the edition nothing has seq - 1, so the button is disabled; the next
    // button does the same with seq + 1 at the end.
    previous->setEnabled(db.unitBySeq(m_unit.seq - 1).has_value());
    connect(previous, &QToolButton::clicked, this, [this] { step(-1); });
    row->addWidget(previous);
    QToolButton* next = barButton(readerIcon(ReaderIcon::Forward, colours.onSurface), texts.t(u"app.next_verse"_s),
                                  u"verse-next"_s, m_barRow);
    next->setEnabled(db.unitBySeq(m_unit.seq + 1).has_value());
    connect(next, &QToolButton::clicked, this, [this] { step(1); });
    row->addWidget(next);
}

QWidget* VersePageScreen::buildTrail(LangDb& db, QWidget* parent)
{
    const StateServices& texts = m_sources.texts;
    const double scale = m_sources.fields.textScale;
    QFont font = this->font();
    // With a text scale of 1.25 the trail is 16 * 1.25 = 20 pixels high; the lower bound keeps a
    // tiny scale from giving 0.
    font.setPixelSize(std::max(1, int(std::lround(kTrailFontSize * scale))));
    font.setWeight(QFont::Medium);
    TrailMeasure measure;
    measure.scale = scale;
    // The width the trail may fill. In the bar it shares the row with the version and the buttons
    // and gets 60 percent, 480 of 800; in its own strip it has the page width less both margins.
    const double room = m_beside ? std::max(0.0, width() * 0.6) : std::max(0.0, width() - 2.0 * spacing::page);
    const double numbers = PlaceTrail::numbersExtentFor(measure, font);
    // Chapter and verse get their room first and the book takes what is left, up to its usual box:
    // with a room of 480, 130 for the numbers and a usual box of 400, the book gets min(400, 350)
    // = 350. On a very narrow page it drops to 0 and not below.
    const double bookBox = std::max(0.0, std::min(PlaceTrail::bookBoxFor(measure, font), room - numbers));
    const int book = m_unit.ref.book;
    const QString name = db.names().value(book);
    // The book's full name, its other names and its abbreviation are offered for this box; a book
    // without an abbreviation passes its full name again. The fit returns the label to show and
    // the scale to draw it at.
    const TrailFit fit =
        PlaceTrail::fitBook(measure, name, db.altNames().value(book), db.abbrevs().value(book, name), font, bookBox);
    // Makes the tap handler for one piece of the trail. The level is fixed now, while language and
    // place are read from the page at the moment of the tap.
    const auto pickAt = [this](PickerLevel level) {
        return [this, level] {
            BookPickerOptions options;
            options.langCode = m_lang;
            options.place = m_unit.ref;
            // The picker's callback may come after the page is gone, so it holds a guarded pointer
            // and checks it.
            QPointer<VersePageScreen> self(this);
            options.onVerse = [self](int b, int c, int v) {
                if (self)
                    self->pick(b, c, v);
            };
            m_openers.showBookPicker(this, level, options);
        };
    };
    TrailPiece bookPiece{fit.label, pickAt(PickerLevel::Book), u"verse-trail-book"_s, texts.t(u"app.pick_book"_s)};
    bookPiece.isBook = true;
    bookPiece.fontScale = fit.scale;
    TrailPiece chapterPiece{QString::number(m_unit.ref.chapter), pickAt(PickerLevel::Chapter), u"verse-trail-chapter"_s,
                            texts.t(u"app.pick_chapter"_s)};
    TrailPiece versePiece{QString::number(m_unit.ref.verse), pickAt(PickerLevel::Verse), u"verse-trail-verse"_s,
                          texts.t(u"app.pick_verse"_s)};
    versePiece.colonBefore = true;
    PlaceTrail::Look look;
    look.font = font;
    look.boxColor = colorsOf(this).secondaryContainer;
    look.bookWidth = bookBox;
    look.numberWidth = PlaceTrail::numberWidthFor(measure, font);
    auto* trail = new PlaceTrail({bookPiece, chapterPiece, versePiece}, look, parent);
    trail->setObjectName(u"verse-trail"_s);
    return trail;
}

// Replaces the body in a fixed order: note scroll position and focus, detach the widgets to be
// kept, drop the old page, fill a new column from top to bottom, then restore focus and scroll. A
// kept widget that is still inside the old page when that page is dropped would be deleted with
// it.
void VersePageScreen::buildBody(LangDb& db)
{
    const VersePageSources& sources = m_sources;
    const StateServices& texts = sources.texts;
    // Read before takeWidget(), after which the old position is no longer there to read.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The body carries the seq of the unit it was built for. A rebuild of the same unit, after a
    // tag tap for instance, keeps the scroll position and the notes; another unit keeps neither.
    const bool sameUnit = m_body && m_body->property("seq").toLongLong() == m_unit.seq;
    if (m_compare)
        m_compare->setParent(nullptr);
    // Both controls are tied to playback, so a rebuild must not destroy them. Without a parent,
    // the deletion of the old body does not reach them.
    for (QWidget* kept : {static_cast<QWidget*>(m_kjvListen), static_cast<QWidget*>(m_audioHeading)})
        if (kept)
            kept->setParent(nullptr);
    // The notes keep the focus through the rebuild (the note being typed, the card in hand).
    QPointer<QWidget> notesFocus;
    if (m_notes) {
        // Asked before hide(), because hiding a widget takes the focus away from it.
        if (QWidget* focused = QApplication::focusWidget(); focused && m_notes->isAncestorOf(focused))
            notesFocus = focused;
        m_notes->hide();
        // The notes were made for one unit. For another one they are deleted here and made anew
        // further down.
        if (sameUnit)
            m_notes->setParent(nullptr);
        else
            delete m_notes.data();
    }
    // takeWidget() hands the old page to the caller, who has to delete it. That happens later and
    // not at once, because a rebuild can start from a tap inside this very page, as the tag
    // callback below does.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // The entries refer to headings of the body just removed; the sections below register the new
    // ones.
    m_headings.clear();

    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget(holder);
    m_body->setProperty("seq", m_unit.seq);
    // On a page 1000 wide the body stops at 760, and the stretches on its two sides take up the
    // other 240.
    m_body->setMaximumWidth(kBodyWidth);
    centre->addStretch(0);
    centre->addWidget(m_body, 1);
    centre->addStretch(0);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::wide);
    column->setSpacing(spacing::small);

    const CoreDb& core = *sources.databases.core()->reader();
    const Book bookRecord = core.bookById().value(m_unit.ref.book);
    // Anything but "OT" leads to the Greek title for the original words.
    const bool oldTestament = bookRecord.testament == u"OT"_s;
    const QSet<QString> favorites = sources.tags.favoriteKeys();
    const double fontSize = bibleFontSize(this, sources.fields.textScale);
    const bool red = sources.settings.redFor(m_lang);
    // Stays empty for an edition without character forms, and the text is then used as it is.
    // Otherwise the choice is fixed at this moment, which is why a change of the CharForms setting
    // has to rebuild the page.
    std::function<QString(const QString&)> forms;
    if (db.hasCharForms()) {
        LangDb* edition = &db;
        const QString choice = charFormsText(sources.fields.charForms);
        forms = [edition, choice](const QString& text) { return edition->forms(text, choice); };
    }
    // Copies, so that a tap opens the study for the unit this body shows, whatever m_unit holds by
    // then.
    const QString lang = m_lang;
    const Unit unit = m_unit;
    const auto openStudy = [this, lang, unit](const QStringList& numbers, const QString& word) {
        m_openers.showWordStudySheet(this, numbers, lang, word, unit.ref, false, true, std::nullopt);
    };
    // For taps on a Strong's number, in the numbered line or in the list: the number goes into the
    // history and then the study opens. Words of the original section call openStudy directly and
    // leave no entry here.
    const auto studyNumber = [history = &sources.history, lang, openStudy](const QString& number) {
        guarded(u"verse history"_s, [&] { history->recordStrongs(lang, number); });
        openStudy({number}, number);
    };

    // The verse itself, drawn as the reader draws it, alone.
    {
        VerseSetup setup;
        setup.unit = m_unit;
        setup.lang = m_lang;
        setup.rtl = db.rtl();
        setup.wordJoin = db.wordJoin();
        setup.tagMarks = sources.fields.tagMarks;
        setup.favorites = favorites;
        setup.redLetters = red;
        setup.forms = forms;
        setup.canPlainWord = true;
        setup.editionMarks = editionMarkItems(m_unit, [&texts](const QString& key) { return texts.t(key); });
        // A unit the edition does not have gets a line that says so, with its reference, in place
        // of a verse text.
        if (m_unit.absent())
            setup.absentLine = texts.t(u"edlabel.absent_line"_s, TextParams{{u"ref"_s, absentRef(db, m_unit)}});
        LangDb* edition = &db;
        auto* verse = new LoneVerse(
            lookFor(this, sources, db, fontSize), setup,
            [this, edition, lang, unit](int index, const Word& word, bool tagged) {
                // A word with tags opens the study of its numbers; one without them opens a sheet
                // made for that case, which needs the whole unit as well as the word.
                if (tagged)
                    m_openers.showWordStudySheet(this, word.tags, lang, tappedWordText(*edition, unit, index, word),
                                                 unit.ref, false, true, std::nullopt);
                else
                    m_openers.showNoStrongsSheet(this, lang, unit, word.text);
            },
            m_body);
        column->addWidget(verse);
        const std::optional<VersePlan> kjvPlan = kjvPlanFor(m_lang, m_unit);
        new KjvLitVerse(m_audio, kjvPlan, m_unit, verse);
        // The listen control exists only for a unit with a plan. Going from one such verse to the
        // next keeps the control and just hands it the new plan.
        if (kjvPlan) {
            if (!m_kjvListen)
                m_kjvListen = new KjvVerseListen(texts, sources.databases, sources.readingAudio, m_audio, *kjvPlan);
            else
                m_kjvListen->setPlan(*kjvPlan);
            m_kjvListen->setParent(m_body);
            // The layout puts its own spacing between the two widgets as well, so adding just the
            // difference brings the whole gap to spacing::medium.
            column->addSpacing(spacing::medium - column->spacing());
            column->addWidget(m_kjvListen);
            // setParent() hides a widget, so each kept one needs a show() after it is put into the
            // new body.
            m_kjvListen->show();
        } else if (m_kjvListen) {
            delete m_kjvListen;
        }
    }
    if (m_unit.note && !m_unit.note->isEmpty()) {
        QLabel* note = plainLabel(*m_unit.note, m_body);
        QFont italic = note->font();
        italic.setItalic(true);
        note->setFont(italic);
        column->addWidget(note);
    }

    // The ids tie chips and headings together: a chip calls jump() with its id, and jump() looks
    // up that id in m_headings. An id listed here therefore needs a heading registered below. The
    // compare section has a heading but no chip, as it appears only with other editions open.
    const QList<std::pair<QString, QString>> sections = {
        {u"original"_s, texts.t(oldTestament ? u"subsection.original_hebrew"_s : u"subsection.original_greek"_s)},
        {u"strongs"_s, texts.t(u"subsection.strongs_refs"_s)},
        {u"xref"_s, texts.t(u"subsection.cross_refs"_s)},
        {u"topics"_s, texts.t(u"breadcrumb.topics"_s)},
        {u"notes"_s, texts.t(u"section.discussion_insights"_s)},
        {u"tags"_s, texts.t(u"app.tags"_s)},
    };
    const auto titleOf = [&sections](const QString& id) {
        for (const auto& [key, title] : sections)
            if (key == id)
                return title;
        return QString();
    };
    {
        QWidget* chips = makeChipRow(6, m_body);
        for (const auto& [id, title] : sections) {
            QPushButton* chip = makeChip(title, false, false, chips);
            chip->setObjectName(u"verse-jump-"_s + id);
            connect(chip, &QPushButton::clicked, this, [this, chip, id = id] {
                jump(id);
                // Remembered for the next Tab: focusNextPrevChild() uses both values to go on from
                // the section and not from the chip.
                m_jumpChip = chip;
                m_jumpedTo = id;
            });
            chips->layout()->addWidget(chip);
        }
        column->addWidget(chips);
    }
    const auto heading = [&](const QString& id, const QString& title) {
        QLabel* label = makeHeading(title, m_body);
        label->setObjectName(u"verse-heading-"_s + id);
        m_headings.insert(id, label);
        column->addWidget(label);
        return label;
    };

    // The numbered line.
    {
        auto* line = new QWidget(m_body);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        ReaderLook look = lookFor(this, sources, db, fontSize * 0.95);
        auto* strongs = new StrongsVerse(look, m_unit, db, forms, red, studyNumber, line);
        row->addWidget(strongs, 1);
        QToolButton* copy = makeCopyButton(texts.t(u"app.copy_with_numbers"_s), line);
        copy->setObjectName(u"verse-strongs-copy"_s);
        // Made together with the line itself, with the same forms, so the button copies what the
        // line shows.
        const QString plain = StrongsVerse::plain(m_unit, db, forms);
        connect(copy, &QToolButton::clicked, this, [this, plain] { copyBlock(this, m_sources.texts, plain); });
        row->addWidget(copy, 0, Qt::AlignTop);
        column->addWidget(line);
    }

    // Original words.
    {
        if (!m_audioHeading)
            m_audioHeading = new VerseAudioHeading(texts, sources.readingAudio, m_audio);
        CoreDb& reader = *sources.databases.core()->reader();
        const QList<OrigWord> rows = originalRowsOf(reader, db, m_unit);
        // The heading is kept from verse to verse, so title and plan are set on each build; the
        // title also changes between the testaments.
        m_audioHeading->setPlan(titleOf(u"original"_s), planForUnitOf(reader, m_unit, rows));
        m_audioHeading->setParent(m_body);
        QLabel* title = m_audioHeading->title();
        title->setObjectName(u"verse-heading-original"_s);
        // The look of the other section headings.
        QFont font = this->font();
        font.setPointSizeF(font.pointSizeF() * 1.15);
        font.setWeight(QFont::Medium);
        title->setFont(font);
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, colorsOf(this).primary);
        title->setPalette(palette);
        m_audioHeading->setContentsMargins(0, spacing::page, 0, spacing::tiny);
        m_headings.insert(u"original"_s, m_audioHeading.data());
        column->addWidget(m_audioHeading);
        m_audioHeading->show();
    }
    // The original is opened by a King James reference, so a unit without one gets no button. A
    // unit that covers several opens at the first.
    if (!m_unit.kjv.isEmpty()) {
        auto* open = new QPushButton(texts.t(u"app.ol_read_chapter"_s), m_body);
        open->setObjectName(u"verse-ol-open"_s);
        open->setFlat(true);
        // A text button: in the primary colour, so that it does not read as a line of the page.
        open->setCursor(Qt::PointingHandCursor);
        QPalette link = open->palette();
        link.setColor(QPalette::ButtonText, colorsOf(this).primary);
        open->setPalette(link);
        connect(open, &QPushButton::clicked, this,
                [this, kjv = m_unit.kjv.first()] { m_openers.openOriginalReading(this, kjv, m_lang); });
        column->addWidget(open, 0, Qt::AlignLeft);
    }
    column->addWidget(originalSection(
        m_body, texts, sources.databases, db, m_unit, favorites,
        [openStudy](const QStringList& ids, const OrigWord& row) { openStudy(ids, row.text); }, &m_audio));

    // Strong's rows.
    heading(u"strongs"_s, titleOf(u"strongs"_s));
    {
        const QStringList numbers = StrongsVerse::numbersOf(m_unit);
        if (numbers.isEmpty())
            column->addWidget(plainLabel(texts.t(u"misc.no_content"_s), m_body));
        // May be null; the subtitle then comes from the core's entry.
        LangDb* primary = sources.reading.lang();
        const bool english = sources.fields.primary == u"en"_s;
        CoreDb* reader = sources.databases.core()->reader();
        auto* list = new QWidget(m_body);
        list->setObjectName(u"strongs-list"_s);
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (const QString& number : numbers) {
            // A number may have no entry. Its row still appears, with the number as its title and
            // perhaps no subtitle, and can still be tapped.
            const auto entry = reader->strongs(number);
            auto* line = new TapRow([studyNumber, number] { studyNumber(number); }, list);
            line->setObjectName(u"strongs-row-"_s + number);
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(spacing::small, 6, spacing::small, 6);
            row->setSpacing(spacing::medium);
            StrongsLabel* id = strongsIdsText({number}, favorites, line);
            // An equal minimum width lets the wording of the rows start at the same x, whether a
            // number is short or long.
            id->setMinimumWidth(64);
            row->addWidget(id, 0, Qt::AlignTop);
            auto* wording = new QVBoxLayout;
            wording->setSpacing(2);
            const QString title = entry ? entry->lemma + u"  "_s + entry->translit : number;
            QLabel* titleLabel = plainLabel(title, line);
            titleLabel->setObjectName(u"strongs-title"_s);
            // A label with selectable text would take the mouse press for itself, and the tap
            // would not reach the row below it. The subtitle needs the same.
            titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
            wording->addWidget(titleLabel);
            // For a primary language other than English its own gloss comes first, then the
            // definition from the core; with neither, the line is left out.
            QString subtitle;
            if (!english && primary)
                subtitle = primary->lexicon().gloss(number).value_or(QString());
            if (subtitle.isEmpty() && entry)
                subtitle = entry->definition;
            if (!subtitle.isEmpty()) {
                QLabel* sub = plainLabel(subtitle, line);
                sub->setTextInteractionFlags(Qt::NoTextInteraction);
                QPalette muted = sub->palette();
                muted.setColor(QPalette::WindowText, colorsOf(this).onSurfaceVariant);
                sub->setPalette(muted);
                wording->addWidget(sub);
            }
            row->addLayout(wording, 1);
            rows->addWidget(line);
        }
        column->addWidget(list);
    }

    const VerseSectionSources sectionSources{.texts = texts,
                                             .fields = sources.fields,
                                             .databases = sources.databases,
                                             .reading = sources.reading,
                                             .history = sources.history,
                                             .openers = m_openers};
    heading(u"xref"_s, titleOf(u"xref"_s));
    column->addWidget(xrefSection(m_body, sectionSources, db, m_unit));
    heading(u"topics"_s, titleOf(u"topics"_s));
    column->addWidget(topicsSection(m_body, sectionSources, db, m_unit));

    // The languages to compare with, without the page's own and sorted by code, so the chips keep
    // their order between rebuilds. With none left, the whole section is omitted.
    QStringList others = sources.databases.readableLangs();
    others.removeAll(m_lang);
    std::sort(others.begin(), others.end());
    if (!others.isEmpty()) {
        heading(u"compare"_s, texts.t(u"app.compare"_s));
        if (!m_compare) {
            QPointer<VersePageScreen> self(this);
            // Captured apart from the page: popToFirst() may take this page off the stack, so the
            // call to openKjv() after it must not go through self.
            Reading* reading = &sources.reading;
            m_compare = new CompareChips(sources.databases, sources.labels,
                                         [self, reading](const QString& code, const Ref& kjv) {
                                             if (!self)
                                                 return;
                                             if (PageStack* stack = PageStack::of(self))
                                                 stack->popToFirst();
                                             reading->openKjv(kjv, std::nullopt, code);
                                         });
        }
        m_compare->setParent(m_body);
        m_compare->show(m_unit, others);
        column->addWidget(m_compare);
        // CompareChips has a show() with arguments that hides the one of QWidget, so the base
        // method must be named to make the chips visible.
        m_compare->QWidget::show();
    }

    heading(u"notes"_s, titleOf(u"notes"_s));
    // Empty on the first build and after a change of verse. Without a notesTab factory the section
    // consists of its heading alone.
    if (!m_notes && sources.notesTab)
        m_notes = sources.notesTab(m_lang, m_unit);
    if (m_notes) {
        m_notes->setParent(m_body);
        column->addWidget(m_notes);
        m_notes->show();
    }
    heading(u"tags"_s, titleOf(u"tags"_s));
    {
        const VerseSheetMarks marks = sources.tags.verseMarks(db, m_unit);
        QPointer<VersePageScreen> self(this);
        column->addWidget(tagsSection(
            m_body, sources.tags, texts, marks.tagIds,
            [self](qint64 tagId, bool on) {
                if (!self)
                    return;
                // Looked up at the time of the tap, like the star's; if the edition is closed by
                // then, no mark changes and the rebuild shows the waiting panel.
                if (LangDb* shown = self->edition())
                    guarded(u"verse tag"_s, [&] {
                        toggleVerseMark(self, self->m_sources.tags, self->m_sources.texts, *shown, self->m_unit, tagId,
                                        on);
                    });
                self->rebuild();
            },
            marks.spanLabels));
    }
    column->addStretch(1);

    m_scroll->setWidget(holder);
    // Works only now that the notes are back in the page; if the focused widget was deleted in
    // between, the guarded pointer is null.
    if (notesFocus)
        notesFocus->setFocus();
    // For another unit the old position means nothing; show() sends the page to the top after the
    // rebuild.
    if (sameUnit)
        m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Moves the page to another unit and the reader with it. The reader's place is given in the
// primary edition: a page in that language uses the unit's own reference, any other maps the
// unit's first King James verse to the primary unit that holds it. If the unit has no such verse,
// no primary edition is open or no unit holds it, only the page moves.
void VersePageScreen::show(LangDb& db, const Unit& unit)
{
    std::optional<Ref> place;
    if (m_lang == m_sources.fields.primary) {
        place = unit.ref;
    } else if (!unit.kjv.isEmpty()) {
        if (LangDb* primary = m_sources.reading.lang())
            if (const auto held = primary->holder(unit.kjv.first()))
                place = held->ref;
    }
    m_unit = unit;
    Q_UNUSED(db);
    if (place) {
        guarded(u"verse page step"_s, [&] {
            Reading& reading = m_sources.reading;
            // Inside the open chapter a selection is enough, as from 3:16 to 3:17; from 3:36 to
            // 4:1 the reader has to open the next chapter.
            if (place->book == reading.book() && place->chapter == reading.chapter())
                reading.selectVerse(place->verse);
            else
                reading.open(place->book, place->chapter, place->verse);
        });
    }
    rebuild();
    m_scroll->verticalScrollBar()->setValue(0);
}

// Goes to the neighbour by seq, with delta -1 or 1 from the bar's buttons. Past either end, or
// with the edition closed, nothing happens.
void VersePageScreen::step(int delta)
{
    LangDb* db = edition();
    if (!db)
        return;
    if (const auto unit = db->unitBySeq(m_unit.seq + delta))
        show(*db, *unit);
}

// Receives the place chosen in the book picker. A place for which the edition has no unit leaves
// the page as it is.
void VersePageScreen::pick(int book, int chapter, int verse)
{
    LangDb* db = edition();
    if (!db)
        return;
    if (const auto unit = db->unitAt(Ref{book, chapter, verse}))
        show(*db, *unit);
}

// After a jump chip was used, Tab goes on to the first control of the section jumped to. Without a
// jump, with Shift+Tab, or when that section offers nothing, the usual order applies.
bool VersePageScreen::focusNextPrevChild(bool next)
{
    // The next chip stands at the top of the page the chip scrolled away from: going on to it
    // would scroll the page back there.
    const QPointer<QWidget> chip = std::exchange(m_jumpChip, nullptr);
    const QPointer<QWidget> heading = m_headings.value(std::exchange(m_jumpedTo, QString()));
    if (next && chip && heading && QApplication::focusWidget() == chip && m_body) {
        // The focus chain is a ring, so the walk ends when it comes back to the heading. It also
        // ends at the first widget outside the body, since a control beyond it belongs to no
        // section.
        for (QWidget* widget = heading->nextInFocusChain(); widget && widget != heading;
             widget = widget->nextInFocusChain()) {
            if (!m_body->isAncestorOf(widget))
                break;
            // Passes over labels, hidden widgets and disabled ones, which cannot take the focus by
            // Tab.
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(m_body) && widget->isEnabled()) {
                widget->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void VersePageScreen::jump(const QString& id)
{
    QWidget* target = m_headings.value(id);
    if (!target || !m_body)
        return;
    const int y = target->mapTo(m_scroll->widget(), QPoint(0, 0)).y();
    // Leaves a gap of 2 percent of the view above the heading: at y 500 in a view 800 high it
    // scrolls to 500 - 16 = 484. The scroll bar limits the value to its range, so a section near
    // the end may stop lower in the view.
    const int top = std::max(0, y - int(m_scroll->viewport()->height() * 0.02));
    m_scroll->verticalScrollBar()->setValue(top);
}

// Hands the unit to formatQuote() as a quote of one verse, puts the result on the clipboard as
// text and, where the format has it, as HTML, then reports how it went.
void VersePageScreen::copyVerse(LangDb& db)
{
    const StateServices& texts = m_sources.texts;
    QuoteLang quote;
    quote.lang = db.lang();
    LangDb* edition = &db;
    // A book without a name in this edition is quoted as "?" and does not stop the copy.
    quote.bookName = [edition](int book) { return edition->names().value(book, u"?"_s); };
    quote.version = db.versionOf(m_unit.ref.book);
    quote.rtl = db.rtl();
    quote.wordJoin = db.wordJoin();
    quote.units = {m_unit};
    quote.redLetters = m_sources.settings.redFor(db.lang());
    // The same forms as on the page, so that the copied text matches the verse shown; without them
    // the quote keeps its function empty.
    if (db.hasCharForms()) {
        const QString choice = charFormsText(m_sources.fields.charForms);
        quote.forms = [edition, choice](const QString& text) { return edition->forms(text, choice); };
    }
    const FormattedQuote formatted = formatQuote(m_sources.settings, {quote});
    const CopyOutcome outcome = copyVerses(formatted.text, formatted.html.value_or(QString()));
    Messenger* messenger = Messenger::of(this);
    // The copy is already made at this point; without a messenger just the message is left out.
    if (!messenger)
        return;
    if (outcome == CopyOutcome::Failed)
        messenger->say(texts.t(u"app.copy_failed"_s), 3000);
    else
        messenger->say(texts.t(u"app.verses_copied"_s, TextParams{{u"ref"_s, formatted.ref}}), 3000);
}

} // namespace qf
