#include "ui/original/OccurrencesPage.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "data/records/RefLabels.h"
#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/PageStack.h"

using namespace Qt::StringLiterals;

namespace qf {

OccurrencesPage::OccurrencesPage(const QString& title, QString lang, QList<Unit> units, int anchorBook, QWidget* parent)
    : QWidget(parent), m_lang(std::move(lang)), m_units(std::move(units)), m_list(new QListWidget(this))
{
    setObjectName(u"ws-occurrences"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new PageBar(title + u"  (%1)"_s.arg(m_units.size()), this));
    column->addWidget(m_list, 1);
    m_list->setObjectName(u"ws-occurrence-list"_s);
    m_list->setWordWrap(true);
    m_list->setUniformItemSizes(false);
    m_list->setAlternatingRowColors(false);

    AppState* state = AppScope::maybeRead(parent);
    LangDb* edition = state ? state->databases().lang(m_lang) : nullptr;
    for (const Unit& unit : m_units) {
        const QString label = edition ? edition->labels().refLabel(unit.ref) : unit.ref.toString();
        const QString text = plainJoined(unit.text, edition ? edition->wordJoin() : u" "_s);
        auto* item = new QListWidgetItem(label + u'\n' + text, m_list);
        if (edition && edition->rtl())
            item->setTextAlignment(Qt::AlignRight);
    }
    qsizetype anchor = 0;
    if (anchorBook > 0) {
        anchor = m_units.size() - 1;
        for (qsizetype i = 0; i < m_units.size(); ++i) {
            if (m_units[i].ref.book >= anchorBook) {
                anchor = i;
                break;
            }
        }
    }
    if (!m_units.isEmpty()) {
        m_list->setCurrentRow(int(anchor));
        m_list->scrollToItem(m_list->item(int(anchor)), QAbstractItemView::PositionAtTop);
    }
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { open(m_list->row(item)); });
}

void OccurrencesPage::open(int row)
{
    if (row < 0 || row >= m_units.size() || m_units[row].kjv.isEmpty())
        return;
    AppState& state = AppScope::read(this);
    const Ref kjv = m_units[row].kjv.first();
    const QString lang = m_lang;
    PageStack* stack = PageStack::of(this);
    state.reading().openKjv(kjv, std::nullopt, lang);
    if (stack)
        stack->popToFirst();
}

} // namespace qf
