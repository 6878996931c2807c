/*
 * Holds the rows of the current answer for the list view, together with the marks and edition
 * settings the delegate paints them with. setRows replaces all of this in one reset, while the
 * picks are set separately through setPicked and survive a reset. The delegate reads whole rows
 * through rowAt, not through data().
 */
#include "ui/search/SearchResultsModel.h"

namespace qf {

using namespace Qt::StringLiterals;

SearchResultsModel::SearchResultsModel(QObject* parent) : QAbstractListModel(parent) {}

// A row without a unit gives an empty id.
QString pickIdOf(const SearchResultRow& row)
{
    return row.unit ? row.lang + QLatin1Char(':') + QString::number(row.unit->seq) : QString();
}

void SearchResultsModel::setRows(QList<SearchResultRow> rows, HitMarks marks, QHash<QString, VerseSpanSource> sources)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_marks = std::move(marks);
    m_sources = std::move(sources);
    endResetModel();
}

void SearchResultsModel::setPicked(bool picking, const QSet<QString>& ids)
{
    // An unchanged state returns early and spares the view a repaint of the whole list.
    if (ids == m_picked && picking == m_picking)
        return;
    m_picked = ids;
    m_picking = picking;
    // Starting or ending picking changes the end of every verse row, so the signal covers the full
    // range. index(-1) would be invalid, hence the test for an empty list.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

bool SearchResultsModel::isPicked(const SearchResultRow& row) const
{
    return row.kind == SearchResultRow::Kind::Verse && m_picked.contains(pickIdOf(row));
}

QString rowEndKey(const SearchResultRow& row, bool picking)
{
    if (row.kind != SearchResultRow::Kind::Verse || !row.unit)
        return {};
    if (picking)
        return u"search-pick-tick-"_s + pickIdOf(row);
    // The prefix with the language code is the one verseRow gives to rows of another edition. A
    // main edition key such as "verse-hit-12" does not match it.
    const bool other = row.key.startsWith(u"verse-hit-"_s + row.lang + u'-');
    const Ref& ref = row.unit->ref;
    return (other ? u"lang-"_s + row.lang + u'-' : QString()) + u"verse-page-"_s + QString::number(ref.book) + u'-' +
           QString::number(ref.chapter) + u'-' + QString::number(ref.verse);
}

// The pointer leads into m_rows and is good until the next setRows.
const SearchResultRow* SearchResultsModel::rowAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return nullptr;
    return &m_rows[index.row()];
}

QModelIndex SearchResultsModel::indexOfKey(const QString& key) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key == key)
            return index(int(i));
    }
    return {};
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    const SearchResultRow* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->text.isEmpty() ? row->title : row->title + QLatin1Char('\n') + row->text;
    case KeyRole:
        return row->key;
    case KindRole:
        return int(row->kind);
    default:
        return {};
    }
}

Qt::ItemFlags SearchResultsModel::flags(const QModelIndex& index) const
{
    const SearchResultRow* row = rowAt(index);
    if (!row)
        return Qt::NoItemFlags;
    using Kind = SearchResultRow::Kind;
    // These kinds do nothing on a click, so they can't be selected either.
    if (row->kind == Kind::Heading || row->kind == Kind::Message || row->kind == Kind::CountLine)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace qf
