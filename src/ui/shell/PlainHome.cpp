/*
 * Keeps the plain start view and the reader in one vertical layout and lets rebuild() choose
 * between them from the AppState. The child widgets are made once in the constructor; later calls
 * only fill, show or hide them. rebuild() first clears what an earlier state left behind, then
 * calls showReader(), then fills in the one view that applies.
 */
#include "ui/shell/PlainHome.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "data/scripture/LangDb.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/reader/ReaderScreen.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QLabel* plainLabel(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(key);
    // Text that looks like markup is shown as it stands.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

PlainHome::PlainHome(QWidget* parent)
    : QWidget(parent), m_title(plainLabel(u"home-title"_s, this)), m_status(plainLabel(u"home-status"_s, this)),
      m_edition(plainLabel(u"home-edition"_s, this)), m_error(new QPlainTextEdit(this)),
      m_reader(new ReaderScreen(this))
{
    setObjectName(u"home"_s);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    m_title->setFont(big);
    QFont place = m_status->font();
    place.setPointSizeF(place.pointSizeF() * 1.4);
    m_status->setFont(place);
    m_error->setObjectName(u"start-error"_s);
    m_error->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    // showReader() addresses items by position: 0 is this stretch, 1 the title, 2 the spacing, 3
    // the status, 4 the edition, 5 the error, 6 the second stretch, 7 the reader. An item added
    // before the last stretch shifts the index used there.
    layout->addStretch(1);
    layout->addWidget(m_title);
    layout->addSpacing(12);
    layout->addWidget(m_status);
    layout->addWidget(m_edition);
    layout->addWidget(m_error, 4);
    layout->addStretch(1);
    layout->addWidget(m_reader, 100);
    m_reader->hide();
}

void PlainHome::showReader(bool shown)
{
    for (QWidget* plain :
         {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_edition)})
        plain->setVisible(!shown);
    // The focus moves only when the reader turns visible, so repeated calls while it is on screen
    // do not pull it back.
    if (m_reader->isVisible() != shown) {
        m_reader->setVisible(shown);
        if (shown)
            m_reader->setFocus();
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        // The stretches around the plain view give way to the reader.
        box->setStretch(0, shown ? 0 : 1);
        box->setStretch(6, shown ? 0 : 1);
        box->setContentsMargins(shown ? QMargins() : QMargins(9, 9, 9, 9));
    }
}

void PlainHome::rebuild()
{
    const AppState& state = AppScope::of(this);
    m_title->setText(state.t(u"app.name"_s));
    m_error->setVisible(false);
    m_edition->clear();
    // ready() is asked first, so the databases are not touched while the start still runs. The
    // reader also needs the database of the primary language, not just some open data.
    const bool reading =
        state.ready() && !state.startError() && state.databases().hasData() && state.databases().lang(state.primary());
    showReader(reading);
    if (reading) {
        m_reader->rebuild();
        return;
    }
    if (!state.ready()) {
        m_status->setText(state.t(u"app.start_opening"_s));
        return;
    }
    if (state.startError()) {
        m_status->clear();
        // Setting the text again would drop a selection the user is about to copy, so an unchanged
        // error is left alone.
        if (m_error->toPlainText() != *state.startError())
            m_error->setPlainText(*state.startError());
        m_error->setVisible(true);
        return;
    }
    m_status->setText(state.t(u"app.library"_s));
    m_edition->setText(state.t(u"app.need_data"_s));
}

} // namespace qf
