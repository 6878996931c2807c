/*
 * Builds the word study: a header with number chips and buttons above a scrolling column with one
 * entry for each number. rebuild() plans the column in m_plan and makes what the view needs
 * through buildStep(). The rest is built hidden, in short slices run by buildSlice(), or at once
 * by finishBuilding() when a scroll, a focus move or a jump needs it. m_focus puts a single number
 * in place of the given ones, and m_builtFor stops a rebuild whose inputs are unchanged.
 */
#include "ui/original/wordstudy/StrongsView.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/words/LemmaAudioController.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/search/LangSearch.h"
#include "data/user/MirrorFields.h"
#include "platform/ErrorReport.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "state/history/History.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/info/HelpIcon.h"
#include "ui/notes/FeedbackButton.h"
#include "ui/original/wordstudy/HeaderButtons.h"
#include "ui/original/wordstudy/StudyText.h"
#include "ui/original/wordstudy/WordStudyEntry.h"
#include "ui/pickers/ChipWrap.h"
#include "ui/reader/marks/FavoriteStar.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/LowerSheet.h"
#include "ui/shell/start/CoreWaiting.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The gap between two entries, half above the line and half below it; builtHeight() counts it
// whole for each entry after the first.
constexpr int kDivider = 36;
constexpr int kScrollMs = 250;
// How long one slice of the column's building may run before the event loop gets its turn.
constexpr int kSliceMs = 3;

// Shows what a rebuild added to a shown widget now, as showing the widget would have, rather than
// a turn later: focus and lookups find it at once.
void showAdded(QWidget* parent)
{
    // A hidden parent shows its children itself when it is shown.
    if (!parent->isVisible())
        return;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A widget hidden by a call carries the explicit flag and has to stay hidden. The old
        // header and column are such widgets while they wait for deletion.
        if (widget && !widget->isWindow() && widget->isHidden() &&
            !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            widget->show();
    }
}

QString lemmaLabel(CoreDb& core, const QString& number)
{
    const std::optional<StrongsEntry> entry = core.strongs(number);
    // The bare number stands in when the entry is unknown or has no lemma.
    return entry && !entry->lemma.isEmpty() ? number + u"  "_s + entry->lemma : number;
}

} // namespace

StrongsView::StrongsView(const WordStudySources& sources, Openers& openers, StrongsViewArgs args, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_openers(openers), m_args(std::move(args))
{
    setObjectName(u"strongs-view"_s);
    m_audio = new LemmaAudioController(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(spacing::page, spacing::small, spacing::page, 0);
    m_layout->setSpacing(spacing::small);
    // With a zero interval the rebuild waits for the event loop, so several showWord() calls in
    // one turn lead to a single rebuild.
    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(0);
    connect(m_showTimer, &QTimer::timeout, this, &StrongsView::rebuild);
    // Single-shot, and started again by buildSlice() while work is left, so that other events get
    // their turn between slices.
    m_sliceTimer = new QTimer(this);
    m_sliceTimer->setSingleShot(true);
    m_sliceTimer->setInterval(0);
    connect(m_sliceTimer, &QTimer::timeout, this, &StrongsView::buildSlice);
    // Only what the study shows; a word tapped elsewhere makes a new view, not a rebuild here.
    connect(&m_sources.reading, &Reading::languagesChanged, this, &StrongsView::rebuild);
    connect(&m_sources.packs, &Packs::packsChanged, this, &StrongsView::rebuild);
    connect(&m_sources.tags, &Tags::tagsChanged, this, &StrongsView::rebuild);
    connect(&m_sources.settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::Theme || key == Setting::HelpIcons || key == Setting::FeedbackMode) {
            // None of these settings is part of the key, so without this rebuild() would take the
            // view for up to date and return.
            m_builtFor.clear();
            rebuild();
        }
    });
}

QStringList StrongsView::shownNumbers() const
{
    // A number opened in place stands alone; the given ones are kept in m_args for the way back.
    return m_focus ? QStringList{*m_focus} : m_args.numbers;
}

void StrongsView::rebuild()
{
    DatabaseKeeper& databases = m_sources.databases;
    CoreData* coreData = databases.core();
    CoreDb* core = coreData ? coreData->reader() : nullptr;
    LangDb* primary = m_sources.reading.lang();
    LangDb* lang = databases.lang(m_args.lang);
    if (!lang)
        lang = primary;
    const QSet<QString> favourites = m_sources.tags.favoriteKeys();
    QStringList favouriteList(favourites.begin(), favourites.end());
    // A set has no fixed order. Unsorted, the same favourites could give another key and rebuild
    // the view for nothing.
    favouriteList.sort();
    // Two numbers in English without favourites give "G25;G26||en|en|core||en". Word, verse,
    // chosen entry and width are not in the key, so code that changes one of them and needs a
    // rebuild has to clear m_builtFor.
    const QString key = QStringList{shownNumbers().join(u';'),       m_focus.value_or(QString()),
                                    lang ? lang->lang() : QString(), primary ? primary->lang() : QString(),
                                    core ? u"core"_s : QString(),    favouriteList.join(u';'),
                                    databases.openLangs().join(u';')}
                            .join(u'|');
    // Stopped even when the key is unchanged, since this call already serves the waiting request.
    m_showTimer->stop();
    if (key == m_builtFor)
        return;
    m_builtFor = key;
    // A slice still due belongs to the old plan, whose widgets go away below.
    m_sliceTimer->stop();

    // What the new column must fill at once: the old one's view, or all of it before the view shows.
    const bool inView = isVisible() && m_scroll;
    const int viewHeight = inView ? m_scroll->viewport()->height() : 0;
    const int columnWidth = inView ? m_scroll->viewport()->width() - spacing::small : 0;
    // Read while the old scroll area still exists. A rebuild keeps the reader's place unless
    // showWord() asked for the top.
    const int scrolled = m_scroll && !m_fromTop ? m_scroll->verticalScrollBar()->value() : 0;
    m_fromTop = false;
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Later: the rebuild may come from a click inside it. Hidden now, so it is never shown again.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the layout item over to the caller, while its widget stays a child of
        // this view until it is deleted.
        delete item;
    }
    // These point at widgets that are about to be deleted. resizeEvent() and followScroll() take
    // the null or empty values as a sign that there is nothing to do.
    m_header = nullptr;
    m_scroll = nullptr;
    m_entries.clear();
    m_built.clear();
    m_plan = ColumnPlan();

    // Without the core or an edition only the waiting panel is shown. Once they open, their parts
    // of the key change, so the next rebuild() gets past the check.
    if (!core || !lang || !primary) {
        m_layout->addWidget(new CoreWaiting(CoreWaitingSources{.texts = m_sources.texts,
                                                               .databases = databases,
                                                               .packs = m_sources.packs,
                                                               .reading = m_sources.reading,
                                                               .start = m_sources.start},
                                            false, this),
                            1);
        return;
    }

    const QStringList shown = shownNumbers();
    // The choice may come from a longer list: with the third of three numbers chosen, opening one
    // in place leaves a list of one, and the choice falls back to the first.
    if (m_chosen >= shown.size())
        m_chosen = 0;
    buildHeader(*core, shown);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"strongs-scroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(m_scroll);
    // These grow downwards when the held part comes in: what they show already need not repaint.
    column->setAttribute(Qt::WA_StaticContents);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, spacing::small, spacing::page);
    columnLayout->setSpacing(0);
    // This stretch has to stay the last item, and whatever is added to the column goes in before
    // it.
    columnLayout->addStretch(1);

    m_plan.column = columnLayout;
    m_plan.into = columnLayout;
    m_plan.shown = shown;
    m_plan.core = core;
    m_plan.lang = lang;
    m_plan.primary = primary;
    // A number opened in place is not tied to the tapped verse, so its entry gets no forms from
    // there.
    m_plan.rows = m_focus ? QList<OrigWord>() : verseWords(*lang);
    m_plan.verseLabel = m_args.verseLabel.value_or(m_args.verse ? lang->labels().refLabel(*m_args.verse) : QString());
    m_plan.favourites = favourites;
    // The note is about the tapped word, so it is left out for a number opened in place.
    m_plan.noteOwed = !m_args.word.isEmpty() && !m_focus;
    m_plan.done = false;
    // A screen reader walks the whole column: it gets it at once.
    const bool whole = !inView || QAccessible::isActive();
    // Enough to fill the old view and a quarter more: scrolled to 300 in a view 800 high, it
    // builds to 1300.
    const int wanted = scrolled + viewHeight + viewHeight / 4;
    // Height is measured only when the whole column is not wanted. buildStep() returns false once
    // the plan is used up, which ends the loop for short columns.
    while ((whole || builtHeight(columnWidth) < wanted) && buildStep()) {
    }
    m_scroll->setWidget(column);
    m_layout->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Scrolled to the end of what is built: the rest is wanted now.
        if (!m_plan.done && value >= m_scroll->verticalScrollBar()->maximum())
            finishBuilding();
        followScroll();
    });
    m_scroll->verticalScrollBar()->setValue(scrolled);
    showAdded(this);
    if (!m_plan.done) {
        // From here the rest is built out of sight, and the first part can be painted before the
        // slices begin.
        holdRest();
        m_sliceTimer->start();
    }
}

// Splits the column after the part built at once: later entries go into a hidden widget until
// revealRest() brings them in together.
void StrongsView::holdRest()
{
    ColumnPlan& plan = m_plan;
    // An entry cut off halfway stays in view and holds back its own further parts, which
    // revealRest() adds to it.
    if (plan.entry && !plan.entry->built())
        plan.entry->holdRest();
    plan.rest = new QWidget(plan.column->parentWidget());
    plan.rest->hide();
    auto* rest = new QVBoxLayout(plan.rest);
    rest->setContentsMargins(0, 0, 0, 0);
    rest->setSpacing(0);
    // One before the end, to keep the stretch last.
    plan.column->insertWidget(plan.column->count() - 1, plan.rest);
    // buildStep() adds to this layout from now on.
    plan.into = rest;
}

// Runs once, from the buildStep() call that finds the plan used up, and brings the hidden part
// into the column without disturbing what is in view.
void StrongsView::revealRest()
{
    ColumnPlan& plan = m_plan;
    // Nothing was held when the column was built in one go.
    if (!plan.rest)
        return;
    QWidget* column = plan.column->parentWidget();
    // The entry in view grows by its held part, shown with the layouts paused and then laid out
    // once at the new size, so that no frame shows what is in view squeezed or moved.
    QList<QLayout*> paused;
    const auto pause = [&paused](QWidget* widget) {
        widget->layout()->setEnabled(false);
        // Prepending puts inner layouts before outer ones: entry, holder, column. They are
        // switched on again in that order, so each outer layout finds the inner ones already
        // settled.
        paused.prepend(widget->layout());
    };
    pause(column);
    for (WordStudyEntry* entry : m_built) {
        // Entries inside the hidden part are not visible and are skipped here; they come in whole
        // with that part.
        if (!entry->holding() || !entry->isVisible())
            continue;
        // Measured at the present width before the held part is shown, as it is the amount by
        // which everything around the entry has to grow.
        const int more = entry->heldHeight(entry->width());
        QWidget* holder = entry->parentWidget();
        pause(holder);
        pause(entry);
        entry->revealRest();
        // Told before anything is resized: the scroll area sizes the column from their hints.
        entry->updateGeometry();
        holder->updateGeometry();
        // Entry, holder and column grow by the same amount. With 120 held, each becomes 120
        // taller, and what stands above keeps its place.
        entry->resize(entry->width(), entry->height() + more);
        holder->resize(holder->width(), holder->height() + more);
        column->resize(column->width(), column->height() + more);
    }
    for (QLayout* layout : paused) {
        layout->setEnabled(true);
        layout->activate();
    }
    // The entries after it come in below the view, the column made tall enough first (its
    // stretch takes what is over) so that laying them out never squeezes what is in view.
    if (plan.into->count() > 0) {
        // The column's right margin is taken off, as its layout will do.
        const int width = column->width() - spacing::small;
        const int wanted =
            plan.rest->hasHeightForWidth() ? plan.rest->heightForWidth(width) : plan.rest->sizeHint().height();
        const int top = column->height();
        // For a column of 900, a hidden part of 600 and a view of 500 this makes the column 2000
        // tall and puts the part at 900, just below what was there. The layout settles the final
        // height later.
        column->resize(column->width(), top + wanted + m_scroll->viewport()->height());
        plan.rest->setGeometry(0, top, width, wanted);
        plan.rest->show();
    }
    // The widget itself stays in the column; only the plan lets go of it, so that a second call
    // returns at the top.
    plan.rest = nullptr;
    plan.into = plan.column;
}

// Does one piece of work and returns true, or false when none is left. The order gives the column
// its order: the parts of the entry begun, then the next number, then the note on the tapped word.
// The first call that finds nothing left marks the plan done and reveals the held part.
bool StrongsView::buildStep()
{
    ColumnPlan& plan = m_plan;
    if (plan.done)
        return false;
    QWidget* into = plan.into->parentWidget();
    // Before the stretch that keeps a short column at the top.
    const int at = plan.into == plan.column ? plan.column->count() - 1 : plan.into->count();
    // An entry is finished before the next one begins, so at most one is half built when
    // holdRest() comes.
    if (plan.entry && !plan.entry->built()) {
        plan.entry->buildNext();
        return true;
    }
    if (plan.nextNumber < plan.shown.size()) {
        // Counted on at once, so the next call goes to the following number; `i` also tells the
        // first entry, which gets no divider.
        const qsizetype i = plan.nextNumber++;
        const QString& number = plan.shown[i];
        auto* holder = new QWidget(into);
        holder->setAttribute(Qt::WA_StaticContents);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, i == 0 ? 0 : kDivider / 2, 0, 0);
        if (i > 0) {
            auto* divider = new QFrame(holder);
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Plain);
            holderLayout->addWidget(divider);
            holderLayout->addSpacing(kDivider / 2);
        }
        // The place among several numbers, such as "1 / 2  ·  G25"; a single number has no need of
        // it.
        if (plan.shown.size() > 1) {
            auto* heading = new QLabel(holder);
            heading->setTextFormat(Qt::PlainText);
            heading->setText(u"%1 / %2  ·  %3"_s.arg(i + 1).arg(plan.shown.size()).arg(number));
            heading->setObjectName(u"strongs-heading-"_s + number);
            QFont font = heading->font();
            font.setBold(true);
            heading->setFont(font);
            holderLayout->addWidget(heading);
        }
        EntryContext context;
        context.number = number;
        context.lang = plan.lang;
        context.glossLang = plan.primary;
        context.core = plan.core;
        context.forms = verseFormsOf(plan.rows, number);
        context.verseLabel = plan.verseLabel;
        context.favourites = plan.favourites;
        context.openInPlace = [this](const QString& other) { openInPlace(other); };
        // The number is captured by value, since plan.shown is replaced by the next rebuild while
        // a click may still come.
        context.openOccurrences = [this, number](int book) { openOccurrences(number, book); };
        context.close = m_args.onClose;
        context.audio = m_audio;
        // Comes from the cache when an earlier rebuild has already read this number for the same
        // editions and word.
        const WordStudy& study = studyOf(*plan.core, *plan.lang, *plan.primary, number);
        plan.entry = new WordStudyEntry(m_sources, m_openers, std::move(context), study, holder);
        plan.entry->setAttribute(Qt::WA_StaticContents);
        holderLayout->addWidget(plan.entry);
        plan.into->insertWidget(at, holder);
        // Both lists grow together, so an index means the same entry in either.
        m_entries.append(holder);
        m_built.append(plan.entry);
        return true;
    }
    if (plan.noteOwed) {
        // Cleared before the lookup, so a word without a note is not looked up again by the next
        // step.
        plan.noteOwed = false;
        addOldWordNote(plan.into, at, *plan.lang);
        return true;
    }
    // Set before the reveal; building() is false from here unless a new word is waiting.
    plan.done = true;
    revealRest();
    return false;
}

// Adds up the entries from their own measure at this width, which needs no finished layout. Three
// entries of 200 make 600 and two gaps of 36, so 672.
int StrongsView::builtHeight(int width) const
{
    int height = 0;
    for (qsizetype i = 0; i < m_built.size(); ++i)
        height += m_built[i]->builtHeight(width) + (i > 0 ? kDivider : 0);
    return height;
}

void StrongsView::buildSlice()
{
    QElapsedTimer clock;
    clock.start();
    // The clock is read between steps, so one long step can run over the limit, but no new one
    // starts after it.
    while (clock.elapsed() < kSliceMs && buildStep()) {
    }
    if (!m_plan.done)
        m_sliceTimer->start();
}

void StrongsView::finishBuilding()
{
    // A word set by showWord() may still be waiting for its rebuild. Without this the loop would
    // complete the column of the word before it.
    if (m_showTimer->isActive())
        rebuild();
    m_sliceTimer->stop();
    while (buildStep()) {
    }
}

bool StrongsView::building() const
{
    // A rebuild that waits counts too, as the column on show is then still that of the earlier
    // word.
    return m_showTimer->isActive() || !m_plan.done;
}

bool StrongsView::focusNextPrevChild(bool next)
{
    // Focus moving on from inside the column would skip what is still to be built.
    if (next && !m_plan.done)
        finishBuilding();
    return QWidget::focusNextPrevChild(next);
}

// Tells whether the widest chip is too wide to share a row with the header's buttons. The count
// has to follow buildHeader(): a button added there and not here would let the chips be squeezed.
bool StrongsView::chipsBelow(CoreDb& core, const QStringList& shown, bool current) const
{
    const MirrorFields& fields = m_sources.fields;
    constexpr int kButton = 48;
    // With a number opened in place, feedback and help on, this comes to 6: close, back, star,
    // link, feedback and help. At 48 each they take 288 of the width.
    int buttons = 1; // close
    if (m_focus || m_args.inSheet)
        ++buttons;
    if (current) {
        buttons += 2; // star and link
        if (fields.feedbackMode)
            ++buttons;
    }
    if (fields.helpIcons)
        ++buttons;
    const int room =
        width() - 2 * spacing::page - kButton * buttons - (current ? noteIconExtra(this, m_sources.texts, fields) : 0);
    const QFontMetrics metrics(font());
    const bool choice = !m_focus && m_args.numbers.size() > 1;
    int widest = 0;
    // Only the widest chip is measured, because the others can wrap to a further line. Without a
    // choice the header shows one bare number, and that is measured instead.
    for (const QString& number : choice ? m_args.numbers : shown.mid(0, 1))
        widest = std::max(widest, metrics.horizontalAdvance(choice ? lemmaLabel(core, number) : number) + 34);
    return widest > room;
}

void StrongsView::buildHeader(CoreDb& core, const QStringList& shown)
{
    const StateServices& texts = m_sources.texts;
    m_header = new QWidget(this);
    m_header->setObjectName(u"strongs-header"_s);
    auto* lines = new QVBoxLayout(m_header);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(spacing::tiny);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    lines->addLayout(row);
    const QColor iconColour = colorsOf(this).onSurfaceVariant;

    // In a page of its own and without a number opened in place there is nothing to go back to, so
    // the button is left out.
    if (m_focus || m_args.inSheet) {
        auto* back = new QToolButton(m_header);
        back->setObjectName(u"strongs-back"_s);
        back->setIcon(shellIcon(ShellIcon::Back, iconColour));
        back->setAutoRaise(true);
        back->setToolTip(texts.t(u"app.back"_s));
        connect(back, &QToolButton::clicked, this, [this] {
            // The first press leaves the number opened in place and returns to the given ones;
            // only without such a number does it close the view.
            if (m_focus) {
                m_focus.reset();
                rebuild();
            } else if (m_args.onClose) {
                m_args.onClose();
            }
        });
        row->addWidget(back);
    }

    auto* chips = new QWidget(m_header);
    chips->setObjectName(u"strongs-chips"_s);
    auto* wrap = new ChipWrap(6, chips);
    const bool choice = !m_focus && m_args.numbers.size() > 1;
    if (choice) {
        for (qsizetype i = 0; i < m_args.numbers.size(); ++i) {
            const QString& number = m_args.numbers[i];
            auto* button = new QPushButton(lemmaLabel(core, number), chips);
            button->setObjectName(u"strongs-choice-"_s + number);
            button->setCheckable(true);
            button->setChecked(i == m_chosen);
            button->setCursor(Qt::PointingHandCursor);
            // The index is that of the entry too, because without a focus the column is built from
            // the same list in the same order.
            connect(button, &QPushButton::clicked, this, [this, i] { scrollToEntry(int(i)); });
            wrap->addWidget(button);
        }
    } else if (!shown.isEmpty()) {
        auto* plain = new QLabel(chips);
        plain->setTextFormat(Qt::PlainText);
        plain->setText(shown.first());
        plain->setObjectName(u"strongs-chip"_s);
        QFont font = plain->font();
        font.setBold(true);
        plain->setFont(font);
        wrap->addWidget(plain);
    }

    // The number that star, link and feedback button act on. With nothing shown it is empty, and
    // these buttons are left out.
    const std::optional<QString> current = shown.isEmpty() ? std::nullopt
                                           : m_focus       ? std::optional<QString>(shown.first())
                                                           : std::optional<QString>(shown.value(m_chosen));
    // Kept so that resizeEvent() can tell when a new width would change the answer.
    m_chipsBelow = chipsBelow(core, shown, current.has_value());
    // The stretch takes the place of the chips and keeps the buttons at the far end; the chips
    // follow on a line of their own.
    if (m_chipsBelow)
        row->addStretch(1);
    else
        row->addWidget(chips, 1);
    if (current) {
        auto* star = new FavoriteStar(m_sources.tags, m_sources.reading, m_sources.packs, m_sources.settings, texts,
                                      u"strongs"_s, *current, m_args.lang, lemmaLabel(core, *current), m_header);
        row->addWidget(star);
        star->rebuild();
        const QString lang = m_args.lang;
        const QString number = *current;
        QToolButton* link = linkIcon(m_header, texts, [lang, number] { return searchLink(lang, number); });
        link->setObjectName(u"strongs-link"_s);
        row->addWidget(link);
        row->addWidget(
            noteIcon(m_header, texts, m_sources.fields, m_sources.settings, m_openers, u"strongs:"_s + number));
    }
    // No button comes back when help icons are not to be shown, and then nothing is added.
    if (QToolButton* help = helpIcon(m_header, texts, m_sources.fields, m_sources.settings, m_openers, u"words"_s))
        row->addWidget(help);
    auto* close = new QToolButton(m_header);
    close->setObjectName(u"strongs-close"_s);
    close->setIcon(shellIcon(ShellIcon::Close, iconColour));
    close->setAutoRaise(true);
    close->setToolTip(texts.t(u"label.close"_s));
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_args.onClose)
            m_args.onClose();
    });
    row->addWidget(close);
    if (m_chipsBelow)
        lines->addWidget(chips);
    m_layout->addWidget(m_header);
}

void StrongsView::addOldWordNote(QVBoxLayout* column, int at, LangDb& lang)
{
    std::optional<OldWord> old;
    // The note is an extra: a failed lookup is reported and then treated as no note, and the study
    // stays whole.
    try {
        old = LangSearch::of(lang).archaic(m_args.word);
    } catch (const std::exception& error) {
        reportException(error, u"word study old word"_s);
    }
    if (!old)
        return;
    const StateServices& texts = m_sources.texts;
    // The kind "meaning" also tells the old sense from the note; any other kind takes the text for
    // a word that is gone.
    const QString text =
        old->kind == u"meaning"_s
            ? texts.t(u"app.archaic_meaning"_s, TextParams{{u"word"_s, m_args.word}, {u"old"_s, old->note}})
            : texts.t(u"app.archaic_gone"_s, TextParams{{u"word"_s, m_args.word}});
    auto* box = new QFrame(column->parentWidget());
    box->setObjectName(u"strongs-old-word"_s);
    // A plain frame paints no background by itself, so without this the palette colour below would
    // not show.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colorsOf(this).tertiaryContainer);
    box->setPalette(palette);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(spacing::medium, spacing::small, spacing::medium, spacing::small);
    auto* heading = new QLabel(box);
    heading->setTextFormat(Qt::PlainText);
    heading->setText(texts.t(u"app.archaic_hdr"_s));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    inner->addWidget(heading);
    auto* body = new StudyText(text, box);
    body->setAlignment(text.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    inner->addWidget(body);
    // The gap goes in at `at` and the box right behind it, which keeps both before the column's
    // stretch.
    column->insertSpacing(at, spacing::page);
    column->insertWidget(at + 1, box);
}

void StrongsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // There is no header while the view waits for the core.
    if (!m_header)
        return;
    CoreData* coreData = m_sources.databases.core();
    if (!coreData || !coreData->reader())
        return;
    const QStringList shown = shownNumbers();
    // Acts only when the answer flips; other changes of width are left to the layouts.
    if (chipsBelow(*coreData->reader(), shown, !shown.isEmpty()) != m_chipsBelow) {
        // The width is not in the key, so the rebuild would otherwise be skipped.
        m_builtFor.clear();
        // Rebuilt after this event: the header is replaced, not resized in place.
        QTimer::singleShot(0, this, [this] { rebuild(); });
    }
}

const WordStudy& StrongsView::studyOf(CoreDb& core, LangDb& lang, LangDb& glossLang, const QString& number)
{
    // The tapped word belongs to the given numbers, not to one opened in place, which is therefore
    // read and stored without it.
    const QString word = m_focus ? QString() : m_args.word;
    const QString key = lang.lang() + u'/' + glossLang.lang() + u'/' + number + u'/' + word;
    auto found = m_studies.find(key);
    if (found == m_studies.end()) {
        // Read once and shared by all studies until showWord() drops it.
        if (!m_own) {
            // Set before the attempt, so that after a failure the empty weights stand and the read
            // is not tried again for each number.
            m_own = VerseWeights();
            try {
                m_own = m_sources.history.ownVerseScores();
            } catch (const std::exception& error) {
                // Without the user's own weights the examples are ranked as for anyone.
                reportException(error, u"word study"_s);
            }
        }
        found = m_studies.insert(key, WordStudy::read(core, lang, number, glossLang, *m_own, word));
    }
    return *found;
}

// Gives the original words of the studied verse, read once and kept until showWord() resets them.
QList<OrigWord> StrongsView::verseWords(LangDb& lang)
{
    if (m_rows)
        return *m_rows;
    // An empty result is kept as well, so a view without a verse does not search again at each
    // rebuild.
    m_rows = QList<OrigWord>();
    CoreData* coreData = m_sources.databases.core();
    if (!m_args.verse || !coreData || !coreData->reader())
        return *m_rows;
    // A unit of the edition may cover several KJV verses; the words of all of them are joined in
    // order.
    if (const std::optional<Unit> unit = lang.unitAt(*m_args.verse)) {
        for (const Ref& ref : unit->kjv)
            m_rows->append(coreData->reader()->origWords(ref));
    }
    return *m_rows;
}

// Puts another word into this same view. All that hangs on the old word or verse is dropped here,
// and the rebuild follows in the next turn of the event loop.
void StrongsView::showWord(const QStringList& numbers, const QString& lang, const QString& word,
                           const std::optional<Ref>& verse)
{
    m_args.numbers = numbers;
    m_args.lang = lang;
    m_args.word = word;
    m_args.verse = verse;
    // The label belonged to the earlier verse; rebuild() now makes one from the edition's own
    // labels.
    m_args.verseLabel.reset();
    m_focus.reset();
    m_chosen = 0;
    m_rows.reset();
    // Read anew, as a new view would: the user's own weights move as they read.
    m_studies.clear();
    m_own.reset();
    // Word and verse are not in the key, so the same number tapped in another verse would
    // otherwise change nothing.
    m_builtFor.clear();
    m_fromTop = true;
    m_showTimer->start();
}

void StrongsView::openInPlace(const QString& number)
{
    m_sources.history.recordStrongs(m_args.lang, number);
    // Set before the scroll bar moves, because followScroll() ignores movement while a number is
    // open in place.
    m_focus = number;
    // rebuild() carries the old scroll position over, so it has to be at the top beforehand.
    if (m_scroll)
        m_scroll->verticalScrollBar()->setValue(0);
    rebuild();
}

void StrongsView::scrollToEntry(int index)
{
    // The entry may not exist yet, and its position is settled only when everything above it has
    // been built.
    finishBuilding();
    // Entries that came in lately are placed, and the scroll range set, by the layouts' next pass,
    // which the jump needs now.
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Tested after the building, which may itself have replaced the entries or left none.
    if (index < 0 || index >= m_entries.size() || !m_scroll)
        return;
    m_chosen = index;
    // The choice is not in the key; clearing it lets the next rebuild() go through and make the
    // header for the new number.
    m_builtFor.clear();
    // A short last entry cannot reach the top: at 1200 in a column that scrolls to 1000 the jump
    // ends at 1000.
    const int target = std::min(entryTop(index), m_scroll->verticalScrollBar()->maximum());
    // Keeps followScroll() from choosing each entry that the animation passes on its way.
    m_scrolling = true;
    auto* animation = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    animation->setDuration(kScrollMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(target);
    connect(animation, &QPropertyAnimation::finished, this, [this] { m_scrolling = false; });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // Only the chips follow the choice; the column stays as it is.
    if (m_header) {
        for (qsizetype i = 0; i < m_args.numbers.size(); ++i) {
            if (auto* chip = m_header->findChild<QPushButton*>(u"strongs-choice-"_s + m_args.numbers[i]))
                chip->setChecked(i == index);
        }
    }
}

int StrongsView::entryTop(int index) const
{
    // A holder built by a slice stands in the part that came in after it.
    return m_entries[index]->mapTo(m_scroll->widget(), QPoint()).y();
}

// Makes the chips follow the reader's scrolling. It does nothing during a jump, for a number
// opened in place or when there is no choice of numbers.
void StrongsView::followScroll()
{
    if (m_scrolling || m_focus || m_args.numbers.size() < 2 || !m_scroll || m_entries.isEmpty())
        return;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int top = bar->value();
    const int height = m_scroll->viewport()->height();
    // The entry that crosses a line a third down the view counts as the one being read: at 300 in
    // a view 600 high that is 500. At the end of the column the line drops to the last visible
    // row, 899, so that a short last entry can be chosen too.
    const int line = bar->value() >= bar->maximum() - 1 ? top + height - 1 : top + height / 3;
    int index = 0;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Entries stand in rising order, so the last one that starts at or above the line wins.
        if (entryTop(int(i)) <= line)
            index = int(i);
    }
    if (index == m_chosen)
        return;
    m_chosen = index;
    for (qsizetype i = 0; i < m_args.numbers.size(); ++i) {
        if (auto* chip = m_header->findChild<QPushButton*>(u"strongs-choice-"_s + m_args.numbers[i]))
            chip->setChecked(i == index);
    }
}

void StrongsView::openOccurrences(const QString& number, int anchorBook)
{
    // Falls back to the edition being read, as rebuild() does.
    LangDb* lang = m_sources.databases.lang(m_args.lang);
    if (!lang)
        lang = m_sources.reading.lang();
    CoreData* coreData = m_sources.databases.core();
    // The list of occurrences needs a page stack to open on, here or at the host of the lower
    // sheet; without one the view stays as it is.
    if (!(PageStack::of(this) || PageStack::of(lowerSheetHost())) || !coreData || !coreData->reader() || !lang)
        return;
    // Copied first, because this view may be gone by the time it is called.
    const auto close = m_args.onClose;
    // Opened before closing, since this view serves as the context. A book of 0 or less means no
    // particular book.
    m_openers.openWordOccurrences(this, number, lang->lang(),
                                  anchorBook > 0 ? std::optional<int>(anchorBook) : std::nullopt);
    if (close)
        close();
}

} // namespace qf
