/*
 * Shows one line of text, a waiting or an unavailable message as coreGone decides, with an
 * optional bar above it. The signals of packs, start and reading all lead to follow, which reads
 * the keeper and the texts anew, so the line keeps up with both the core and the language.
 */
#include "ui/shell/start/CoreWaiting.h"

#include <QLabel>
#include <QVBoxLayout>

#include "state/StartSequence.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

bool coreGone(const DatabaseKeeper& databases)
{
    if (databases.core() || databases.coreDeferred())
        return false;
    // With the core neither open nor deferred, closed datasets still count as waiting.
    return !databases.datasetsClosed();
}

CoreWaiting::CoreWaiting(const CoreWaitingSources& sources, bool withBar, QWidget* parent)
    : QWidget(parent), m_texts(sources.texts), m_databases(sources.databases), m_line(new QLabel(this))
{
    setObjectName(u"core-waiting-page"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (withBar) {
        m_bar = new PageBar(m_texts, QString(), this);
        layout->addWidget(m_bar);
    }
    m_line->setTextFormat(Qt::PlainText);
    m_line->setWordWrap(true);
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setContentsMargins(spacing::wide, spacing::wide, spacing::wide, spacing::wide);
    layout->addWidget(m_line, 1);
    // Whether the core is gone, and the line's language.
    connect(&sources.packs, &Packs::packsChanged, this, &CoreWaiting::follow);
    // The start may be null; the packs and reading signals then refresh the line alone.
    if (sources.start)
        connect(sources.start, &StartSequence::startChanged, this, &CoreWaiting::follow);
    connect(&sources.reading, &Reading::languagesChanged, this, &CoreWaiting::follow);
    follow();
}

void CoreWaiting::follow()
{
    const bool gone = coreGone(m_databases);
    // The object name changes with the message, so the label is found under the name of the state
    // it shows.
    m_line->setObjectName(gone ? u"core-unavailable"_s : u"core-waiting"_s);
    m_line->setText(m_texts.t(gone ? u"app.core_unavailable"_s : u"app.start_opening"_s));
}

} // namespace qf
