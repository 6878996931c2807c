/*
 * Shows a centred page title with a line below it saying that the page is not built yet. The
 * constructor lays out empty labels between equal stretches; rebuild() fills both texts from the
 * application state, so they stay empty until it has run.
 */
#include "ui/shell/NotBuiltPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "state/AppState.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

NotBuiltPage::NotBuiltPage(QString titleKey, QWidget* parent)
    : QWidget(parent), m_titleKey(std::move(titleKey)), m_title(new QLabel(this)), m_line(new QLabel(this))
{
    setObjectName(u"not-built"_s);
    for (QLabel* label : {m_title, m_line}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
    }
    QFont big = m_title->font();
    // One and a half times the label's own point size, so 10 becomes 15.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_title->setFont(big);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing::wide, spacing::wide, spacing::wide, spacing::wide);
    layout->addStretch(1);
    layout->addWidget(m_title);
    layout->addSpacing(spacing::small);
    layout->addWidget(m_line);
    layout->addStretch(1);
}

void NotBuiltPage::rebuild()
{
    const AppState& state = AppScope::of(this);
    m_title->setText(state.t(m_titleKey));
    m_line->setText(state.t(u"app.not_built_yet"_s));
}

} // namespace qf
