#pragma once
// The search results list as a model: one row per SearchResultRow, replaced whole when a new
// answer arrives. The display role is the row's title and text; RowRole gives the row itself.

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include "ui/search/HitMarks.h"
#include "ui/search/SearchResultRows.h"

namespace qf {

// How the verse rows of one edition are painted.
struct VerseSpanSource
{
    QString joiner = QStringLiteral(" ");
    bool redLetters = false;
    bool rtl = false;
};

// A verse row's pick id: its edition's code, ":" and the unit's sequence number.
QString pickIdOf(const SearchResultRow& row);

class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles
    {
        KeyRole = Qt::UserRole + 1,
        KindRole,
    };

    explicit SearchResultsModel(QObject* parent = nullptr);

    void setRows(QList<SearchResultRow> rows, HitMarks marks = {}, QHash<QString, VerseSpanSource> sources = {});
    const HitMarks& marks() const { return m_marks; }
    VerseSpanSource spanSource(const QString& lang) const { return m_sources.value(lang); }
    // The picked rows are shaded.
    void setPicked(const QSet<QString>& ids);
    bool isPicked(const SearchResultRow& row) const;
    const QList<SearchResultRow>& rows() const { return m_rows; }
    // The row of a model index; null for an invalid index.
    const SearchResultRow* rowAt(const QModelIndex& index) const;
    // The index of the row with that key, or an invalid index.
    QModelIndex indexOfKey(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<SearchResultRow> m_rows;
    HitMarks m_marks;
    QHash<QString, VerseSpanSource> m_sources;
    QSet<QString> m_picked;
};

} // namespace qf
