/*
 * Holds the page as a flat run of rows, each either an index into m_entries or a heading marked
 * -1. setEntries and fetchMore both let nextLines work out a stretch from m_entriesInLines and the
 * last day, then pass it to addLines, which moves both marks on. m_looks runs beside m_lines, row
 * for row, and lookAt fills it on demand.
 */
#include "ui/notes/comments/CommentsModel.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace qf {

CommentsModel::CommentsModel(QObject* parent) : QAbstractListModel(parent) {}

void CommentsModel::setEntries(QList<PooledComment> entries, DayOf dayOf, const QString& undated, LookMaker look)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_dayOf = std::move(dayOf);
    m_undated = undated;
    m_look = std::move(look);
    m_lines.clear();
    m_looks.clear();
    m_entriesInLines = 0;
    m_lastDay.reset();
    std::optional<QString> lastDay;
    std::vector<Line> lines = nextLines(firstEntries, lastDay);
    addLines(std::move(lines), std::move(lastDay));
    endResetModel();
}

// Changes nothing in the model, so fetchMore can learn the number of rows before it announces
// them. Entries with days A, A, B give heading A, two entries, heading B and one entry: five rows
// for three entries.
std::vector<CommentsModel::Line> CommentsModel::nextLines(int count, std::optional<QString>& lastDay) const
{
    std::vector<Line> lines;
    const int end = std::min(static_cast<int>(m_entries.size()), m_entriesInLines + count);
    for (int i = m_entriesInLines; i < end; ++i) {
        const QString day = m_dayOf ? m_dayOf(m_entries[i]) : QString();
        // An unset lastDay differs from an empty day, so a first entry without a day still gets
        // its heading.
        if (!lastDay || *lastDay != day)
            lines.push_back(Line{-1, day.isEmpty() ? m_undated : day});
        lastDay = day;
        lines.push_back(Line{i, {}});
    }
    return lines;
}

void CommentsModel::addLines(std::vector<Line> lines, std::optional<QString> lastDay)
{
    for (Line& line : lines) {
        if (line.entry >= 0)
            m_entriesInLines = line.entry + 1;
        m_lines.push_back(std::move(line));
    }
    m_lastDay = std::move(lastDay);
    // Growing keeps the looks already worked out and leaves the new rows' looks unset.
    m_looks.resize(m_lines.size());
}

bool CommentsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_entriesInLines < m_entries.size();
}

void CommentsModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    std::optional<QString> lastDay = m_lastDay;
    std::vector<Line> lines = nextLines(moreEntries, lastDay);
    // Taken before addLines, as the range needs the old count and its end is inclusive: 121 rows
    // plus 241 new ones announce 121 to 361.
    const int from = rowCount();
    beginInsertRows(QModelIndex(), from, from + static_cast<int>(lines.size()) - 1);
    addLines(std::move(lines), std::move(lastDay));
    endInsertRows();
}

void CommentsModel::relook(LookMaker look)
{
    m_look = std::move(look);
    // assign, unlike resize, also drops the existing looks. The rows themselves stay, so
    // dataChanged is enough.
    m_looks.assign(m_lines.size(), std::nullopt);
    if (!m_lines.empty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(m_lines.size()) - 1));
}

int CommentsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

QVariant CommentsModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= rowCount())
        return {};
    const Line& line = m_lines[static_cast<size_t>(row)];
    switch (role) {
    case KeyRole:
        return line.entry < 0 ? u"day-"_s + line.day : u"comment-"_s + m_entries[line.entry].comment.hash;
    case HeadingRole:
        return line.entry < 0;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (line.entry < 0)
            return line.day;
        return lookAt(row).place + u"\n"_s + lookAt(row).text;
    default:
        return {};
    }
}

bool CommentsModel::isHeading(int row) const
{
    return row >= 0 && row < rowCount() && m_lines[static_cast<size_t>(row)].entry < 0;
}

QString CommentsModel::heading(int row) const
{
    return isHeading(row) ? m_lines[static_cast<size_t>(row)].day : QString();
}

const PooledComment* CommentsModel::entryAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const int entry = m_lines[static_cast<size_t>(row)].entry;
    return entry < 0 ? nullptr : &m_entries[entry];
}

const CommentLook& CommentsModel::lookAt(int row) const
{
    static const CommentLook none;
    const PooledComment* entry = entryAt(row);
    if (!entry || !m_look)
        return none;
    // The returned reference points into m_looks; do not hold it across setEntries, fetchMore or
    // relook.
    std::optional<CommentLook>& look = m_looks[static_cast<size_t>(row)];
    if (!look)
        look = m_look(*entry);
    return *look;
}

} // namespace qf
