/*
 * Builds one word's entry in a word study as a column of widgets, cut into steps so that a caller
 * can spread the work. The constructor looks the word up and queues the steps; each buildNext()
 * call runs one, and its sections go to whatever layout m_column points to at that moment.
 * holdRest() points it at a hidden child, where later sections gather until revealRest() shows
 * them. The steps must run in queue order: addDefinitions() fills m_details, which the notes,
 * senses and cross-references read after it.
 */
#include "ui/original/wordstudy/WordStudyEntry.h"

#include <limits>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/original/WordStudy.h"
#include "data/records/Records.h"
#include "data/records/TaggedText.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "state/StateServices.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/texts/EditionLabels.h"
#include "state/texts/InterfaceTexts.h"
#include "ui/original/forms/VerseFormPlay.h"
#include "ui/original/wordstudy/LemmaAudioRow.h"
#include "ui/original/wordstudy/LinkedText.h"
#include "ui/original/wordstudy/StudyText.h"
#include "ui/original/wordstudy/WordStudyIcons.h"
#include "ui/pickers/ChipWrap.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/verse/VerseChips.h"
#include "ui/widgets/books/BookStrip.h"
#include "ui/widgets/controls/FormsLine.h"
#include "ui/widgets/controls/MoreInPlace.h"
#include "ui/widgets/controls/TapRow.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Renderings shown before the rest go behind a More button, whose number is what lies beyond this
// cap.
constexpr int kShortRenderings = 8;
constexpr int kShortTopics = 5;
// Stands for no cap: topicChips takes the smaller of this and the list's size.
constexpr qsizetype kAllTopics = std::numeric_limits<qsizetype>::max();
constexpr int kChipGap = 6;

bool rightToLeft(const QString& text)
{
    return text.isRightToLeft();
}

// Each label starts out selectable, and addToRow() turns that off again for text inside a
// clickable row. The scale multiplies the label's point size, so 0.85 turns 10 points into 8.5.
StudyText* plainLabel(const QString& text, QWidget* parent, double scale = 1.0, bool muted = false)
{
    auto* label = new StudyText(text, parent);
    label->setSelectable(true);
    // Absolute: a right-to-left label would otherwise mirror AlignRight back to the left.
    label->setAlignment(rightToLeft(text) ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft);
    if (scale != 1.0) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * scale);
        label->setFont(font);
    }
    if (muted) {
        // Only the WindowText role changes, the one a label draws plain text with. LinkedText
        // needs the Text role instead, as addField() sets it.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colorsOf(parent).onSurfaceVariant);
        label->setPalette(palette);
    }
    return label;
}

// A chip made in a chipRow takes the row's compact look (as wide as its text, not a dialog button's
// least width); one standing alone is given the look itself.
QPushButton* chip(const QString& text, const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A holder of chips that wrap onto further rows, styled once for all of them. Made in the widget it
// stays in: moved, it would be styled again with every chip in it.
QWidget* chipRow(QWidget* parent)
{
    auto* chips = new QWidget(parent);
    setChipsLook(chips);
    // Made with the holder as its parent, the wrap becomes the holder's layout and belongs to it.
    // That is why callers can reach it through chips->layout().
    new ChipWrap(kChipGap, chips);
    return chips;
}

// Lists the table's renderings with their counts, at most `cap` of them; callers pass std::nullopt
// for the full line. A capped table also gets a note with the total of its counts.
QString renderingsLine(const RenderingTable& table, std::optional<int> cap, const StateServices& texts)
{
    const FormsSummary summary = formsLine(
        int(table.rows.size()), [&](int i) { return table.shown(i); },
        [&](int i) { return QString::number(table.rows[i].second); }, cap);
    QString line = summary.line;
    if (table.capped) {
        // The total runs over every row, also those the cap keeps off the line: counts of 40, 12
        // and 3 give n = 55 whichever cap was passed.
        int sum = 0;
        for (const auto& row : table.rows)
            sum += row.second;
        line += u" ("_s + texts.t(u"app.renderings_sampled"_s, TextParams{{u"n"_s, sum}}) + u')';
    }
    return line;
}

// A row of labels that acts on a click, as a button would, but lays its texts out at any width.
TapRow* labelRow(const QString& key, std::function<void()> onTap, QWidget* parent)
{
    auto* row = new TapRow(std::move(onTap), parent);
    row->setObjectName(key);
    row->setFrameShape(QFrame::StyledPanel);
    // Becomes the row's layout, which addToRow() relies on to place the labels.
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(spacing::small, spacing::tiny, spacing::small, spacing::tiny);
    column->setSpacing(2);
    return row;
}

// Adds a label that leaves the clicks to the row.
void addToRow(TapRow* row, StudyText* label)
{
    // Undoes the selection plainLabel() turned on. With the attribute set below, presses over the
    // text reach the row, which holds the action.
    label->setSelectable(false);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->layout()->addWidget(label);
}

} // namespace

WordStudyEntry::WordStudyEntry(const WordStudySources& sources, Openers& openers, EntryContext context, WordStudy study,
                               QWidget* parent)
    : QWidget(parent), m_sources(sources), m_openers(openers), m_context(std::move(context)), m_study(std::move(study))
{
    setObjectName(u"ws-entry-"_s + m_context.number);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing::tiny);
    // Must come before plan(), which picks the steps by whether the number was found.
    m_entry = m_context.core->strongs(m_context.number);
    plan();
}

// Runs the next step and tells whether more remain. With three steps queued the calls return true,
// true, false; a further call does nothing and returns false again.
bool WordStudyEntry::buildNext()
{
    if (built())
        return false;
    // Moved out first: a step may add steps of its own.
    const std::function<void()> step = m_steps[m_next++];
    step();
    return !built();
}

// Measures the entry's own layout, not m_column, which points into the held part once holdRest()
// has run. A layout skips hidden widgets, so held sections don't count here until revealed.
int WordStudyEntry::builtHeight(int width) const
{
    const QLayout* own = layout();
    // Wrapped text makes the height depend on the width; a layout without such items only has its
    // size hint.
    return own->hasHeightForWidth() ? own->totalHeightForWidth(width) : own->totalSizeHint().height();
}

// Sends the sections still to be built into a hidden child, so that they don't change what the
// entry already shows. It does nothing on a second call or when no step is left.
void WordStudyEntry::holdRest()
{
    if (m_rest || built())
        return;
    m_rest = new QWidget(this);
    // Hidden explicitly before it joins the layout: Qt shows a widget added to a visible parent's
    // layout unless it was hidden on purpose.
    m_rest->hide();
    // Spaced as the entry's own sections, so that revealed they stand where they would have.
    m_column = new QVBoxLayout(m_rest);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing::tiny);
    // This has to be layout(), the entry's own column: m_column already points inside the held
    // part.
    layout()->addWidget(m_rest);
}

// The height revealRest() would add at this width: the held sections and the one spacing that sets
// them off from what stands above. With nothing held it is 0, not a lone spacing.
int WordStudyEntry::heldHeight(int width) const
{
    if (!m_rest || m_column->isEmpty())
        return 0;
    const int held =
        m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width) : m_column->totalSizeHint().height();
    return spacing::tiny + held;
}

// heldHeight() counts the spacing above the part, so the geometry moves the top down by it and
// takes it off the height. If the spacing were 4, an entry 300 high with a held height of 84 would
// place the part at 304, 80 high.
void WordStudyEntry::revealRest()
{
    // An empty part stays hidden: shown, it would add a spacing of its own.
    if (!m_rest || m_column->isEmpty())
        return;
    // Shown where it goes, below what the entry shows, so that nothing in view repaints for it.
    m_rest->setGeometry(0, height() + spacing::tiny, width(), heldHeight(width()) - spacing::tiny);
    // From here on the entry's layout counts the part and places it itself; the geometry set above
    // only serves until that layout runs.
    m_rest->show();
}

void WordStudyEntry::plan()
{
    // Without an entry the number alone is shown. No other step may be queued then, since several
    // of them dereference m_entry unchecked.
    if (!m_entry) {
        m_steps.append([this] { m_column->addWidget(plainLabel(m_context.number, this)); });
        return;
    }
    m_steps.append([this] { addWordAndForms(); });
    m_steps.append([this] { addLemma(); });
    if (!m_study.renderings.rows.isEmpty())
        m_steps.append([this] { addRenderings(); });
    if (m_study.verses() > 0)
        m_steps.append([this] { addWhereItAppears(); });
    if (!m_study.examples.isEmpty()) {
        m_steps.append([this] { addLabel(m_sources.texts.t(u"app.ws_example_verses"_s)); });
        // Each verse is a step of its own and keeps its own copy of the unit. Two examples thus
        // make four steps: the heading, two verses and the hint.
        for (const Unit& unit : m_study.examples)
            m_steps.append([this, unit] { addExample(unit); });
        m_steps.append([this] {
            m_column->addWidget(plainLabel(m_sources.texts.t(u"app.ws_example_verses_hint_v2"_s), this, 0.85, true));
        });
    }
    if (!m_study.related.isEmpty())
        m_steps.append([this] { addRelated(); });
    if (!m_study.topics.isEmpty())
        m_steps.append([this] { addTopics(); });
    // These last steps are queued unconditionally and decide for themselves what to add.
    // addDefinitions() must stay ahead of the notes, senses and cross-references, which would
    // otherwise read an unfilled m_details and miss the translated texts.
    m_steps.append([this] { addDefinitions(); });
    m_steps.append([this] { addOtherRenderings(); });
    m_steps.append([this] { addNotes(); });
    m_steps.append([this] { addSenses(); });
    m_steps.append([this] { addCrossReferences(); });
}

void WordStudyEntry::addLabel(const QString& text, const QString& key)
{
    QLabel* label = plainLabel(text, this, 0.85, true);
    // The column already puts a tiny spacing between its widgets, so that much is taken off here
    // and the heading ends up one page spacing below the section before it.
    label->setContentsMargins(0, spacing::page - spacing::tiny, 0, 0);
    if (!key.isEmpty())
        label->setObjectName(key);
    m_column->addWidget(label);
}

// Shows the studied word, then each form it takes in the verse with its transliteration and a play
// button.
void WordStudyEntry::addWordAndForms()
{
    const StateServices& texts = m_sources.texts;
    const QString& number = m_context.number;
    if (!m_study.word.isEmpty()) {
        QLabel* head = plainLabel(m_study.word, this, 1.6);
        head->setObjectName(u"ws-head-"_s + number);
        m_column->addWidget(head);
    }

    // A single form equal to the lemma would only repeat it, so the block is left out and
    // addLemma() adds a note instead. Both methods test the same condition and must change
    // together, or the note and the block could both appear or both be missing.
    const bool sameRoot = m_context.forms.size() == 1 && sameAsRoot(m_context.forms.first(), m_entry->lemma);
    if (m_context.forms.isEmpty() || sameRoot)
        return;
    addLabel(texts.t(u"app.ws_in_this_verse"_s, TextParams{{u"ref"_s, m_context.verseLabel}}),
             u"ws-here-label-"_s + number);
    for (qsizetype i = 0; i < m_context.forms.size(); ++i) {
        const OrigWord& word = m_context.forms[i].word;
        auto* row = new QWidget(this);
        auto* line = new ChipWrap(spacing::medium, row);
        QLabel* form = plainLabel(formShown(word.text), row, 1.4);
        // The index keeps the names apart when the verse has the word in several forms.
        form->setObjectName(u"ws-here-form-%1-%2"_s.arg(number).arg(i));
        line->addWidget(form);
        if (const QString translit = formShown(word.translit); !translit.isEmpty()) {
            QLabel* shown = plainLabel(translit, row, 1.0, true);
            shown->setObjectName(u"ws-here-translit-%1-%2"_s.arg(number).arg(i));
            line->addWidget(shown);
        }
        // Playback goes by the form's key, not by the text shown; addLemma() makes the keys for
        // its audio row in the same way.
        auto* play =
            new VerseFormPlay(m_sources.audio, number, formKey(word.text, m_entry->hebrew()), m_context.audio, row);
        play->setObjectName(u"ws-here-audio-%1-%2"_s.arg(number).arg(i));
        line->addWidget(play);
        m_column->addWidget(row);
    }
    if (m_context.forms.size() > 1) {
        QLabel* several = plainLabel(texts.t(u"app.ws_here_several"_s), this, 0.9, true);
        several->setObjectName(u"ws-here-several-"_s + number);
        m_column->addWidget(several);
    }
    // Heads the lemma, which the next queued step adds. The early return above skips it, so a
    // lemma without verse forms over it has no such heading.
    addLabel(texts.t(u"app.ws_dictionary_word"_s), u"ws-dict-label-"_s + number);
}

void WordStudyEntry::addLemma()
{
    const StateServices& texts = m_sources.texts;
    const QString& number = m_context.number;
    // Dereferenced without a test because plan() queues this step only when the entry was found.
    const StrongsEntry& entry = *m_entry;
    QLabel* lemma = plainLabel(entry.lemma, this, 1.6);
    lemma->setObjectName(u"ws-lemma-"_s + number);
    // Set by the entry's language, so the lemma stands on the right even where plainLabel() did
    // not judge its text right-to-left.
    if (entry.hebrew())
        lemma->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_column->addWidget(lemma);
    // Either part may be missing. A transliteration "agape" with the pronunciation "ag-ah'-pay"
    // gives "agape  (ag-ah'-pay)", and with neither there is no line.
    QStringList sounds;
    if (!entry.translit.isEmpty())
        sounds.append(entry.translit);
    if (!entry.pron.isEmpty())
        sounds.append(u'(' + entry.pron + u')');
    if (!sounds.isEmpty()) {
        QLabel* translit = plainLabel(sounds.join(u"  "_s), this, 1.0, true);
        translit->setObjectName(u"ws-translit-"_s + number);
        m_column->addWidget(translit);
    }
    QStringList verseForms;
    for (const VerseForm& form : m_context.forms)
        verseForms.append(formKey(form.word.text, entry.hebrew()));
    m_column->addWidget(
        new LemmaAudioRow(m_sources.audio, number, entry.hebrew(), m_context.audio, entry.lemma, verseForms, this));
    if (m_context.forms.size() == 1 && sameAsRoot(m_context.forms.first(), entry.lemma)) {
        QLabel* note = plainLabel(texts.t(u"app.ws_same_as_root"_s, TextParams{{u"ref"_s, m_context.verseLabel}}), this,
                                  0.9, true);
        note->setObjectName(u"ws-same-root-"_s + number);
        m_column->addWidget(note);
    }
    if (!m_study.gloss.isEmpty()) {
        QLabel* gloss = plainLabel(m_study.gloss, this);
        gloss->setObjectName(u"ws-gloss-"_s + number);
        m_column->addWidget(gloss);
    }
}

void WordStudyEntry::addRenderings()
{
    const StateServices& texts = m_sources.texts;
    const QString& number = m_context.number;
    addLabel(texts.t(u"app.ws_translated_as"_s));
    QLabel* line = plainLabel(renderingsLine(m_study.renderings, kShortRenderings, texts), this);
    line->setObjectName(u"ws-renderings-"_s + number);
    // With 11 renderings this is 3, and the button reads "(3)" after its word. With 8 or fewer it
    // is zero or negative, and the short line, already complete, stands without a button.
    const int leftOut = int(m_study.renderings.rows.size()) - kShortRenderings;
    if (leftOut > 0) {
        QLabel* all = plainLabel(renderingsLine(m_study.renderings, std::nullopt, texts), this);
        all->setObjectName(u"ws-renderings-all-"_s + number);
        auto* more = new MoreInPlace(line, all, texts.t(u"app.more"_s) + u" (%1)"_s.arg(leftOut), this);
        more->setObjectName(u"ws-renderings-more-"_s + number);
        m_column->addWidget(more);
    } else {
        m_column->addWidget(line);
    }
}

void WordStudyEntry::addWhereItAppears()
{
    const StateServices& texts = m_sources.texts;
    const QString& number = m_context.number;
    LangDb& lang = *m_context.lang;
    addLabel(texts.t(u"app.ws_where_it_appears"_s));
    BookStrip::Options strip;
    for (auto it = m_study.counts.cbegin(); it != m_study.counts.cend(); ++it)
        strip.counts.insert(it.key(), it.value());
    strip.books = lang.names().keys();
    // Holds the database by reference, so the LangDb must outlive the strip. A book without a name
    // falls back to its number.
    strip.nameOf = [&lang](int book) { return lang.names().value(book, QString::number(book)); };
    strip.onTap = [open = m_context.openOccurrences](int book) { open(book); };
    auto* bookStrip = new BookStrip(std::move(strip), this);
    bookStrip->setObjectName(u"ws-strip-"_s + number);
    m_column->addWidget(bookStrip);
    // The single verse is tested first, since it also lies in a single book and would otherwise
    // take the wording for several verses in one.
    QString count;
    if (m_study.verses() == 1)
        count = texts.t(u"app.ws_one_verse"_s);
    else if (m_study.books() == 1)
        count = texts.t(u"app.ws_verses_in_one_book"_s, TextParams{{u"n"_s, m_study.verses()}});
    else
        count = texts.t(u"app.ws_verses_in_books"_s, TextParams{{u"n"_s, m_study.verses()}, {u"b"_s, m_study.books()}});
    QPushButton* list = chip(count, u"ws-count-"_s + number, this);
    setChipLook(list);
    // The button's count spans all the books of the study, so it passes 0 where a tap on the strip
    // passes a book's number.
    connect(list, &QPushButton::clicked, this, [open = m_context.openOccurrences] { open(0); });
    auto* holder = new QHBoxLayout;
    holder->addWidget(list);
    // Takes up the rest of the line, so that the button keeps its own width.
    holder->addStretch(1);
    m_column->addLayout(holder);
}

void WordStudyEntry::addExample(const Unit& unit)
{
    LangDb& lang = *m_context.lang;
    auto* row = labelRow(
        u"ws-example-"_s + m_context.number + u'-' + unit.ref.toString(),
        [this, shown = unit, code = lang.lang()] {
            // A verse with no KJV reference keeps its row, but a tap on it does nothing.
            if (shown.kjv.isEmpty())
                return;
            if (PageStack* stack = PageStack::of(this))
                stack->popToFirst();
            // Copied before the passage opens: should opening it destroy this entry, m_context
            // would be gone with it, while the local copy can still be called.
            const auto close = m_context.close;
            m_sources.reading.openKjv(shown.kjv.first(), std::nullopt, code);
            if (close)
                close();
        },
        this);
    // Takes back the panel frame labelRow() gives, so that the examples read as running text.
    row->setFrameShape(QFrame::NoFrame);
    addToRow(row, plainLabel(lang.labels().refLabel(unit.ref), row, 0.9, true));
    StudyText* text = plainLabel(plainJoined(unit.text, lang.wordJoin()), row);
    if (lang.rtl())
        text->setAlignment(Qt::AlignRight);
    addToRow(row, text);
    m_column->addWidget(row);
}

void WordStudyEntry::addRelated()
{
    addLabel(m_sources.texts.t(u"app.ws_related_words"_s));
    // The widget m_column lays out: the held part after holdRest(), the entry itself before.
    // Making the chips under `this` would have them moved, and styled again, whenever sections are
    // being held.
    QWidget* chips = chipRow(m_column->parentWidget());
    QLayout* wrap = chips->layout();
    for (const WordFamily& family : m_study.related) {
        // A number the core database doesn't know still gets its chip, only without a
        // transliteration.
        const std::optional<StrongsEntry> other = m_context.core->strongs(family.id);
        const QString star = m_context.favourites.contains(family.id) ? u"\u2009★"_s : QString();
        // The id, a star for a favourite, the transliteration and at most three forms; a family
        // with fewer forms shows those it has.
        const QString text = family.id + star + u"  "_s + (other ? other->translit : QString()) + u"  ·  "_s +
                             QStringList(family.forms.mid(0, 3)).join(u", "_s);
        QPushButton* button = chip(text, u"ws-related-"_s + family.id, chips);
        connect(button, &QPushButton::clicked, this, [open = m_context.openInPlace, id = family.id] { open(id); });
        wrap->addWidget(button);
    }
    m_column->addWidget(chips);
}

void WordStudyEntry::addTopics()
{
    const StateServices& texts = m_sources.texts;
    addLabel(texts.t(u"app.ws_topics_touching"_s));
    // For English the table stays empty, and the lookup below then falls back to the topic's own
    // name, as it also does for a topic without a translation.
    const QHash<QString, QString> translated = m_context.glossLang->lang() == u"en"_s
                                                   ? QHash<QString, QString>()
                                                   : m_context.glossLang->labels().topicLabels();
    // Held by value: the full list is made only when More is pressed.
    auto topicChips = [this, topics = m_study.topics, translated, code = m_context.lang->lang()](qsizetype count,
                                                                                                 QWidget* parent) {
        QWidget* chips = chipRow(parent);
        QLayout* wrap = chips->layout();
        for (qsizetype i = 0; i < std::min(count, topics.size()); ++i) {
            const TopicCount& topic = topics[i];
            const QString name = translated.value(topic.topic.topic, topic.topic.topic);
            // The widget's name uses the untranslated topic, so it stays the same in every
            // language.
            QPushButton* button =
                chip(name + u"  "_s + QString::number(topic.count), u"ws-topic-"_s + topic.topic.topic, chips);
            button->setIcon(shellIcon(ShellIcon::Topics, colorsOf(this).onSurfaceVariant, 18));
            connect(button, &QPushButton::clicked, this, [this, topic = topic.topic, code] {
                // Closing comes last, after the visit is recorded and the page opened, because
                // both use this entry's members. The close callback may be unset.
                m_sources.history.recordTopic(code, topic.source, topic.topic);
                m_openers.openTopicPage(this, topic.topic, code, false);
                if (m_context.close)
                    m_context.close();
            });
            wrap->addWidget(button);
        }
        return chips;
    };
    if (m_study.topics.size() > kShortTopics) {
        // Each maker keeps its own copy of topicChips, because the local one is gone by the time
        // More is pressed. With 12 topics the button counts 7.
        auto* more = new MoreInPlace([topicChips](QWidget* parent) { return topicChips(kShortTopics, parent); },
                                     [topicChips](QWidget* parent) { return topicChips(kAllTopics, parent); },
                                     texts.t(u"app.more"_s) + u" (%1)"_s.arg(m_study.topics.size() - kShortTopics),
                                     m_column->parentWidget());
        more->setObjectName(u"ws-topics-more-"_s + m_context.number);
        m_column->addWidget(more);
    } else {
        m_column->addWidget(topicChips(m_study.topics.size(), m_column->parentWidget()));
    }
}

// Adds a heading and its text, or neither when the text is blank. Callers therefore pass fields
// that may be empty without testing them.
void WordStudyEntry::addField(const QString& labelKey, const QString& text, bool muted)
{
    if (text.trimmed().isEmpty())
        return;
    QLabel* label = plainLabel(m_sources.texts.t(labelKey), this, 0.85, true);
    label->setContentsMargins(0, spacing::small, 0, 0);
    m_column->addWidget(label);
    // Only text that mentions another entry's number needs the linked widget, which opens that
    // number in place; other text gets the plain label.
    if (!hasNumberLink(text)) {
        m_column->addWidget(plainLabel(text, this, 1.0, muted));
        return;
    }
    auto* linked = new LinkedText(text, m_context.openInPlace, this);
    if (muted) {
        QPalette palette = linked->palette();
        palette.setColor(QPalette::Text, colorsOf(this).onSurfaceVariant);
        linked->setPalette(palette);
    }
    m_column->addWidget(linked);
}

// Fills m_details for the later steps, then shows each field in the reading language where it has
// one and from the core entry otherwise.
void WordStudyEntry::addDefinitions()
{
    const QString& number = m_context.number;
    const StrongsEntry& entry = *m_entry;
    LangDb& primary = *m_context.glossLang;
    // A reference, so that what is looked up here stays in the member after the step ends.
    DetailTexts& texts = m_details;
    // For English the lookups are skipped and their fields stay empty, which makes every fallback
    // below choose the core entry's text.
    texts.english = primary.lang() == u"en"_s;
    if (!texts.english) {
        texts.lex = primary.lexicon().lex(number);
        texts.extras = primary.lexicon().lexExtras(number);
        texts.gloss = primary.lexicon().gloss(number);
    }
    const LexTexts& lex = texts.lex;
    texts.translated = !lex.first.isEmpty() || !lex.second.isEmpty() || (texts.gloss && !texts.gloss->isEmpty());

    addField(u"strongs.lbl_part_of_speech"_s, entry.pos);
    // addLemma() has already shown this gloss, so a definition that comes to the same text is not
    // repeated under its own heading.
    const QString above = wholeGloss(m_study.gloss);
    // Only a gloss is translated here. It can be dereferenced because `translated` with both
    // halves of lex empty leaves a present, non-empty gloss as the only reason.
    if (texts.translated && lex.first.isEmpty() && lex.second.isEmpty()) {
        if (wholeGloss(*texts.gloss) != above)
            addField(u"strongs.lbl_definition"_s, *texts.gloss);
    } else if (texts.translated) {
        // The halves fall back separately: with a translated definition but no translated
        // derivation, the core entry's derivation stands above the translated definition.
        addField(u"strongs.lbl_derivation"_s, lex.first.isEmpty() ? entry.derivation : lex.first);
        const QString definition = lex.second.isEmpty() ? entry.definition : lex.second;
        if (wholeGloss(definition) != above)
            addField(u"strongs.lbl_definition"_s, definition);
    } else {
        addField(u"strongs.lbl_derivation"_s, entry.derivation);
        if (wholeGloss(entry.definition) != above)
            addField(u"strongs.lbl_definition"_s, entry.definition);
    }
    // Once something translated was found, the core entry's derivation and definition also follow
    // in muted text, joined by a space, so the reader can compare them.
    if (texts.translated) {
        QStringList core;
        for (const QString& part : {entry.derivation, entry.definition}) {
            if (!part.isEmpty())
                core.append(part);
        }
        addField(u"app.english_entry"_s, core.join(u' '), true);
    }
    addField(u"strongs.lbl_name_meaning"_s, texts.extras.first.isEmpty() ? entry.nameMeaning : texts.extras.first);
    addField(u"strongs.lbl_kjv_renderings"_s, entry.kjvUsage);
}

void WordStudyEntry::addNotes()
{
    // The second of the extras holds the notes; the first went to the name's meaning in
    // addDefinitions(), which must have run by now.
    addField(u"strongs.lbl_morphology"_s, m_entry->morph);
    addField(u"strongs.lbl_notes"_s, m_details.extras.second.isEmpty() ? m_entry->notes : m_details.extras.second);
}

void WordStudyEntry::addSenses()
{
    const QString& number = m_context.number;
    // Translated senses are preferred, and the core database's list steps in whole when there are
    // none. The two lists are never mixed.
    QList<SenseLine> senses = m_details.english ? QList<SenseLine>() : m_context.glossLang->lexicon().senses(number);
    if (senses.isEmpty())
        senses = m_context.core->senses(number);
    if (!senses.isEmpty()) {
        QLabel* heading = plainLabel(m_sources.texts.t(u"strongs.hdr_senses"_s), this, 0.85, true);
        heading->setContentsMargins(0, spacing::small, 0, 0);
        m_column->addWidget(heading);
        for (const SenseLine& sense : senses) {
            QLabel* line = plainLabel(u"• "_s + sense.text, this);
            // Each level below the first indents by 14 pixels, up to six levels: depth 1 gives 0,
            // depth 3 gives 28, and depth 9 stops at 84. A depth of 0 is clamped to no indent.
            line->setContentsMargins(14 * std::clamp(sense.depth - 1, 0, 6), 0, 0, 0);
            m_column->addWidget(line);
        }
    }
    // Added even when there are no senses, so the gap before the cross-references doesn't depend
    // on them.
    m_column->addSpacing(14);
}

void WordStudyEntry::addCrossReferences()
{
    const QList<StrongsXref> xrefs = m_context.core->strongsXrefs(m_context.number);
    if (xrefs.isEmpty())
        return;
    QLabel* heading = plainLabel(m_sources.texts.t(u"app.see_also"_s), this, 0.85, true);
    m_column->addWidget(heading);
    for (const StrongsXref& xref : xrefs) {
        // Left empty for English. Otherwise derivation and definition each fall back to the
        // cross-reference's own text when the translation lacks them.
        LexTexts local = m_details.english ? LexTexts() : m_context.glossLang->lexicon().xcell(xref.target);
        QStringList parts;
        for (const QString& part : {local.first.isEmpty() ? xref.derivation : local.first,
                                    local.second.isEmpty() ? xref.definition : local.second}) {
            if (!part.isEmpty())
                parts.append(part);
        }
        const QString star = m_context.favourites.contains(xref.target) ? u"\u2009★"_s : QString();
        auto* row = labelRow(
            u"strongs-xref-"_s + xref.target, [open = m_context.openInPlace, id = xref.target] { open(id); }, this);
        StudyText* title = plainLabel(xref.target + star + u"  "_s + xref.lemma + u"  "_s + xref.translit, row);
        QPalette palette = title->palette();
        // The primary colour marks the title as the part that leads to another entry; a tap
        // anywhere on the row opens it.
        palette.setColor(QPalette::WindowText, colorsOf(this).primary);
        title->setPalette(palette);
        addToRow(row, title);
        addToRow(row, plainLabel(parts.join(u' '), row, 0.9, true));
        m_column->addWidget(row);
    }
}

// Lists how the other open editions render the word, then offers a chip for each closed edition
// that could be opened for its line.
void WordStudyEntry::addOtherRenderings()
{
    const StateServices& texts = m_sources.texts;
    QVBoxLayout* column = m_column;
    const QString& number = m_context.number;
    const QString sheetLang = m_context.lang->lang();
    DatabaseKeeper& databases = m_sources.databases;
    // The primary edition comes first, then the parallel ones, then whatever else is open, each
    // once. A primary of en with parallels de and en, and fr and de open, gives en, de, fr.
    QStringList order{m_sources.fields.primary};
    for (const QString& code : m_sources.fields.parallel + databases.openLangs()) {
        if (!order.contains(code))
            order.append(code);
    }
    QStringList shortLines;
    QStringList fullLines;
    int leftOut = 0;
    for (const QString& code : order) {
        // The sheet's own language is passed over, and so is an edition the keeper returns no
        // database for.
        LangDb* edition = code == sheetLang ? nullptr : databases.lang(code);
        if (!edition)
            continue;
        const RenderingTable table = edition->lexicon().renderings(number, 1500);
        if (table.rows.isEmpty())
            continue;
        const QString version = edition->version();
        shortLines.append(version + u": "_s + renderingsLine(table, kShortRenderings, texts));
        fullLines.append(version + u": "_s + renderingsLine(table, std::nullopt, texts));
        // Summed over the editions for a single More button: tables of 11 and 5 rows leave out 3
        // and 0. Without the lower bound of 0, the short table would cancel the 3.
        leftOut += std::max(0, int(table.rows.size()) - kShortRenderings);
    }
    QStringList closed;
    for (const QString& code : databases.closedLangs()) {
        if (code != sheetLang)
            closed.append(code);
    }
    if (shortLines.isEmpty() && closed.isEmpty())
        return;

    // The heading is part of the block, so the short and the full version each carry it and More
    // can swap one for the other whole.
    auto block = [&](const QStringList& lines) {
        auto* box = new QWidget(this);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(0, spacing::small, 0, 0);
        inner->setSpacing(2);
        inner->addWidget(plainLabel(texts.t(u"app.renderings"_s), box, 0.85, true));
        for (const QString& line : lines)
            inner->addWidget(plainLabel(line, box));
        return box;
    };
    // With nothing left out, the short and full lines are the same, so one block will do.
    if (!shortLines.isEmpty() && leftOut == 0) {
        column->addWidget(block(shortLines));
    } else if (!shortLines.isEmpty()) {
        auto* more = new MoreInPlace(block(shortLines), block(fullLines),
                                     texts.t(u"app.more"_s) + u" (%1)"_s.arg(leftOut), this);
        more->setObjectName(u"renderings-more-"_s + number);
        column->addWidget(more);
    }
    if (closed.isEmpty())
        return;
    // With no lines there was no block, and so no heading; the chips need one of their own.
    if (shortLines.isEmpty()) {
        QLabel* heading = plainLabel(texts.t(u"app.renderings"_s), this, 0.85, true);
        heading->setContentsMargins(0, spacing::small, 0, 0);
        column->addWidget(heading);
    }
    QWidget* chips = chipRow(column->parentWidget());
    QLayout* wrap = chips->layout();
    for (const QString& code : closed) {
        QPushButton* open = chip(m_sources.labels.langVersion(code), u"renderings-open-"_s + code, chips);
        open->setIcon(wordStudyIcon(WordStudyIcon::Plus, colorsOf(this).primary, 16));
        connect(open, &QPushButton::clicked, this, [this, code] {
            // Opening it announces the packs' change; the sheet then rebuilds with the edition's line.
            m_sources.packs.ensureOpen(code);
        });
        wrap->addWidget(open);
    }
    column->addWidget(chips);
}

} // namespace qf
