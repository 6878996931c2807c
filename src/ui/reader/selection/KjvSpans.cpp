/*
 * Groups loose King James verses into sorted spans and writes spans as label text. Verses are
 * ordered by a sequence number from a callback, cut into runs, and each run is reduced to its
 * lowest and highest verse. The label code writes the first span in full and each later one
 * relative to the end of the span before it, so it expects spans in reading order.
 */
#include "ui/reader/selection/KjvSpans.h"

#include <algorithm>

#include <QMap>
#include <QSet>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "state/StateServices.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The edition's own place of a King James verse: the first unit holding it, else the verse itself.
Ref placeOf(LangDb& db, const Ref& kjv)
{
    const QList<Unit> units = db.covering(kjv);
    return units.isEmpty() ? kjv : units.first().ref;
}

} // namespace

std::optional<Span> kjvSpanOf(const QList<Ref>& refs)
{
    if (refs.isEmpty())
        return std::nullopt;
    const auto [low, high] = std::minmax_element(refs.begin(), refs.end());
    return Span{*low, *high};
}

QList<Span> kjvSpansOf(const QList<Ref>& refs, const std::function<std::optional<qint64>(const Ref&)>& seqOf)
{
    QSet<Ref> seen;
    QList<std::pair<qint64, Ref>> held;
    QList<Span> spans;
    for (const Ref& ref : refs) {
        if (seen.contains(ref))
            continue;
        seen.insert(ref);
        // An empty function yields no number, so each verse then becomes a span of its own.
        const std::optional<qint64> seq = seqOf ? seqOf(ref) : std::nullopt;
        if (seq)
            held.append({*seq, ref});
        else
            spans.append({ref, ref});
    }
    // Pairs sort by number and then by verse, which puts verses of one unit side by side for the
    // comparison below.
    std::sort(held.begin(), held.end());
    QList<Ref> group;
    for (qsizetype i = 0; i < held.size(); ++i) {
        // Numbers 5, 5, 6, 9 give two groups: 5, 5, 6 join and 9 starts anew.
        const bool joins = i > 0 && (held[i].first == held[i - 1].first || held[i].first == held[i - 1].first + 1);
        if (!joins && !group.isEmpty()) {
            spans.append(*kjvSpanOf(group));
            group.clear();
        }
        group.append(held[i].second);
    }
    // The loop closes a group when the next one starts, so the last is still open here.
    if (!group.isEmpty())
        spans.append(*kjvSpanOf(group));
    // Lone verses were appended ahead of the groups; this puts both kinds in one order.
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    return spans;
}

QString spanLabelOf(const StateServices& texts, LangDb& db, const Ref& from, const Ref& to)
{
    return db.labels().spanLabel(from, to, [&texts](const QString& a, const QString& b) {
        return texts.t(u"app.range_across"_s, QMap<QString, QString>{{u"from"_s, a}, {u"to"_s, b}});
    });
}

QString spanNumbers(const StateServices& texts, LangDb& db, const Ref& from, const Ref& to)
{
    if (from.book != to.book)
        return spanLabelOf(texts, db, from, to);
    const std::optional<Unit> first = db.holder(from);
    const std::optional<Unit> last = db.holder(to);
    const Ref a = first ? first->ref : from;
    const Ref b = last ? last->ref : to;
    // Two King James verses held by one unit end up at the same place and give a single number.
    if (a == b)
        return QString::number(a.verse);
    if (a.chapter == b.chapter)
        return QString::number(a.verse) + u'-' + QString::number(b.verse);
    return QString::number(a.chapter) + u':' + QString::number(a.verse) + u'-' + QString::number(b.chapter) + u':' +
           QString::number(b.verse);
}

QString spansLabelOf(const StateServices& texts, LangDb& db, const QList<Span>& spans)
{
    if (spans.isEmpty())
        return QString();
    QString label = spanLabelOf(texts, db, spans.first().from, spans.first().to);
    for (qsizetype i = 1; i < spans.size(); ++i) {
        const Span& span = spans.at(i);
        const Ref& previous = spans.at(i - 1).to;
        // Shortening needs the span and the previous end in one book; otherwise the book names are
        // written again.
        if (span.from.book == span.to.book && span.from.book == previous.book) {
            const Ref b = placeOf(db, span.from);
            const Ref e = placeOf(db, span.to);
            const Ref p = placeOf(db, previous);
            // Chapters are compared in the edition's numbering. After 3:16-18, verse 20 adds ",
            // 20", while 4:1-5:2 adds "; 4:1-5:2".
            if (b.chapter == p.chapter && b.chapter == e.chapter) {
                label += u", "_s + spanNumbers(texts, db, span.from, span.to);
                continue;
            }
            label += u"; "_s + QString::number(b.chapter) + u':' + QString::number(b.verse);
            if (b == e)
                continue;
            if (b.chapter == e.chapter)
                label += u'-' + QString::number(e.verse);
            else
                label += u'-' + QString::number(e.chapter) + u':' + QString::number(e.verse);
            continue;
        }
        label += u"; "_s + spanLabelOf(texts, db, span.from, span.to);
    }
    return label;
}

} // namespace qf
