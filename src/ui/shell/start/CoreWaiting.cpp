#include "ui/shell/start/CoreWaiting.h"

#include <QLabel>
#include <QVBoxLayout>

#include "state/AppState.h"
#include "state/StartSequence.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

bool coreGone(const AppState& state)
{
    if (state.databases().core() || state.databases().coreDeferred())
        return false;
    return !state.databases().datasetsClosed();
}

CoreWaiting::CoreWaiting(const AppState& state, bool withBar, QWidget* parent)
    : QWidget(parent), m_state(state), m_line(new QLabel(this))
{
    setObjectName(u"core-waiting-page"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (withBar) {
        m_bar = new PageBar(state, QString(), this);
        layout->addWidget(m_bar);
    }
    m_line->setTextFormat(Qt::PlainText);
    m_line->setWordWrap(true);
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setContentsMargins(spacing::wide, spacing::wide, spacing::wide, spacing::wide);
    layout->addWidget(m_line, 1);
    // Whether the core is gone, and the line's language.
    connect(&state.packs(), &Packs::packsChanged, this, &CoreWaiting::follow);
    connect(&state.start(), &StartSequence::startChanged, this, &CoreWaiting::follow);
    connect(&state.reading(), &Reading::languagesChanged, this, &CoreWaiting::follow);
    follow();
}

void CoreWaiting::follow()
{
    const AppState& state = m_state;
    const bool gone = coreGone(state);
    m_line->setObjectName(gone ? u"core-unavailable"_s : u"core-waiting"_s);
    m_line->setText(state.t(gone ? u"app.core_unavailable"_s : u"app.start_opening"_s));
}

} // namespace qf
