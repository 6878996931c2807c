#include "ui/search/SearchScreen.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/quote/CopyFormat.h"
#include "data/records/RefLabels.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "platform/Clipboard.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "state/AppState.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "ui/search/SearchOptionsPanel.h"
#include "ui/search/SearchPick.h"
#include "ui/search/SearchResultRows.h"
#include "ui/search/SearchResultsModel.h"
#include "ui/search/SearchRowDelegate.h"
#include "ui/widgets/ReadingWidth.h"

namespace qf {

using namespace Qt::StringLiterals;

SearchScreen::SearchScreen(QWidget* parent)
    : QWidget(parent), m_runner(std::make_unique<SearchRunner>()), m_query(new QLineEdit(this)),
      m_clear(new QToolButton(this)), m_status(new QLabel(this)), m_list(new QListView(this)),
      m_model(new SearchResultsModel(this)), m_delegate(new SearchRowDelegate(*m_model, *m_list)),
      m_pick(new SearchPick(this)), m_pickBar(new QWidget(this)), m_pickCount(new QLabel(m_pickBar)),
      m_pickCopy(new QPushButton(m_pickBar)), m_pickFavorite(new QPushButton(m_pickBar)),
      m_select(new QPushButton(this)), m_hold(new QTimer(this)), m_optionsButton(new QToolButton(this)),
      m_summary(new QLabel(this)), m_options(new SearchOptionsPanel(this))
{
    m_optionsButton->setObjectName(u"search-options"_s);
    m_optionsButton->setCheckable(true);
    m_optionsButton->setAutoRaise(true);
    m_summary->setObjectName(u"search-summary"_s);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setMinimumHeight(32);
    m_summary->setCursor(Qt::PointingHandCursor);
    m_summary->installEventFilter(this);
    m_summary->setVisible(false);
    m_options->setVisible(false);
    connect(m_options, &SearchOptionsPanel::chipPressed, this, &SearchScreen::applyOption);
    connect(m_optionsButton, &QToolButton::clicked, this, [this] {
        m_optionsOpen = !m_optionsOpen;
        layOptions();
    });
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
    m_list->setItemDelegate(m_delegate);
    m_list->setMouseTracking(true);
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    m_hold->setSingleShot(true);
    m_hold->setInterval(500);
    m_select->setObjectName(u"search-select"_s);
    m_select->setFlat(true);
    m_select->setVisible(false);

    m_pickBar->setObjectName(u"search-pick-bar"_s);
    m_pickBar->setVisible(false);
    auto* done = new QToolButton(m_pickBar);
    done->setObjectName(u"search-select-done"_s);
    done->setText(u"✕"_s);
    done->setAutoRaise(true);
    m_pickCount->setObjectName(u"search-select-count"_s);
    m_pickCount->setTextFormat(Qt::PlainText);
    m_pickCount->setWordWrap(true);
    m_pickCopy->setObjectName(u"search-pick-copy"_s);
    m_pickFavorite->setObjectName(u"search-pick-favorite"_s);
    connect(m_pickFavorite, &QPushButton::clicked, this, &SearchScreen::favoritePicked);
    auto* bar = new QHBoxLayout(m_pickBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(done);
    bar->addWidget(m_pickCount, 1);
    bar->addWidget(m_pickFavorite);
    bar->addWidget(m_pickCopy);
    connect(done, &QToolButton::clicked, m_pick, &SearchPick::leave);
    connect(m_select, &QPushButton::clicked, this, [this] {
        m_query->clearFocus();
        m_pick->start();
    });
    connect(m_pickCopy, &QPushButton::clicked, this, [this] {
        AppState& state = AppScope::read(this);
        const QString text = pickedCopyText();
        if (text.isEmpty())
            return;
        m_pickCount->setText(copyPlain(text) ? state.t(u"app.copied"_s) : state.t(u"app.copy_failed"_s));
    });
    connect(m_pick, &SearchPick::changed, this, &SearchScreen::pickChanged);
    connect(m_hold, &QTimer::timeout, this, [this] {
        if (const SearchResultRow* row = m_model->rowAt(m_pressed)) {
            m_heldDown = true;
            pressRow(*row);
        }
    });

    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_query, 1);
    box->addWidget(m_clear);
    box->addWidget(m_optionsButton);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_status, 1);
    line->addStretch();
    line->addWidget(m_select);
    auto* page = new QWidget;
    page->setObjectName(u"search-page"_s);
    page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ReadingWidth(page, this));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 0);
    layout->addLayout(box);
    layout->addWidget(m_summary);
    layout->addWidget(m_options);
    layout->addLayout(line);
    layout->addWidget(m_pickBar);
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
    connect(m_runner.get(), &SearchRunner::answered, this, &SearchScreen::showResults);
}

SearchScreen::~SearchScreen()
{
    delete m_find.data();
}

void SearchScreen::rebuild()
{
    AppState& state = AppScope::of(this);
    if (!m_search)
        m_search = std::make_unique<SearchScreenState>(state);
    if (!m_find && window() != this) {
        // The desktop's find key brings the search tab forward with the query box focused, from any
        // tab; it belongs to the window, since this page may be hidden.
        m_find = new QShortcut(QKeySequence::Find, window());
        connect(m_find, &QShortcut::activated, this, [this] {
            AppState& now = AppScope::read(this);
            if (now.view().tab() == Tab::Search) {
                m_query->setFocus();
                m_query->selectAll();
            } else {
                now.view().openSearch();
            }
        });
    }
    m_query->setPlaceholderText(state.t(u"app.search_hint"_s));
    m_clear->setText(u"✕"_s);
    m_clear->setToolTip(state.t(u"app.clear"_s));
    m_select->setText(state.t(u"app.select"_s));
    m_pickCopy->setText(state.t(u"app.copy"_s));
    m_pickFavorite->setText(state.t(u"app.select_favorite"_s));
    m_optionsButton->setText(state.t(u"app.search_options"_s));
    m_optionsButton->setToolTip(state.t(u"app.search_options"_s));
    const SearchScreenState::TakeOver taken = m_search->takeOver();
    if (taken.queryChanged && m_query->text() != m_search->fields().query)
        m_query->setText(m_search->fields().query);
    if (taken.focusQuery) {
        QTimer::singleShot(0, this, [this] { m_query->setFocus(); });
    }
    if (state.view().tab() != Tab::Search && (m_query->hasFocus()))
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
    m_results = results;
    const QString signature = results.searching ? results.query + u'|' + matchModeName(m_search->fields().mode) + u'|' +
                                                      results.searched.join(u',')
                                                : QString();
    m_pick->beginBuild(signature);
    layRows();
    layOptions();
    updateStatus();
    pickChanged();
    Q_EMIT resultsShown();
}

void SearchScreen::layRows()
{
    if (!m_results)
        return;
    AppState& state = AppScope::read(this);
    DatabaseKeeper& keeper = state.databases();
    RowContext context;
    context.edition = [&keeper](const QString& code) { return keeper.lang(code); };
    context.text = [&state](const QString& key, const TextParams& values) { return state.t(key, values); };
    context.langName = [&state](const QString& code) {
        LangDb* db = state.databases().lang(code);
        return db ? db->editionName() : code.toUpper();
    };
    context.collapsed = m_collapsed;
    QList<SearchResultRow> rows = searchResultRows(*m_results, context);
    QHash<QString, VerseSpanSource> sources;
    for (const SearchResultRow& row : rows) {
        if (row.kind != SearchResultRow::Kind::verse)
            continue;
        m_pick->add(row.lang, *row.unit);
        if (!sources.contains(row.lang)) {
            if (LangDb* db = keeper.lang(row.lang)) {
                const QString join = db->meta().value(u"word_join"_s);
                sources.insert(row.lang, VerseSpanSource{join.isEmpty() ? u" "_s : join,
                                                         state.settings().redFor(row.lang), db->rtl()});
            }
        }
    }
    const int scroll = m_list->verticalScrollBar() ? m_list->verticalScrollBar()->value() : 0;
    m_delegate->forget();
    m_model->setRows(std::move(rows), HitMarks::of(*m_results), std::move(sources));
    m_list->verticalScrollBar()->setValue(scroll);
}

void SearchScreen::layOptions()
{
    m_optionsButton->setChecked(m_optionsOpen);
    if (!m_results || m_results->mainLang.isEmpty()) {
        m_options->setVisible(false);
        m_summary->setVisible(false);
        return;
    }
    AppState& state = AppScope::read(this);
    LangDb* main = state.databases().lang(m_results->mainLang);
    OptionTexts texts;
    texts.text = [&state](const QString& key) { return state.t(key); };
    texts.langWords = [&state](const QString& code) {
        LangDb* db = state.databases().lang(code);
        return db ? db->editionName() : code.toUpper();
    };
    texts.bookName = [main](int book) { return main ? main->names().value(book) : QString(); };
    if (m_optionsOpen) {
        m_options->setLines(optionLines(m_search->fields(), *m_results, texts));
        m_options->setMaximumHeight(std::max(120, int(height() * 0.55)));
    }
    m_options->setVisible(m_optionsOpen);
    const bool summary = !m_optionsOpen && !m_results->plainSearch;
    if (summary) {
        m_summary->setText(summaryOf(m_search->fields(), *m_results, texts, true, state.primary()).join(u" · "_s));
        m_summary->setAccessibleName(
            summaryOf(m_search->fields(), *m_results, texts, false, state.primary()).join(u", "_s));
    }
    m_summary->setVisible(summary);
}

void SearchScreen::applyOption(const QString& key)
{
    AppState& state = AppScope::read(this);
    const SearchFields& fields = m_search->fields();
    if (key.startsWith(u"mode-"_s)) {
        if (const std::optional<MatchMode> mode = matchModeFromName(key.mid(5)))
            m_search->setMode(*mode);
    } else if (key == u"scope-picked"_s) {
        m_search->setWidth(Width::all);
    } else if (key.startsWith(u"scope-"_s)) {
        if (const std::optional<Width> width = widthFromName(key.mid(6)))
            m_search->setWidth(*width);
    } else if (key == u"opt-red"_s) {
        m_search->setRedOnly(!fields.redOnly);
    } else if (key == u"opt-favorites"_s) {
        m_search->setFavoritesOnly(!fields.favoritesOnly);
    } else if (key == u"opt-tagged"_s) {
        m_search->setTaggedOnly(!fields.taggedOnly);
    } else if (key == u"opt-case"_s) {
        m_search->setMatchCase(!fields.matchCase);
    } else if (key.startsWith(u"bible-"_s) && m_results) {
        const QString code = key.mid(6);
        const auto bibles = toggledBibles(m_results->searched, code, state.primary());
        if (!bibles) {
            layOptions(); // the last Bible stays chosen
            return;
        }
        if (!state.databases().lang(code))
            state.databases().ensureOpen(code);
        m_search->setBibles(*bibles);
    } else if (key == u"sort-bible"_s || key == u"sort-best"_s) {
        m_search->setOrder(key == u"sort-best"_s);
    }
    requestRun();
}

void SearchScreen::pickChanged()
{
    AppState& state = AppScope::read(this);
    m_model->setPicked(m_pick->active() ? m_pick->pickedIds() : QSet<QString>());
    m_pickBar->setVisible(m_pick->active());
    m_select->setVisible(!m_pick->active() && m_results && m_results->canCopy);
    m_pickCopy->setEnabled(m_pick->count() > 0);
    m_pickFavorite->setEnabled(m_pick->count() > 0);
    if (m_pick->hasAnchor())
        m_pickCount->setText(state.t(u"app.select_range_hint"_s));
    else if (m_pick->count() > 0)
        m_pickCount->setText(state.t(u"app.selected_count"_s, TextParams{{u"count"_s, int(m_pick->count())}}));
    else
        m_pickCount->setText(state.t(u"app.select_verses_hint"_s));
}

void SearchScreen::favoritePicked()
{
    AppState& state = AppScope::read(this);
    UserStore* user = state.user();
    const QList<Span> spans = pickedSpans(m_pick->chosen());
    if (!user || spans.isEmpty())
        return;
    LangDb* main = m_search ? m_search->mainEdition() : nullptr;
    QStringList labels;
    for (const Span& span : spans) {
        const QString from = main ? main->labels().refLabel(span.from) : span.from.toString();
        labels << (span.to == span.from ? from : from + u'-' + QString::number(span.to.verse));
    }
    const QString label = labels.join(u", "_s);
    try {
        const qint64 star = user->starId();
        const bool starred = user->tagsOfSpans(spans).contains(star);
        user->setTaggedSpans(star, spans, !starred);
        state.notifyListeners();
        m_pickCount->setText(
            state.t(starred ? u"app.range_unstarred"_s : u"app.range_starred"_s, TextParams{{u"ref"_s, label}}));
    } catch (const std::exception& error) {
        // The store refused: say so rather than leave the reader thinking the star was set.
        reportException(error, u"search favourite"_s);
        m_pickCount->setText(state.t(u"app.star_failed"_s));
    }
}

QString SearchScreen::pickedCopyText() const
{
    AppState& state = AppScope::read(const_cast<SearchScreen*>(this));
    QStringList texts;
    for (const SearchPick::Picked& picked : m_pick->chosen()) {
        LangDb* db = state.databases().lang(picked.lang);
        if (!db)
            continue;
        QuoteLang lang;
        lang.lang = db->lang();
        lang.bookName = [db](int book) { return db->names().value(book, u"?"_s); };
        lang.version = db->versionOf(picked.unit.ref.book);
        lang.rtl = db->rtl();
        lang.wordJoin = db->wordJoin();
        lang.units = {picked.unit};
        lang.redLetters = state.settings().redFor(db->lang());
        const QString text = formatQuote(state.settings(), {lang}).text.trimmed();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts.join(u"\n\n"_s);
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
            if (row.unit && m_pick->active()) {
                m_pick->tap(pickIdOf(row));
            } else if (row.unit) {
                if (LangDb* db = m_search->mainEdition())
                    m_search->record(*db, m_search->fields().query.trimmed());
                const Ref kjv = row.unit->kjv.isEmpty() ? row.unit->ref : row.unit->kjv.front();
                state.view().setTab(Tab::Reader);
                state.reading().openKjv(kjv, std::nullopt, row.lang);
            }
            break;
        case SearchResultRow::Kind::note:
            if (row.kjv) {
                state.view().setTab(Tab::Reader);
                state.reading().openKjv(*row.kjv, std::nullopt, row.lang);
            }
            break;
        case SearchResultRow::Kind::reference:
            if (row.reference) {
                if (row.lang != state.primary())
                    state.reading().setPrimary(row.lang);
                state.view().setTab(Tab::Reader);
                state.reading().open(row.reference->book, row.reference->chapter,
                                     row.reference->verse >= 1 ? std::optional<int>(row.reference->verse)
                                                               : std::nullopt);
            }
            break;
        case SearchResultRow::Kind::more:
            m_search->more();
            requestRun();
            break;
        case SearchResultRow::Kind::onlyLang:
            m_search->setBibles(QSet<QString>{row.lang});
            requestRun();
            break;
        case SearchResultRow::Kind::bookHeader:
            if (!m_collapsed.remove(row.collapseKey))
                m_collapsed.insert(row.collapseKey);
            layRows();
            break;
        case SearchResultRow::Kind::message:
        case SearchResultRow::Kind::countLine:
        case SearchResultRow::Kind::heading:
        case SearchResultRow::Kind::strongs:
            break;
        }
    } catch (const QfError& error) {
        reportError(u"data"_s, error.message(), u"search open"_s);
    }
}

void SearchScreen::pressRow(const SearchResultRow& row)
{
    if (row.kind != SearchResultRow::Kind::verse || !row.unit)
        return;
    m_query->clearFocus();
    m_pick->longPress(pickIdOf(row));
}

bool SearchScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_summary && event->type() == QEvent::MouseButtonRelease) {
        m_optionsOpen = true;
        layOptions();
        return true;
    }
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_pressed = m_list->indexAt(mouse->position().toPoint());
            m_heldDown = false;
            if (mouse->button() == Qt::LeftButton && m_pressed.isValid())
                m_hold->start();
            break;
        }
        case QEvent::MouseMove:
            if (m_hold->isActive() &&
                m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()) != m_pressed)
                m_hold->stop();
            break;
        case QEvent::MouseButtonRelease: {
            m_hold->stop();
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
            // A long press has done its work; a click opens (or picks) the row it began on.
            if (!m_heldDown && mouse->button() == Qt::LeftButton && index.isValid() && index == m_pressed) {
                if (const SearchResultRow* row = m_model->rowAt(index)) {
                    const SearchResultRow copy = *row;
                    QTimer::singleShot(0, this, [this, copy] { activateRow(copy); });
                }
            }
            m_heldDown = false;
            break;
        }
        case QEvent::Resize:
            m_delegate->forget();
            break;
        default:
            break;
        }
    }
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
