/*
 * Builds the printed names of Bible places in one edition and looks up its translated topic,
 * heading and keyword labels. King James places go through LangDb's holder() to get the edition's
 * own numbering, and a place that no unit covers keeps its King James numbers. A range inside one
 * chapter first tries the numbers stored in ref_label, while spanLabel composes wider ranges from
 * their two mapped ends. Lookups query the database at each call, except the whole topic table,
 * which is kept after its first reading.
 */
#include "data/scripture/RefLabels.h"

#include "data/scripture/LangDb.h"

namespace qf {

namespace {

QString chapterVerse(int chapter, int verse)
{
    return QString::number(chapter) + QLatin1Char(':') + QString::number(verse);
}

// Expects the text in column 0 and mt in column 1, and reads the first row only. An mt other than
// 1 gives false.
std::optional<TranslatedLabel> translated(SqlStatement& statement)
{
    if (!statement.next())
        return std::nullopt;
    return TranslatedLabel{statement.text(0), statement.integer(1) == 1};
}

} // namespace

RefLabels::RefLabels(LangDb& edition) : m_edition(edition) {}

QString RefLabels::bookName(int book) const
{
    return m_edition.names().value(book, QStringLiteral("?"));
}

QString RefLabels::refLabel(const Ref& place) const
{
    return bookName(place.book) + QLatin1Char(' ') + chapterVerse(place.chapter, place.verse);
}

std::optional<QString> RefLabels::refNumbers(int book, int chapter, int vs, int ve)
{
    if (!m_edition.hasLabels())
        return std::nullopt;
    // A single verse is looked up with both ends equal: vs 16 with ve 0 searches for vs=16 and
    // ve=16.
    SqlStatement rows = m_edition.db().prepare(
        QStringLiteral("SELECT label FROM ref_label WHERE book=? AND chapter=? AND vs=? AND ve=?"), book, chapter, vs,
        ve == 0 ? vs : ve);
    if (!rows.next())
        return std::nullopt;
    return rows.text(0);
}

QString RefLabels::kjvRangeLabel(const Ref& kjv, int endVerse)
{
    const int b = kjv.book;
    const int c = kjv.chapter;
    const int v = kjv.verse;
    const int e = endVerse;
    if (const std::optional<QString> printed = refNumbers(b, c, v, e))
        return bookName(b) + QLatin1Char(' ') + *printed;

    const std::optional<Unit> start = m_edition.holder(kjv);
    if (!start) {
        QString label = bookName(b) + QLatin1Char(' ') + chapterVerse(c, v);
        if (e != 0 && e != v)
            label += QLatin1Char('-') + QString::number(e);
        return label;
    }
    const QString startLabel = refLabel(start->ref);
    if (e == 0 || e == v)
        return startLabel;
    const std::optional<Unit> end = m_edition.holder(Ref{b, c, e});
    // Two King James verses can share one native verse. If 4 and 5 both map to 3:4, the label
    // stays "3:4" rather than "3:4-4".
    if (!end || (end->ref.chapter == start->ref.chapter && end->ref.verse == start->ref.verse))
        return startLabel;
    if (end->ref.chapter == start->ref.chapter)
        return startLabel + QLatin1Char('-') + QString::number(end->ref.verse);
    // Numbering can move the end into another chapter, so its chapter is written too, as in
    // "3:24-4:2".
    return startLabel + QLatin1Char('-') + chapterVerse(end->ref.chapter, end->ref.verse);
}

Ref RefLabels::nativeOf(const Ref& kjv)
{
    const std::optional<Unit> unit = m_edition.holder(kjv);
    return unit ? unit->ref : kjv;
}

QString RefLabels::spanLabel(const Ref& from, const Ref& to, const Join& join, const BookName& name)
{
    const auto nameOf = [&](int book) { return name ? name(book) : bookName(book); };
    const Ref a = nativeOf(from);
    if (from == to)
        return nameOf(a.book) + QLatin1Char(' ') + chapterVerse(a.chapter, a.verse);
    // kjvRangeLabel writes the edition's own book names, so a range with a caller's `name` must be
    // composed below, without ref_label.
    if (from.book == to.book && from.chapter == to.chapter && !name)
        return kjvRangeLabel(from, to.verse);
    const Ref b = nativeOf(to);
    const QString startLabel = nameOf(a.book) + QLatin1Char(' ') + chapterVerse(a.chapter, a.verse);
    if (a.book == b.book && a.chapter == b.chapter)
        return startLabel + QLatin1Char('-') + QString::number(b.verse);
    if (a.book == b.book)
        return startLabel + QLatin1Char('-') + chapterVerse(b.chapter, b.verse);
    const QString endLabel = nameOf(b.book) + QLatin1Char(' ') + chapterVerse(b.chapter, b.verse);
    // Only a range across two books reaches `join`, which receives both complete labels.
    return join ? join(startLabel, endLabel) : startLabel + QLatin1Char('-') + endLabel;
}

std::optional<TranslatedLabel> RefLabels::topicLabel(const QString& topic)
{
    SqlStatement rows = m_edition.db().prepare(QStringLiteral("SELECT text, mt FROM topic_label WHERE topic=?"), topic);
    return translated(rows);
}

const QHash<QString, QString>& RefLabels::topicLabels()
{
    if (!m_topicLabels) {
        QHash<QString, QString> labels;
        SqlStatement rows = m_edition.db().prepare(QStringLiteral("SELECT topic, text FROM topic_label"));
        while (rows.next())
            labels.insert(rows.text(0), rows.text(1));
        // Stored only after the loop ends, so a read that throws leaves nothing half filled and
        // the next call starts again.
        m_topicLabels = std::move(labels);
    }
    return *m_topicLabels;
}

std::optional<TranslatedLabel> RefLabels::headingLabel(const QString& topic, const QString& heading)
{
    if (!m_edition.hasLabels())
        return std::nullopt;
    SqlStatement rows = m_edition.db().prepare(
        QStringLiteral("SELECT text, mt FROM heading_label WHERE topic=? AND heading=?"), topic, heading);
    return translated(rows);
}

std::optional<TranslatedLabel> RefLabels::keywordLabel(const Ref& kjv, const QString& keyword)
{
    // Matches the King James place as given, without mapping it to native numbering.
    SqlStatement rows = m_edition.db().prepare(
        QStringLiteral("SELECT text, mt FROM kw_label WHERE book=? AND chapter=? AND verse=? AND keyword=?"), kjv.book,
        kjv.chapter, kjv.verse, keyword);
    return translated(rows);
}

} // namespace qf
