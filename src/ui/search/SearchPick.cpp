/*
 * Keeps which verses are picked in a list that may be rebuilt. A build calls beginBuild() and then
 * add() for each row, which gives the order that taps and addAll() work on. The methods that
 * change the selection emit changed(); beginBuild() and add() don't.
 */
#include "ui/search/SearchPick.h"

#include <algorithm>

namespace qf {

// Sorts the verses and drops duplicates, so that neighbours meet. Verses 16, 17, 17 and 20 of a
// chapter become 16-17 and 20; a span never crosses into another chapter.
QList<Span> pickedSpans(const QList<SearchPick::Picked>& picks)
{
    QList<Ref> refs;
    for (const SearchPick::Picked& picked : picks)
        refs += picked.unit.kjv;
    std::sort(refs.begin(), refs.end());
    refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
    QList<Span> spans;
    for (const Ref& ref : refs) {
        if (!spans.isEmpty()) {
            // A reference into the last span, so assigning to it lengthens that span.
            Ref& end = spans.last().to;
            if (end.book == ref.book && end.chapter == ref.chapter && end.verse + 1 == ref.verse) {
                end = ref;
                continue;
            }
        }
        spans.append(Span{ref, ref});
    }
    return spans;
}

SearchPick::SearchPick(QObject* parent) : QObject(parent) {}

// The same signature keeps the known rows and the selection across a rebuild; a different one
// forgets both.
void SearchPick::beginBuild(const QString& signature)
{
    m_order.clear();
    m_registered.clear();
    if (signature != m_signature) {
        m_signature = signature;
        m_rows.clear();
        m_selection.leave();
    }
}

// The id joins edition and number, "en:5" for instance. Adding it again refreshes the unit but
// keeps its first place in the order.
QString SearchPick::add(const QString& lang, const Unit& unit)
{
    const QString id = lang + QLatin1Char(':') + QString::number(unit.seq);
    m_rows.insert(id, Picked{lang, unit});
    if (!m_registered.contains(id)) {
        m_registered.insert(id);
        m_order.append(id);
    }
    return id;
}

void SearchPick::start()
{
    // Active, nothing chosen, no anchor.
    m_selection.markStart(QString());
    m_selection.clear();
    Q_EMIT changed();
}

void SearchPick::longPress(const QString& id)
{
    m_selection.markStart(id);
    Q_EMIT changed();
}

void SearchPick::tap(const QString& id)
{
    m_selection.tap(m_order, id);
    Q_EMIT changed();
}

void SearchPick::leave()
{
    m_selection.leave();
    Q_EMIT changed();
}

void SearchPick::clear()
{
    m_selection.clear();
    Q_EMIT changed();
}

void SearchPick::addAll()
{
    m_selection.addAll(m_order);
    Q_EMIT changed();
}

QSet<QString> SearchPick::pickedIds() const
{
    const QList<QString>& chosenIds = m_selection.chosen();
    return QSet<QString>(chosenIds.cbegin(), chosenIds.cend());
}

// Gives picks in list order first, then those the current build hasn't added, in the selection's
// own order, from the rows remembered earlier.
QList<SearchPick::Picked> SearchPick::chosen() const
{
    QList<Picked> out;
    for (const QString& id : m_order) {
        if (m_selection.contains(id))
            out.append(m_rows.value(id));
    }
    for (const QString& id : m_selection.chosen()) {
        if (!m_registered.contains(id) && m_rows.contains(id))
            out.append(m_rows.value(id));
    }
    return out;
}

} // namespace qf
