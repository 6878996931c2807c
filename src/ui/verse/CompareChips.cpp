/*
 * Shows a row of language chips and, under it, the text of each chosen language for the current
 * unit. show() stores the unit and the languages, and build() makes the whole column anew from
 * them and from m_chosen. A click on a chip only changes m_chosen, after opening the database if
 * need be, and calls build() again, so the widgets hold no state of their own.
 */
#include "ui/verse/CompareChips.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/texts/EditionLabels.h"
#include "ui/shell/Theme.h"
#include "ui/verse/VerseChips.h"
#include "ui/widgets/controls/TapRow.h"

using namespace Qt::StringLiterals;

namespace qf {

CompareChips::CompareChips(DatabaseKeeper& databases, EditionLabels& labels,
                           std::function<void(const QString& lang, const Ref& kjv)> onOpen, QWidget* parent)
    : QWidget(parent), m_databases(databases), m_labels(labels), m_onOpen(std::move(onOpen)),
      m_column(new QVBoxLayout(this))
{
    setObjectName(u"compare"_s);
    m_column->setContentsMargins(spacing::page, spacing::page, spacing::page, spacing::page);
    m_column->setSpacing(spacing::small);
}

void CompareChips::show(const Unit& unit, const QStringList& langs)
{
    m_unit = unit;
    m_langs = langs;
    build();
}

void CompareChips::build()
{
    clearLayout(m_column);
    const DatabaseKeeper& keeper = m_databases;
    const QStringList closed = keeper.closedLangs();
    QStringList waiting;
    QList<std::pair<QString, QList<Unit>>> withText;
    for (const QString& code : m_langs) {
        LangDb* db = keeper.lang(code);
        // A language that is not open gets a waiting chip only if the keeper lists it as closed;
        // otherwise it is left out altogether.
        if (!db) {
            if (closed.contains(code))
                waiting.append(code);
            continue;
        }
        QList<Unit> units;
        // An edition's unit may cover several King James verses. If one unit covers verses 3 and 4
        // and both are asked for, it comes back twice; its seq keeps it to one entry.
        QSet<qint64> seen;
        for (const Ref& kjv : m_unit.kjv)
            for (const Unit& unit : db->covering(kjv))
                if (!seen.contains(unit.seq)) {
                    seen.insert(unit.seq);
                    units.append(unit);
                }
        // An open language without text for this unit gets no chip, yet its code stays in m_chosen
        // and shows again at the next unit that has text.
        if (!units.isEmpty())
            withText.append({code, units});
    }
    if (withText.isEmpty() && waiting.isEmpty())
        return;

    QWidget* row = makeChipRow(6, this);
    m_column->addWidget(row);
    for (const auto& [code, units] : withText) {
        QPushButton* chip = makeChip(keeper.lang(code)->version(), true, m_chosen.contains(code), row);
        chip->setObjectName(u"compare-chip-"_s + code);
        connect(chip, &QPushButton::clicked, this, [this, code = code] {
            // remove() answers false when the code was not chosen, so this one test switches the
            // choice on or off.
            if (!m_chosen.remove(code))
                m_chosen.insert(code);
            build();
        });
        row->layout()->addWidget(chip);
    }
    for (const QString& code : waiting) {
        // No database is open to give the version name, so the label comes from EditionLabels.
        QPushButton* chip = makeChip(m_labels.langVersion(code), true, false, row);
        chip->setObjectName(u"compare-chip-"_s + code);
        connect(chip, &QPushButton::clicked, this, [this, code] {
            // The page may be gone once ensureOpen returns; the guard is checked before any member
            // is touched again.
            QPointer<CompareChips> self(this);
            m_databases.ensureOpen(code);
            if (!self)
                return;
            // Chosen before the rebuild, so the text appears with the same click. If the database
            // is still closed, the language comes back as an unselected waiting chip.
            m_chosen.insert(code);
            build();
        });
        row->layout()->addWidget(chip);
    }

    const ThemeColors& colours = colorsOf(this);
    // The texts follow the order of the given languages, not the order in which they were chosen.
    for (const auto& [code, units] : withText) {
        if (!m_chosen.contains(code))
            continue;
        LangDb* db = keeper.lang(code);
        // first() has an element here, since a language enters withText only through the loop over
        // m_unit.kjv. A unit covering several verses opens at the first of them.
        const Ref kjv = m_unit.kjv.first();
        auto* line = new TapRow([this, code = code, kjv] { m_onOpen(code, kjv); }, this);
        line->setObjectName(u"compare-text-"_s + code);
        auto* inner = new QVBoxLayout(line);
        inner->setContentsMargins(0, spacing::tiny, 0, spacing::tiny);
        QStringList labels;
        QStringList texts;
        for (const Unit& unit : units) {
            labels.append(db->labels().refLabel(unit.ref));
            texts.append(plainJoined(unit.sup.value_or(QString()) + u' ' + unit.text, db->wordJoin()));
        }
        auto* title = new QLabel(db->version() + u" · "_s + labels.join(u", "_s), line);
        title->setTextFormat(Qt::PlainText);
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, colours.primary);
        title->setPalette(palette);
        inner->addWidget(title);
        auto* text = new QLabel(texts.join(u' '), line);
        text->setObjectName(u"compare-body-"_s + code);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setLayoutDirection(db->rtl() ? Qt::RightToLeft : Qt::LeftToRight);
        text->setAlignment(db->rtl() ? Qt::AlignRight : Qt::AlignLeft);
        QFont big = text->font();
        big.setPointSizeF(big.pointSizeF() * 1.1);
        text->setFont(big);
        inner->addWidget(text);
        m_column->addWidget(line);
    }
}

} // namespace qf
