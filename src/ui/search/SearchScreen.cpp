#include "ui/search/SearchScreen.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/scripture/LangDb.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "state/AppState.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "ui/search/SearchResultRows.h"
#include "ui/search/SearchResultsModel.h"

namespace qf {

using namespace Qt::StringLiterals;

SearchScreen::SearchScreen(QWidget* parent)
    : QWidget(parent), m_runner(std::make_unique<SearchRunner>()), m_query(new QLineEdit(this)),
      m_clear(new QToolButton(this)), m_status(new QLabel(this)), m_list(new QListView(this)),
      m_model(new SearchResultsModel(this))
{
    setObjectName(u"search-screen"_s);
    m_query->setObjectName(u"search-field"_s);
    m_query->installEventFilter(this);
    m_clear->setObjectName(u"search-clear"_s);
    m_clear->setAutoRaise(true);
    m_clear->setVisible(false);
    m_status->setObjectName(u"search-status"_s);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_list->setObjectName(u"search-results"_s);
    m_list->setModel(m_model);
    m_list->setWordWrap(true);
    m_list->setUniformItemSizes(false);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);

    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_query, 1);
    box->addWidget(m_clear);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 0);
    layout->addLayout(box);
    layout->addWidget(m_status);
    layout->addWidget(m_list, 1);

    connect(m_query, &QLineEdit::textEdited, this, &SearchScreen::queryEdited);
    connect(m_query, &QLineEdit::returnPressed, this, [this] {
        m_search->submit();
        m_query->clearFocus();
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_search->clear();
        m_query->clear();
        m_query->setFocus();
        requestRun();
    });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) {
        if (const SearchResultRow* row = m_model->rowAt(index))
            activateRow(*row);
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (const SearchResultRow* row = m_model->rowAt(index))
            activateRow(*row);
    });
    connect(m_runner.get(), &SearchRunner::answered, this, &SearchScreen::showResults);
}

SearchScreen::~SearchScreen() = default;

void SearchScreen::rebuild()
{
    AppState& state = AppScope::of(this);
    if (!m_search)
        m_search = std::make_unique<SearchScreenState>(state);
    m_query->setPlaceholderText(state.t(u"app.search_hint"_s));
    m_clear->setText(u"✕"_s);
    m_clear->setToolTip(state.t(u"app.clear"_s));
    const SearchScreenState::TakeOver taken = m_search->takeOver();
    if (taken.queryChanged && m_query->text() != m_search->fields().query)
        m_query->setText(m_search->fields().query);
    if (taken.focusQuery) {
        QTimer::singleShot(0, this, [this] { m_query->setFocus(); });
    }
    if (state.view().tab() != 1 && (m_query->hasFocus()))
        QTimer::singleShot(0, this, [this] { m_query->clearFocus(); });
    state.history().setSearchShown(m_search->fields().query.trimmed());
    requestRun();
}

void SearchScreen::queryEdited(const QString& text)
{
    if (!m_search)
        return;
    AppState& state = AppScope::read(this);
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u"qf:"_s) || text.contains(u"#qf:"_s)) {
        // A pasted location code opens its place or search; any other text is searched.
        const Status applied = state.reading().applyLocationCode(text);
        if (applied.isOk()) {
            if (state.search().searchQuery.isEmpty() && m_query->text() == text) {
                m_query->clear();
                m_search->setQuery(QString());
                requestRun();
            }
            return;
        }
    }
    if (m_query->text() != text)
        return;
    if (m_search->setQuery(text)) {
        state.history().setSearchShown(text.trimmed());
        requestRun();
    }
}

void SearchScreen::requestRun()
{
    if (!m_search)
        return;
    AppState& state = AppScope::read(this);
    m_clear->setVisible(!m_search->fields().query.isEmpty());
    SearchRequest request = SearchRunner::requestFor(state, m_search->fields(), m_search->place());
    if (m_asked && *m_asked == request)
        return;
    m_asked = request;
    m_runner->run(std::move(request));
    updateStatus();
}

void SearchScreen::showResults(const SearchResults& results)
{
    AppState& state = AppScope::read(this);
    m_results = results;
    DatabaseKeeper& keeper = state.databases();
    m_model->setRows(searchResultRows(
        results, [&keeper](const QString& code) { return keeper.lang(code); },
        [&state](const QString& key, const TextParams& values) { return state.t(key, values); }));
    updateStatus();
    Q_EMIT resultsShown();
}

void SearchScreen::updateStatus()
{
    if (!m_search)
        return;
    // The count line and the failure live in the list; the line stays for what the box hands over.
    m_status->setVisible(!m_status->text().isEmpty());
}

void SearchScreen::activateRow(const SearchResultRow& row)
{
    AppState& state = AppScope::read(this);
    try {
        switch (row.kind) {
        case SearchResultRow::Kind::verse:
            if (row.unit) {
                if (LangDb* db = m_search->mainEdition())
                    m_search->record(*db, m_search->fields().query.trimmed());
                const Ref kjv = row.unit->kjv.isEmpty() ? row.unit->ref : row.unit->kjv.front();
                state.view().setTab(0);
                state.reading().openKjv(kjv, std::nullopt, row.lang);
            }
            break;
        case SearchResultRow::Kind::note:
            if (row.kjv) {
                state.view().setTab(0);
                state.reading().openKjv(*row.kjv, std::nullopt, row.lang);
            }
            break;
        case SearchResultRow::Kind::reference:
            if (row.reference) {
                if (row.lang != state.primary())
                    state.reading().setPrimary(row.lang);
                state.view().setTab(0);
                state.reading().open(row.reference->book, row.reference->chapter,
                                     row.reference->verse >= 1 ? std::optional<int>(row.reference->verse)
                                                               : std::nullopt);
            }
            break;
        case SearchResultRow::Kind::message:
            if (row.key == u"search-more"_s) {
                m_search->more();
                requestRun();
            }
            break;
        case SearchResultRow::Kind::heading:
        case SearchResultRow::Kind::strongs:
            break;
        }
    } catch (const QfError& error) {
        reportError(u"data"_s, error.message(), u"search open"_s);
    }
}

bool SearchScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_query && event->type() == QEvent::InputMethod && m_search) {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        const bool composing = !input->preeditString().isEmpty();
        if (composing != m_search->fields().composing) {
            m_search->setComposing(composing);
            QTimer::singleShot(0, this, [this] { requestRun(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qf
