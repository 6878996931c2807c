/*
 * Connects the reader's selection with the databases, tags, history and quote actions. Gestures on
 * units and words change the selection and then ask the screen to redraw, while barSetup packs the
 * current state and callbacks for the bar. Two views are derived from the selection whenever they
 * are needed: selectedSpans serves labels, stars, tags and the run-on, and quoteLangs gives the
 * units to copy, share or record. Word picks take precedence over chosen verses in both. Results
 * are reported through a passing message that a timer removes.
 */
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
#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/QuoteInput.h"
#include "state/settings/Settings.h"
#include "ui/reader/quote/QuoteActions.h"
#include "ui/reader/selection/KjvSpans.h"
#include "ui/shell/openers/Openers.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kSaidMs = 3000;

// The units of an edition from one sequence number to another; missing numbers are skipped.
QList<Unit> unitsBetween(LangDb& db, qint64 from, qint64 to)
{
    QList<Unit> units;
    // Both ends are included, and a start above the end gives an empty list.
    for (qint64 seq = from; seq <= to; ++seq)
        if (std::optional<Unit> unit = db.unitBySeq(seq))
            units.append(std::move(*unit));
    return units;
}

} // namespace

ReaderSelect::ReaderSelect(const ReaderSelectSources& sources, QWidget* screen, std::function<QList<Ref>()> shownKjv,
                           std::function<void()> redraw)
    : QObject(screen), m_sources(sources), m_screen(screen), m_shownKjv(std::move(shownKjv)),
      m_redraw(std::move(redraw)), m_saidTimer(new QTimer(this)), m_depths(std::make_unique<QuoteDepths>())
{
    // The timer fires once per message; its handler removes the text and redraws so that the
    // normal status returns.
    m_saidTimer->setSingleShot(true);
    connect(m_saidTimer, &QTimer::timeout, this, [this] {
        m_message.clear();
        m_redraw();
    });
}

ReaderSelect::~ReaderSelect() = default;

// A text that is the same for the same choice, whatever order the verses were chosen in, and empty
// outside select mode. It starts with "w" or "v", followed by the sorted verses and, with both
// picks set, a part such as "en:1234.5-en:1235.2".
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
    // The shown verses supply the order in which a range from the anchor is filled.
    m_selection.tapVerse(m_shownKjv(), unit.kjv);
    m_lastTouched = unit.kjv;
    changed();
}

// Extends a verse selection to this unit; outside verse selection it acts as a long press and
// starts one.
void ReaderSelect::rangeTo(const Unit& unit)
{
    if (!m_selection.active() || m_selection.words()) {
        press(unit);
        return;
    }
    // A tap uses up the anchor, so the verses touched last are pressed again to set a new one.
    // After a range from A to C, a further call on E therefore runs from C to E. With nothing
    // touched, as after chooseAll, the call is a plain tap.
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
    // A whole chapter has no single verse to start a later range from.
    m_lastTouched.clear();
    changed();
}

// Resets what belongs to the selection but lies outside it: the last touched verses, the message
// with its timer, and the quote depths. It does not redraw; close and the bar's change callback do
// that afterwards.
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

QList<Span> ReaderSelect::selectedSpans()
{
    QList<Ref> refs;
    const auto& start = m_selection.start();
    const auto& end = m_selection.end();
    // Without both picks the chosen verses count. With them, all King James verses of the units
    // from first to last pick count, and the word positions play no part.
    if (!start || !end) {
        refs = m_selection.chosenRefs();
    } else if (LangDb* edition = m_sources.databases.lang(start->lang)) {
        for (const Unit& unit : unitsBetween(*edition, start->seq, end->seq))
            refs += unit.kjv;
    }
    if (refs.isEmpty())
        return {};
    LangDb* primary = m_sources.databases.lang(m_sources.fields.primary);
    // Grouping uses the primary edition's sequence numbers even when the words were picked in
    // another edition. If the primary edition is not available, each verse forms its own span.
    QList<Span> spans = kjvSpansOf(refs, [primary](const Ref& ref) -> std::optional<qint64> {
        if (!primary)
            return std::nullopt;
        const std::optional<Unit> unit = primary->holder(ref);
        return unit ? std::optional<qint64>(unit->seq) : std::nullopt;
    });
    const auto& to = m_selection.extendTo();
    // The run-on can lengthen the last span but never shorten it, so a run-on behind the present
    // end has no effect.
    if (to && !spans.isEmpty() && spans.last().to < *to)
        spans.last().to = *to;
    return spans;
}

QList<QuoteLang> ReaderSelect::quoteLangs()
{
    const auto& start = m_selection.start();
    const auto& end = m_selection.end();
    if (start && end) {
        LangDb* edition = m_sources.databases.lang(start->lang);
        if (!edition)
            return {};
        const QList<Unit> units = unitsBetween(*edition, start->seq, end->seq);
        if (units.isEmpty())
            return {};
        // Word picks quote the picked edition alone; the word indexes cut its first and last unit.
        return {quoteLangOf(m_sources.settings, m_sources.fields.charForms, *edition, units, m_depths.get(),
                            start->word, end->word)};
    }
    const QSet<Ref> chosenSet(m_selection.chosenRefs().begin(), m_selection.chosenRefs().end());
    QList<Ref> chosen;
    // Walking the shown verses puts the choice in reading order and leaves out chosen verses that
    // are not on show.
    for (const Ref& ref : m_shownKjv())
        if (chosenSet.contains(ref))
            chosen.append(ref);
    QList<QuoteLang> langs;
    if (chosen.isEmpty())
        return langs;
    // The primary edition goes first, so callers that take the first entry get it whenever it is
    // available and covers a chosen verse.
    for (const QString& code : QStringList{m_sources.fields.primary} + m_sources.fields.parallel) {
        LangDb* edition = m_sources.databases.lang(code);
        if (!edition)
            continue;
        // Keyed by sequence number, so a unit covering two chosen verses is quoted once and
        // values() returns the units in order.
        QMap<qint64, Unit> bySeq;
        for (const Ref& ref : chosen)
            for (const Unit& unit : edition->covering(ref))
                bySeq.insert(unit.seq, unit);
        if (!bySeq.isEmpty())
            langs.append(
                quoteLangOf(m_sources.settings, m_sources.fields.charForms, *edition, bySeq.values(), m_depths.get()));
    }
    return langs;
}

void ReaderSelect::extend(bool toBookEnd)
{
    const QList<Span> spans = selectedSpans();
    LangDb* primary = m_sources.databases.lang(m_sources.fields.primary);
    if (spans.isEmpty() || !primary)
        return;
    // The spans already include an earlier run-on, so a further extension starts from where that
    // one ended.
    const Ref last = spans.last().to;
    std::optional<Ref> found;
    // Looks for the greatest place in the book, or in the last verse's chapter when not running to
    // the book's end, without relying on the order of the keys.
    for (const Ref& place : primary->kjvPlaces(last.book).native.keys())
        if ((toBookEnd || place.chapter == last.chapter) && (!found || *found < place))
            found = place;
    m_selection.setExtendTo(found);
    m_redraw();
    // The spans are computed again because the run-on set above changes the last one.
    if (found)
        said(spansLabelOf(m_sources.texts, *primary, selectedSpans()));
}

void ReaderSelect::toHistory()
{
    const QList<QuoteLang> langs = quoteLangs();
    if (langs.isEmpty())
        return;
    // Counts the units that history accepted; if it took none, the message is the hint instead of
    // a confirmation.
    int recorded = 0;
    for (const Unit& unit : langs.first().units)
        if (m_sources.history.recordVerse(langs.first().lang, unit))
            ++recorded;
    m_redraw();
    said(recorded > 0 ? m_sources.texts.t(u"app.history_added"_s, TextParams{{u"ref"_s, quoteRef(langs.first())}})
                      : m_sources.texts.t(u"app.hist_keep_off_hint"_s));
}

void ReaderSelect::mark(bool star)
{
    const QList<Span> spans = selectedSpans();
    LangDb* primary = m_sources.databases.lang(m_sources.fields.primary);
    if (spans.isEmpty() || !primary || !m_sources.tags.open())
        return;
    const QString label = spansLabelOf(m_sources.texts, *primary, spans);
    // Tagging ends here, since the sheet takes over with the spans and label; starring toggles at
    // once and reports the result.
    if (!star) {
        m_sources.openers.showSpanTagSheet(m_screen, spans, label);
        return;
    }
    const bool on = m_sources.tags.toggleStar(spans).value_or(false);
    m_redraw();
    said(m_sources.texts.t(on ? u"app.range_starred"_s : u"app.range_unstarred"_s, TextParams{{u"ref"_s, label}}));
}

void ReaderSelect::copy()
{
    const QList<QuoteLang> langs = quoteLangs();
    if (langs.isEmpty())
        return;
    const FormattedQuote quote = formatQuote(m_sources.settings, langs);
    // A format without HTML passes an empty string for it.
    copyQuote(m_screen, m_sources.texts, quote.text, quoteRef(langs.first()), quote.html.value_or(QString()),
              [this](const QString& text) { said(text); });
}

void ReaderSelect::share()
{
    const QList<QuoteLang> langs = quoteLangs();
    if (langs.isEmpty())
        return;
    const FormattedQuote quote = formatQuote(m_sources.settings, langs);
    shareQuote(m_screen, m_sources.texts, quote.text, quoteRef(langs.first()),
               [this](const QString& text) { said(text); });
}

void ReaderSelect::said(const QString& text)
{
    m_message = text;
    // Starting a running timer restarts it, so a new message gets its full three seconds even if
    // it replaces another.
    m_saidTimer->start(kSaidMs);
    m_redraw();
}

ReadSelectBarSetup ReaderSelect::barSetup()
{
    ReadSelectBarSetup setup;
    setup.selection = &m_selection;
    // If no unit is found to quote, the label stays empty and the count 0, while the callbacks
    // below are still filled in.
    guarded(u"reader selection"_s, [&] {
        const QList<QuoteLang> langs = quoteLangs();
        if (!langs.isEmpty()) {
            // quoteLangs knows nothing of the run-on, so with one set the label comes from the
            // spans. The count still covers just the quoted units of the first edition.
            const QList<Span> spans = m_selection.extendTo() ? selectedSpans() : QList<Span>{};
            LangDb* primary = m_sources.databases.lang(m_sources.fields.primary);
            setup.label =
                !spans.isEmpty() && primary ? spansLabelOf(m_sources.texts, *primary, spans) : quoteRef(langs.first());
            setup.count = int(langs.first().units.size());
        }
    });
    setup.message = m_message;
    setup.change = [this](const std::function<void(ReadSelection&)>& step) {
        step(m_selection);
        // A step such as Done reaches the selection alone, so leaving select mode also has to
        // reset the message, timer and last touched verses kept here.
        if (!m_selection.active())
            leave();
        changed();
    };
    const auto run = [this](const QString& where, void (ReaderSelect::*op)()) {
        // Name and operation are captured by value because the returned callback outlives this
        // call.
        return [this, where, op] { guarded(where, [&] { (this->*op)(); }); };
    };
    setup.onCopy = run(u"reader copy"_s, &ReaderSelect::copy);
    setup.onShare = run(u"reader share"_s, &ReaderSelect::share);
    setup.onHistory = run(u"reader history"_s, &ReaderSelect::toHistory);
    setup.onFavorite = [this] { guarded(u"reader star"_s, [&] { mark(true); }); };
    setup.onTag = [this] { guarded(u"reader tag"_s, [&] { mark(false); }); };
    setup.onExtend = [this](bool toBookEnd) { guarded(u"reader extend"_s, [&] { extend(toBookEnd); }); };
    setup.onFormat = [this] {
        // The sheet keeps this function and may call it later. The pointer turns null when this
        // object is destroyed, and the sheet then gets an empty list.
        QPointer<ReaderSelect> self(this);
        m_sources.openers.showQuoteFormatSheet(m_screen, [self] {
            QList<QuoteLang> langs;
            if (self)
                guarded(u"reader copy format"_s, [&] { langs = self->quoteLangs(); });
            return langs;
        });
    };
    return setup;
}

} // namespace qf
