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
#include "state/AppState.h"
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
#include "ui/shell/Theme.h"
#include "ui/topics/TopicPageOpener.h"
#include "ui/widgets/books/BookStrip.h"
#include "ui/widgets/controls/FormsLine.h"
#include "ui/widgets/controls/MoreInPlace.h"
#include "ui/widgets/controls/TapRow.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kShortRenderings = 8;
constexpr int kShortTopics = 5;
constexpr qsizetype kAllTopics = std::numeric_limits<qsizetype>::max();
constexpr int kChipGap = 6;

bool rightToLeft(const QString& text)
{
    return text.isRightToLeft();
}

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
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colorsOf(parent).onSurfaceVariant);
        label->setPalette(palette);
    }
    return label;
}

QPushButton* chip(const QString& text, const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString renderingsLine(const RenderingTable& table, std::optional<int> cap, const AppState& state)
{
    const FormsSummary summary = formsLine(
        int(table.rows.size()), [&](int i) { return table.shown(i); },
        [&](int i) { return QString::number(table.rows[i].second); }, cap);
    QString line = summary.line;
    if (table.capped) {
        int sum = 0;
        for (const auto& row : table.rows)
            sum += row.second;
        line += u" ("_s + state.t(u"app.renderings_sampled"_s, TextParams{{u"n"_s, sum}}) + u')';
    }
    return line;
}

// A row of labels that acts on a click, as a button would, but lays its texts out at any width.
TapRow* labelRow(const QString& key, std::function<void()> onTap, QWidget* parent)
{
    auto* row = new TapRow(std::move(onTap), parent);
    row->setObjectName(key);
    row->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(spacing::small, spacing::tiny, spacing::small, spacing::tiny);
    column->setSpacing(2);
    return row;
}

// Adds a label that leaves the clicks to the row.
void addToRow(TapRow* row, StudyText* label)
{
    label->setSelectable(false);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->layout()->addWidget(label);
}

} // namespace

WordStudyEntry::WordStudyEntry(AppState& state, EntryContext context, const WordStudy& study, QWidget* parent)
    : QWidget(parent), m_state(state), m_context(std::move(context))
{
    setObjectName(u"ws-entry-"_s + m_context.number);
    build(state, study);
}

void WordStudyEntry::build(AppState& state, const WordStudy& study)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing::tiny);
    const QString& number = m_context.number;
    const std::optional<StrongsEntry> entry = m_context.core->strongs(number);
    if (!entry) {
        column->addWidget(plainLabel(number, this));
        return;
    }
    LangDb& lang = *m_context.lang;

    auto addLabel = [&](const QString& text, const QString& key = {}) {
        QLabel* label = plainLabel(text, this, 0.85, true);
        label->setContentsMargins(0, spacing::page - spacing::tiny, 0, 0);
        if (!key.isEmpty())
            label->setObjectName(key);
        column->addWidget(label);
    };

    if (!study.word.isEmpty()) {
        QLabel* head = plainLabel(study.word, this, 1.6);
        head->setObjectName(u"ws-head-"_s + number);
        column->addWidget(head);
    }

    const bool sameRoot = m_context.forms.size() == 1 && sameAsRoot(m_context.forms.first(), entry->lemma);
    if (!m_context.forms.isEmpty() && !sameRoot) {
        addLabel(state.t(u"app.ws_in_this_verse"_s, TextParams{{u"ref"_s, m_context.verseLabel}}),
                 u"ws-here-label-"_s + number);
        for (qsizetype i = 0; i < m_context.forms.size(); ++i) {
            const OrigWord& word = m_context.forms[i].word;
            auto* row = new QWidget(this);
            auto* line = new ChipWrap(spacing::medium, row);
            QLabel* form = plainLabel(formShown(word.text), row, 1.4);
            form->setObjectName(u"ws-here-form-%1-%2"_s.arg(number).arg(i));
            line->addWidget(form);
            if (const QString translit = formShown(word.translit); !translit.isEmpty()) {
                QLabel* shown = plainLabel(translit, row, 1.0, true);
                shown->setObjectName(u"ws-here-translit-%1-%2"_s.arg(number).arg(i));
                line->addWidget(shown);
            }
            auto* play = new VerseFormPlay(m_state, number, formKey(word.text, entry->hebrew()), m_context.audio, row);
            play->setObjectName(u"ws-here-audio-%1-%2"_s.arg(number).arg(i));
            line->addWidget(play);
            column->addWidget(row);
        }
        if (m_context.forms.size() > 1) {
            QLabel* several = plainLabel(state.t(u"app.ws_here_several"_s), this, 0.9, true);
            several->setObjectName(u"ws-here-several-"_s + number);
            column->addWidget(several);
        }
        addLabel(state.t(u"app.ws_dictionary_word"_s), u"ws-dict-label-"_s + number);
    }

    QLabel* lemma = plainLabel(entry->lemma, this, 1.6);
    lemma->setObjectName(u"ws-lemma-"_s + number);
    if (entry->hebrew())
        lemma->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    column->addWidget(lemma);
    QStringList sounds;
    if (!entry->translit.isEmpty())
        sounds.append(entry->translit);
    if (!entry->pron.isEmpty())
        sounds.append(u'(' + entry->pron + u')');
    if (!sounds.isEmpty()) {
        QLabel* translit = plainLabel(sounds.join(u"  "_s), this, 1.0, true);
        translit->setObjectName(u"ws-translit-"_s + number);
        column->addWidget(translit);
    }
    QStringList verseForms;
    for (const VerseForm& form : m_context.forms)
        verseForms.append(formKey(form.word.text, entry->hebrew()));
    column->addWidget(
        new LemmaAudioRow(m_state, number, entry->hebrew(), m_context.audio, entry->lemma, verseForms, this));
    if (sameRoot) {
        QLabel* note = plainLabel(state.t(u"app.ws_same_as_root"_s, TextParams{{u"ref"_s, m_context.verseLabel}}), this,
                                  0.9, true);
        note->setObjectName(u"ws-same-root-"_s + number);
        column->addWidget(note);
    }
    if (!study.gloss.isEmpty()) {
        QLabel* gloss = plainLabel(study.gloss, this);
        gloss->setObjectName(u"ws-gloss-"_s + number);
        column->addWidget(gloss);
    }

    if (!study.renderings.rows.isEmpty()) {
        addLabel(state.t(u"app.ws_translated_as"_s));
        QLabel* line = plainLabel(renderingsLine(study.renderings, kShortRenderings, state), this);
        line->setObjectName(u"ws-renderings-"_s + number);
        const int leftOut = int(study.renderings.rows.size()) - kShortRenderings;
        if (leftOut > 0) {
            QLabel* all = plainLabel(renderingsLine(study.renderings, std::nullopt, state), this);
            all->setObjectName(u"ws-renderings-all-"_s + number);
            auto* more = new MoreInPlace(line, all, state.t(u"app.more"_s) + u" (%1)"_s.arg(leftOut), this);
            more->setObjectName(u"ws-renderings-more-"_s + number);
            column->addWidget(more);
        } else {
            column->addWidget(line);
        }
    }

    if (study.verses() > 0) {
        addLabel(state.t(u"app.ws_where_it_appears"_s));
        BookStrip::Options strip;
        for (auto it = study.counts.cbegin(); it != study.counts.cend(); ++it)
            strip.counts.insert(it.key(), it.value());
        strip.books = lang.names().keys();
        strip.nameOf = [&lang](int book) { return lang.names().value(book, QString::number(book)); };
        strip.onTap = [open = m_context.openOccurrences](int book) { open(book); };
        auto* bookStrip = new BookStrip(std::move(strip), this);
        bookStrip->setObjectName(u"ws-strip-"_s + number);
        column->addWidget(bookStrip);
        QString count;
        if (study.verses() == 1)
            count = state.t(u"app.ws_one_verse"_s);
        else if (study.books() == 1)
            count = state.t(u"app.ws_verses_in_one_book"_s, TextParams{{u"n"_s, study.verses()}});
        else
            count = state.t(u"app.ws_verses_in_books"_s, TextParams{{u"n"_s, study.verses()}, {u"b"_s, study.books()}});
        QPushButton* list = chip(count, u"ws-count-"_s + number, this);
        connect(list, &QPushButton::clicked, this, [open = m_context.openOccurrences] { open(0); });
        auto* holder = new QHBoxLayout;
        holder->addWidget(list);
        holder->addStretch(1);
        column->addLayout(holder);
    }

    if (!study.examples.isEmpty()) {
        addLabel(state.t(u"app.ws_example_verses"_s));
        for (const Unit& unit : study.examples) {
            const Unit shown = unit;
            auto* row = labelRow(
                u"ws-example-"_s + number + u'-' + unit.ref.toString(),
                [this, shown, code = lang.lang()] {
                    if (shown.kjv.isEmpty())
                        return;
                    AppState& current = m_state;
                    if (PageStack* stack = PageStack::of(this))
                        stack->popToFirst();
                    const auto close = m_context.close;
                    current.reading().openKjv(shown.kjv.first(), std::nullopt, code);
                    if (close)
                        close();
                },
                this);
            row->setFrameShape(QFrame::NoFrame);
            addToRow(row, plainLabel(lang.labels().refLabel(unit.ref), row, 0.9, true));
            StudyText* text = plainLabel(plainJoined(unit.text, lang.wordJoin()), row);
            if (lang.rtl())
                text->setAlignment(Qt::AlignRight);
            addToRow(row, text);
            column->addWidget(row);
        }
        column->addWidget(plainLabel(state.t(u"app.ws_example_verses_hint_v2"_s), this, 0.85, true));
    }

    if (!study.related.isEmpty()) {
        addLabel(state.t(u"app.ws_related_words"_s));
        auto* chips = new QWidget(this);
        auto* wrap = new ChipWrap(kChipGap, chips);
        for (const WordFamily& family : study.related) {
            const std::optional<StrongsEntry> other = m_context.core->strongs(family.id);
            const QString star = m_context.favourites.contains(family.id) ? u"\u2009★"_s : QString();
            const QString text = family.id + star + u"  "_s + (other ? other->translit : QString()) + u"  ·  "_s +
                                 QStringList(family.forms.mid(0, 3)).join(u", "_s);
            QPushButton* button = chip(text, u"ws-related-"_s + family.id, chips);
            connect(button, &QPushButton::clicked, this, [open = m_context.openInPlace, id = family.id] { open(id); });
            wrap->addWidget(button);
        }
        column->addWidget(chips);
    }

    if (!study.topics.isEmpty()) {
        addLabel(state.t(u"app.ws_topics_touching"_s));
        const QHash<QString, QString> translated = m_context.glossLang->lang() == u"en"_s
                                                       ? QHash<QString, QString>()
                                                       : m_context.glossLang->labels().topicLabels();
        // Held by value: the full list is made only when More is pressed.
        auto topicChips = [this, topics = study.topics, translated, code = lang.lang()](qsizetype count) {
            auto* chips = new QWidget(this);
            auto* wrap = new ChipWrap(kChipGap, chips);
            for (qsizetype i = 0; i < std::min(count, topics.size()); ++i) {
                const TopicCount& topic = topics[i];
                const QString name = translated.value(topic.topic.topic, topic.topic.topic);
                QPushButton* button =
                    chip(name + u"  "_s + QString::number(topic.count), u"ws-topic-"_s + topic.topic.topic, chips);
                connect(button, &QPushButton::clicked, this, [this, topic = topic.topic, code] {
                    m_state.history().recordTopic(code, topic.source, topic.topic);
                    pushTopicPage(m_state, this, topic.topic, code, false);
                    if (m_context.close)
                        m_context.close();
                });
                wrap->addWidget(button);
            }
            return chips;
        };
        if (study.topics.size() > kShortTopics) {
            auto* more = new MoreInPlace(
                topicChips(kShortTopics), [topicChips] { return topicChips(kAllTopics); },
                state.t(u"app.more"_s) + u" (%1)"_s.arg(study.topics.size() - kShortTopics), this);
            more->setObjectName(u"ws-topics-more-"_s + number);
            column->addWidget(more);
        } else {
            column->addWidget(topicChips(study.topics.size()));
        }
    }

    addDetails(state, study.gloss);
}

void WordStudyEntry::addDetails(AppState& state, const QString& shownAbove)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    const QString& number = m_context.number;
    const std::optional<StrongsEntry> entry = m_context.core->strongs(number);
    LangDb& primary = *m_context.glossLang;
    const bool english = primary.lang() == u"en"_s;

    auto field = [&](const QString& labelKey, const QString& text, bool muted = false) {
        if (text.trimmed().isEmpty())
            return;
        QLabel* label = plainLabel(state.t(labelKey), this, 0.85, true);
        label->setContentsMargins(0, spacing::small, 0, 0);
        column->addWidget(label);
        if (!hasNumberLink(text)) {
            column->addWidget(plainLabel(text, this, 1.0, muted));
            return;
        }
        auto* linked = new LinkedText(text, m_context.openInPlace, this);
        if (muted) {
            QPalette palette = linked->palette();
            palette.setColor(QPalette::Text, colorsOf(this).onSurfaceVariant);
            linked->setPalette(palette);
        }
        column->addWidget(linked);
    };

    LexTexts lex;
    LexTexts extras;
    std::optional<QString> gloss;
    if (!english) {
        lex = primary.lexicon().lex(number);
        extras = primary.lexicon().lexExtras(number);
        gloss = primary.lexicon().gloss(number);
    }
    const bool translated = !lex.first.isEmpty() || !lex.second.isEmpty() || (gloss && !gloss->isEmpty());

    field(u"strongs.lbl_part_of_speech"_s, entry->pos);
    const QString above = wholeGloss(shownAbove);
    if (translated && lex.first.isEmpty() && lex.second.isEmpty()) {
        if (wholeGloss(*gloss) != above)
            field(u"strongs.lbl_definition"_s, *gloss);
    } else if (translated) {
        field(u"strongs.lbl_derivation"_s, lex.first.isEmpty() ? entry->derivation : lex.first);
        const QString definition = lex.second.isEmpty() ? entry->definition : lex.second;
        if (wholeGloss(definition) != above)
            field(u"strongs.lbl_definition"_s, definition);
    } else {
        field(u"strongs.lbl_derivation"_s, entry->derivation);
        if (wholeGloss(entry->definition) != above)
            field(u"strongs.lbl_definition"_s, entry->definition);
    }
    if (translated) {
        QStringList core;
        for (const QString& part : {entry->derivation, entry->definition}) {
            if (!part.isEmpty())
                core.append(part);
        }
        field(u"app.english_entry"_s, core.join(u' '), true);
    }
    field(u"strongs.lbl_name_meaning"_s, extras.first.isEmpty() ? entry->nameMeaning : extras.first);
    field(u"strongs.lbl_kjv_renderings"_s, entry->kjvUsage);
    addOtherRenderings(state, column);
    field(u"strongs.lbl_morphology"_s, entry->morph);
    field(u"strongs.lbl_notes"_s, extras.second.isEmpty() ? entry->notes : extras.second);

    QList<SenseLine> senses = english ? QList<SenseLine>() : primary.lexicon().senses(number);
    if (senses.isEmpty())
        senses = m_context.core->senses(number);
    if (!senses.isEmpty()) {
        QLabel* heading = plainLabel(state.t(u"strongs.hdr_senses"_s), this, 0.85, true);
        heading->setContentsMargins(0, spacing::small, 0, 0);
        column->addWidget(heading);
        for (const SenseLine& sense : senses) {
            QLabel* line = plainLabel(u"• "_s + sense.text, this);
            line->setContentsMargins(14 * std::clamp(sense.depth - 1, 0, 6), 0, 0, 0);
            column->addWidget(line);
        }
    }
    column->addSpacing(14);

    const QList<StrongsXref> xrefs = m_context.core->strongsXrefs(number);
    if (!xrefs.isEmpty()) {
        QLabel* heading = plainLabel(state.t(u"app.see_also"_s), this, 0.85, true);
        column->addWidget(heading);
        for (const StrongsXref& xref : xrefs) {
            LexTexts local = english ? LexTexts() : primary.lexicon().xcell(xref.target);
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
            palette.setColor(QPalette::WindowText, colorsOf(this).primary);
            title->setPalette(palette);
            addToRow(row, title);
            addToRow(row, plainLabel(parts.join(u' '), row, 0.9, true));
            column->addWidget(row);
        }
    }
}

void WordStudyEntry::addOtherRenderings(AppState& state, QVBoxLayout* column)
{
    const QString& number = m_context.number;
    const QString sheetLang = m_context.lang->lang();
    DatabaseKeeper& databases = state.databases();
    QStringList order{state.primary()};
    for (const QString& code : state.parallel() + databases.openLangs()) {
        if (!order.contains(code))
            order.append(code);
    }
    QStringList shortLines;
    QStringList fullLines;
    int leftOut = 0;
    for (const QString& code : order) {
        LangDb* edition = code == sheetLang ? nullptr : databases.lang(code);
        if (!edition)
            continue;
        const RenderingTable table = edition->lexicon().renderings(number, 1500);
        if (table.rows.isEmpty())
            continue;
        const QString version = edition->version();
        shortLines.append(version + u": "_s + renderingsLine(table, kShortRenderings, state));
        fullLines.append(version + u": "_s + renderingsLine(table, std::nullopt, state));
        leftOut += std::max(0, int(table.rows.size()) - kShortRenderings);
    }
    QStringList closed;
    for (const QString& code : databases.closedLangs()) {
        if (code != sheetLang)
            closed.append(code);
    }
    if (shortLines.isEmpty() && closed.isEmpty())
        return;

    auto block = [&](const QStringList& lines) {
        auto* box = new QWidget(this);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(0, spacing::small, 0, 0);
        inner->setSpacing(2);
        inner->addWidget(plainLabel(state.t(u"app.renderings"_s), box, 0.85, true));
        for (const QString& line : lines)
            inner->addWidget(plainLabel(line, box));
        return box;
    };
    if (!shortLines.isEmpty() && leftOut == 0) {
        column->addWidget(block(shortLines));
    } else if (!shortLines.isEmpty()) {
        auto* more = new MoreInPlace(block(shortLines), block(fullLines),
                                     state.t(u"app.more"_s) + u" (%1)"_s.arg(leftOut), this);
        more->setObjectName(u"renderings-more-"_s + number);
        column->addWidget(more);
    }
    if (closed.isEmpty())
        return;
    if (shortLines.isEmpty()) {
        QLabel* heading = plainLabel(state.t(u"app.renderings"_s), this, 0.85, true);
        heading->setContentsMargins(0, spacing::small, 0, 0);
        column->addWidget(heading);
    }
    auto* chips = new QWidget(this);
    auto* wrap = new ChipWrap(kChipGap, chips);
    for (const QString& code : closed) {
        QPushButton* open = chip(state.labels().langVersion(code), u"renderings-open-"_s + code, chips);
        open->setIcon(wordStudyIcon(WordStudyIcon::Plus, colorsOf(this).primary, 16));
        connect(open, &QPushButton::clicked, this, [this, code] {
            // Opening notifies the state; the sheet then rebuilds with the edition's line.
            m_state.packs().ensureOpen(code);
        });
        wrap->addWidget(open);
    }
    column->addWidget(chips);
}

} // namespace qf
