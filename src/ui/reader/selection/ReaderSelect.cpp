#include "ui/reader/selection/ReaderSelect.h"

#include <algorithm>
#include <exception>

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include "data/quote/CopyFormat.h"
#include "data/quote/QuoteDepths.h"
#include "data/scripture/LangDb.h"
#include "platform/Guarded.h"
#include "state/AppState.h"
#include "state/bookmarks/Tags.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/QuoteInput.h"
#include "state/settings/Settings.h"
#include "ui/reader/quote/QuoteActions.h"
#include "ui/reader/quote/QuoteFormatSheet.h"
#include "ui/reader/selection/KjvSpans.h"
#include "ui/reader/selection/SpanTagSheet.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kSaidMs = 3000;

// The units of an edition from one sequence number to another; missing numbers are skipped.
QList<Unit> unitsBetween(LangDb& db, qint64 from, qint64 to)
{
    QList<Unit> units;
    for (qint64 seq = from; seq <= to; ++seq)
        if (std::optional<Unit> unit = db.unitBySeq(seq))
            units.append(std::move(*unit));
    return units;
}

} // namespace

ReaderSelect::ReaderSelect(QWidget* screen, std::function<QList<Ref>()> shownKjv, std::function<void()> redraw)
    : QObject(screen), m_screen(screen), m_shownKjv(std::move(shownKjv)), m_redraw(std::move(redraw)),
      m_saidTimer(new QTimer(this)), m_depths(std::make_unique<QuoteDepths>())
{
    m_saidTimer->setSingleShot(true);
    connect(m_saidTimer, &QTimer::timeout, this, [this] {
        m_message.clear();
        m_redraw();
    });
}

ReaderSelect::~ReaderSelect() = default;

QString ReaderSelect::key() const
{
    if (!m_selection.active())
        return {};
    QStringList parts{m_selection.words() ? u"w"_s : u"v"_s};
    QList<Ref> chosen = m_selection.chosenRefs();
    std::sort(chosen.begin(), chosen.end());
    for (const Ref& ref : chosen)
        parts.append(ref.toString());
    if (m_selection.start() && m_selection.end())
        parts.append(m_selection.start()->toString() + u'-' + m_selection.end()->toString());
    return parts.join(u',');
}

void ReaderSelect::changed()
{
    m_redraw();
}

void ReaderSelect::press(const Unit& unit)
{
    m_selection.pressVerse(unit.kjv);
    m_lastTouched = unit.kjv;
    changed();
}

void ReaderSelect::tap(const Unit& unit)
{
    m_selection.tapVerse(m_shownKjv(), unit.kjv);
    m_lastTouched = unit.kjv;
    changed();
}

void ReaderSelect::rangeTo(const Unit& unit)
{
    if (!m_selection.active() || m_selection.words()) {
        press(unit);
        return;
    }
    if (!m_selection.anchor() && !m_lastTouched.isEmpty())
        m_selection.pressVerse(m_lastTouched);
    tap(unit);
}

void ReaderSelect::pick(const QString& lang, const Unit& unit, int word)
{
    m_selection.pickWord(WordPick{lang, unit.seq, word});
    changed();
}

void ReaderSelect::chooseAll(const QList<Ref>& refs)
{
    m_selection.chooseAll(refs);
    m_lastTouched.clear();
    changed();
}

void ReaderSelect::leave()
{
    m_selection.leave();
    m_lastTouched.clear();
    m_message.clear();
    m_saidTimer->stop();
    m_depths = std::make_unique<QuoteDepths>();
}

void ReaderSelect::close()
{
    leave();
    changed();
}

QList<Span> ReaderSelect::selectedSpans(AppState& state)
{
    QList<Ref> refs;
    const auto& start = m_selection.start();
    const auto& end = m_selection.end();
    if (!start || !end) {
        refs = m_selection.chosenRefs();
    } else if (LangDb* edition = state.databases().lang(start->lang)) {
        for (const Unit& unit : unitsBetween(*edition, start->seq, end->seq))
            refs += unit.kjv;
    }
    if (refs.isEmpty())
        return {};
    LangDb* primary = state.databases().lang(state.primary());
    QList<Span> spans = kjvSpansOf(refs, [primary](const Ref& ref) -> std::optional<qint64> {
        if (!primary)
            return std::nullopt;
        const std::optional<Unit> unit = primary->holder(ref);
        return unit ? std::optional<qint64>(unit->seq) : std::nullopt;
    });
    const auto& to = m_selection.extendTo();
    if (to && !spans.isEmpty() && spans.last().to < *to)
        spans.last().to = *to;
    return spans;
}

QList<QuoteLang> ReaderSelect::quoteLangs(AppState& state)
{
    const auto& start = m_selection.start();
    const auto& end = m_selection.end();
    if (start && end) {
        LangDb* edition = state.databases().lang(start->lang);
        if (!edition)
            return {};
        const QList<Unit> units = unitsBetween(*edition, start->seq, end->seq);
        if (units.isEmpty())
            return {};
        return {quoteLangOf(state, *edition, units, m_depths.get(), start->word, end->word)};
    }
    const QSet<Ref> chosenSet(m_selection.chosenRefs().begin(), m_selection.chosenRefs().end());
    QList<Ref> chosen;
    for (const Ref& ref : m_shownKjv())
        if (chosenSet.contains(ref))
            chosen.append(ref);
    QList<QuoteLang> langs;
    if (chosen.isEmpty())
        return langs;
    for (const QString& code : QStringList{state.primary()} + state.parallel()) {
        LangDb* edition = state.databases().lang(code);
        if (!edition)
            continue;
        QMap<qint64, Unit> bySeq;
        for (const Ref& ref : chosen)
            for (const Unit& unit : edition->covering(ref))
                bySeq.insert(unit.seq, unit);
        if (!bySeq.isEmpty())
            langs.append(quoteLangOf(state, *edition, bySeq.values(), m_depths.get()));
    }
    return langs;
}

void ReaderSelect::extend(AppState& state, bool toBookEnd)
{
    const QList<Span> spans = selectedSpans(state);
    LangDb* primary = state.databases().lang(state.primary());
    if (spans.isEmpty() || !primary)
        return;
    const Ref last = spans.last().to;
    std::optional<Ref> found;
    for (const Ref& place : primary->kjvPlaces(last.book).native.keys())
        if ((toBookEnd || place.chapter == last.chapter) && (!found || *found < place))
            found = place;
    m_selection.setExtendTo(found);
    m_redraw();
    if (found)
        said(spansLabelOf(state, *primary, selectedSpans(state)));
}

void ReaderSelect::toHistory(AppState& state)
{
    const QList<QuoteLang> langs = quoteLangs(state);
    if (langs.isEmpty())
        return;
    int recorded = 0;
    for (const Unit& unit : langs.first().units)
        if (state.history().recordVerse(langs.first().lang, unit))
            ++recorded;
    m_redraw();
    said(recorded > 0 ? state.t(u"app.history_added"_s, TextParams{{u"ref"_s, quoteRef(langs.first())}})
                      : state.t(u"app.hist_keep_off_hint"_s));
}

void ReaderSelect::mark(AppState& state, bool star)
{
    const QList<Span> spans = selectedSpans(state);
    LangDb* primary = state.databases().lang(state.primary());
    if (spans.isEmpty() || !primary || !state.tags().open())
        return;
    const QString label = spansLabelOf(state, *primary, spans);
    if (!star) {
        showSpanTagSheet(m_screen, state, spans, label);
        return;
    }
    const bool on = state.tags().toggleStar(spans).value_or(false);
    m_redraw();
    said(state.t(on ? u"app.range_starred"_s : u"app.range_unstarred"_s, TextParams{{u"ref"_s, label}}));
}

void ReaderSelect::copy(AppState& state)
{
    const QList<QuoteLang> langs = quoteLangs(state);
    if (langs.isEmpty())
        return;
    const FormattedQuote quote = formatQuote(state.settings(), langs);
    copyQuote(m_screen, state, quote.text, quoteRef(langs.first()), quote.html.value_or(QString()),
              [this](const QString& text) { said(text); });
}

void ReaderSelect::share(AppState& state)
{
    const QList<QuoteLang> langs = quoteLangs(state);
    if (langs.isEmpty())
        return;
    const FormattedQuote quote = formatQuote(state.settings(), langs);
    shareQuote(m_screen, state, quote.text, quoteRef(langs.first()), [this](const QString& text) { said(text); });
}

void ReaderSelect::said(const QString& text)
{
    m_message = text;
    m_saidTimer->start(kSaidMs);
    m_redraw();
}

ReadSelectBarSetup ReaderSelect::barSetup(AppState& state)
{
    ReadSelectBarSetup setup;
    setup.selection = &m_selection;
    guarded(u"reader selection"_s, [&] {
        const QList<QuoteLang> langs = quoteLangs(state);
        if (!langs.isEmpty()) {
            const QList<Span> spans = m_selection.extendTo() ? selectedSpans(state) : QList<Span>{};
            LangDb* primary = state.databases().lang(state.primary());
            setup.label = !spans.isEmpty() && primary ? spansLabelOf(state, *primary, spans) : quoteRef(langs.first());
            setup.count = int(langs.first().units.size());
        }
    });
    setup.message = m_message;
    setup.change = [this](const std::function<void(ReadSelection&)>& step) {
        step(m_selection);
        if (!m_selection.active())
            leave();
        changed();
    };
    AppState* app = &state;
    const auto run = [this, app](const QString& where, void (ReaderSelect::*op)(AppState&)) {
        return [this, app, where, op] { guarded(where, [&] { (this->*op)(*app); }); };
    };
    setup.onCopy = run(u"reader copy"_s, &ReaderSelect::copy);
    setup.onShare = run(u"reader share"_s, &ReaderSelect::share);
    setup.onHistory = run(u"reader history"_s, &ReaderSelect::toHistory);
    setup.onFavorite = [this, app] { guarded(u"reader star"_s, [&] { mark(*app, true); }); };
    setup.onTag = [this, app] { guarded(u"reader tag"_s, [&] { mark(*app, false); }); };
    setup.onExtend = [this, app](bool toBookEnd) { guarded(u"reader extend"_s, [&] { extend(*app, toBookEnd); }); };
    setup.onFormat = [this, app] {
        QPointer<ReaderSelect> self(this);
        showQuoteFormatSheet(m_screen, *app, [self, app] {
            QList<QuoteLang> langs;
            if (self)
                guarded(u"reader copy format"_s, [&] { langs = self->quoteLangs(*app); });
            return langs;
        });
    };
    return setup;
}

} // namespace qf
