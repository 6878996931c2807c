/*
 * Builds the tag, topic and cross reference sections for a unit, with the text prompt that the tag
 * section uses to name a new tag. Each builder first checks that its data can be read and returns
 * a widget of no height when there is nothing to show, so callers get a widget in every case.
 * Topics and cross references are gathered over all King James verses of the unit before any
 * widget is made. Clicks are answered later through captured pointers to the services passed in,
 * so those services have to outlive the sections.
 */
#include "ui/verse/VerseSections.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "state/history/History.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/TextBoxDialog.h"
#include "ui/verse/RefChips.h"
#include "ui/verse/VerseChips.h"
#include "ui/verse/VerseRefs.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Opaque ARGB values. They are held in 64 bits because, with the top bit set, they do not fit a
// signed 32-bit number.
constexpr qint64 kTagPalette[] = {0xFF1E88E5, 0xFF43A047, 0xFFE53935, 0xFF8E24AA, 0xFFFB8C00, 0xFF00897B, 0xFF6D4C41};

// Hands the layout back through `column` so that the caller can add its rows; the box owns that
// layout.
QWidget* sectionBox(QWidget* parent, QVBoxLayout** column)
{
    auto* box = new QWidget(parent);
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(spacing::page, spacing::page, spacing::page, spacing::page);
    (*column)->setSpacing(spacing::small);
    return box;
}

// Stands in for a section without content: the caller can place it like any other and it takes up
// no height.
QWidget* emptySection(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setFixedHeight(0);
    return box;
}

QIcon dotIcon(const QColor& colour)
{
    // 36 pixels at a ratio of 2 make an 18 by 18 drawing area. The circle around (9, 9) with
    // radius 7 therefore leaves a margin of 2 on each side, and the result fits the 18-pixel icon
    // size of the tag chips.
    QPixmap pixmap(36, 36);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(9, 9), 7, 7);
    return QIcon(pixmap);
}

// Returns the chips' entry for a cross reference.
RefChip chipOf(LangDb& db, const XRef& xref)
{
    const Ref kjv{xref.tbook, xref.tchapter, xref.tvs};
    return RefChip{kjv, db.labels().kjvRangeLabel(kjv, xref.tve), xref.tve};
}

// The callbacks hold pointers taken from `sources`, not a reference to the struct itself, so the
// struct may go away after the call while the services it names may not.
RefChipHost chipHost(QWidget* parent, const VerseSectionSources& sources, const QString& lang)
{
    RefChipHost host;
    const DatabaseKeeper* databases = &sources.databases;
    Reading* reading = &sources.reading;
    const StateServices* texts = &sources.texts;
    // Looked up at each call instead of being kept, so the chips follow an edition that is opened
    // or closed after they were built.
    host.edition = [databases, reading, lang] { return editionFor(*databases, *reading, lang); };
    host.open = [parent, reading, lang](const Ref& kjv) {
        // Goes back to the first page of the stack before the place is opened there; outside a
        // stack only the reading moves.
        if (PageStack* stack = PageStack::of(parent))
            stack->popToFirst();
        reading->openKjv(kjv, std::nullopt, lang);
    };
    host.t = [texts](const QString& key) { return texts->t(key); };
    return host;
}

} // namespace

// Returns as soon as the dialog is open; the answer arrives later through `done`. That runs once
// the dialog finishes, with the text after OK or Return and with nothing after a cancel. An
// accepted empty field gives an empty string, which the caller has to tell apart from nothing.
void askText(QWidget* context, const QString& title, const QString& hint, const QString& ok, const QString& cancel,
             std::function<void(std::optional<QString>)> done, bool digits, const QString& initial)
{
    auto* field = new QLineEdit(initial);
    field->setObjectName(u"ask-text-field"_s);
    field->setPlaceholderText(hint);
    if (digits) {
        // The hint only suggests a keyboard; the validator is what keeps other characters out. Its
        // pattern also accepts an empty field.
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), field));
    }
    auto* cancelButton = new QPushButton(cancel);
    cancelButton->setObjectName(u"ask-text-cancel"_s);
    auto* okButton = new QPushButton(ok);
    okButton->setObjectName(u"ask-text-ok"_s);
    okButton->setDefault(true);
    auto* dialog = new TextBoxDialog(title, field, {cancelButton, okButton}, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Shared by the handlers below, which run after this function has returned. It stays empty
    // unless OK or Return fills it.
    auto answer = std::make_shared<std::optional<QString>>();
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(okButton, &QPushButton::clicked, dialog, [dialog, field, answer] {
        *answer = field->text();
        dialog->accept();
    });
    QObject::connect(field, &QLineEdit::returnPressed, dialog, [dialog, field, answer] {
        *answer = field->text();
        dialog->accept();
    });
    // finished() comes for both accept and reject, so this one handler serves every outcome. An
    // empty `done` is allowed.
    QObject::connect(dialog, &QDialog::finished, dialog, [answer, done = std::move(done)](int) {
        if (done)
            done(*answer);
    });
    dialog->open();
    field->setFocus();
}

void copyBlock(QWidget* context, const StateServices& texts, const QString& text)
{
    copyAndSay(context, texts, text, texts.t(u"app.copied"_s));
}

qint64 newTagColor(int existing)
{
    // The 7 is the length of the palette and has to change with it. The colours go round: 6
    // existing tags give the last entry, 7 give the first again, and a negative count is treated
    // as 0.
    return kTagPalette[std::max(0, existing) % 7];
}

// `chosen` holds the ids shown as on, and `spanLabel` adds a text after the name of the tags it
// contains. The section changes no assignment itself: it reports the wanted state through
// `toggle`.
QWidget* tagsSection(QWidget* parent, Tags& facet, const StateServices& texts, const QSet<qint64>& chosen,
                     std::function<void(qint64 tagId, bool on)> toggle, const QMap<qint64, QString>& spanLabel)
{
    if (!facet.open())
        return emptySection(parent);
    QVBoxLayout* column = nullptr;
    QWidget* box = sectionBox(parent, &column);
    QWidget* row = makeChipRow(spacing::small, box);
    column->addWidget(row);
    const qint64 starId = facet.starId();
    QList<UserTag> tags = facet.tags();
    // The star comes first and the others follow by name without regard to case. Names that differ
    // only in case keep the order in which the tags were delivered.
    std::stable_sort(tags.begin(), tags.end(), [starId](const UserTag& a, const UserTag& b) {
        if ((a.id == starId) != (b.id == starId))
            return a.id == starId;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    const ThemeColors& colours = colorsOf(parent);
    for (const UserTag& tag : tags) {
        const bool star = tag.id == starId;
        QString label = star ? texts.t(u"app.star"_s) : tag.name;
        if (spanLabel.contains(tag.id))
            label += u"  "_s + spanLabel.value(tag.id);
        const bool on = chosen.contains(tag.id);
        QPushButton* chip = makeChip(label, true, on, row);
        chip->setObjectName(u"tag-chip-"_s + QString::number(tag.id));
        // The cast to 32 bits keeps just the ARGB part of the stored 64-bit colour.
        chip->setIcon(star ? readerIcon(ReaderIcon::StarFilled, colours.gold, 18)
                           : dotIcon(QColor::fromRgba(QRgb(quint32(tag.color)))));
        chip->setIconSize(QSize(18, 18));
        // `on` is the state at the time of building, so the section must be built again after a
        // change; otherwise a second click would ask for the same state once more.
        QObject::connect(chip, &QPushButton::clicked, box, [toggle, id = tag.id, on] { toggle(id, !on); });
        row->layout()->addWidget(chip);
    }
    QPushButton* add = makeChip(texts.t(u"app.new_tag"_s), false, false, row);
    add->setObjectName(u"tag-new"_s);
    add->setText(u"+  "_s + add->text());
    row->layout()->addWidget(add);
    Tags* owning = &facet;
    const StateServices* words = &texts;
    QObject::connect(add, &QPushButton::clicked, box, [box, owning, words, toggle] {
        askText(box, words->t(u"app.new_tag"_s), words->t(u"app.tag_name"_s), words->t(u"app.add"_s),
                words->t(u"app.cancel"_s), [owning, toggle](std::optional<QString> answer) {
                    Tags& owner = *owning;
                    // Checked again here because the tags may have been closed while the dialog
                    // was up. A name of blanks alone counts as no answer.
                    if (!answer || answer->trimmed().isEmpty() || !owner.open())
                        return;
                    // Counted before the new tag is created, so the count picks the next colour of
                    // the palette.
                    const int existing = int(owner.tags().size());
                    // The new tag is switched on at once; when creation gives no id, nothing is
                    // toggled.
                    if (const std::optional<qint64> id = owner.createTag(*answer, newTagColor(existing)))
                        toggle(*id, true);
                });
    });
    return box;
}

// Topics are grouped by their source, one titled row of chips for each source that has any. Labels
// are translated through the primary edition, while a click opens the topic in the language of
// `db`.
QWidget* topicsSection(QWidget* parent, const VerseSectionSources& sources, LangDb& db, const Unit& unit)
{
    CoreDb* core = sources.databases.core() ? sources.databases.core()->reader() : nullptr;
    if (!core)
        return emptySection(parent);
    QMap<QString, QStringList> bySource;
    // Pairs of source and topic already taken. A topic listed at two verses of the unit gets one
    // chip, but the same topic in two sources gets one under each.
    QSet<std::pair<QString, QString>> seen;
    for (const Ref& kjv : unit.kjv)
        for (const TopicRef& topic : core->topicsAt(kjv))
            if (!seen.contains({topic.source, topic.topic})) {
                seen.insert({topic.source, topic.topic});
                bySource[topic.source].append(topic.topic);
            }
    if (seen.isEmpty())
        return emptySection(parent);
    QVBoxLayout* column = nullptr;
    QWidget* box = sectionBox(parent, &column);
    LangDb* primary = sources.reading.lang();
    const bool english = sources.fields.primary == u"en"_s;
    // Fixes the order of the rows, which would otherwise follow the map's sorting by name. Topics
    // from a source not listed here get no row.
    const std::pair<const char16_t*, const char16_t*> indexes[] = {
        {u"Thompson", u"xref.src_thompson"}, {u"Torrey", u"xref.src_torrey"}, {u"Nave", u"xref.src_nave"}};
    const QString lang = db.lang();
    for (const auto& [source, key] : indexes) {
        const QStringList topics = bySource.value(QString::fromUtf16(source));
        if (topics.isEmpty())
            continue;
        column->addWidget(makeSmallTitle(sources.texts.t(QString::fromUtf16(key)).remove(u':'), box));
        QWidget* row = makeChipRow(6, box);
        for (const QString& topic : topics) {
            QString label = topic;
            // The translation changes the label alone. The object name, the history entry and the
            // page opened keep the topic as the core stores it, since that is the key.
            if (!english && primary)
                if (const auto translated = primary->labels().topicLabel(topic))
                    label = translated->text;
            QPushButton* chip = makeChip(label, false, false, row);
            chip->setObjectName(u"topic-chip-"_s + QString::fromUtf16(source) + u'|' + topic);
            QObject::connect(chip, &QPushButton::clicked, box,
                             [box, history = &sources.history, openers = &sources.openers, lang,
                              source = QString::fromUtf16(source), topic] {
                                 history->recordTopic(lang, source, topic);
                                 openers->openTopicPage(box, topic, lang, false);
                             });
            row->layout()->addWidget(chip);
        }
        column->addWidget(row);
    }
    return box;
}

// References are grouped by keyword over all verses of the unit, and reciprocal ones are collected
// apart to come last under a heading with their number. Core and edition work together here: the
// core supplies the references, `db` their labels.
QWidget* xrefSection(QWidget* parent, const VerseSectionSources& sources, LangDb& db, const Unit& unit)
{
    CoreDb* core = sources.databases.core() ? sources.databases.core()->reader() : nullptr;
    if (!core)
        return emptySection(parent);
    struct Group
    {
        QString keyword;
        // The first verse at which the keyword turned up, used to look up its translation.
        Ref at;
        QList<RefChip> chips;
    };
    QList<Group> groups;
    QList<RefChip> reciprocal;
    for (const Ref& kjv : unit.kjv) {
        for (const XRef& xref : core->xrefs(kjv)) {
            if (xref.kind == u"reciprocal"_s) {
                reciprocal.append(chipOf(db, xref));
                continue;
            }
            // A linear search keeps the groups in order of first appearance. If verse 1 has
            // keywords A and B and verse 2 has A again, the result is A with the chips of both
            // verses, then B.
            auto group =
                std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.keyword == xref.keyword; });
            if (group == groups.end()) {
                groups.append(Group{xref.keyword, kjv, {}});
                // append() can move the list's storage and leave the old iterator invalid, so it
                // is taken anew.
                group = groups.end() - 1;
            }
            group->chips.append(chipOf(db, xref));
        }
    }
    if (groups.isEmpty() && reciprocal.isEmpty())
        return emptySection(parent);
    QVBoxLayout* column = nullptr;
    QWidget* box = sectionBox(parent, &column);
    const bool english = db.lang() == u"en"_s;
    for (const Group& group : groups) {
        // References without a keyword share one group, which shows its chips with no heading.
        if (!group.keyword.isEmpty()) {
            QString label = group.keyword;
            bool machine = false;
            // Without a translation the keyword stays as the core has it.
            if (!english)
                if (const auto translated = db.labels().keywordLabel(group.at, group.keyword)) {
                    label = translated->text;
                    machine = translated->machine;
                }
            QLabel* line = makeSmallTitle(label, box);
            // The underline marks a heading whose translation is flagged as made by machine.
            if (machine) {
                QFont font = line->font();
                font.setUnderline(true);
                line->setFont(font);
            }
            column->addWidget(line);
        }
        auto* chips = new InlineRefChips(chipHost(box, sources, db.lang()), group.chips, box);
        chips->setObjectName(u"xref-"_s + group.keyword);
        column->addWidget(chips);
    }
    if (!reciprocal.isEmpty()) {
        column->addWidget(
            makeSmallTitle(sources.texts.t(u"xref.reciprocal"_s, TextParams{{u"n"_s, int(reciprocal.size())}}), box));
        auto* chips = new InlineRefChips(chipHost(box, sources, db.lang()), reciprocal, box);
        chips->setObjectName(u"xref-reciprocal"_s);
        column->addWidget(chips);
    }
    auto* source = new QLabel(sources.texts.t(u"xrefs.source"_s), box);
    source->setTextFormat(Qt::PlainText);
    source->setWordWrap(true);
    QFont small = source->font();
    // Relative to the label's own font, so the source line keeps its proportion: 12 points become
    // 10.2.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    source->setFont(small);
    QPalette palette = source->palette();
    palette.setColor(QPalette::WindowText, colorsOf(parent).outline);
    source->setPalette(palette);
    column->addWidget(source);
    return box;
}

} // namespace qf
